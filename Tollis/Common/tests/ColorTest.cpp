#include "Color.h"

#include <gtest/gtest.h>

using tollis::app::Color;

namespace {

struct HexCase
{
    const char *name;
    QString text;
    // Absent: the accent colour.
    std::optional<QColor> expected;
};

const QColor teal = QColor::fromRgb(0x5C, 0xC2, 0xC6);

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const HexCase &row, std::ostream *out)
{
    *out << row.name;
}

class ColorHexTest : public testing::TestWithParam<HexCase>
{
};

TEST_P(ColorHexTest, readsSixDigitsOrFallsBackToAccent)
{
    const HexCase &c = GetParam();
    const QColor colour = Color::fromHex(c.text);
    const QColor expected = c.expected.value_or(Color::accent());
    EXPECT_EQ(colour, expected) << qPrintable(colour.name()) << " for \"" << qPrintable(c.text) << "\"";
    EXPECT_EQ(colour.alpha(), 255);
    EXPECT_EQ(Color::parseHex(c.text).has_value(), c.expected.has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, ColorHexTest, testing::Values(
    HexCase{"withHash", QStringLiteral("#5CC2C6"), teal},
    HexCase{"withoutHash", QStringLiteral("5CC2C6"), teal},
    HexCase{"lowerCase", QStringLiteral("#5cc2c6"), teal},
    HexCase{"blanksAndLineBreakAround", QStringLiteral("  #5CC2C6\n"), teal},
    HexCase{"twoLeadingHashes", QStringLiteral("##5CC2C6"), teal},
    HexCase{"hashBetweenDigits", QStringLiteral("5CC#2C6"), teal},
    // "+" then five digits: 0x00FF0 = red 0, green 0x0F, blue 0xF0.
    HexCase{"plusSignFiveDigits", QStringLiteral("+00FF0"), QColor::fromRgb(0, 0x0F, 0xF0)},
    HexCase{"minusSignFiveZeros", QStringLiteral("-00000"), QColor::fromRgb(0, 0, 0)},
    HexCase{"minusSignOtherDigits", QStringLiteral("-00001"), std::nullopt},
    HexCase{"eightDigitsWithAlpha", QStringLiteral("#5CC2C6FF"), std::nullopt},
    HexCase{"threeDigits", QStringLiteral("#5CC"), std::nullopt},
    HexCase{"blankBetweenDigits", QStringLiteral("5CC 2C6"), std::nullopt},
    HexCase{"zeroXPrefix", QStringLiteral("0xC2C6"), std::nullopt},
    HexCase{"letterBeyondF", QStringLiteral("#5CC2CG"), std::nullopt},
    HexCase{"twoPlusSigns", QStringLiteral("++00FF"), std::nullopt},
    HexCase{"emptyText", QString(), std::nullopt},
    HexCase{"black", QStringLiteral("#000000"), QColor::fromRgb(0, 0, 0)},
    HexCase{"white", QStringLiteral("#FFFFFF"), QColor::fromRgb(255, 255, 255)}),
    [](const testing::TestParamInfo<HexCase> &row) { return std::string(row.param.name); });

TEST(ColorTest, fieldBackgroundAndModalFollowThePalette)
{
    EXPECT_TRUE(Color::adaptiveFieldBackground().isValid());
    EXPECT_TRUE(Color::accent().isValid());
    EXPECT_EQ(Color::modalBackground().alpha(), 255);
}

} // namespace
