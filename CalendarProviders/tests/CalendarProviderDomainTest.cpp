/*
 * Checks the single provider kind's fixed properties and its exact raw-value parsing, then
 * CalendarProviderDomain's rules on plain values with no store: validate checks the trimmed id
 * before the trimmed email, and canRegister refuses a second system-calendar account.
 */
#include "AccountProviderEnum.h"
#include "CalendarProviderDomain.h"

#include <gtest/gtest.h>

using namespace tollis::calendarproviders;

namespace {

CalendarProviderEntity account(const QString &id, const QString &email, bool enabled = true)
{
    // The description is left empty and no registration time is given.
    return CalendarProviderEntity{id, AccountProviderEnum::eventKit, QStringLiteral("iOS calendar"), QString(), email,
                                  enabled};
}

} // namespace

TEST(AccountProviderEnum, KnowsItsOneKindByExactRawValue)
{
    EXPECT_EQ(AccountProviderEnum::allCases(), QList<AccountProviderEnum>{AccountProviderEnum::eventKit});
    const AccountProviderEnum kind = AccountProviderEnum::eventKit;
    EXPECT_EQ(kind.rawValue(), QStringLiteral("eventKit"));
    EXPECT_EQ(kind.displayName(), QStringLiteral("iOS calendar"));
    EXPECT_EQ(kind.iconSystemName(), QStringLiteral("icloud.fill"));
    // Only one account of this kind is allowed, which the canRegister test below depends on.
    EXPECT_FALSE(kind.allowsMultipleAccounts());

    EXPECT_EQ(AccountProviderEnum::fromRawValue(QStringLiteral("eventKit")), kind);
    // Matching is exact: a change in case, leading or trailing spaces, or an empty string gives no
    // kind.
    for (const char *other : {"eventkit", "EventKit", "eventKit ", " eventKit", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(AccountProviderEnum::fromRawValue(QString::fromUtf8(other)).has_value());
    }
}

TEST(CalendarProviderDomain, ValidateTestsTheTrimmedIdThenTheTrimmedEmail)
{
    struct Case
    {
        const char *name;
        QString id;
        QString email;
        std::optional<QString> message;
    };
    // When both id and email are blank, only the id's message is returned. Em spaces, no-break
    // spaces and line breaks all count as blank. The trim is only for the check, so " id " passes.
    const Case cases[] = {
        {"blank id and blank email: the id's message only", QStringLiteral(" \t\n"), QStringLiteral(" "),
         QStringLiteral("The provider id cannot be empty")},
        {"empty id", QString(), QStringLiteral("a@b.c"), QStringLiteral("The provider id cannot be empty")},
        {"unicode blanks and line breaks", QStringLiteral("\u2003\u00a0\r\n"), QStringLiteral("a"),
         QStringLiteral("The provider id cannot be empty")},
        {"blank email", QStringLiteral("id"), QStringLiteral("\n\t "), QStringLiteral("The provider email cannot be empty")},
        {"padded id and one-letter email pass", QStringLiteral(" id "), QStringLiteral("x"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ResultEntity r = CalendarProviderDomain::validate(account(c.id, c.email));
        EXPECT_EQ(r.result, !c.message);
        EXPECT_EQ(r.domainMessage, c.message);
        // A validation result never carries other message kinds or data.
        EXPECT_FALSE(r.databaseMessage || r.infrastructureMessage || r.applicationMessage);
        EXPECT_FALSE(r.data.has_value());
    }
}

TEST(CalendarProviderDomain, OneSystemCalendarAccountWhateverItsIdOrState)
{
    EXPECT_TRUE(CalendarProviderDomain::canRegister(account("a", "e"), {}).result);

    // The existing account is disabled, and it still blocks the new one.
    const ResultEntity refused =
        CalendarProviderDomain::canRegister(account("new", "e"), {account("old", "e", /*enabled*/ false)});
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.domainMessage, QStringLiteral("A provider of type eventKit is already registered"));
    // Even an identical id and email are refused by the kind rule.
    EXPECT_FALSE(CalendarProviderDomain::canRegister(account("same", "e"), {account("same", "e")}).result);
}
