#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tollis::platform {

// A stretch of text with the few attributes a shown description keeps.
struct TextRun
{
    QString text;
    bool bold = false;
    // Absent: the reader's text colour.
    std::optional<QColor> foreground;
    bool underline = false;

    [[nodiscard]] bool hasSameAttributes(const TextRun &other) const
    {
        return bold == other.bold && foreground == other.foreground && underline == other.underline;
    }
    friend bool operator==(const TextRun &, const TextRun &) = default;
};

} // namespace tollis::platform

// Moved in memory as it stands (a text, flags and an optional colour), so
// that a list of runs grows by reallocating rather than run by run.
Q_DECLARE_TYPEINFO(tollis::platform::TextRun, Q_RELOCATABLE_TYPE);

namespace tollis::platform {

// Text in runs of attributes; the runs' texts, joined, are the text.
// No run is empty, and neighbouring runs differ in their attributes.
struct AttributedText
{
    QList<TextRun> runs;

    [[nodiscard]] QString plainText() const;
    [[nodiscard]] bool isEmpty() const { return runs.isEmpty(); }
    // Adds `run` at the end, joined to the last run when their attributes
    // match; an empty run adds nothing.
    void append(const TextRun &run);

    friend bool operator==(const AttributedText &, const AttributedText &) = default;
};

// Meeting descriptions, which come from calendar files and the backend as
// plain text or HTML, made safe to show.
//
// HTML is imported through a text document that loads nothing: no image,
// style sheet or other file or address is ever read, and nothing of the
// input's markup survives except text, bold, colour and underline. Family,
// size, italics and layout are left to the reader, so a description shows
// in the application's body font. Callable from any thread once the
// QGuiApplication exists (the import needs the font system).
namespace RichText {

// The standard link blue of the light or the dark appearance.
[[nodiscard]] QColor standardLinkColor(bool dark = false);

// Whether `text` is taken as HTML: it holds "<" anywhere (so "a < b" is
// HTML too, and is laid out by HTML's rules).
[[nodiscard]] bool looksLikeHtml(const QString &text);

// The description as shown: HTML imported, plain text as it stands (line
// feeds at the end kept), then the links the LinkDetector finds in the
// visible text (as linkified bounds them) drawn in `linkColor` and
// underlined. Never fails.
[[nodiscard]] AttributedText attributedText(const QString &richText, const QColor &linkColor = standardLinkColor());

// The imported HTML: runs of text, each bold (weight Bold or more) or not,
// with the colour and underline the markup gave it; images dropped, list
// items marked, and every line feed at the end removed. The markup's own
// links (<a href>) keep their underline and take `linkColor` unless the
// markup coloured them. What is imported is bounded (BoundedHtml.h): the
// text past the bound follows as plain text. Nothing when `text` is not
// HTML.
[[nodiscard]] std::optional<AttributedText> importHtml(const QString &text,
                                                       const QColor &linkColor = standardLinkColor());

// Links are looked for in the first kMaxLinkedLength characters of a text,
// and at most kMaxLinks of them are marked: each costs some microseconds,
// and no description a person reads holds more.
inline constexpr qsizetype kMaxLinkedLength = 64 * 1024;
inline constexpr qsizetype kMaxLinks = 1000;

// `text` with every detected link coloured `linkColor` and underlined.
// Nothing else changes; no link target is stored.
[[nodiscard]] AttributedText linkified(AttributedText text, const QColor &linkColor = standardLinkColor());

// The first link that linkified marks in `text`: the first a reader sees.
[[nodiscard]] std::optional<QUrl> firstLink(const AttributedText &text);

// The first `length` characters of `text` (a surrogate pair is not split),
// and "…" when something was left out.
[[nodiscard]] AttributedText shortened(AttributedText text, qsizetype length);

// The text a one-line summary starts from: HTML imported and trimmed of
// white space at both ends; plain text unchanged.
[[nodiscard]] QString plainText(const QString &text);

// `text` as the small subset of Qt rich text that a Qt Quick Text shows
// (Text.RichText): escaped characters, line breaks, bold, colour and
// underline, and white space kept. It names no resource, so the Text loads
// nothing.
[[nodiscard]] QString toDisplayHtml(const AttributedText &text);

} // namespace RichText

} // namespace tollis::platform
