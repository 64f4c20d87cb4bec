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
//  - at most kMaxMarkupLength characters of the input, holding at most
//    kMaxElements elements, are imported; the rest is reduced to plain
//    text here (tags left out, line breaks where blocks end, "• " before
//    list items, the common entities decoded);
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
//    only while their rules times the elements stay within kMaxStyleWork.
struct BoundedHtml
{
    static constexpr qsizetype kMaxMarkupLength = 64 * 1024;
    static constexpr qsizetype kMaxElements = 2000;
    static constexpr int kMaxNesting = 48;
    static constexpr qsizetype kMaxStyleSheetLength = 16 * 1024;
    static constexpr qsizetype kMaxStyleWork = 20000;

    QString markup;    // for QTextDocument::setHtml
    QString plainTail; // shown after what the markup gives
};

[[nodiscard]] BoundedHtml boundedHtml(QStringView html);

} // namespace tollis::platform::RichText
