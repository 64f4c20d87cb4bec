#pragma once

#include <QString>

namespace tollis::tasks {

// Whether nothing is left of `text` once every whitespace and line-break
// character (Unicode space separators, tabs, line and paragraph breaks,
// U+0085) is removed from both ends. Names and titles are checked this way;
// what is stored or sent stays the caller's untrimmed text.
[[nodiscard]] inline bool isBlankText(const QString &text)
{
    // QChar::isSpace is exactly that class: the Z* categories, U+0009..U+000D and U+0085.
    return text.trimmed().isEmpty();
}

} // namespace tollis::tasks
