#pragma once

#include <QString>

#include <optional>

namespace tollis::widget {

// A meeting description, plain text or HTML, as one short line: plain text
// passes through unchanged; HTML goes through the platform's rich-text
// import (which loads nothing: no image, style sheet or local file) and is
// reduced to its first line that holds a letter, mark or number once
// leading bullets, dashes and similar separators are stripped. The text
// carries no attributes, so it is a plain QString here. Pure; callable from
// any thread once the QGuiApplication exists, with no hop to the main
// thread.
class HTMLAttributedTextUtil
{
public:
    HTMLAttributedTextUtil() = delete;

    // Nothing for the empty text; never nothing otherwise.
    [[nodiscard]] static std::optional<QString> parse(const QString &text);

    // The first line of `text` that holds a letter, mark or number after
    // trimming blanks and stripping leading separators ("-_=~*#•·.—–|");
    // the whole text trimmed when no line does.
    [[nodiscard]] static QString firstMeaningfulLine(const QString &text);
};

} // namespace tollis::widget
