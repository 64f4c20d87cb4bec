#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <limits>

namespace tollis::platform {

// Finds the links a person would recognise in plain text: http and https
// addresses, mailto links, names that begin with "www." (as http) and
// e-mail addresses (as mailto). No other scheme is ever reported, so a
// caller that opens what it finds opens only web pages and mail.
//
// Punctuation that ends a sentence and closing brackets that do not belong
// to the link are left out of it ("(see https://a.example/x)." gives
// "https://a.example/x"). Pure and callable from any thread.
class LinkDetector
{
public:
    struct Match
    {
        // The range in the text, in UTF-16 units.
        qsizetype start = 0;
        qsizetype length = 0;
        // The address to open: the text itself, or "http://" / "mailto:"
        // in front of a bare name or address.
        QUrl url;

        friend bool operator==(const Match &, const Match &) = default;
    };

    LinkDetector() = delete;

    // Every link in `text`, front to back, none overlapping; at most
    // `limit` of them.
    [[nodiscard]] static QList<Match> matches(const QString &text,
                                              qsizetype limit = std::numeric_limits<qsizetype>::max());

    // Whether `url` is one of the kinds this detector reports: http or
    // https with a host, or mailto with an address.
    [[nodiscard]] static bool isOpenable(const QUrl &url);
};

} // namespace tollis::platform
