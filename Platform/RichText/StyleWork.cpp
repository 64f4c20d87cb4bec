#include "StyleWork.h"

#include <algorithm>

namespace tollis::platform::RichText {

namespace {

// Steps (about ten nanoseconds each) measured against Qt 6.4's import and
// rounded up, the costliest node shape or property of each kind setting
// them. Checking a name on a node makes a list of its lower-case name;
// checking a class, attribute or id searches its attributes (a class by
// splitting the class attribute at blanks); a substring match ("*=") or a
// word match on another attribute ("~=") scans its value. Each visit also
// looks the node up in the sheet's indexes (a name and an id check).
constexpr qint64 kNameCheck = 10;
constexpr qint64 kNameCharsPerStep = 3;
constexpr qint64 kAttributeCheck = 4;
constexpr qint64 kAttributesPerStep = 4;
constexpr qint64 kClassCharsPerStep = 8; // and a step per class
constexpr qint64 kValueCharsPerStep = 6;
// A selector that matches: the rule copied and sorted in, then each
// declaration appended and applied (a line height or a font size costs
// most), and each of its values read.
constexpr qint64 kMatch = 70;
constexpr qint64 kMatchPerDeclaration = 40;
constexpr qint64 kMatchPerValue = 6;
// A step back along the siblings searches the parent's children for the
// node.
constexpr qint64 kChildrenPerSiblingStep = 4;

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Characters of the importer's names (identifiers): ASCII letters, digits,
// "-" and "_", and anything from U+0100 on.
bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'
           || c.unicode() >= 0x100;
}

bool isNameStart(QChar c)
{
    return isNameChar(c) && c != u'-' && !(c >= u'0' && c <= u'9');
}

bool startsComment(QStringView text, qsizetype at)
{
    return text.at(at) == u'/' && at + 1 < text.size() && text.at(at + 1) == u'*';
}

// After the comment that starts at `at`, or the end.
qsizetype afterComment(QStringView text, qsizetype at)
{
    const qsizetype close = text.indexOf(u"*/", at + 2);
    return close < 0 ? text.size() : close + 2;
}

// After the quoted text that starts at `at` (its quote ends it: the sheet
// holds no escapes or line breaks), or the end.
qsizetype afterQuoted(QStringView text, qsizetype at)
{
    const qsizetype close = text.indexOf(text.at(at), at + 1);
    return close < 0 ? text.size() : close + 1;
}

// After the "]" or ")" that closes the bracket at `at` (quoted text inside
// it taken as one), or the end.
qsizetype afterBracket(QStringView text, qsizetype at)
{
    const QChar close = text.at(at) == u'[' ? u']' : u')';
    qsizetype i = at + 1;
    while (i < text.size() && text.at(i) != close)
        i = text.at(i) == u'"' || text.at(i) == u'\'' ? afterQuoted(text, i) : i + 1;
    return std::min(i + 1, text.size());
}

// The name at `at` as the importer reads one ("-" first at most once),
// and where it ends; empty when there is none.
QStringView nameAt(QStringView text, qsizetype &at)
{
    const qsizetype start = at;
    qsizetype i = at;
    if (i < text.size() && text.at(i) == u'-')
        ++i;
    if (i >= text.size() || !isNameStart(text.at(i)))
        return {};
    while (i < text.size() && isNameChar(text.at(i)))
        ++i;
    at = i;
    return text.mid(start, i - start);
}

// The key of an element's name with one of its classes.
QString nameAndClass(const QString &name, const QString &className)
{
    return name + u' ' + className;
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Where the significant part of `text` begins: past blanks and comments.
qsizetype significantStart(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (isSpace(text.at(i)))
            ++i;
        else if (startsComment(text, i))
            i = afterComment(text, i);
        else
            break;
    }
    return i;
}

} // namespace

void StyleWork::Sums::add(const Element &element, qint64 count)
{
    visits += count;
    nameTests += count * element.nameTest;
    attributeTests += count * element.attributeTest;
    tests += count * element.test;
    scans += count * element.scan;
    ancestorTests += count * (element.path - element.test);
    ancestorScans += count * (element.pathScan - element.scan);
    earlierTests += count * (element.prefix - element.test);
    earlierScans += count * (element.prefixScan - element.scan);
    preceding += count * element.preceding;
    preceding2 += count * element.preceding * element.preceding;
}

StyleWork::Sums &StyleWork::Sums::operator+=(const Sums &other)
{
    visits += other.visits;
    nameTests += other.nameTests;
    attributeTests += other.attributeTests;
    tests += other.tests;
    scans += other.scans;
    ancestorTests += other.ancestorTests;
    ancestorScans += other.ancestorScans;
    earlierTests += other.earlierTests;
    earlierScans += other.earlierScans;
    preceding += other.preceding;
    preceding2 += other.preceding2;
    return *this;
}

StyleWork::Sums StyleWork::Sums::narrowedTo(const Sums &other) const
{
    Sums sums;
    sums.visits = std::min(visits, other.visits);
    sums.nameTests = std::min(nameTests, other.nameTests);
    sums.attributeTests = std::min(attributeTests, other.attributeTests);
    sums.tests = std::min(tests, other.tests);
    sums.scans = std::min(scans, other.scans);
    sums.ancestorTests = std::min(ancestorTests, other.ancestorTests);
    sums.ancestorScans = std::min(ancestorScans, other.ancestorScans);
    sums.earlierTests = std::min(earlierTests, other.earlierTests);
    sums.earlierScans = std::min(earlierScans, other.earlierScans);
    sums.preceding = std::min(preceding, other.preceding);
    sums.preceding2 = std::min(preceding2, other.preceding2);
    return sums;
}

void StyleWork::open(const QString &name, const Attributes &attributes)
{
    Element element;
    element.position = m_written++;
    element.name = name;
    qint64 classes = 0;
    qint64 classChars = 0;
    qint64 valueChars = 0;
    for (const auto &[attribute, value] : attributes) {
        // The importer reads an attribute without a value as "1" and
        // decodes entities; one it decodes is taken to match any selector.
        const QString read = value.value_or(QStringLiteral("1"));
        valueChars += read.size();
        element.attributes.append(attribute);
        if (attribute == u"class") {
            classChars += read.size();
            if (read.contains(u'&'))
                element.anyClass = true;
            const QList<QStringView> words = QStringView(read).split(u' ');
            classes += words.size();
            for (const QStringView word : words) {
                if (!word.isEmpty())
                    element.classes.append(word.toString());
            }
        } else if (attribute == u"id") {
            if (read.contains(u'&'))
                element.anyId = true;
            element.ids.append(read);
        }
    }
    element.nameTest = kNameCheck + name.size() / kNameCharsPerStep;
    element.attributeTest =
        kAttributeCheck + qint64(attributes.size()) / kAttributesPerStep + classes + classChars / kClassCharsPerStep;
    element.test = std::max(element.nameTest, element.attributeTest);
    element.scan = 1 + valueChars / kValueCharsPerStep;
    if (m_open.empty()) {
        m_topStart = element.position;
        m_topTests = m_topScans = 0;
    }
    m_topTests += element.test;
    m_topScans += element.scan;
    m_maxTest = std::max(m_maxTest, element.test);
    m_maxScan = std::max(m_maxScan, element.scan);
    element.path = (m_open.empty() ? 0 : m_open.back().path) + element.test;
    element.pathScan = (m_open.empty() ? 0 : m_open.back().pathScan) + element.scan;
    element.prefix = m_topTests;
    element.prefixScan = m_topScans;
    element.preceding = element.position - m_topStart;
    m_open.push_back(std::move(element));
}

void StyleWork::close()
{
    const Element element = std::move(m_open.back());
    m_open.pop_back();
    // The element is read once, then once more as an ancestor of each
    // element written inside it.
    const qint64 visits = m_written - element.position;
    m_all.add(element, visits);
    m_byName[element.name].add(element, visits);
    for (const QString &name : element.classes) {
        m_byClass[name].add(element, visits);
        m_byNameAndClass[nameAndClass(element.name, name)].add(element, visits);
    }
    for (const QString &name : element.ids)
        m_byId[name].add(element, visits);
    for (const QString &name : element.attributes)
        m_byAttribute[name].add(element, visits);
    if (element.anyClass)
        m_anyClass.add(element, visits);
    if (element.anyId)
        m_anyId.add(element, visits);
}

qint64 StyleWork::of(QStringView sheet)
{
    while (!m_open.empty())
        close();
    // Each visit looks its node up in the sheet's indexes.
    qint64 work = m_all.nameTests + m_all.attributeTests;
    const qsizetype n = sheet.size();
    qsizetype preludeStart = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sheet.at(i);
        if (c == u'"' || c == u'\'') {
            i = afterQuoted(sheet, i);
            continue;
        }
        if (startsComment(sheet, i)) {
            i = afterComment(sheet, i);
            continue;
        }
        // The end of an at-rule (its statement or its block) or of a
        // stray block: what follows is a new prelude.
        if (c == u';' || c == u'}') {
            preludeStart = ++i;
            continue;
        }
        if (c != u'{') {
            ++i;
            continue;
        }
        QStringView prelude = sheet.mid(preludeStart, i - preludeStart);
        prelude = prelude.mid(significantStart(prelude));
        preludeStart = ++i;
        // An at-rule's block holds rules (of a media query) or
        // declarations (of a font or a page), which hold none.
        if (prelude.startsWith(u'@'))
            continue;
        // A rule: its declarations up to the first "}". The importer keeps
        // none past it; where it goes on reading may be later, which only
        // takes rules counted here out of its reading.
        qint64 declarations = 0;
        qint64 values = 0;
        bool inWord = false;
        while (i < n && sheet.at(i) != u'}') {
            const QChar d = sheet.at(i);
            if (d == u'"' || d == u'\'') {
                ++values;
                inWord = false;
                i = afterQuoted(sheet, i);
            } else if (startsComment(sheet, i)) {
                inWord = false;
                i = afterComment(sheet, i);
            } else if (isSpace(d)) {
                inWord = false;
                ++i;
            } else if (isNameChar(d) || d.unicode() >= 0x80) {
                values += inWord ? 0 : 1;
                inWord = true;
                ++i;
            } else {
                declarations += d == u':' ? 1 : 0;
                ++values;
                inWord = false;
                ++i;
            }
        }
        preludeStart = i = std::min(i + 1, n);
        // Its selectors, between commas outside quoted text and comments.
        for (qsizetype from = 0, at = 0;;) {
            const bool end = at >= prelude.size();
            if (end || prelude.at(at) == u',') {
                work += selectorWork(prelude.mid(from, at - from), declarations, values);
                if (end)
                    break;
                from = ++at;
            } else if (prelude.at(at) == u'"' || prelude.at(at) == u'\'') {
                at = afterQuoted(prelude, at);
            } else if (startsComment(prelude, at)) {
                at = afterComment(prelude, at);
            } else {
                ++at;
            }
        }
    }
    return work;
}

// One compound selector (the part between combinators), as far as the
// count needs it.
struct StyleWork::Compound
{
    qint64 checks = 0; // of a name, class, attribute or id
    qint64 scans = 0;  // attributes matched by scanning their value
    bool named = false;
    std::optional<QString> name; // in lower case, when in ASCII (else any)
    QStringList classes;
    QStringList attributes; // that attribute selectors name
    std::optional<QString> id;
    // The check the importer makes first: the first class or attribute,
    // else the name, else the id.
    bool attributeFirst = false;
    std::optional<QString> firstClass;
    std::optional<QString> firstAttribute;
    bool understood = true; // read as the importer would read it

    // Reads the compound from `at` to the next blank, comment or
    // combinator.
    static Compound read(QStringView selector, qsizetype &at)
    {
        Compound compound;
        const qsizetype start = at;
        const qsizetype n = selector.size();
        while (at < n) {
            const QChar c = selector.at(at);
            if (isSpace(c) || startsComment(selector, at) || c == u'>' || c == u'+' || c == u'~')
                break;
            if (c == u'*' && at == start) {
                ++at;
            } else if (at == start && !nameAt(selector, at).isEmpty()) {
                ++compound.checks;
                compound.named = true;
                const QStringView name = selector.mid(start, at - start);
                if (isAscii(name))
                    compound.name = name.toString().toLower();
            } else if (c == u'.' || c == u'#') {
                ++compound.checks;
                const qsizetype nameStart = ++at;
                if (c == u'.')
                    (void)nameAt(selector, at);
                else
                    while (at < n && isNameChar(selector.at(at)))
                        ++at;
                const QString key = selector.mid(nameStart, at - nameStart).toString();
                if (key.isEmpty()) {
                    compound.understood = false;
                } else if (c == u'.') {
                    compound.classes.append(key);
                    if (!compound.attributeFirst)
                        compound.firstClass = key;
                    compound.attributeFirst = true;
                } else if (!compound.id) {
                    compound.id = key;
                }
            } else if (c == u'[') {
                ++compound.checks;
                const qsizetype close = afterBracket(selector, at);
                qsizetype nameStart = at + 1;
                nameStart += significantStart(selector.mid(nameStart, close - nameStart));
                qsizetype nameEnd = nameStart;
                const QString attribute = nameAt(selector, nameEnd).toString();
                if (attribute.isEmpty()) {
                    compound.understood = false;
                } else {
                    compound.attributes.append(attribute);
                    if (!compound.attributeFirst)
                        compound.firstAttribute = attribute;
                }
                compound.attributeFirst = true;
                for (qsizetype k = at; k + 1 < close; ++k) {
                    if (selector.at(k) == u'"' || selector.at(k) == u'\'')
                        break; // the value; the operator came before it
                    if ((selector.at(k) == u'*' || selector.at(k) == u'~') && selector.at(k + 1) == u'=') {
                        ++compound.scans;
                        break;
                    }
                }
                at = close;
            } else if (c == u':') {
                while (at < n && selector.at(at) == u':')
                    ++at;
                if (nameAt(selector, at).isEmpty())
                    compound.understood = false;
                if (at < n && selector.at(at) == u'(')
                    at = afterBracket(selector, at);
            } else {
                // Nothing the importer reads in a selector: it stops
                // there, having done less than counted.
                ++compound.checks;
                compound.understood = false;
                at = c == u'"' || c == u'\'' ? afterQuoted(selector, at) : at + 1;
            }
        }
        return compound;
    }
};

// The elements that the compound can match: by its name, id, classes and
// the attributes it names, where the importer reads them as here; else
// all.
StyleWork::Sums StyleWork::sumsOf(const Compound &compound) const
{
    if (!compound.understood)
        return m_all;
    Sums sums = m_all;
    if (compound.name)
        sums = sums.narrowedTo(m_byName.value(*compound.name));
    if (compound.id) {
        Sums byId = m_byId.value(*compound.id);
        sums = sums.narrowedTo(byId += m_anyId);
    }
    for (const QString &name : compound.attributes)
        sums = sums.narrowedTo(m_byAttribute.value(name));
    for (const QString &name : compound.classes) {
        Sums byClass = m_byClass.value(name);
        sums = sums.narrowedTo(byClass += m_anyClass);
        if (compound.name) {
            Sums byBoth = m_byNameAndClass.value(nameAndClass(*compound.name, name));
            sums = sums.narrowedTo(byBoth += m_anyClass);
        }
    }
    return sums;
}

// The elements that pass the compound's first check, on which the
// importer goes on checking the rest.
StyleWork::Sums StyleWork::firstCheckSums(const Compound &compound) const
{
    if (!compound.understood)
        return m_all;
    if (compound.firstClass) {
        Sums byClass = m_byClass.value(*compound.firstClass);
        return byClass += m_anyClass;
    }
    if (compound.firstAttribute)
        return m_byAttribute.value(*compound.firstAttribute);
    if (compound.attributeFirst)
        return m_all;
    if (compound.named)
        return compound.name ? m_byName.value(*compound.name) : m_all;
    if (compound.id) {
        Sums byId = m_byId.value(*compound.id);
        return byId += m_anyId;
    }
    return m_all;
}

// What testing the selector on every visit costs, and applying its rule
// on the visits of the elements it can match.
qint64 StyleWork::selectorWork(QStringView selector, qint64 declarations, qint64 values) const
{
    // Its compounds, and how the importer walks from one to the one
    // before: up to an ancestor (a blank, ">"), or back to an earlier
    // sibling (one for "+", any for "~").
    std::vector<Compound> compounds;
    bool ancestors = false;
    qint64 plus = 0;
    bool tilde = false;
    bool pending = false; // a blank after a compound: a descendant, unless a combinator follows
    for (qsizetype i = 0; i < selector.size();) {
        const QChar c = selector.at(i);
        if (isSpace(c) || startsComment(selector, i)) {
            i = isSpace(c) ? i + 1 : afterComment(selector, i);
            pending = !compounds.empty();
        } else if (c == u'>' || c == u'+' || c == u'~') {
            ancestors = ancestors || c == u'>';
            plus += c == u'+' ? 1 : 0;
            tilde = tilde || c == u'~';
            pending = false;
            ++i;
        } else {
            ancestors = ancestors || pending;
            pending = false;
            compounds.push_back(Compound::read(selector, i));
        }
    }
    if (compounds.empty())
        return 0; // the importer fails on it, and stops
    const Compound &subject = compounds.back();
    qint64 checks = 0;
    qint64 walkChecks = 1;
    qint64 walkScans = 0;
    bool matchable = true; // every compound can match some element
    for (const Compound &compound : compounds) {
        checks += compound.checks;
        if (&compound != &subject) {
            walkChecks = std::max(walkChecks, compound.checks);
            walkScans = std::max(walkScans, compound.scans);
            matchable = matchable && sumsOf(compound).visits > 0;
        }
    }
    // The first check on every visit (and any value it scans); the rest
    // where it holds.
    const qint64 first = subject.checks == 0                        ? m_all.visits
                         : subject.attributeFirst || !subject.named ? m_all.attributeTests
                                                                     : m_all.nameTests;
    qint64 work = first + subject.scans * m_all.scans
                  + std::max<qint64>(subject.checks - 1, 0) * firstCheckSums(subject).tests;
    const Sums matching = sumsOf(subject);
    if (compounds.size() > 1) {
        if (tilde) {
            work += walkChecks * matching.earlierTests + walkScans * matching.earlierScans
                    + matching.preceding2 / kChildrenPerSiblingStep;
        } else {
            if (ancestors)
                work += walkChecks * matching.ancestorTests + walkScans * matching.ancestorScans;
            work += plus * (matching.visits * (walkChecks * m_maxTest + walkScans * m_maxScan)
                            + matching.preceding / kChildrenPerSiblingStep);
        }
    }
    if (!matchable)
        return work;
    return work + matching.visits * (kMatch + checks + kMatchPerDeclaration * declarations + kMatchPerValue * values);
}

QString StyleWork::sheetText(QStringView sheet)
{
    QString text;
    text.reserve(sheet.size());
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const QChar c = sheet.at(i);
        if (sheet.mid(i, 4) == u"<!--") {
            i += 3;
        } else if (sheet.mid(i, 3) == u"-->") {
            i += 2;
        } else if (c == u'\n' || c == u'\r' || c == u'\f') {
            text += u' ';
        } else if (c != u'<' && c != u'&' && c != u'\\' && c != QChar(0)) {
            text += c;
        }
    }
    return text;
}

} // namespace tollis::platform::RichText
