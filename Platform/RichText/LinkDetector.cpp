#include "LinkDetector.h"

#include <QRegularExpression>

#include <limits>

namespace tollis::platform {

namespace {

enum class Kind { scheme, www, email };

// One expression, so that matches never overlap and the earliest wins:
// a scheme link, a "www." name, or an e-mail address. The look-behinds keep
// a match from starting inside a word or inside another kind of address
// ("file://www.example.org", "smb://user@host.example").
const QRegularExpression &linkExpression()
{
    static const QRegularExpression expression(
        QStringLiteral(R"((?<![\p{L}\p{N}+.\-])(?<scheme>(?:https?://|mailto:)[^\s<>"'`\x{00A0}]+))"
                       R"(|(?<![\p{L}\p{N}_./@:%\-])(?<www>www\.[\p{L}\p{N}\-]+(?:\.[\p{L}\p{N}\-]+)+(?::\d{1,5})?(?:[/?#][^\s<>"'`\x{00A0}]*)?))"
                       R"(|(?<![\p{L}\p{N}_.+/:@%\-])(?<email>[\p{L}\p{N}_+\-][\p{L}\p{N}_.+\-]*@[\p{L}\p{N}\-]+(?:\.[\p{L}\p{N}\-]+)*\.\p{L}{2,})(?![\p{L}\p{N}\-@]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

bool isClosingBracketWithoutOpening(const QStringView link)
{
    static const QString pairs = QStringLiteral("()[]{}");
    const QChar last = link.back();
    const qsizetype at = pairs.indexOf(last);
    if (at < 0 || at % 2 == 0)
        return false;
    return link.count(last) > link.count(pairs.at(at - 1));
}

// The length of `link` without what follows a link in prose: sentence
// punctuation, quotes and unmatched closing brackets.
qsizetype trimmedLength(QStringView link)
{
    static const QString trailing = QStringLiteral(".,;:!?'\"");
    while (!link.isEmpty() && (trailing.contains(link.back()) || isClosingBracketWithoutOpening(link)))
        link.chop(1);
    return link.size();
}

QUrl urlFor(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::scheme:
        return QUrl(text, QUrl::TolerantMode);
    case Kind::www:
        return QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode);
    case Kind::email:
        return QUrl(QStringLiteral("mailto:") + text, QUrl::TolerantMode);
    }
    return {};
}

// The links of `text`, front to back, at most `limit` of them.
QList<LinkDetector::Match> collect(const QString &text, qsizetype limit)
{
    QList<LinkDetector::Match> found;
    QRegularExpressionMatchIterator it = linkExpression().globalMatch(text);
    while (it.hasNext() && found.size() < limit) {
        const QRegularExpressionMatch match = it.next();
        Kind kind = Kind::scheme;
        if (match.hasCaptured(QStringLiteral("www")))
            kind = Kind::www;
        else if (match.hasCaptured(QStringLiteral("email")))
            kind = Kind::email;
        const qsizetype start = match.capturedStart();
        const qsizetype length = kind == Kind::email ? match.capturedLength() : trimmedLength(match.capturedView());
        if (length <= 0)
            continue;
        const QUrl url = urlFor(kind, text.mid(start, length));
        if (!LinkDetector::isOpenable(url))
            continue;
        found.append(LinkDetector::Match{start, length, url});
    }
    return found;
}

} // namespace

QList<LinkDetector::Match> LinkDetector::matches(const QString &text)
{
    return collect(text, std::numeric_limits<qsizetype>::max());
}

std::optional<LinkDetector::Match> LinkDetector::firstMatch(const QString &text)
{
    const QList<Match> first = collect(text, 1);
    if (first.isEmpty())
        return std::nullopt;
    return first.first();
}

bool LinkDetector::isOpenable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

} // namespace tollis::platform
