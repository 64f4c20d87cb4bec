// A meeting description as the detail shows it (imported, links marked,
// written as display markup) for descriptions built to be slow: each must
// stay well under 50 ms, where an import that costs the square of its
// input took seconds. An ordinary invitation is measured beside them.

#include "RichText/RichText.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace RichText = tollis::platform::RichText;

namespace {

QString times(const char *text, int count)
{
    return QString::fromUtf8(text).repeated(count);
}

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

void BM_Description(benchmark::State &state, const QString &description)
{
    for (auto _ : state) {
        const QString shown = RichText::toDisplayHtml(RichText::attributedText(description));
        benchmark::DoNotOptimize(shown.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * description.size() * 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const std::pair<const char *, QString> descriptions[] = {
        {"Invitation", invitation()},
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
    };
    for (const auto &[name, description] : descriptions)
        benchmark::RegisterBenchmark(name, BM_Description, description)->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
