/*
 * Table-driven test of HexColor::parse, which turns colour text into red, green and blue values or
 * gives nothing when the text cannot be read.
 */
#include "HexColor.h"

#include <gtest/gtest.h>

using tollis::meetings::HexColor;
using tollis::meetings::RgbColor;

namespace {

// One row: a name used as the test label, the text to parse, and the expected colour, left empty
// when the text must be refused.
struct HexCase
{
    const char *name;
    QString text;
    std::optional<RgbColor> expected;
};

// The channels of #5CC2C6.
const RgbColor teal{0x5C, 0xC2, 0xC6};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const HexCase &row, std::ostream *out)
{
    *out << row.name;
}

class HexColorTest : public testing::TestWithParam<HexCase>
{
};

TEST_P(HexColorTest, readsSixHexadecimalDigits)
{
    const HexCase &c = GetParam();
    const std::optional<RgbColor> colour = HexColor::parse(c.text);
    ASSERT_EQ(colour.has_value(), c.expected.has_value()) << "for \"" << qPrintable(c.text) << "\"";
    if (colour) {
        EXPECT_EQ(colour->red, c.expected->red);
        EXPECT_EQ(colour->green, c.expected->green);
        EXPECT_EQ(colour->blue, c.expected->blue);
    }
}

// Surrounding whitespace and every # are dropped before reading. What remains must be six
// characters read as one base-16 number, so a leading + or - takes one of the six places, and a
// minus passes only for zero. A 0x prefix, an alpha pair, three-digit shorthand and inner blanks
// are refused. Each row's name becomes its test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Table, HexColorTest, testing::Values(
    HexCase{"withHash", QStringLiteral("#5CC2C6"), teal},
    HexCase{"withoutHash", QStringLiteral("5CC2C6"), teal},
    HexCase{"lowerCase", QStringLiteral("#5cc2c6"), teal},
    HexCase{"blanksAndLineBreakAround", QStringLiteral("  #5CC2C6\n"), teal},
    HexCase{"twoLeadingHashes", QStringLiteral("##5CC2C6"), teal},
    HexCase{"hashBetweenDigits", QStringLiteral("5CC#2C6"), teal},
    // "+" then five digits: 0x00FF0 = red 0, green 0x0F, blue 0xF0.
    HexCase{"plusSignFiveDigits", QStringLiteral("+00FF0"), RgbColor{0, 0x0F, 0xF0}},
    HexCase{"minusSignFiveZeros", QStringLiteral("-00000"), RgbColor{0, 0, 0}},
    HexCase{"minusSignOtherDigits", QStringLiteral("-00001"), std::nullopt},
    HexCase{"eightDigitsWithAlpha", QStringLiteral("#5CC2C6FF"), std::nullopt},
    HexCase{"threeDigits", QStringLiteral("#FFF"), std::nullopt},
    HexCase{"blankBetweenDigits", QStringLiteral("5CC 2C6"), std::nullopt},
    HexCase{"zeroXPrefix", QStringLiteral("0xC2C6"), std::nullopt},
    HexCase{"letterBeyondF", QStringLiteral("#5CC2CG"), std::nullopt},
    HexCase{"twoPlusSigns", QStringLiteral("++00FF"), std::nullopt},
    HexCase{"emptyText", QString(), std::nullopt},
    HexCase{"onlyHashes", QStringLiteral("######"), std::nullopt},
    HexCase{"black", QStringLiteral("#000000"), RgbColor{0, 0, 0}},
    HexCase{"white", QStringLiteral("#FFFFFF"), RgbColor{255, 255, 255}}),
    [](const testing::TestParamInfo<HexCase> &row) { return std::string(row.param.name); });

} // namespace
