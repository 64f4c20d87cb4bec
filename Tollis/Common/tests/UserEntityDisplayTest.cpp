/*
 * Table-driven test of UserEntityDisplay's name helpers. Each NameCase row sets a first and last
 * name on a UserEntity and states the expected first word of the first name and the expected
 * initials. The first word of the last name is checked against firstWord applied directly to the
 * last name, so rows need no column for it. The row's name field becomes the generated test's
 * name.
 */
#include "UserEntityDisplay.h"

#include <UserEntity.h>

#include <gtest/gtest.h>

using tollis::app::UserEntityDisplay;

namespace {

// One row: its test name, the two names to set, and the two expected results.
struct NameCase
{
    const char *name;
    QString firstName;
    QString lastName;
    QString firstWordOfFirstName;
    QString initials;
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const NameCase &row, std::ostream *out)
{
    *out << row.name;
}

class UserEntityDisplayTest : public testing::TestWithParam<NameCase>
{
};

TEST_P(UserEntityDisplayTest, firstWordAndInitials)
{
    const NameCase &c = GetParam();
    tollis::login::UserEntity user;
    user.usrFirstName = c.firstName;
    user.usrLastName = c.lastName;
    EXPECT_EQ(UserEntityDisplay::firstWordOfFirstName(user), c.firstWordOfFirstName);
    // Compares two helpers of the code with each other, so the test shows consistency, not a fixed
    // expected value.
    EXPECT_EQ(UserEntityDisplay::firstWordOfLastName(user), UserEntityDisplay::firstWord(c.lastName));
    EXPECT_EQ(UserEntityDisplay::initials(user), c.initials);
}

// The rows show these rules. Leading blanks are skipped. Empty or blank-only names give "?".
// Initials are upper-cased and come from whichever names are present. A character made of several
// code units, such as a combining mark or an emoji, is kept whole.
INSTANTIATE_TEST_SUITE_P(Table, UserEntityDisplayTest, testing::Values(
    NameCase{"leadingBlanksTwoWords", QStringLiteral("  Ana María"), QStringLiteral("Pérez"), QStringLiteral("Ana"), QStringLiteral("AP")},
    // Only the space separates: a tab keeps the two words together.
    NameCase{"tabDoesNotSeparate", QStringLiteral("Ana\tMaría"), QStringLiteral(""), QStringLiteral("Ana\tMaría"), QStringLiteral("A")},
    NameCase{"emptyNames", QString(), QString(), QString(), QStringLiteral("?")},
    NameCase{"blanksOnly", QStringLiteral("   "), QStringLiteral(" "), QString(), QStringLiteral("?")},
    NameCase{"lowerCaseLetters", QStringLiteral("luis"), QStringLiteral("ortega"), QStringLiteral("luis"), QStringLiteral("LO")},
    NameCase{"onlyLastName", QString(), QStringLiteral("ortega"), QString(), QStringLiteral("O")},
    // "e" + combining acute accent is one character.
    NameCase{"combiningMark", QStringLiteral("e\u0301lia"), QStringLiteral("ruiz"), QStringLiteral("e\u0301lia"), QStringLiteral("E\u0301R")},
    // The sharp s upper-cases to two letters.
    NameCase{"sharpS", QStringLiteral("ßara"), QStringLiteral("kim"), QStringLiteral("ßara"), QStringLiteral("SSK")},
    NameCase{"emoji", QStringLiteral("\U0001F600 Joy"), QStringLiteral("Lee"), QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600L")}),
    [](const testing::TestParamInfo<NameCase> &row) { return std::string(row.param.name); });

} // namespace
