#pragma once

#include <QString>
#include <QStringView>

namespace tollis::platform::RichText {

// What of a description's HTML goes to the text document, and what is shown
// as plain text instead. Qt's HTML import costs more than the length of its
// input on some shapes (deep nesting, long lists, tables, style sheets
// against many elements), and a description comes from anyone who can send
// an invitation; so the markup is rewritten, in one pass, into a shape
// whose import cost stays linear and small:
//  - only the first kMaxInputLength characters of the input are read; a
//    longer description is cut there (a tag the cut ends is left out) and
//    its plain text ends in "…". No one reads that far into a description,
//    and reading on would let its length, not what is shown, set the cost;
//  - the markup written holds at most kMaxMarkupLength characters (style
//    sheets included), from within the first kMaxMarkupLength characters
//    of the input, and at most kMaxElements elements; the rest is reduced
//    to plain text here (tags left out, line breaks where blocks end, "• "
//    before list items, the common entities decoded). A tag the bound cuts
//    is left out whole, never written in part;
//  - elements nest at most kMaxNesting deep; tags deeper than that are left
//    out and their text kept;
//  - every tag is written anew (its name, its attributes quoted), and an
//    element that ends (at its own end tag, an enclosing element's, or the
//    next item or paragraph) gets an end tag of its own, so that the
//    importer reads the structure counted here; elements still open where
//    the markup stops are left for the importer to close;
//  - comments, scripts, titles and elements without content (images,
//    links to style sheets, form fields) are left out;
//  - lists and tables become plain blocks: a list item's marker ("• ",
//    "3. ", "c. ", "iii. ") is written as text, and a table cell is a line
//    either way; the importer's own lists and tables cost the square of
//    their items;
//  - style sheets, up to kMaxStyleSheetLength characters, are imported
//    only while the work of applying them to the elements written stays
//    within kMaxStyleWork (StyleWork.h counts it: every selector tested
//    on every element and its ancestors, every rule applied where its
//    selectors can match, by its declarations); past it the sheets are
//    left out and the markup kept.
struct BoundedHtml
{
    static constexpr qsizetype kMaxInputLength = 512 * 1024;
    static constexpr qsizetype kMaxMarkupLength = 64 * 1024;
    static constexpr qsizetype kMaxElements = 2000;
    static constexpr int kMaxNesting = 48;
    static constexpr qsizetype kMaxStyleSheetLength = 16 * 1024;
    // In StyleWork's steps of about ten nanoseconds: some 15 ms of sheet
    // work at most, in practice less (measured, the count is 1.4 times the
    // real work or more), so that the import of the costliest sheet and
    // markup it admits stays well under 50 ms. A mail program's invitation
    // with its sheet of a few dozen rules counts about a tenth of it, the
    // same quoted four times in a thread of replies about half.
    static constexpr qint64 kMaxStyleWork = 1'500'000;

    QString markup;    // for QTextDocument::setHtml
    QString plainTail; // shown after what the markup gives
};

[[nodiscard]] BoundedHtml boundedHtml(QStringView html);

} // namespace tollis::platform::RichText
