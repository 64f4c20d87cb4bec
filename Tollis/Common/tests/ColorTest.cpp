#include "Color.h"

#include "QuickTestHelpers.h"

#include <QGuiApplication>
#include <QPalette>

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

class ReadableTextTest : public testing::TestWithParam<tollis::test::NamedPalette>
{
protected:
    void SetUp() override
    {
        m_previous = QGuiApplication::palette();
        QGuiApplication::setPalette(GetParam().palette());
    }
    void TearDown() override { QGuiApplication::setPalette(m_previous); }

    QPalette m_previous;
};

// Every colour a meeting or a tag is drawn in: the application's own
// meeting colours (light and dark appearance), the colours calendars come
// with, the task tags' colours, and the extremes.
const char *const drawnColours[] = {
    "#5CC2C6", "#4FA8AC",                                                     // the application's
    "#FF3B30", "#FF9500", "#FFCC00", "#34C759", "#007AFF", "#5856D6",         // calendars
    "#AF52DE", "#FF2D55", "#A2845E", "#8E8E93", "#0A84FF", "#BF5AF2",
    "#E5484D", "#3E8BFF", "#F5A623",                                          // task tags
    "#FFFFFF", "#000000", "#7F7F7F",
};

// Text in a colour of its own on a tint of that colour: the cards and
// all-day rows (15 %), the tag chips (18 %), the open card (full colour).
TEST_P(ReadableTextTest, everyColourReadsOnItsTintsAndKeepsItsHue)
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    for (const char *hex : drawnColours) {
        const QColor colour = Color::fromHex(QString::fromLatin1(hex));
        for (const double opacity : {0.15, 0.18, 1.0}) {
            SCOPED_TRACE(std::string(hex) + " at " + std::to_string(opacity));
            QColor tint = colour;
            tint.setAlphaF(float(opacity));
            const QColor ground = Color::composited(tint, window);
            const QColor text = Color::readableText(colour, tint, window);
            EXPECT_EQ(text.alpha(), 255);
            const double ratio = Color::contrastRatio(text, ground);
            EXPECT_GE(ratio, Color::readableContrast) << qPrintable(text.name()) << " on " << qPrintable(ground.name());
            if (Color::contrastRatio(colour, ground) >= Color::readableContrast) {
                EXPECT_EQ(text, colour) << "a colour that reads stays as it is";
                continue;
            }
            // Moved no further than it takes, and still the same hue.
            EXPECT_LT(ratio, 5.0) << qPrintable(text.name());
            if (colour.hsvSaturation() > 60 && text.hsvSaturation() > 60) {
                EXPECT_NEAR(text.hsvHue(), colour.hsvHue(), 12) << qPrintable(text.name());
            }
        }
    }
}

// White text on a fill: the filled buttons, badges and selected rows on the
// accent and the system red (Color's accentFill and redFill), and the rule
// itself on every colour a fill could take. Darkening is the way in both
// palettes: a dark palette's light text brings a fill no nearer to reading
// under white.
TEST_P(ReadableTextTest, whiteReadsOnEveryFillAndTheFillKeepsItsHue)
{
    const Color colors;
    EXPECT_EQ(colors.accentFillColor(), Color::fillUnderWhite(Color::accent()));
    EXPECT_EQ(colors.redFillColor(), Color::fillUnderWhite(Color::systemRed()));

    QList<QColor> fills{Color::accent(), Color::systemRed()};
    for (const char *hex : drawnColours)
        fills.append(Color::fromHex(QString::fromLatin1(hex)));
    for (const QColor &colour : std::as_const(fills)) {
        SCOPED_TRACE(colour.name().toStdString());
        const QColor fill = Color::fillUnderWhite(colour);
        EXPECT_EQ(fill.alpha(), 255);
        const double ratio = Color::contrastRatio(Qt::white, fill);
        EXPECT_GE(ratio, Color::readableContrast) << qPrintable(fill.name());
        if (Color::contrastRatio(Qt::white, colour) >= Color::readableContrast) {
            EXPECT_EQ(fill, colour) << "a fill white reads on stays as it is";
            continue;
        }
        EXPECT_LT(ratio, 5.0) << "darkened no further than it takes: " << qPrintable(fill.name());
        EXPECT_LT(fill.lightness(), colour.lightness()) << qPrintable(fill.name());
        if (colour.hsvSaturation() > 60) {
            EXPECT_NEAR(fill.hsvHue(), colour.hsvHue(), 12) << qPrintable(fill.name());
        }
    }
}

// Error texts are red, a red that reads on the window.
TEST_P(ReadableTextTest, warningTextsReadOnTheWindow)
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor warning = Color().warningTextColor();
    EXPECT_GE(Color::contrastRatio(warning, window), Color::readableContrast) << qPrintable(warning.name());
    EXPECT_GT(warning.red(), std::max(warning.green(), warning.blue())) << "still red: " << qPrintable(warning.name());
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadableTextTest,
                         testing::ValuesIn(tollis::test::bothPalettes),
                         [](const testing::TestParamInfo<tollis::test::NamedPalette> &row) { return std::string(row.param.name); });

TEST(ColorTest, contrastRatiosAreWcags)
{
    // WCAG's own figures: black on white 21:1, a colour on itself 1:1, and
    // mid grey #777777 on white 4.48:1 (just short of AA).
    EXPECT_NEAR(Color::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Color::contrastRatio(QColor(0x5C, 0xC2, 0xC6), QColor(0x5C, 0xC2, 0xC6)), 1.0, 1e-9);
    EXPECT_NEAR(Color::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // The application's light teal on its 15 % tint over Fusion's window:
    // the unreadable pairing the rule exists for.
    QColor tint(0x5C, 0xC2, 0xC6);
    tint.setAlphaF(0.15f);
    EXPECT_LT(Color::contrastRatio(QColor(0x5C, 0xC2, 0xC6), Color::composited(tint, QColor(0xEF, 0xEF, 0xEF))), 2.0);
}

TEST(ColorTest, fieldBackgroundAndModalFollowThePalette)
{
    EXPECT_TRUE(Color::adaptiveFieldBackground().isValid());
    EXPECT_TRUE(Color::accent().isValid());
    EXPECT_EQ(Color::modalBackground().alpha(), 255);
}

} // namespace
