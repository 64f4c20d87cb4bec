#include "RichText.h"

#include "LinkDetector.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <algorithm>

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

bool isNumbered(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return true;
    default:
        return false;
    }
}

// "• " or "3. " before a list item, which the document only draws.
QString listMarker(const QTextBlock &block)
{
    QTextList *list = block.textList();
    if (!list)
        return {};
    if (isNumbered(list->format().style()))
        return list->itemText(block) + QLatin1Char(' ');
    return QStringLiteral("• ");
}

TextRun plainRun(const QString &text)
{
    TextRun run;
    run.text = text;
    return run;
}

// HTML reads a "<" that cannot open a tag ("a < b", "<3") as text; Qt's
// importer would take it, and what follows, as markup.
QString withLoneAnglesEscaped(const QString &html)
{
    static const QRegularExpression loneAngle(QStringLiteral("<(?![A-Za-z/!?])"));
    QString escaped = html;
    escaped.replace(loneAngle, QStringLiteral("&lt;"));
    return escaped;
}

// The colour the document gives links of its own (<a href>), unless their
// markup chose another.
QColor documentLinkColor()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    return QGuiApplication::palette().link().color();
}

TextRun runOf(const QString &text, const QTextCharFormat &format, const QColor &linkColor)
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
    if (format.isAnchor() && !format.anchorHref().isEmpty() && run.foreground == documentLinkColor())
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

// Applies `style` to the characters from `start` for `length` units,
// splitting runs where the range begins and ends inside them.
template<typename Style>
void restyle(AttributedText &text, qsizetype start, qsizetype length, Style style)
{
    AttributedText result;
    const qsizetype end = start + length;
    qsizetype position = 0;
    for (const TextRun &run : std::as_const(text.runs)) {
        const qsizetype runStart = position;
        const qsizetype runEnd = position + run.text.size();
        position = runEnd;
        const qsizetype from = std::clamp(start, runStart, runEnd);
        const qsizetype to = std::clamp(end, runStart, runEnd);
        if (from >= to) {
            result.append(run);
            continue;
        }
        TextRun before = run, inside = run, after = run;
        before.text = run.text.left(from - runStart);
        inside.text = run.text.mid(from - runStart, to - from);
        after.text = run.text.mid(to - runStart);
        style(inside);
        result.append(before);
        result.append(inside);
        result.append(after);
    }
    text = std::move(result);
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
    SealedDocument document;
    document.setHtml(withLoneAnglesEscaped(text));

    AttributedText imported;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            imported.append(plainRun(QStringLiteral("\n")));
        imported.append(plainRun(listMarker(block)));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().isImageFormat())
                continue;
            imported.append(runOf(visibleText(fragment.text()), fragment.charFormat(), linkColor));
        }
    }
    dropTrailingLineFeeds(imported);
    return imported;
}

AttributedText linkified(AttributedText text, const QColor &linkColor)
{
    const QList<LinkDetector::Match> links = LinkDetector::matches(text.plainText());
    for (const LinkDetector::Match &link : links) {
        restyle(text, link.start, link.length, [&linkColor](TextRun &run) {
            run.foreground = linkColor;
            run.underline = true;
        });
    }
    return text;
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
