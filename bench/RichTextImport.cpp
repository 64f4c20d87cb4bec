// A meeting description as the detail shows it (imported, links marked,
// written as display markup) for descriptions built to be slow: each must
// stay well under 50 ms, where an import that costs the square of its
// input took seconds. Ordinary invitations are measured beside them; the
// "sheet" counter says whether the description's style sheet was imported
// (1) or left out (0).
//
// The "AtBudget" shapes push one cost of a style sheet (checks on every
// element, declarations applied, walks up the ancestors, long class
// lists) to the largest size the bound on style work still admits: the
// worst an admitted sheet can do.

#include "RichText/BoundedHtml.h"
#include "RichText/RichText.h"

#include "DescriptionShapes.h"

#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace RichText = tollis::platform::RichText;
using tollis::test::numbered;
using tollis::test::quotedThread;
using tollis::test::times;
using tollis::platform::RichText::BoundedHtml;

namespace {

QString invitation()
{
    return QStringLiteral(
        "<html><head><style>p{margin:0} .x{color:#5f6368}</style></head><body>"
        "<p>Hi all,</p><p>Let's walk through the <b>Q3 roadmap</b> and agree on the launch date.</p>"
        "<ul><li>Status of the mobile release</li><li>Open questions from support</li><li>Next steps</li></ul>"
        "<p class='x'>Join with Meet: <a href='https://meet.example/abc-defg-hij'>meet.example/abc-defg-hij</a></p>"
        "<p class='x'>Or dial: (US) +1 555-0100 PIN: 123 456 789#</p>"
        "<p>Agenda doc: https://docs.example/d/1a2b3c4d5e/edit?usp=sharing</p>"
        "<table><tr><td>Room</td><td>4th floor, east</td></tr><tr><td>Host</td><td>ana@example.org</td></tr></table>"
        "</body></html>");
}

QString fixture(const char *name)
{
    QFile file(QStringLiteral(TOLLIS_DESCRIPTIONS_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The mail program's invitation in a thread of `count` replies.
QString replyThread(int count)
{
    return quotedThread(fixture("mail-program-invitation.html"), count);
}

bool sheetImported(const QString &description)
{
    return RichText::boundedHtml(description).markup.startsWith(QLatin1String("<style>"));
}

// The description `make(n)` for the largest n (up to `most`) whose style
// sheet is still imported.
QString largestAdmitted(const std::function<QString(int)> &make, int most)
{
    int low = 1; // admitted, or nothing is
    int high = most + 1; // not admitted
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (sheetImported(make(middle)) ? low : high) = middle;
    }
    return make(low);
}

void BM_Description(benchmark::State &state, const QString &description)
{
    for (auto _ : state) {
        const QString shown = RichText::toDisplayHtml(RichText::attributedText(description));
        benchmark::DoNotOptimize(shown.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * description.size() * 2);
    state.counters["sheet"] = sheetImported(description) ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString paragraphs = times("<p>x</p>", 2000);
    const QString classedParagraphs = times("<p class=c>p</p>", 2000);
    // Chains of nested blocks, 2,000 elements in all.
    auto chains = [](int depth) {
        return times("<div class=c>", depth).append(times("</div>", depth)).repeated(2000 / depth);
    };
    const QString nested = chains(BoundedHtml::kMaxNesting);
    // A filler of text that ends just before the bound on the markup.
    const QString filler = QStringLiteral("<p>") + times("a", BoundedHtml::kMaxMarkupLength - 20) + "</p>";

    const std::pair<const char *, QString> descriptions[] = {
        {"Invitation", invitation()},
        {"MailProgramInvitation", fixture("mail-program-invitation.html")},
        {"MailProgramReplyThread4", replyThread(4)},
        {"MailProgramReplyThread16", replyThread(16)},
        {"OrderedList20000Items", "<ol>" + times("<li>i", 20000) + "</ol>"},
        {"AddressWith320000ClosingBrackets", "https://a.example/x" + times(")", 320000)},
        {"Bold80000Deep", times("<b>", 80000) + "deep" + times("</b>", 80000)},
        {"StrayTableCells4000", times("<table><td>c</td></table>", 4000)},
        {"Tables5000Deep", times("<table><tr><td>", 5000) + "deep"},
        {"FormFields20000", times("<input>", 20000) + "after"},
        {"AngleBrackets100000", times("<", 100000)},
        {"StyleSheetOver4000Paragraphs", "<style>" + times(".c{color:#FF0000}", 400) + "</style>" + times("<p class=c>p</p>", 4000)},
        {"Addresses20000", "<p>" + times("www.a.example ", 20000) + "</p>"},
        {"PlainAddresses20000", times("www.a.example ", 20000)},
        {"Paragraphs20000", times("<p>Some <b>words</b> here</p>", 20000)},
        // Style sheets built to stall the import.
        {"Sheet100SelectorsBy800DeclarationsOver2000Paragraphs",
         "<style>" + numbered("p", 100) + "{" + times("color:#123456;", 800) + "}</style>" + paragraphs},
        {"Sheet8000SelectorsOver2000Paragraphs", "<style>" + numbered("*", 8000) + "{color:red}</style>" + paragraphs},
        {"SheetOfSiblingWalksOver2000Paragraphs", "<style>q ~ p{color:red}</style><div>" + paragraphs + "</div>"},
        {"SheetOfAncestorWalksOver48Deep", "<style>" + numbered("span div", 100) + "{color:red}</style>" + nested},
        {"ClassSelectorsOver10000Classes",
         "<style>" + numbered(".z%1", 100) + "{color:red}</style><div class='" + times("w ", 10000) + "'>" + paragraphs + "</div>"},
        // The bound on the markup met inside a tag or by what it expands to.
        {"StartTagOf4MBAtTheBound", filler + "<p" + times(" a=1", 1000000) + ">after"},
        {"StartTagOf4MBAtTheBoundWithASheet",
         "<style>" + numbered(".z%1", 100) + "{color:red}</style>" + filler + "<div class='" + times("w ", 2000000) + "'>after"},
        // Descriptions read only as far as their bound on the input.
        {"StartTags4MB", times("<b>", 1300000)},
        {"ShortParagraphs4MB", times("<p>x</p>", 500000)},
        {"Paragraphs4MBWithASheet", "<style>p{color:#C00000} b{text-decoration:underline}</style>"
                                      + times("<p class=c>Some <b>bold</b> words</p>", 120000)},
        // Inline styles cost once per element, within the markup's bound.
        {"InlineStylesPastTheBound", times("<p style='line-height:1.5;font-size:10pt;color:#123456'>x</p>", 4000)},
        {"InlineStyleOf64KB", "<p style='" + times("line-height:1.5;", 4090) + "'>x</p>"},
        {"QuotedAttributesPastTheBound", times("<p title='\"\"\"\"\"\"\"\"\"\"'>q</p>", 4000)},
        {"EscapedTextPastTheBound", "<p>" + times("a<b ", 40000) + "</p>"},
        // The worst sheets the bound on style work admits.
        {"AtBudgetNameChecksOver2000Paragraphs", largestAdmitted([&](int n) {
             // A sheet the importer cannot index: every name is checked on every element.
             return "<style>" + numbered("q%1", n) + "{color:red} @media a b{}</style>" + classedParagraphs;
         }, 4000)},
        {"AtBudgetClassChecksOver2000Paragraphs", largestAdmitted([&](int n) {
             return "<style>" + numbered(".z%1", n) + "{color:red}</style>" + classedParagraphs;
         }, 4000)},
        {"AtBudgetDeclarationsOver2000Paragraphs", largestAdmitted([&](int n) {
             return "<style>p{" + times("line-height:1.5;", n) + "}</style>" + classedParagraphs;
         }, 1000)},
        {"AtBudgetMatchingSelectorsOver2000Paragraphs", largestAdmitted([&](int n) {
             return "<style>" + numbered("p", n) + "{font-size:10pt}</style>" + classedParagraphs;
         }, 4000)},
        {"AtBudgetAncestorWalksOver12Deep", largestAdmitted([&](int n) {
             return "<style>" + numbered("q%1 div", n) + "{color:red}</style>" + chains(12);
         }, 1000)},
        {"AtBudgetSiblingWalks", largestAdmitted([&](int n) {
             return "<style>q ~ p{color:red}</style><div>" + times("<p class=c>p</p>", n) + "</div>";
         }, 2000)},
        {"AtBudgetClassChecksOnALongClassList", largestAdmitted([&](int n) {
             return "<style>" + numbered(".z%1", 10) + "{color:red}</style><div class='" + times("w ", n) + "'>"
                    + paragraphs + "</div>";
         }, 30000)},
        {"AtBudgetSubstringChecksOnALongValue", largestAdmitted([&](int n) {
             return "<style>[title*=z]{color:red}</style><div title='" + times("w", n) + "'>" + paragraphs + "</div>";
         }, 60000)},
    };
    for (const auto &[name, description] : descriptions)
        benchmark::RegisterBenchmark(name, BM_Description, description)->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
