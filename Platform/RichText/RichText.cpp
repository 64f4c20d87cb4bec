#include "RichText.h"

#include "BoundedHtml.h"
#include "LinkDetector.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <utility>

namespace tollis::platform {

QString AttributedText::plainText() const
{
    QString text;
    for (const TextRun &run : runs)
        text += run.text;
    return text;
}

void AttributedText::append(const TextRun &run)
{
    if (run.text.isEmpty())
        return;
    if (!runs.isEmpty() && runs.last().hasSameAttributes(run))
        runs.last().text += run.text;
    else
        runs.append(run);
}

namespace RichText {

namespace {

// A document that never reads a resource: the import asks for style sheets
// (<link>, @import) and images through loadResource() and the resource
// providers, and both answer nothing.
class SealedDocument final : public QTextDocument
{
public:
    SealedDocument()
    {
        setResourceProvider([](const QUrl &) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Characters of the document's own structure and of images, which are no
// text, as the characters the reader sees.
QString visibleText(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QChar(0xFDD0)); // start of a frame
    text.remove(QChar(0xFDD1)); // end of a frame
    return text;
}

TextRun plainRun(const QString &text)
{
    TextRun run;
    run.text = text;
    return run;
}

// The colour the document gives links of its own (<a href>), unless their
// markup chose another.
QColor documentLinkColor()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    return QGuiApplication::palette().link().color();
}

TextRun runOf(const QString &text, const QTextCharFormat &format, const QColor &documentLink, const QColor &linkColor)
{
    TextRun run;
    run.text = text;
    run.bold = format.fontWeight() >= QFont::Bold;
    // A colour the style sheet could not read comes as an invalid one.
    const QBrush foreground = format.foreground();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && foreground.style() != Qt::NoBrush
        && foreground.color().isValid())
        run.foreground = foreground.color();
    // The markup's own links take the same blue as the links we find.
    if (format.isAnchor() && !format.anchorHref().isEmpty() && run.foreground == documentLink)
        run.foreground = linkColor;
    run.underline = format.fontUnderline();
    return run;
}

void dropTrailingLineFeeds(AttributedText &text)
{
    while (!text.runs.isEmpty() && text.runs.last().text.endsWith(QLatin1Char('\n'))) {
        text.runs.last().text.chop(1);
        if (text.runs.last().text.isEmpty())
            text.runs.removeLast();
    }
}

// The links linkified styles: those of the text's start, up to a bound.
QList<LinkDetector::Match> shownLinks(const AttributedText &text, qsizetype limit)
{
    return LinkDetector::matches(text.plainText().left(kMaxLinkedLength), std::min(limit, kMaxLinks));
}

} // namespace

QColor standardLinkColor(bool dark)
{
    return dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
}

bool looksLikeHtml(const QString &text)
{
    return text.contains(QLatin1Char('<'));
}

std::optional<AttributedText> importHtml(const QString &text, const QColor &linkColor)
{
    if (!looksLikeHtml(text))
        return std::nullopt;
    const BoundedHtml bounded = boundedHtml(text);
    SealedDocument document;
    document.setHtml(bounded.markup);

    AttributedText imported;
    const QColor documentLink = documentLinkColor();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            imported.append(plainRun(QStringLiteral("\n")));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().isImageFormat())
                continue;
            imported.append(runOf(visibleText(fragment.text()), fragment.charFormat(), documentLink, linkColor));
        }
    }
    imported.append(plainRun(bounded.plainTail));
    dropTrailingLineFeeds(imported);
    return imported;
}

std::optional<QUrl> firstLink(const AttributedText &text)
{
    const QList<LinkDetector::Match> first = shownLinks(text, 1);
    return first.isEmpty() ? std::nullopt : std::optional(first.first().url);
}

AttributedText linkified(AttributedText text, const QColor &linkColor)
{
    const QList<LinkDetector::Match> links = shownLinks(text, kMaxLinks);
    if (links.isEmpty())
        return text;
    // One pass over the runs and the links (both in text order, the links
    // apart), each run cut where a link begins or ends.
    AttributedText result;
    result.runs.reserve(text.runs.size() + 2 * links.size());
    auto link = links.cbegin();
    qsizetype runStart = 0;
    for (const TextRun &run : std::as_const(text.runs)) {
        const qsizetype runEnd = runStart + run.text.size();
        for (qsizetype at = runStart; at < runEnd;) {
            while (link != links.cend() && link->start + link->length <= at)
                ++link;
            const bool inLink = link != links.cend() && link->start <= at;
            const qsizetype end = std::min(runEnd, inLink ? link->start + link->length
                                                          : (link != links.cend() ? link->start : runEnd));
            TextRun cut = run;
            cut.text = run.text.mid(at - runStart, end - at);
            if (inLink) {
                cut.foreground = linkColor;
                cut.underline = true;
            }
            result.append(cut);
            at = end;
        }
        runStart = runEnd;
    }
    return result;
}

AttributedText attributedText(const QString &richText, const QColor &linkColor)
{
    std::optional<AttributedText> text = importHtml(richText, linkColor);
    if (!text) {
        text.emplace();
        text->append(plainRun(richText));
    }
    return linkified(std::move(*text), linkColor);
}

AttributedText shortened(AttributedText text, qsizetype length)
{
    qsizetype left = length;
    for (qsizetype i = 0; i < text.runs.size(); ++i) {
        QString &runText = text.runs[i].text;
        if (runText.size() <= left) {
            left -= runText.size();
            continue;
        }
        qsizetype keep = left;
        if (keep > 0 && runText.at(keep - 1).isHighSurrogate())
            --keep;
        runText.truncate(keep);
        text.runs.resize(runText.isEmpty() ? i : i + 1);
        text.append(plainRun(QStringLiteral("…")));
        break;
    }
    return text;
}

QString plainText(const QString &text)
{
    const std::optional<AttributedText> imported = importHtml(text);
    if (!imported)
        return text;
    return imported->plainText().trimmed();
}

QString toDisplayHtml(const AttributedText &text)
{
    // Line breaks are written out, so white-space only keeps runs of blanks
    // and blanks at the ends of lines.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (const TextRun &run : text.runs) {
        QString part = run.text.toHtmlEscaped();
        part.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        if (run.underline)
            part = QStringLiteral("<u>") + part + QStringLiteral("</u>");
        if (run.bold)
            part = QStringLiteral("<b>") + part + QStringLiteral("</b>");
        if (run.foreground)
            part = QStringLiteral("<span style=\"color:%1\">").arg(run.foreground->name(QColor::HexRgb)) + part
                   + QStringLiteral("</span>");
        html += part;
    }
    html += QStringLiteral("</span>");
    return html;
}

} // namespace RichText

} // namespace tollis::platform
