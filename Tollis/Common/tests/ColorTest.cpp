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

// The reading itself is tested with meetings::HexColor; these rows check
// that the wrapper keeps the components and falls back to the accent.
INSTANTIATE_TEST_SUITE_P(Table, ColorHexTest, testing::Values(
    HexCase{"withHash", QStringLiteral("#5CC2C6"), teal},
    HexCase{"lowerCaseWithBlanks", QStringLiteral("  5cc2c6\n"), teal},
    HexCase{"black", QStringLiteral("#000000"), QColor::fromRgb(0, 0, 0)},
    HexCase{"white", QStringLiteral("#FFFFFF"), QColor::fromRgb(255, 255, 255)},
    HexCase{"threeDigits", QStringLiteral("#5CC"), std::nullopt},
    HexCase{"letterBeyondF", QStringLiteral("#5CC2CG"), std::nullopt},
    HexCase{"emptyText", QString(), std::nullopt}),
    [](const testing::TestParamInfo<HexCase> &row) { return std::string(row.param.name); });

TEST(ColorTest, fieldBackgroundAndModalFollowThePalette)
{
    EXPECT_TRUE(Color::adaptiveFieldBackground().isValid());
    EXPECT_TRUE(Color::accent().isValid());
    EXPECT_EQ(Color::modalBackground().alpha(), 255);
}

} // namespace
