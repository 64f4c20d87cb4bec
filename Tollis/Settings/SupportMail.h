#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace tollis::app {

// The help message's fallback: a new mail to the support address in the
// user's mail application (through LinkOpener), its body the greeting, the
// message as typed and a line break. The address is a build setting and
// must be a plain address (no query, no second recipient), so the mail can
// carry nothing but the body; only "mailto:" addresses are opened here.
class SupportMail
{
public:
    SupportMail() = delete;

    static inline const QString greeting = QStringLiteral("Hola estoy usando Tollis y necesito ayuda:\n");

    // The body, percent-encoded: ASCII letters, digits and
    // -._~!$'()*,;=:@/? stay; every other byte (spaces, line breaks, & and +
    // among them) becomes %XX with upper-case digits.
    [[nodiscard]] static QByteArray encodedBody(const QString &message);

    // local-part@domain with letters, digits and ._+- before the "@" and
    // dot-separated labels of letters, digits and "-" after it.
    [[nodiscard]] static bool isPlainAddress(const QString &address);

    // "mailto:<address>?body=<encoded body>"; nothing when the address is not
    // plain or no URL can be made.
    [[nodiscard]] static std::optional<QUrl> url(const QString &address, const QString &message);

    // Opens `url` only when it is a "mailto:" URL; whether it was opened.
    static bool openMailto(const QUrl &url);

    // The whole fallback; a support address that is not plain opens nothing
    // and is logged.
    static bool open(const QString &address, const QString &message);
};

} // namespace tollis::app
