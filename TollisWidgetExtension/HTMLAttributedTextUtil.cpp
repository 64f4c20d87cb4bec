#include "HTMLAttributedTextUtil.h"

#include <RichText/RichText.h>

#include <QList>
#include <QStringView>

#include <algorithm>
#include <string>

namespace tollis::widget {

namespace {

// The characters a description's lines are decorated with.
constexpr char16_t leadingSeparatorCharacters[] = u"-_=~*#\u2022\u00B7.\u2014\u2013|";

bool isLeadingSeparator(char32_t c)
{
    for (const char16_t separator : leadingSeparatorCharacters) {
        if (separator != 0 && c == separator)
            return true;
    }
    return false;
}

// Line ends: line feed, vertical tab, form feed, carriage return, next
// line, line separator and paragraph separator.
bool isNewline(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Blanks and tabs, not line ends.
bool isBlank(char32_t c)
{
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

bool isMeaningful(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

using CodePoints = std::u32string;

CodePoints trimmedBlanks(const CodePoints &line)
{
    size_t start = 0;
    size_t end = line.size();
    while (start < end && isBlank(line.at(start)))
        ++start;
    while (end > start && isBlank(line.at(end - 1)))
        --end;
    return line.substr(size_t(start), size_t(end - start));
}

// The line with its decoration removed, or nothing when what is left holds
// no letter, mark or number.
std::optional<QString> meaningful(QStringView lineText)
{
    const QList<uint> ucs4 = lineText.toUcs4();
    CodePoints line = trimmedBlanks(CodePoints(ucs4.cbegin(), ucs4.cend()));
    // Drop whole leading characters (a separator and the marks on it) until
    // one is no separator; a blank stops it too.
    size_t start = 0;
    while (start < line.size() && isLeadingSeparator(line.at(start))) {
        ++start;
        while (start < line.size() && QChar::isMark(line.at(start)))
            ++start;
    }
    line = trimmedBlanks(line.substr(start));
    if (line.empty() || std::none_of(line.cbegin(), line.cend(), isMeaningful))
        return std::nullopt;
    return QString::fromUcs4(line.data(), qsizetype(line.size()));
}

} // namespace

std::optional<QString> HTMLAttributedTextUtil::parse(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (!platform::RichText::looksLikeHtml(text))
        return text;
    return firstMeaningfulLine(platform::RichText::plainText(text));
}

QString HTMLAttributedTextUtil::firstMeaningfulLine(const QString &text)
{
    // Every line end ends a line, so "\r\n" gives an empty line between.
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isNewline(text.at(i)))
            continue;
        if (std::optional<QString> line = meaningful(QStringView(text).mid(lineStart, i - lineStart)))
            return *line;
        lineStart = i + 1;
    }
    return text.trimmed();
}

} // namespace tollis::widget
