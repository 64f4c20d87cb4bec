/*
 * Checks the rich text import, which turns a plain or HTML description into runs carrying only
 * bold, a foreground colour and underline. It also checks the display HTML, shortening and
 * plain-text forms built from those runs. Links found in the text get the standard link colour and
 * underline. The later tests feed hostile and boundary inputs to boundedHtml, which cuts markup to
 * fixed limits of length and nesting and leaves the rest as a plain tail. They then check that
 * attributedText keeps all the text, loads no resource the markup names, and applies style sheets
 * only where the bounder kept them.
 */
#include "RichText/BoundedHtml.h"
#include "RichText/RichText.h"

#include "DescriptionShapes.h"

#include "QtPrinting.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using tollis::platform::AttributedText;
using tollis::platform::TextRun;
namespace RichText = tollis::platform::RichText;
using tollis::test::numbered;
using tollis::test::quotedThread;
using tollis::test::times;

namespace tollis::platform {
// gtest finds this overload by argument-dependent lookup in the run's namespace, so failed
// comparisons print runs as text with their attributes.
void PrintTo(const TextRun &run, std::ostream *os)
{
    *os << '{' << '"' << run.text.toStdString() << '"' << (run.bold ? " bold" : "")
        << (run.foreground ? " " + run.foreground->name().toStdString() : "") << (run.underline ? " underline" : "") << '}';
}
} // namespace tollis::platform

namespace {

const QColor red(0xFF, 0x00, 0x00);
// Taken from the code under test, so the expectations follow whatever colour it gives links.
const QColor blue = RichText::standardLinkColor();

// The defaults give a run with no attribute, matching plain text.
TextRun run(const char *text, bool bold = false, std::optional<QColor> foreground = std::nullopt, bool underline = false)
{
    return TextRun{QString::fromUtf8(text), bold, foreground, underline};
}

QString textOf(const char *input)
{
    return RichText::attributedText(QString::fromUtf8(input)).plainText();
}

bool anyStyled(const AttributedText &text)
{
    // True if any run has a colour, an underline or bold; detected links set these too.
    return std::any_of(text.runs.cbegin(), text.runs.cend(),
                       [](const TextRun &r) { return r.foreground || r.underline || r.bold; });
}

} // namespace

TEST(RichTextTest, plainTextPassesUnchangedAndHtmlLosesItsTrailingBreaks)
{
    EXPECT_TRUE(RichText::attributedText(QString()).isEmpty());
    // Plain text keeps its line feeds and spaces, trailing ones included.
    EXPECT_EQ(textOf("Line one\nLine two\n\n"), QStringLiteral("Line one\nLine two\n\n"));
    EXPECT_EQ(textOf("  spaced  "), QStringLiteral("  spaced  "));
    // As HTML, paragraphs become line feeds and trailing breaks and empty paragraphs are dropped,
    // leaving nothing for markup made only of breaks.
    EXPECT_EQ(textOf("<p>Agenda</p><p>Notes</p><br><br>"), QStringLiteral("Agenda\nNotes"));
    EXPECT_EQ(textOf("Agenda<br>Notes<br/>"), QStringLiteral("Agenda\nNotes"));
    EXPECT_TRUE(RichText::attributedText(QStringLiteral("<br>")).isEmpty());
    EXPECT_TRUE(RichText::attributedText(QStringLiteral("<br/><p></p><br>")).isEmpty());
    // "<" makes any text HTML, even a comparison.
    EXPECT_TRUE(RichText::looksLikeHtml(QStringLiteral("a < b")));
    EXPECT_EQ(textOf("a < b\n\n").trimmed(), QStringLiteral("a < b")) << "HTML folds the line feeds into a blank";
    // A < followed by a digit, a space or = opens no tag and stays in the text.
    EXPECT_EQ(textOf("<p>x<3 and 2 <= 4</p>"), QStringLiteral("x<3 and 2 <= 4"));
    // Broken markup still gives its text.
    EXPECT_EQ(textOf("<p><b>Open <i>never closed"), QStringLiteral("Open never closed"));
    // Unordered items get a bullet and ordered ones a number, each item on its own line.
    EXPECT_EQ(textOf("<ul><li>One</li><li>Two</li></ul><ol><li>First</li></ol>"),
              QStringLiteral("• One\n• Two\n1. First"));
    // Roman and capital-letter types count i, ii, iii, iv and A, B.
    EXPECT_EQ(textOf("<ol type='i'><li>a<li>b<li>c<li>d</ol><ol type='A'><li>x<li>y</ol>"),
              QStringLiteral("i. a\nii. b\niii. c\niv. d\nA. x\nB. y"));
    // With 28 items of type a, z is the 26th, aa the 27th and ab the 28th, which the ending
    // checks.
    EXPECT_TRUE(textOf(("<ol type='a'>" + QString("<li>z").repeated(28) + "</ol>").toUtf8().constData()).endsWith("\nab. z"));
    // Table cells, one line each.
    EXPECT_EQ(textOf("<table><tr><th>When</th><td>Monday</td></tr><tr><td>Where</td><td>Room 4</td></tr></table>"),
              QStringLiteral("When\nMonday\nWhere\nRoom 4"));
}

TEST(RichTextTest, onlyBoldColourAndUnderlineSurviveTheImport)
{
    const AttributedText text = RichText::attributedText(QStringLiteral(
        "<p style='font-family:Courier; font-size:40px'>Plain <b>bold</b> <strong>strong</strong>"
        " <span style='font-weight:600'>semi</span> <i>slanted</i> <big>big</big>"
        " <span style='color:#FF0000'>red</span> <span style='color:nonsense'>odd</span> <u>under</u></p>"));
    // Weight 600 is not counted as bold, and italic, size and font are dropped, so neighbouring
    // plain pieces merge into one run; an invalid colour leaves no colour.
    const QList<TextRun> expected = {
        run("Plain "), run("bold", true), run(" "), run("strong", true), run(" semi slanted big "),
        run("red", false, red), run(" odd "), run("under", false, std::nullopt, true),
    };
    EXPECT_EQ(text.runs, expected);

    // The display HTML is rebuilt from the runs alone, so none of the dropped styling can reach
    // it.
    const QString html = RichText::toDisplayHtml(text);
    for (const char *gone : {"Courier", "40px", "<i>", "font-size", "font-family"})
        EXPECT_FALSE(html.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(html.contains(QStringLiteral("<b>bold</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:#ff0000\">red</span>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<u>under</u>")));
}

TEST(RichTextTest, everyLinkIsStyledAndNothingElse)
{
    const AttributedText text = RichText::attributedText(
        QStringLiteral("Call: https://meet.example/abc, or www.b.example. Write to ana@c.example\n"));
    const QList<TextRun> expected = {
        run("Call: "), run("https://meet.example/abc", false, blue, true), run(", or "),
        run("www.b.example", false, blue, true), run(". Write to "), run("ana@c.example", false, blue, true),
        run("\n"),
    };
    EXPECT_EQ(text.runs, expected);

    // A link inside a bold run keeps its weight and takes the link style.
    const AttributedText bold = RichText::attributedText(QStringLiteral("<b>See https://x.example now</b>"));
    const QList<TextRun> expectedBold = {run("See ", true), run("https://x.example", true, blue, true), run(" now", true)};
    EXPECT_EQ(bold.runs, expectedBold);

    // The markup's own link keeps its underline and takes the same blue;
    // one the markup coloured keeps its colour.
    const AttributedText anchors = RichText::attributedText(
        QStringLiteral("<a href='https://d.example'>doc</a> <a href='x' style='color:#FF0000'>red</a>"));
    // The anchor the markup coloured keeps its red instead of the link blue, and both anchors are
    // underlined.
    const QList<TextRun> expectedAnchors = {run("doc", false, blue, true), run(" "), run("red", false, red, true)};
    EXPECT_EQ(anchors.runs, expectedAnchors);

    // A javascript: scheme is not detected as a link.
    EXPECT_FALSE(anyStyled(RichText::attributedText(QStringLiteral("No links here; javascript:alert(1)"))));
    EXPECT_FALSE(anyStyled(RichText::attributedText(QStringLiteral("<p>No links <i>here</i></p>"))));
}

TEST(RichTextTest, importReadsNoFileAndNoAddress)
{
    // A style sheet that would colour the text and an image, both local
    // files; Qt's documents read such files unless told not to.
    const QString home = tollis::test::testHome();
    QFile css(home + QStringLiteral("/evil.css"));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("p { color: #FF0000; font-weight: bold } ");
    css.close();
    QFile image(home + QStringLiteral("/pixel.png"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    image.close();

    std::atomic<int> asked = 0;
    // Any resource the import asks Qt's documents for passes through this provider and is counted;
    // since it returns nothing, even a request would load no file.
    QTextDocument::setDefaultResourceProvider([&asked](const QUrl &) {
        ++asked;
        return QVariant();
    });
    const QString input = QStringLiteral("<html><head><link rel='stylesheet' href='%1'>"
                                         "<style>@import url('%1');</style></head>"
                                         "<body><p>Before<img src='%2' width=10 height=10>After"
                                         "<img src='http://127.0.0.1:9/i.png'></p></body></html>")
                              .arg(QUrl::fromLocalFile(css.fileName()).toString(),
                                   QUrl::fromLocalFile(image.fileName()).toString());
    const AttributedText text = RichText::attributedText(input);
    // Cleared so that later documents in the process do not call a lambda that refers to this
    // test's counter.
    QTextDocument::setDefaultResourceProvider({});

    // A single plain run: the image leaves no object-replacement character, and the sheet's red
    // and bold are never applied.
    const QList<TextRun> expected = {run("BeforeAfter")};
    EXPECT_EQ(text.runs, expected) << "no image character, no colour or weight from the style sheet";
    EXPECT_EQ(asked, 0);
}

TEST(RichTextTest, displayHtmlEscapesTheTextAndKeepsItsShape)
{
    AttributedText text;
    // Line feeds become br, quotes, ampersands and angle brackets are escaped, and the outer
    // span's pre-wrap keeps the two leading spaces.
    text.append(run("<script>alert('x')</script> & \"q\"\n  two"));
    text.append(run("<img src=x>", true));
    EXPECT_EQ(RichText::toDisplayHtml(text),
              QStringLiteral("<span style=\"white-space:pre-wrap\">&lt;script&gt;alert('x')&lt;/script&gt; &amp; "
                             "&quot;q&quot;<br/>  two<b>&lt;img src=x&gt;</b></span>"));
}

TEST(RichTextTest, shortenedKeepsTheStartAndItsAttributes)
{
    AttributedText text;
    text.append(run("Plain "));
    text.append(run("bold", true));
    text.append(run(" 😀 end"));
    // A limit beyond the length leaves the text as it was.
    EXPECT_EQ(RichText::shortened(text, 100), text);
    // With a limit of 8, "Plain " takes 6 characters and "bo" 2 more; the ellipsis follows as a
    // plain run after the 8 kept characters.
    EXPECT_EQ(RichText::shortened(text, 8).runs, (QList<TextRun>{run("Plain "), run("bo", true), run("…")}));
    // At 6 the cut falls at the end of a run, and the ellipsis joins the last kept plain run.
    EXPECT_EQ(RichText::shortened(text, 6).runs, (QList<TextRun>{run("Plain …")}));
    // Not half of the emoji's surrogate pair.
    EXPECT_EQ(RichText::shortened(text, 12).plainText(), QStringLiteral("Plain bold …"));
}

TEST(RichTextTest, plainTextFormForOneLineSummaries)
{
    // A lone space is plain text and stays as it is.
    EXPECT_EQ(RichText::plainText(QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(RichText::plainText(QStringLiteral("Team sync\nRoom 4")), QStringLiteral("Team sync\nRoom 4"));
    // The paragraph's leading space and the trailing line feed are dropped, while the space before
    // the paragraph's end stays.
    EXPECT_EQ(RichText::plainText(QStringLiteral("<p> Hello </p><p>World</p>\n")), QStringLiteral("Hello \nWorld"));
}

TEST(RichTextTest, worksTheSameOnAWorkerThread)
{
    const QString input = QStringLiteral("<p>Hi <b>there</b>, see <span style='color:#00ff00'>www.x.example</span></p>");
    const AttributedText onMain = RichText::attributedText(input);
    // Runs on a pool thread; the result must equal the main thread's, run for run.
    const AttributedText onWorker = QtConcurrent::run([&input] { return RichText::attributedText(input); }).result();
    EXPECT_EQ(onWorker, onMain);
    // The 4 runs are "Hi ", bold "there", ", see " and the address in a run of its own.
    EXPECT_EQ(onMain.runs.size(), 4);
}

namespace {

// The deepest nesting of elements in markup written by boundedHtml, which
// writes an end tag of its own for every element that ends; one still open
// where the markup stops counts as open to its end.
int deepestNesting(const QString &markup)
{
    // Capture 1 holds the slash of an end tag and capture 2 the element name.
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-z][a-z0-9:_.-]*)"));
    int depth = 0;
    int deepest = 0;
    for (auto it = tag.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // br and hr have no end tag, so counting them would raise the depth for good.
        if (m.captured(2) == QLatin1String("br") || m.captured(2) == QLatin1String("hr"))
            continue;
        // For example, <b><i></i></b> goes to depths 1, 2, 1 and 0, giving 2.
        depth += m.captured(1).isEmpty() ? 1 : -1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

// One hostile input, with a check of what the import must make of it.
struct Hostile
{
    const char *name;
    QString input;
    std::function<void(const AttributedText &)> check;
};

} // namespace

// Descriptions built to make the import slow (how slow is the benchmark's
// business): each is imported within the bounds, keeps its text, and
// loads nothing that its markup names.
TEST(RichTextTest, hostileDescriptionsAreImportedWithinTheBoundsAndKeepTheirText)
{
    const QString css = tollis::test::testHome() + QStringLiteral("/red.css");
    ASSERT_TRUE(tollis::test::writeFile(css, "* { color: #FF0000 }"));
    // What each description starts with: a style sheet, an imported one and
    // an image, all of files that a reading would show.
    const QString cssUrl = QUrl::fromLocalFile(css).toString();
    // Put before every case but the link case, so each case also shows that no sheet or image is
    // loaded.
    const QString resources = QStringLiteral("<link rel='stylesheet' href='%1'><style>@import url('%1');</style>"
                                             "<img src='%1'>")
                                  .arg(cssUrl);
    auto lines = [](const AttributedText &text) { return text.plainText().split(QLatin1Char('\n')); };

    const Hostile cases[] = {
        {"an ordered list of 20,000 items", "<ol>" + times("<li>i", 20000) + "</ol>",
         [&](const AttributedText &text) {
             const QStringList all = lines(text);
             // Past the list bound items are no longer numbered: the first shows "1. " and the
             // last a bullet.
             ASSERT_EQ(all.size(), 20000);
             EXPECT_EQ(all.first(), "1. i");
             EXPECT_EQ(all.last(), "• i") << "past the bound: plain text";
         }},
        {"320,000 closing brackets after an address", "https://a.example/x" + times(")", 320000),
         [](const AttributedText &text) {
             // The brackets are kept out of the link: one link run, then one plain run of all
             // 320,000 brackets.
             ASSERT_EQ(text.runs.size(), 2);
             EXPECT_EQ(text.runs[0], run("https://a.example/x", false, blue, true));
             EXPECT_EQ(text.runs[1].text.size(), 320000);
         }},
        {"10,000 nested bold elements", times("<b>", 10000) + "deep" + times("</b>", 10000),
         [](const AttributedText &text) { EXPECT_EQ(text.runs, QList<TextRun>{run("deep", true)}); }},
        {"60,000 nested bold elements", times("<b>", 60000) + "deep" + times("</b>", 60000),
         [](const AttributedText &text) { EXPECT_EQ(text.runs, QList<TextRun>{run("deep")}) << "past the bound"; }},
        {"cells outside any row, again and again", times("<table><td>c</td></table>", 4000) + "end",
         [&](const AttributedText &text) {
             // The 4,000 cells each take a line of their own, and "end" adds one more, making
             // 4,001.
             EXPECT_EQ(lines(text).size(), 4001);
             EXPECT_EQ(lines(text).last(), "end");
         }},
        {"tables nested 5,000 deep", times("<table><tr><td>", 5000) + "deep",
         [](const AttributedText &text) { EXPECT_EQ(text.plainText().trimmed(), "deep"); }},
        {"20,000 form fields, never closed", times("<input>", 20000) + "after",
         [](const AttributedText &text) { EXPECT_EQ(text.plainText(), "after"); }},
        {"an attribute value never closed", "<a title=\"" + times("x", 100000),
         [](const AttributedText &text) { EXPECT_EQ(text.plainText(), "<a title=\"" + times("x", 100000)); }},
        {"a comment never closed", "before<!--" + times("<b>", 50000),
         [](const AttributedText &text) { EXPECT_EQ(text.plainText(), "before"); }},
        {"100,000 angle brackets", times("<", 100000) + "end",
         [](const AttributedText &text) { EXPECT_EQ(text.plainText(), times("<", 100000) + "end"); }},
        {"a long style sheet over many elements",
         "<style>" + times(".c{color:#FF0000}", 2000) + "</style>" + times("<p class=c>p</p>", 4000),
         [&](const AttributedText &text) {
             // One line for each of the 4,000 paragraphs; the oversized sheet colours none of
             // them.
             EXPECT_EQ(lines(text).size(), 4000);
             EXPECT_FALSE(anyStyled(text)) << "a sheet past its bound is left out";
         }},
        {"20,000 addresses", "<p>" + times("www.a.example ", 20000) + "</p>",
         [](const AttributedText &text) {
             EXPECT_EQ(text.plainText(), times("www.a.example ", 20000).trimmed());
             // Only the first kMaxLinks addresses are marked as links, though all 20,000 stay in
             // the text.
             EXPECT_EQ(std::count_if(text.runs.cbegin(), text.runs.cend(), [](const TextRun &r) { return r.underline; }),
                       RichText::kMaxLinks);
         }},
    };

    std::atomic<int> asked = 0;
    // Counts resource requests across all the cases; the count is checked once, after the loop.
    QTextDocument::setDefaultResourceProvider([&asked](const QUrl &) {
        ++asked;
        return QVariant();
    });
    for (const Hostile &c : cases) {
        SCOPED_TRACE(c.name);
        // The link case gets no resources prefix, because its check expects exactly two runs: the
        // link and the brackets.
        const QString input = c.input.startsWith(QLatin1String("https:")) ? c.input : resources + c.input;
        const RichText::BoundedHtml bounded = RichText::boundedHtml(input);
        // The bounder's output must never nest deeper than kMaxNesting, whatever the input's
        // depth.
        EXPECT_LE(deepestNesting(bounded.markup), RichText::BoundedHtml::kMaxNesting);
        const AttributedText text = RichText::attributedText(input);
        c.check(text);
        // No run may be red: the prefix's sheet is never read, and the inline red sheet of one
        // case lies past its bound.
        EXPECT_FALSE(std::any_of(text.runs.cbegin(), text.runs.cend(), [](const TextRun &r) { return r.foreground == red; }))
            << "no style sheet was read";
    }
    QTextDocument::setDefaultResourceProvider({});
    EXPECT_EQ(asked, 0);
}

// Past the bound, markup is shown as the text it holds.
TEST(RichTextTest, theTextPastTheBoundIsShownPlain)
{
    // A paragraph of exactly kMaxMarkupLength letters fills the bound, so everything after it lies
    // past the bound.
    const QString filler = QStringLiteral("<p>") + times("a", RichText::BoundedHtml::kMaxMarkupLength) + "</p>";
    const AttributedText text = RichText::attributedText(
        filler + "<p>Then   <b>bold</b> &amp; <i>more</i>&#33;<br>Next&nbsp;line</p><ul><li>One<li>Two</ul><script>x()</script>");
    // Past the bound, runs of spaces collapse, entities are decoded, br and paragraph ends become
    // line feeds, list items get bullets and script text is dropped.
    EXPECT_TRUE(text.plainText().endsWith(QStringLiteral("\nThen bold & more!\nNext\u00A0line\n• One\n• Two")))
        << text.plainText().right(60).toStdString();
}

namespace {

// Whether every "<" in `markup` opens a tag that ends before the next one:
// the bounder writes tags whole or not at all (text's own "<" as "&lt;").
bool tagsAreWhole(const QString &markup)
{
    // at walks from each < to the next; a missing >, or a < coming before the closing >, means a
    // tag was cut or left open, as in "<a<b>".
    for (qsizetype at = markup.indexOf(u'<'); at >= 0;) {
        const qsizetype end = markup.indexOf(u'>', at);
        const qsizetype next = markup.indexOf(u'<', at + 1);
        if (end < 0 || (next >= 0 && next < end))
            return false;
        at = next;
    }
    return true;
}

// sheetImported says whether the bounded markup is expected to start with the sheet.
struct Bounding
{
    const char *name;
    QString input;
    bool sheetImported;
    std::function<void(const RichText::BoundedHtml &, const AttributedText &)> check;
};

} // namespace

// What the bounder writes for descriptions at its bounds: style sheets
// left out where applying them would stall the import (the markup kept),
// kept where they are cheap, and the markup (sheets included) cut at its
// bound wherever tags fall, a cut tag left out whole. How long the import
// takes is the benchmark's business; here, what comes out.
TEST(RichTextTest, theBounderLeavesOutCostlySheetsAndCutsTheMarkupAtItsBound)
{
    constexpr qsizetype cap = RichText::BoundedHtml::kMaxMarkupLength;
    // As many paragraphs as the bound on elements lets in, one left for a
    // block around them.
    const QString paragraphs = times("<p>x</p>", 1999);
    auto lines = [](const AttributedText &text) { return text.plainText().split(QLatin1Char('\n')); };
    auto paragraphsKept = [](const RichText::BoundedHtml &bounded) {
        EXPECT_EQ(bounded.markup.count(QLatin1String("<p>")), 1999) << "the markup is kept";
    };
    auto colourOf = [](const AttributedText &text, const QString &part) {
        for (const TextRun &r : text.runs) {
            if (r.text.contains(part))
                return r.foreground;
        }
        return std::optional<QColor>();
    };
    // Text up to just before the bound, then what the case puts there.
    const QString filler = QStringLiteral("<p>") + times("a", cap - 20) + "</p>";

    const Bounding cases[] = {
        {"one rule of 100 selectors and 800 declarations over 2,000 paragraphs",
         "<style>" + numbered("p", 100) + "{" + times("color:#FF0000;", 800) + "}</style>" + paragraphs, false,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             // The sheet is too costly to apply, so it is left out while all the paragraphs stay,
             // and no run is coloured.
             paragraphsKept(bounded);
             EXPECT_EQ(lines(text).size(), 1999);
             EXPECT_FALSE(anyStyled(text));
         }},
        {"one rule of 8,000 selectors", "<style>" + numbered("*", 8000) + "{color:#FF0000}</style>" + paragraphs, false,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &) { paragraphsKept(bounded); }},
        {"a walk back along 1,999 siblings", "<style>p ~ p{color:#FF0000}</style><div>" + paragraphs + "</div>", false,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &) { paragraphsKept(bounded); }},
        {"a walk back along 20 siblings", "<style>p ~ p{color:#FF0000}</style><div>" + times("<p>x</p>", 19) + "<p>last</p></div>",
         true, [&](const RichText::BoundedHtml &, const AttributedText &text) { EXPECT_EQ(colourOf(text, "last"), red); }},
        {"a walk up the ancestors of 2,000 elements 48 deep",
         "<style>span div{color:#FF0000}</style>" + times("<div>", 48).append(times("</div>", 48)).repeated(41), false,
         [](const RichText::BoundedHtml &bounded, const AttributedText &) {
             // 48 opening divs repeated 41 times make 1,968, and every one of them must stay in
             // the markup.
             EXPECT_EQ(bounded.markup.count(QLatin1String("<div>")), 48 * 41);
         }},
        {"class selectors checked against 10,000 classes of an ancestor of 1,999 elements",
         "<style>" + numbered(".z%1", 10) + "{color:#FF0000}</style><div class='" + times("w ", 10000) + "'>" + paragraphs
             + "</div>",
         false, [&](const RichText::BoundedHtml &bounded, const AttributedText &) { paragraphsKept(bounded); }},
        {"a few rules over 1,999 paragraphs",
         "<style>p{color:#FF0000} .none{font-weight:bold} b, i{text-decoration:underline}</style>" + paragraphs, true,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             paragraphsKept(bounded);
             // A cheap sheet is kept, and its p rule colours the paragraphs' text red.
             EXPECT_EQ(colourOf(text, "x"), red);
         }},
        {"a sheet inside an HTML comment", "<style><!--\np.x { color: #FF0000 }\n--></style><p class=x>red</p>", true,
         [&](const RichText::BoundedHtml &, const AttributedText &text) { EXPECT_EQ(colourOf(text, "red"), red); }},
        {"a start tag of 400 KB opening just before the bound", filler + "<p title='" + times("t", 400000) + "'>after", false,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             // The tag opens 13 characters before the bound and runs 400 KB past it, so it is
             // dropped whole and "after" follows in the plain tail after the paragraph's line
             // feed.
             EXPECT_FALSE(bounded.markup.contains(QLatin1String("title"))) << "the cut tag is left out whole";
             EXPECT_EQ(bounded.plainTail, QStringLiteral("\nafter"));
             EXPECT_TRUE(text.plainText().endsWith(QLatin1String("a\nafter")));
         }},
        {"the same with a sheet", "<style>.t{color:#FF0000}</style>" + filler + "<p class=t" + times(" a=1", 1000000) + ">after",
         true, [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             // A million attributes carry the tag past the bound, so it is dropped and its class
             // colours nothing.
             EXPECT_FALSE(bounded.markup.contains(QLatin1String("a=")));
             EXPECT_FALSE(colourOf(text, "after")) << "past the bound: plain";
         }},
        {"an end tag running past the bound", filler + "<b>bold</b" + times(" ", 100) + ">after", false,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &) {
             // The 100 spaces carry the end tag past the bound, so it is left out, and the tail
             // starts with "after" and no line feed, unlike the paragraph cases above.
             EXPECT_FALSE(bounded.markup.contains(QLatin1String("</b>")));
             EXPECT_EQ(bounded.plainTail, QStringLiteral("after"));
         }},
        {"a block whose end tag the markup has no room left for (each < written as &lt;)",
         "<div>" + times("<", (cap - 8) / 4) + "</div>after", false,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             // Each < is written as the four characters &lt;, so (cap - 8) / 4 of them, together
             // with the div, fill the markup to within a few characters of the bound.
             EXPECT_FALSE(bounded.markup.contains(QLatin1String("</div>")));
             EXPECT_EQ(bounded.plainTail, QStringLiteral("\nafter"));
             EXPECT_TRUE(text.plainText().endsWith(QLatin1String("<\nafter")));
         }},
        {"a style sheet running past the bound", filler + "<style>p{color:#FF0000}" + times(" ", 100) + "</style><p>after</p>",
         false, [&](const RichText::BoundedHtml &, const AttributedText &text) { EXPECT_FALSE(anyStyled(text)); }},
        {"attributes that grow when written (each \" as &quot;)", times("<p title='\"\"\"\"\"\"\"\"\"\"'>q</p>", 4000), false,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             // Each of the 10 quotes grows to 6 characters as &quot;, so the markup reaches the
             // bound long before the 4,000 paragraphs end.
             EXPECT_GT(bounded.markup.size(), cap - 100) << "filled up to the bound";
             EXPECT_EQ(lines(text).size(), 4000) << "the rest as plain text";
         }},
        {"text that grows when written (each < as &lt;)", "<p>" + times("x<3 ", 40000) + "</p>", false,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             EXPECT_GT(bounded.markup.size(), cap - 100);
             // 40,000 pieces of 4 characters grow to 7 each once < is escaped, 280,000 in all, far
             // more than the bound; the plain tail still keeps every character.
             EXPECT_TRUE(text.plainText() == times("x<3 ", 40000).trimmed()) << "all of it, the rest as plain text";
         }},
        {"a description of 4 MB, read to the bound on the input, where a tag is cut",
         times("<p>w</p>", RichText::BoundedHtml::kMaxInputLength / 8 - 1) + "<p title='" + times("t", 4000000) + "'>after",
         false, [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             // Each paragraph takes 8 characters, so kMaxInputLength / 8 - 1 of them end close to
             // the input bound, which falls inside the title tag; the tag is dropped and the tail
             // ends in an ellipsis.
             EXPECT_TRUE(bounded.plainTail.endsWith(u"w\n…")) << "the cut tag is left out, the cut shown";
             // The paragraphs' lines plus one line for the ellipsis make kMaxInputLength / 8.
             EXPECT_EQ(lines(text).size(), RichText::BoundedHtml::kMaxInputLength / 8);
         }},
        {"a sheet and the markup filling the bound together",
         "<style>p{color:#FF0000}" + times(" ", 16000) + "</style><p>" + times("a", cap) + "</p>", true,
         [&](const RichText::BoundedHtml &bounded, const AttributedText &text) {
             // The sheet's 16,000 spaces take room from the markup, so the letters that do not
             // fit, more than 16,000 of them, fall into the plain tail; all of them still appear
             // in the text.
             EXPECT_LT(bounded.plainTail.size(), cap) << "the sheet leaves the markup less room";
             EXPECT_GT(bounded.plainTail.size(), 16000);
             EXPECT_TRUE(text.plainText() == times("a", cap));
         }},
    };
    for (const Bounding &c : cases) {
        SCOPED_TRACE(c.name);
        const RichText::BoundedHtml bounded = RichText::boundedHtml(c.input);
        // Every case must keep the bounder's general rules: markup within the cap, tags whole, and
        // the sheet kept or left out as listed.
        EXPECT_LE(bounded.markup.size(), cap);
        EXPECT_TRUE(tagsAreWhole(bounded.markup));
        // A kept sheet is written at the very start of the markup, so its presence is read from
        // the first tag.
        EXPECT_EQ(bounded.markup.startsWith(QLatin1String("<style>")), c.sheetImported);
        c.check(bounded, RichText::attributedText(c.input));
    }
}

// A mail program's invitation: a sheet of a few dozen rules (fonts, styles,
// pages and lists) inside an HTML comment, over a message of paragraphs, a
// list and a table; and the same message quoted four times over in a
// thread of replies. Its styled text keeps colour, weight and underline.
TEST(RichTextTest, aMailProgramsStyleSheetKeepsItsStyling)
{
    const QString invitation =
        QString::fromUtf8(tollis::test::readFile(QStringLiteral(TOLLIS_TEST_DATA_DIR "/descriptions/mail-program-invitation.html")));
    ASSERT_FALSE(invitation.isEmpty());
    const QString thread = quotedThread(invitation, 4);

    for (const QString &description : {invitation, thread}) {
        // Traced by size, which tells the two descriptions apart when a check fails.
        SCOPED_TRACE(description.size());
        const AttributedText text = RichText::attributedText(description);
        auto runOf = [&text](const char *part) {
            const auto it = std::find_if(text.runs.cbegin(), text.runs.cend(),
                                         [part](const TextRun &r) { return r.text == QLatin1String(part); });
            // A part that is not found gives a default run, which fails the comparison below
            // instead of reading past the end.
            return it == text.runs.cend() ? TextRun{} : *it;
        };
        // A class of spans, bold and coloured; a heading the sheet coloured
        // and made normal weight; a class with an underline.
        EXPECT_EQ(runOf("open questions"), run("open questions", true, QColor(0xC0, 0x00, 0x00)));
        EXPECT_EQ(runOf("Quarterly planning"), run("Quarterly planning", false, QColor(0x2F, 0x54, 0x96)));
        EXPECT_EQ(runOf("Thursday noon"), run("Thursday noon", false, QColor(0xC5, 0x5A, 0x11), true));
        EXPECT_EQ(runOf("Ana Lima | Programme Manager"), run("Ana Lima | Programme Manager", false, QColor(0x59, 0x59, 0x59)));
    }
}
