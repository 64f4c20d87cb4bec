/*
 * Checks which links LinkOpener::open passes on, and in what form. An Override lambda records each
 * URL instead of a real open. http, https and mailto links are passed on. Other schemes, an https
 * link with no host, and an empty link are refused. A mailto link reaches the recorder with only
 * its message fields left.
 */
#include "LinkOpener.h"

#include <QList>

#include <gtest/gtest.h>

using tollis::app::LinkOpener;

TEST(LinkOpenerTest, handsOnlyWebAndMailLinksToTheDesktop)
{
    QList<QUrl> opened;
    // Each URL that open passes on is appended to `opened`, and the lambda reports success, so a
    // false result means open refused the link.
    LinkOpener::Override recording([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    for (const char *allowed : {"https://meet.example/abc", "http://127.0.0.1:8080/", "mailto:ana@example.org"})
        EXPECT_TRUE(LinkOpener::open(QUrl(QString::fromUtf8(allowed)))) << allowed;
    for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "smb://server/share", "ftp://x.example",
                                "zoommtg://join?id=1", "https://", ""})
        EXPECT_FALSE(LinkOpener::open(QUrl(QString::fromUtf8(refused)))) << refused;
    // Only the three allowed links arrive, in call order; no refused link reaches the recorder.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://meet.example/abc")),
                                   QUrl(QStringLiteral("http://127.0.0.1:8080/")),
                                   QUrl(QStringLiteral("mailto:ana@example.org"))}));
}

TEST(LinkOpenerTest, aMailLinkKeepsOnlyTheFieldsOfTheMessage)
{
    // attach is dropped whether written ATTACH or percent-encoded as %61ttach, and from goes too.
    // Subject, body, Cc, bcc and to stay in their original order and spelling.
    const struct
    {
        const char *link;
        const char *opened;
    } cases[] = {
        {"mailto:ana@example.org?subject=Hi%20there&attach=%2Fetc%2Fpasswd&body=See%20you%3F",
         "mailto:ana@example.org?subject=Hi%20there&body=See%20you%3F"},
        {"mailto:ana@example.org?ATTACH=file:///home/ana/.ssh/id_rsa", "mailto:ana@example.org"},
        {"mailto:ana@example.org?%61ttach=x&Cc=bo@example.org&from=boss@example.org&bcc=cy@example.org&to=di@example.org",
         "mailto:ana@example.org?Cc=bo@example.org&bcc=cy@example.org&to=di@example.org"},
        {"mailto:ana@example.org", "mailto:ana@example.org"},
    };
    for (const auto &c : cases) {
        QList<QUrl> opened;
        LinkOpener::Override recording([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        EXPECT_TRUE(LinkOpener::open(QUrl(QString::fromUtf8(c.link))));
        ASSERT_EQ(opened.size(), 1) << c.link;
        // FullyEncoded keeps escapes such as %20 and %3F as in the input, so the kept fields
        // compare as written.
        EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), QString::fromUtf8(c.opened)) << c.link;
    }
}
