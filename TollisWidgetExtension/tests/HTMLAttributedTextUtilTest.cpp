/*
 * Checks HTMLAttributedTextUtil. Plain text passes through untouched and a null string gives no
 * value. HTML is reduced to its first line holding a letter, mark or number, with leading
 * separator characters stripped. The same result comes from a worker thread, and the HTML import
 * opens no local style sheet or image. The last point uses named pipes that would block any
 * reader.
 */
#include "HTMLAttributedTextUtil.h"

#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <TestFiles.h>

#include <QFile>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using tollis::widget::HTMLAttributedTextUtil;

namespace {

TEST(HTMLAttributedTextUtil, PlainTextPassesThroughUnchanged)
{
    // A null string gives nullopt, while a lone space comes back as it is, untrimmed.
    EXPECT_EQ(HTMLAttributedTextUtil::parse(QString()), std::nullopt);
    EXPECT_EQ(HTMLAttributedTextUtil::parse(QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(HTMLAttributedTextUtil::parse(QStringLiteral("Team sync\nRoom 4")), QStringLiteral("Team sync\nRoom 4"));
    EXPECT_EQ(HTMLAttributedTextUtil::parse(QStringLiteral("---- \n  ")), QStringLiteral("---- \n  "));
}

TEST(HTMLAttributedTextUtil, HtmlBecomesItsFirstMeaningfulLine)
{
    struct Case { const char *name; const char *html; const char *expected; };
    // Table-driven; SCOPED_TRACE names the failing case.
    const Case cases[] = {
        {"twoParagraphs", "<p>Hello</p><p>World</p>", "Hello"},
        {"separatorsLineSkipped", "<p>----</p><p>12:00 Kick-off</p>", "12:00 Kick-off"},
        {"onlyBullets", "<p>\u2022 \u2022 \u2022</p>", "\u2022 \u2022 \u2022"},
        {"lineBreakAndEntities", "<div>&nbsp;</div><div>&mdash; Agenda &amp; notes<br>second</div>", "Agenda & notes"},
        {"scriptAndStyleShowNothing", "<style>p{color:red}</style><p><b>Room</b> 4</p>", "Room 4"},
        {"emptyMarkup", "<b></b>", ""},
        // Not HTML by any standard, but it holds "<": the import reads it.
        {"lessThanInText", "a < b", "a < b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HTMLAttributedTextUtil::parse(QString::fromUtf8(c.html)), QString::fromUtf8(c.expected));
    }
}

TEST(HTMLAttributedTextUtil, LeadingSeparatorsAreStrippedUntilTheFirstOtherCharacter)
{
    struct Case { const char *line; const char *expected; };
    const Case cases[] = {
        {"--- Agenda", "Agenda"},
        {"- \u2022 Agenda", "\u2022 Agenda"},
        {"== 12:00 ==", "12:00 =="},
        {"\u2014\u2013|~*#_.\u00B7Notes", "Notes"},
        {"\t -\u0301 Caf\u00E9\t", "Caf\u00E9"}, // a dash with an accent on it goes as one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Each case shows that stripping stops at the first character that is not a separator or
        // whitespace.
        EXPECT_EQ(HTMLAttributedTextUtil::firstMeaningfulLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected));
    }
    // Lines of nothing but separators, or without a letter, mark or number,
    // are skipped; every line end ends a line.
    EXPECT_EQ(HTMLAttributedTextUtil::firstMeaningfulLine(QStringLiteral("\u2022\u2022\u2022 \n----\r\n\u2022 \u2022 \u2022\u2028Call")),
              QStringLiteral("Call"));
    // When no line qualifies, the first non-blank line comes back trimmed, bullets included.
    EXPECT_EQ(HTMLAttributedTextUtil::firstMeaningfulLine(QStringLiteral("\n \u2022 \u2022 \u2022 \n\n")),
              QStringLiteral("\u2022 \u2022 \u2022"));
}

TEST(HTMLAttributedTextUtil, AnyThreadGivesTheSameLine)
{
    const QString html = QStringLiteral("<ul><li>---</li><li>Budget review</li></ul>");
    const std::optional<QString> onMain = HTMLAttributedTextUtil::parse(html);
    // Parsed on a thread-pool thread and compared with the main thread's optional, including
    // whether a value is present.
    QFuture<std::optional<QString>> elsewhere = QtConcurrent::run([html] { return HTMLAttributedTextUtil::parse(html); });
    elsewhere.waitForFinished();
    EXPECT_EQ(elsewhere.result(), onMain);
    ASSERT_TRUE(onMain.has_value());
    // Only the ending is checked, so any text before "Budget review" is accepted.
    EXPECT_TRUE(onMain->endsWith(QStringLiteral("Budget review"))) << qPrintable(*onMain);
}

TEST(HTMLAttributedTextUtil, TheImportOpensNoLocalStyleSheetOrImage)
{
    // Named pipes without a writer: opening one blocks until a writer
    // comes, so an import that reads either would not finish.
    const QString styleSheet = tollis::test::testHome() + QStringLiteral("/style.css");
    const QString image = tollis::test::testHome() + QStringLiteral("/picture.png");
    for (const QString &pipe : {styleSheet, image})
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString html = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"file://%1\"></head>"
                                        "<body><p><img src=\"file://%2\"><img src=\"%2\">Pay the rent</p></body></html>")
                             .arg(styleSheet, image);

    // Runs on a pool thread, so a blocked open() hangs that thread and not the test itself.
    QFuture<std::optional<QString>> parsing = QtConcurrent::run([html] { return HTMLAttributedTextUtil::parse(html); });
    // Polls for completion up to the given timeout.
    const bool finished = tollis::test::waitUntil([&] { return parsing.isFinished(); }, 10000);
    if (!finished) {
        // Let a blocked reader go, so the test can end.
        for (const QString &pipe : {styleSheet, image})
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
        parsing.waitForFinished();
    }
    // Still fails after the reader is freed, because finishing late means a file was opened.
    ASSERT_TRUE(finished) << "the import opened a local file";
    // Neither image, by file URL or by bare path, adds text to the line.
    EXPECT_EQ(parsing.result(), QStringLiteral("Pay the rent"));
}

} // namespace
