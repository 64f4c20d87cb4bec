/*
 * Checks PopoverPlacementUtil::position against a table of anchors in a 1000×700 window with a
 * 320×300 popover: right of the anchor, left of it, lifted, below, above and over it. Every result
 * must also keep 8 units from both side edges.
 */
#include "PopoverPlacementUtil.h"

#include <gtest/gtest.h>

using namespace tollis::app;

TEST(PopoverPlacementUtilTest, besideTheAnchorAndAlwaysInsideTheWindow)
{
    const QSizeF window(1000, 700);
    const QSizeF popup(320, 300);
    const struct
    {
        const char *name;
        QRectF anchor;
        QPointF expected;
    } cases[] = {
        {"room on the right", QRectF(100, 100, 200, 40), QPointF(308, 100)},
        {"no room on the right: on the left", QRectF(600, 100, 200, 40), QPointF(272, 100)},
        {"low anchor: lifted to stay inside", QRectF(100, 600, 200, 40), QPointF(308, 392)},
        // As wide as the lane: under it, centred, kept off the edges.
        {"wide anchor: below", QRectF(60, 100, 900, 40), QPointF(350, 148)},
        {"wide and low: above", QRectF(60, 500, 900, 60), QPointF(350, 192)},
        {"no room anywhere: over it", QRectF(0, 0, 1000, 700), QPointF(340, 8)},
    };
    // Example: placed to the right, x is the anchor's right edge plus 8 (300 + 8 = 308). Placed to
    // the left, x is the left edge minus 8 minus the width (600 − 8 − 320 = 272).
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF at = PopoverPlacementUtil::position(c.anchor, popup, window);
        EXPECT_EQ(at, c.expected);
        EXPECT_GE(at.x(), 8);
        EXPECT_LE(at.x() + popup.width(), window.width() - 8);
    }
    // A window smaller than the popover: its top-left corner stays on screen.
    EXPECT_EQ(PopoverPlacementUtil::position(QRectF(10, 10, 50, 20), popup, QSizeF(200, 200)), QPointF(8, 8));
}
