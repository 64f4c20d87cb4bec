// The help mail: the encoded body (golden), which support addresses are
// plain enough to receive it, and that nothing but "mailto:" is opened.
#include "LinkOpener.h"
#include "SupportMail.h"

#include <gtest/gtest.h>

using tollis::app::SupportMail;

namespace {

TEST(SupportMailTest, bodyKeepsQuerySafeCharactersAndEncodesTheRest)
{
    // "&" and "+" are encoded although a query allows them; "=", "?", "/"
    // and ":" are not. The greeting's line break, spaces, "#", "%" and the
    // two UTF-8 bytes of "ñ" are.
    EXPECT_EQ(SupportMail::encodedBody(QStringLiteral("a&b+c=d?e/f:g @#%ñ")),
              QByteArrayLiteral("Hola%20estoy%20usando%20Tollis%20y%20necesito%20ayuda:%0Aa%26b%2Bc=d?e/f:g%20@%23%25%C3%B1%0A"));
    // Leading and trailing blanks and line breaks go in as typed.
    EXPECT_TRUE(SupportMail::encodedBody(QStringLiteral(" x\n")).endsWith("%0A%20x%0A%0A"));
    EXPECT_TRUE(SupportMail::encodedBody(QStringLiteral("-._~!$'()*,;")).endsWith(":%0A-._~!$'()*,;%0A"));
}

TEST(SupportMailTest, onlyAPlainAddressMakesAMail)
{
    struct Case
    {
        const char *address;
        bool plain;
    };
    const Case cases[] = {
        {"support@tollis.app", true},
        {"first.last+help@mail.example-one.test", true},
        {"localhost@host", true},
        {"", false},
        {"support", false},
        {"support@tollis.app?cc=someone@example.test", false},
        {"support@tollis.app&body=other", false},
        {"a@b@c", false},
        {"soporte@tollis.app,otro@example.test", false},
        {" support@tollis.app", false},
        {"sup%70ort@tollis.app", false},
        {"support@tollis..app", false},
        {"ñ@tollis.app", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(SupportMail::isPlainAddress(QString::fromUtf8(c.address)), c.plain);
        EXPECT_EQ(SupportMail::url(QString::fromUtf8(c.address), QStringLiteral("x")).has_value(), c.plain);
    }
    const auto url = SupportMail::url(QStringLiteral("support@tollis.app"), QStringLiteral("a&b"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(),
              QByteArrayLiteral("mailto:support@tollis.app?body=Hola%20estoy%20usando%20Tollis%20y%20necesito%20ayuda:%0Aa%26b%0A"));
}

TEST(SupportMailTest, opensNothingButMailto)
{
    QList<QUrl> opened;
    const tollis::app::LinkOpener::Override links([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Links the application opens elsewhere are no help mail.
    EXPECT_FALSE(SupportMail::openMailto(QUrl(QStringLiteral("https://tollis.app/help"))));
    EXPECT_FALSE(SupportMail::openMailto(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(SupportMail::open(QStringLiteral("support@tollis.app?cc=x@y.test"), QStringLiteral("hi")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(SupportMail::open(QStringLiteral("support@tollis.app"), QStringLiteral("hi")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.constFirst().scheme(), QStringLiteral("mailto"));
}

} // namespace
