#include "LinkDetector.h"

#include <QRegularExpression>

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

// The length of `link` without what follows a link in prose: sentence
// punctuation, quotes and closing brackets without an opening one in the
// link. The brackets are counted once, so a long tail costs its length.
qsizetype trimmedLength(QStringView link)
{
    // The bracket pair of a character: 0 (), 1 [], 2 {}; its side in `closing`.
    auto pairOf = [](QChar c, bool &closing) {
        switch (c.unicode()) {
        case u'(': closing = false; return 0;
        case u')': closing = true; return 0;
        case u'[': closing = false; return 1;
        case u']': closing = true; return 1;
        case u'{': closing = false; return 2;
        case u'}': closing = true; return 2;
        default: return -1;
        }
    };
    qsizetype opened[3] = {};
    qsizetype closed[3] = {};
    for (const QChar c : link) {
        bool closing = false;
        if (const int pair = pairOf(c, closing); pair >= 0)
            (closing ? closed : opened)[pair] += 1;
    }
    qsizetype length = link.size();
    while (length > 0) {
        const QChar last = link.at(length - 1);
        bool closing = false;
        const int pair = pairOf(last, closing);
        if (pair >= 0 && closing && closed[pair] > opened[pair]) {
            --closed[pair];
        } else if (!QStringView(u".,;:!?'\"").contains(last)) {
            break;
        }
        --length;
    }
    return length;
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

} // namespace

QList<LinkDetector::Match> LinkDetector::matches(const QString &text, qsizetype limit)
{
    QList<Match> found;
    QRegularExpressionMatchIterator it = linkExpression().globalMatch(text);
    while (it.hasNext() && found.size() < limit) {
        const QRegularExpressionMatch match = it.next();
        // The groups in the order of the expression: scheme, www, email.
        Kind kind = Kind::scheme;
        if (match.hasCaptured(2))
            kind = Kind::www;
        else if (match.hasCaptured(3))
            kind = Kind::email;
        const qsizetype start = match.capturedStart();
        const qsizetype length = kind == Kind::email ? match.capturedLength() : trimmedLength(match.capturedView());
        if (length <= 0)
            continue;
        const QUrl url = urlFor(kind, text.mid(start, length));
        if (!isOpenable(url))
            continue;
        found.append(Match{start, length, url});
    }
    return found;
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
