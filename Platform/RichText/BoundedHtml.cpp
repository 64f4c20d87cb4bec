#include "BoundedHtml.h"

#include "StyleWork.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace tollis::platform::RichText {

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':' || c == u'_' || c == u'.';
}

bool isOneOf(QStringView name, std::initializer_list<QStringView> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements without content that the importer ends by itself.
bool endsItself(QStringView name)
{
    return name == u"br" || name == u"hr";
}

// Elements without content or end tag that show nothing here (an image, a
// style sheet's address, a form field); the importer would take them as
// open elements and nest what follows inside them.
bool isLeftOut(QStringView name)
{
    return isOneOf(name, {u"img", u"meta", u"link", u"base", u"input", u"col", u"area", u"embed", u"param",
                          u"source", u"track", u"wbr"});
}

bool isTablePart(QStringView name)
{
    return isOneOf(name, {u"table", u"thead", u"tbody", u"tfoot", u"tr", u"td", u"th", u"caption", u"colgroup"});
}

// Elements whose content is no markup.
bool isRawText(QStringView name)
{
    return name == u"script" || name == u"style" || name == u"title";
}

// Elements that begin and end a line of their own.
bool isBlock(QStringView name)
{
    return isTablePart(name)
           || isOneOf(name, {u"p", u"div", u"li", u"ul", u"ol", u"dl", u"dt", u"dd", u"h1", u"h2", u"h3", u"h4", u"h5",
                             u"h6", u"blockquote", u"pre", u"hr", u"section", u"article", u"header", u"footer",
                             u"address", u"center"});
}

// The number of a list item in the style of an ordered list's "type":
// 3, c, C, iii, III.
QString itemNumber(QChar style, int number)
{
    if ((style == u'a' || style == u'A') && number > 0) {
        const char16_t first = style.unicode();
        QString letters;
        for (int n = number; n > 0; n = (n - 1) / 26)
            letters.prepend(QChar(char16_t(first + (n - 1) % 26)));
        return letters;
    }
    if ((style == u'i' || style == u'I') && number > 0 && number < 4000) {
        static const std::pair<int, const char *> numerals[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                               {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                               {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                               {1, "i"}};
        QString roman;
        int rest = number;
        for (const auto &[value, digits] : numerals) {
            for (; rest >= value; rest -= value)
                roman += QLatin1String(digits);
        }
        return style == u'I' ? roman.toUpper() : roman;
    }
    return QString::number(number);
}

// The character an entity at the start of `text` ("&amp;", "&#233;", …)
// stands for, and how long it is; nothing for one that is not common.
std::optional<std::pair<QString, qsizetype>> decodedEntity(QStringView text)
{
    const qsizetype semicolon = text.left(12).indexOf(u';');
    if (semicolon < 2)
        return std::nullopt;
    const QStringView name = text.mid(1, semicolon - 1);
    static const std::pair<QStringView, char16_t> named[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u'\u00A0'},
    };
    for (const auto &[entity, character] : named) {
        if (name == entity)
            return std::make_pair(QString(QChar(character)), semicolon + 1);
    }
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                        : name.mid(1).toUInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        const char32_t shown = code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? 0xFFFD : code;
        return std::make_pair(QString::fromUcs4(&shown, 1), semicolon + 1);
    }
    return std::nullopt;
}

constexpr QLatin1String kStyleOpen("<style>");
constexpr QLatin1String kStyleClose("</style>");

struct Tag
{
    QString name; // lower case
    Attributes attributes;
    bool closed = false; // written as <name … />
};

class Bounder
{
public:
    // `cut`: `html` is the start of a longer description.
    Bounder(QStringView html, bool cut)
        : m_html(html)
        , m_cut(cut)
    {
    }

    BoundedHtml run()
    {
        const qsizetype n = m_html.size();
        qsizetype i = 0;
        while (i < n) {
            if (!m_capped && i >= BoundedHtml::kMaxMarkupLength)
                cap();
            if (m_html.at(i) != u'<') {
                qsizetype end = m_html.indexOf(u'<', i);
                if (end < 0)
                    end = n;
                text(i, end);
                i = end;
                continue;
            }
            const QChar next = i + 1 < n ? m_html.at(i + 1) : QChar();
            if (m_html.mid(i).startsWith(u"<!--")) {
                const qsizetype end = m_html.indexOf(u"-->", i + 4);
                i = end < 0 ? n : end + 3;
            } else if (next == u'!' || next == u'?') {
                const qsizetype end = m_html.indexOf(u'>', i + 2);
                i = end < 0 ? n : end + 1;
            } else if (next == u'/' && i + 2 < n && isLetter(m_html.at(i + 2))) {
                qsizetype at = i + 2;
                const QString &name = readName(at);
                const qsizetype end = m_html.indexOf(u'>', at);
                if (end < 0) {
                    // An end tag never ended: text, as the importer would
                    // not read it; unless the cut ended it.
                    if (!m_cut)
                        text(i, n);
                    break;
                }
                if (!m_capped && end >= BoundedHtml::kMaxMarkupLength)
                    cap(); // a tag the bound cuts is left out whole
                endTag(name);
                i = end + 1;
            } else if (isLetter(next)) {
                qsizetype at = i + 1;
                Tag tag;
                if (!readStartTag(at, tag)) {
                    if (!m_cut)
                        text(i, n);
                    break;
                }
                i = at;
                if (!m_capped && at > BoundedHtml::kMaxMarkupLength)
                    cap(); // a tag the bound cuts is left out whole
                if (isRawText(tag.name)) {
                    const qsizetype close = endTagOf(tag.name, i);
                    const qsizetype end = close < n ? m_html.indexOf(u'>', close) : -1;
                    // A style sheet counts within the bound, whole.
                    if (tag.name == u"style" && end >= 0 && end < BoundedHtml::kMaxMarkupLength)
                        styleSheet(m_html.mid(i, close - i));
                    i = end < 0 ? n : end + 1;
                    continue;
                }
                startTag(tag);
            } else {
                text(i, i + 1); // a lone "<", as HTML reads it
                ++i;
            }
        }
        // The style sheets are imported, ahead of all elements (as a
        // browser applies them), while the work of applying them to the
        // elements written stays within its bound (StyleWork.h); past it
        // the text keeps its markup and loses only the sheets.
        if (!m_styleSheets.isEmpty() && m_work.of(m_styleSheets) <= BoundedHtml::kMaxStyleWork)
            m_out.markup.prepend(kStyleOpen + m_styleSheets + kStyleClose);
        if (m_cut)
            m_out.plainTail += QStringLiteral("…");
        return std::move(m_out);
    }

private:
    struct Open
    {
        QString name;    // as in the input
        QString written; // as written to the markup
        bool kept;       // written at all: not nested too deep
    };

    // An open list: how its items are marked, and how many it has had.
    struct List
    {
        QChar style; // '1', 'a', 'A', 'i', 'I'; none for a list of bullets
        int items = 0;
    };

    // The name at `at` (a letter first), lower case; `at` moves past it.
    // Read into one buffer, which past the bound is all a tag needs.
    const QString &readName(qsizetype &at)
    {
        m_name.resize(0);
        for (; at < m_html.size() && isNameChar(m_html.at(at)); ++at)
            m_name += m_html.at(at).toLower();
        return m_name;
    }

    // Whether what the input holds up to `end` is imported.
    bool withinBound(qsizetype end) const
    {
        return !m_capped && end <= BoundedHtml::kMaxMarkupLength;
    }

    // The tag from its name (just after "<") to its ">"; `at` moves past
    // it. False when it never ends. Past the bound only its name is kept.
    bool readStartTag(qsizetype &at, Tag &tag)
    {
        const qsizetype n = m_html.size();
        tag.name = readName(at);
        for (;;) {
            while (at < n && (isSpace(m_html.at(at)) || m_html.at(at) == u'/')) {
                if (m_html.at(at) == u'/')
                    tag.closed = true;
                ++at;
            }
            if (at >= n)
                return false;
            if (m_html.at(at) == u'>') {
                ++at;
                return true;
            }
            tag.closed = false;
            const qsizetype nameStart = at;
            while (at < n && !isSpace(m_html.at(at)) && m_html.at(at) != u'>' && m_html.at(at) != u'/'
                   && m_html.at(at) != u'=')
                ++at;
            const QString name = withinBound(at) ? m_html.mid(nameStart, at - nameStart).toString().toLower() : QString();
            if (at == nameStart) {
                ++at; // an "=" without a name
                continue;
            }
            while (at < n && isSpace(m_html.at(at)))
                ++at;
            std::optional<QString> value;
            if (at < n && m_html.at(at) == u'=') {
                ++at;
                while (at < n && isSpace(m_html.at(at)))
                    ++at;
                if (at >= n)
                    return false;
                const QChar quote = m_html.at(at);
                qsizetype valueStart = at;
                if (quote == u'"' || quote == u'\'') {
                    const qsizetype close = m_html.indexOf(quote, at + 1);
                    if (close < 0)
                        return false;
                    valueStart = at + 1;
                    at = close + 1;
                    if (withinBound(at))
                        value = m_html.mid(valueStart, close - valueStart).toString();
                } else {
                    while (at < n && !isSpace(m_html.at(at)) && m_html.at(at) != u'>')
                        ++at;
                    if (withinBound(at))
                        value = m_html.mid(valueStart, at - valueStart).toString();
                }
            }
            if (withinBound(at) && std::all_of(name.cbegin(), name.cend(), isNameChar))
                tag.attributes.append({name, value});
        }
    }

    // Where the end tag of the raw-text element `name` begins, from `from`;
    // the end of the input when it has none.
    qsizetype endTagOf(const QString &name, qsizetype from) const
    {
        const QString opening = QStringLiteral("</") + name;
        for (;;) {
            const qsizetype at = m_html.indexOf(opening, from, Qt::CaseInsensitive);
            if (at < 0)
                return m_html.size();
            const qsizetype after = at + opening.size();
            if (after >= m_html.size() || isSpace(m_html.at(after)) || m_html.at(after) == u'>' || m_html.at(after) == u'/')
                return at;
            from = at + 1;
        }
    }

    // The text from `from` to `end`, cut where the imported part ends.
    void text(qsizetype from, qsizetype end)
    {
        if (!m_capped) {
            if (const qsizetype fits = fittingText(from, end); fits < end) {
                const qsizetype cut = std::max(from, cutPoint(from, fits));
                markupText(m_html.mid(from, cut - from));
                cap();
                from = cut;
            }
        }
        if (m_capped)
            tailText(m_html.mid(from, end - from));
        else
            markupText(m_html.mid(from, end - from));
    }

    // From here on, plain text. An item whose text has not begun gets its
    // marker there.
    void cap()
    {
        m_capped = true;
        if (!m_marker.isEmpty()) {
            tailBreak(false);
            m_out.plainTail += m_marker;
            m_atLineStart = false;
            m_marker.clear();
        }
    }

    // The room left in the markup, with the style sheets' (they go in
    // ahead of it at the end).
    qsizetype room() const
    {
        const qsizetype sheets =
            m_styleSheets.isEmpty() ? 0 : kStyleOpen.size() + m_styleSheets.size() + kStyleClose.size();
        return BoundedHtml::kMaxMarkupLength - m_out.markup.size() - sheets;
    }

    // How far the text from `from` to `end` goes into the markup: within
    // the bound on the input, and while the markup ("<" written as "&lt;",
    // an item's marker before the text) stays within it.
    qsizetype fittingText(qsizetype from, qsizetype end) const
    {
        const qsizetype limit = std::min(end, BoundedHtml::kMaxMarkupLength);
        qsizetype room = this->room() - m_marker.size();
        qsizetype at = from;
        for (; at < limit; ++at) {
            room -= m_html.at(at) == u'<' ? 4 : 1;
            if (room < 0)
                break;
        }
        return at;
    }

    // Where text beginning at `from` is cut when only up to `cut` fits:
    // not inside an entity or a surrogate pair, and before the blanks
    // there (the importer drops blanks at the end of its text; the plain
    // text keeps one).
    qsizetype cutPoint(qsizetype from, qsizetype cut) const
    {
        if (cut > from && m_html.at(cut - 1).isHighSurrogate())
            --cut;
        for (qsizetype k = cut - 1; k >= from && k >= cut - 12; --k) {
            if (m_html.at(k) == u';')
                break;
            if (m_html.at(k) == u'&') {
                cut = k;
                break;
            }
        }
        while (cut > from && isSpace(m_html.at(cut - 1)))
            --cut;
        return cut;
    }

    void markupText(QStringView text)
    {
        // A list item's marker goes before its first text, inside whatever
        // block the item holds.
        if (!m_marker.isEmpty() && std::any_of(text.begin(), text.end(), [](QChar c) { return !isSpace(c); })) {
            m_out.markup += m_marker;
            m_marker.clear();
        }
        for (qsizetype from = 0;;) {
            const qsizetype angle = text.indexOf(u'<', from);
            m_out.markup += text.mid(from, angle < 0 ? -1 : angle - from);
            if (angle < 0)
                break;
            m_out.markup += QLatin1String("&lt;");
            from = angle + 1;
        }
    }

    void startTag(const Tag &tag)
    {
        if (!m_capped && m_elements >= BoundedHtml::kMaxElements)
            cap();
        if (m_capped) {
            tailStartTag(tag);
            return;
        }
        if (isLeftOut(tag.name))
            return;
        if (endsItself(tag.name)) {
            if (writeStartTag(tag.name, tag))
                m_work.close();
            else
                tailStartTag(tag);
            return;
        }
        // A new item or paragraph ends the last one, as the importer reads it.
        if ((tag.name == u"p" || tag.name == u"li") && !m_open.empty() && m_open.back().name == tag.name)
            closeTop();
        const bool kept = m_open.size() < size_t(BoundedHtml::kMaxNesting);
        // Lists and tables become plain blocks; an item's marker is text.
        const bool list = tag.name == u"ul" || tag.name == u"ol";
        const QString written = isTablePart(tag.name) || list || tag.name == u"li" ? QStringLiteral("div") : tag.name;
        if (m_capped || (kept && !writeStartTag(written, tag))) {
            tailStartTag(tag); // the markup is full
            return;
        }
        m_open.push_back(Open{tag.name, written, kept});
        ++m_openCount[tag.name];
        if (list)
            m_lists.push_back(List{tag.name == u"ol" ? listStyle(tag) : QChar(), listStart(tag) - 1});
        else if (tag.name == u"li")
            m_marker = nextMarker();
        if (tag.closed)
            endTag(tag.name);
    }

    // A start tag past the bound, in the plain text.
    void tailStartTag(const Tag &tag)
    {
        if (tag.name == u"br") {
            tailBreak(true);
        } else if (tag.name == u"li") {
            tailBreak(false);
            m_out.plainTail += QStringLiteral("• ");
            m_atLineStart = false;
        } else if (isBlock(tag.name)) {
            tailBreak(false);
        }
    }

    static QChar listStyle(const Tag &tag)
    {
        for (const auto &[name, value] : tag.attributes) {
            if (name == u"type" && value && value->size() == 1 && QStringView(u"1aAiI").contains(value->at(0)))
                return value->at(0);
        }
        return u'1';
    }

    static int listStart(const Tag &tag)
    {
        for (const auto &[name, value] : tag.attributes) {
            bool ok = false;
            const int start = name == u"start" && value ? value->trimmed().toInt(&ok) : 0;
            if (ok && start >= 0 && start < 1000000)
                return start;
        }
        return 1;
    }

    // "• " or "3. " for the next item of the innermost list.
    QString nextMarker()
    {
        if (m_lists.empty() || m_lists.back().style.isNull())
            return QStringLiteral("• ");
        List &list = m_lists.back();
        return itemNumber(list.style, ++list.items) + QStringLiteral(". ");
    }

    // Writes the start tag, whole or not at all: false (and the markup
    // capped) when it does not fit.
    bool writeStartTag(const QString &written, const Tag &tag)
    {
        QString markup = u'<' + written;
        for (const auto &[name, value] : tag.attributes) {
            markup += u' ';
            markup += name;
            if (!value)
                continue;
            markup += QLatin1String("=\"");
            for (const QChar c : *value) {
                if (c == u'"')
                    markup += QLatin1String("&quot;");
                else if (c == u'<')
                    markup += QLatin1String("&lt;");
                else if (c == u'>')
                    markup += QLatin1String("&gt;");
                else
                    markup += c;
            }
            markup += u'"';
        }
        markup += u'>';
        if (markup.size() > room()) {
            cap();
            return false;
        }
        m_out.markup += markup;
        ++m_elements;
        m_work.open(written, tag.attributes);
        return true;
    }

    void endTag(const QString &name)
    {
        if (m_capped) {
            if (isBlock(name))
                tailBreak(false);
            return;
        }
        // Closes the innermost open element of that name and all inside
        // it, each by its own end tag; one that is not open is left out.
        if (m_openCount.value(name) == 0)
            return;
        for (;;) {
            const bool found = m_open.back().name == name;
            closeTop();
            if (found)
                break;
        }
    }

    // Ends the innermost open element; past the bound (or where its end
    // tag does not fit) the importer ends it, with all others still open.
    void closeTop()
    {
        const Open top = std::move(m_open.back());
        m_open.pop_back();
        --m_openCount[top.name];
        if (top.name == u"ul" || top.name == u"ol")
            m_lists.pop_back();
        if (!top.kept)
            return;
        m_work.close();
        const QString end = QStringLiteral("</") + top.written + u'>';
        if (m_capped)
            return;
        if (end.size() <= room()) {
            m_out.markup += end;
            return;
        }
        cap();
        // The block ends in the plain text instead, as past the bound.
        if (isBlock(top.name))
            tailBreak(false);
    }

    // A style sheet, while the sheets stay within their bound and the
    // markup's. Sheets are joined by a blank: a quoted text one leaves
    // open runs on into the next for the importer as for StyleWork.
    void styleSheet(QStringView sheet)
    {
        if (m_capped)
            return;
        const QString text = StyleWork::sheetText(sheet) + u' ';
        const qsizetype tags = m_styleSheets.isEmpty() ? kStyleOpen.size() + kStyleClose.size() : 0;
        if (m_styleSheets.size() + text.size() > BoundedHtml::kMaxStyleSheetLength || tags + text.size() > room())
            return;
        m_styleSheets += text;
    }

    // The plain text after the bound: white space folded as HTML folds it,
    // the common entities decoded.
    void tailText(QStringView text)
    {
        const qsizetype n = text.size();
        for (qsizetype k = 0; k < n;) {
            const QChar c = text.at(k);
            if (isSpace(c)) {
                m_pendingSpace = true;
                ++k;
                continue;
            }
            if (m_pendingSpace && !m_atLineStart)
                m_out.plainTail += u' ';
            m_pendingSpace = false;
            m_atLineStart = false;
            if (c == u'&') {
                const auto entity = decodedEntity(text.mid(k));
                m_out.plainTail += entity ? entity->first : QString(c);
                k += entity ? entity->second : 1;
                continue;
            }
            qsizetype end = k + 1;
            while (end < n && !isSpace(text.at(end)) && text.at(end) != u'&')
                ++end;
            m_out.plainTail += text.mid(k, end - k);
            k = end;
        }
    }

    // A line break in the plain text; a block's only where a line goes on.
    void tailBreak(bool always)
    {
        m_pendingSpace = false;
        if (always || !m_atLineStart)
            m_out.plainTail += u'\n';
        m_atLineStart = true;
    }

    QStringView m_html;
    const bool m_cut;
    BoundedHtml m_out;
    std::vector<Open> m_open;
    QHash<QString, int> m_openCount;
    QString m_name; // the last name read
    std::vector<List> m_lists;
    QString m_marker; // of the list item whose text has not begun
    QString m_styleSheets;
    StyleWork m_work; // of the style sheets on the elements written
    qsizetype m_elements = 0; // written
    bool m_capped = false;
    // The plain text goes on the line the markup ended on.
    bool m_atLineStart = false;
    bool m_pendingSpace = false;
};

} // namespace

BoundedHtml boundedHtml(QStringView html)
{
    if (html.size() <= BoundedHtml::kMaxInputLength)
        return Bounder(html, false).run();
    qsizetype read = BoundedHtml::kMaxInputLength;
    if (html.at(read - 1).isHighSurrogate())
        --read;
    return Bounder(html.left(read), true).run();
}

} // namespace tollis::platform::RichText
