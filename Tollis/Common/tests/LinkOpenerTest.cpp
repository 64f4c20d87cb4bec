#include "LinkOpener.h"

#include <QList>

#include <gtest/gtest.h>

using tollis::app::LinkOpener;

TEST(LinkOpenerTest, handsOnlyWebAndMailLinksToTheDesktop)
{
    QList<QUrl> opened;
    LinkOpener::Override recording([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    for (const char *allowed : {"https://meet.example/abc", "http://127.0.0.1:8080/", "mailto:ana@example.org"})
        EXPECT_TRUE(LinkOpener::open(QUrl(QString::fromUtf8(allowed)))) << allowed;
    for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "smb://server/share", "ftp://x.example",
                                "zoommtg://join?id=1", "https://", ""})
        EXPECT_FALSE(LinkOpener::open(QUrl(QString::fromUtf8(refused)))) << refused;
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://meet.example/abc")),
                                   QUrl(QStringLiteral("http://127.0.0.1:8080/")),
                                   QUrl(QStringLiteral("mailto:ana@example.org"))}));
}
