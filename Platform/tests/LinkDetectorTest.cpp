/*
 * Table-driven tests for finding links in plain text. For each case, the matches must agree in
 * number and order with the expected links. Each match's span must cut out the expected text, and
 * its url must equal the expected normalized address. Passing a limit of 1 must return the same
 * first match. Separate tests check that spans count UTF-16 units, and that isOpenable accepts
 * only web and mail addresses.
 */
#include "RichText/LinkDetector.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

using tollis::platform::LinkDetector;

namespace {

// `text` is the exact span a reader would click, and `url` is the string form of the normalized
// address.
struct Found
{
    const char *text;
    const char *url;
};

struct Case
{
    // `name` labels the case in failure traces, and `links` lists the expected matches in text
    // order.
    const char *name;
    const char *text;
    std::vector<Found> links;
};

// What a person reading the text would click, and the address it opens.
const Case cases[] = {
    {"sentence end", "Notes at https://a.example/x.", {{"https://a.example/x", "https://a.example/x"}}},
    {"in brackets", "(see https://a.example/x)", {{"https://a.example/x", "https://a.example/x"}}},
    {"own brackets", "https://w.example/Foo_(bar)", {{"https://w.example/Foo_(bar)", "https://w.example/Foo_(bar)"}}},
    {"query and comma", "Join http://meet.example/a?x=1&y=2, thanks",
     {{"http://meet.example/a?x=1&y=2", "http://meet.example/a?x=1&y=2"}}},
    {"quoted", "\"https://q.example\"", {{"https://q.example", "https://q.example"}}},
    {"upper case", "HTTPS://UPPER.EXAMPLE/P", {{"HTTPS://UPPER.EXAMPLE/P", "https://upper.example/P"}}},
    {"www name", "Go to www.example.com/path!", {{"www.example.com/path", "http://www.example.com/path"}}},
    {"e-mail", "Write to ana.b+x@example.co.uk.", {{"ana.b+x@example.co.uk", "mailto:ana.b+x@example.co.uk"}}},
    {"mailto", "mailto:ana@example.org?subject=Hi", {{"mailto:ana@example.org?subject=Hi", "mailto:ana@example.org?subject=Hi"}}},
    {"inside markup", "<a href=\"https://x.example/a\">x</a>", {{"https://x.example/a", "https://x.example/a"}}},
    {"several", "a https://one.example b www.two.example c me@three.example",
     {{"https://one.example", "https://one.example"},
      {"www.two.example", "http://www.two.example"},
      {"me@three.example", "mailto:me@three.example"}}},
    // Never reported: other schemes, and names inside their addresses.
    {"javascript", "javascript:alert(document.cookie)", {}},
    {"file", "file:///etc/passwd and file://www.evil.example/share", {}},
    {"smb", "smb://server/share smb://user@host.example/share", {}},
    {"ftp", "ftp://files.example/x", {}},
    {"scheme without host", "https:// and http://.", {}},
    {"glued scheme", "xhttp://a.example", {}},
    {"no links", "Room 4, 10:00 - 11:00. Bring notes.", {}},
};

} // namespace

TEST(LinkDetectorTest, findsWebAndMailLinksAndNothingElse)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const QList<LinkDetector::Match> matches = LinkDetector::matches(text);
        ASSERT_EQ(matches.size(), qsizetype(c.links.size()));
        for (qsizetype i = 0; i < matches.size(); ++i) {
            // mid(start, length) is how callers cut out the span, so start and length must line up
            // with the QString's indexing.
            EXPECT_EQ(text.mid(matches[i].start, matches[i].length), QString::fromUtf8(c.links[i].text));
            EXPECT_EQ(matches[i].url.toString(), QString::fromUtf8(c.links[i].url));
        }
        // With a limit of 1, only whether a match exists and which one comes first must agree with
        // the full search.
        const QList<LinkDetector::Match> first = LinkDetector::matches(text, 1);
        EXPECT_EQ(!first.isEmpty(), !c.links.empty());
        if (!first.isEmpty()) {
            EXPECT_EQ(first.first(), matches.first());
        }
    }
}

TEST(LinkDetectorTest, rangesAreInUtf16Units)
{
    // The emoji takes two units.
    const QString text = QStringLiteral("😀 café https://a.example/é");
    // Start is 8: two units for the emoji, one for the space, four for "café" and one more space.
    const QList<LinkDetector::Match> matches = LinkDetector::matches(text);
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches[0].start, 8);
    EXPECT_EQ(matches[0].length, QStringLiteral("https://a.example/é").size());
}

TEST(LinkDetectorTest, onlyWebAndMailAddressesAreOpenable)
{
    for (const char *url : {"https://a.example", "http://127.0.0.1:8080/x", "mailto:ana@example.org"})
        EXPECT_TRUE(LinkDetector::isOpenable(QUrl(QString::fromUtf8(url)))) << url;
    // Refused: an empty URL, other schemes, http(s) without a host, mailto without an address, and
    // a relative path.
    for (const char *url : {"", "javascript:alert(1)", "file:///etc/passwd", "smb://server/share", "https://",
                            "mailto:", "tel:+15551234", "relative/path"})
        EXPECT_FALSE(LinkDetector::isOpenable(QUrl(QString::fromUtf8(url)))) << url;
}
