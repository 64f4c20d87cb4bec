#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace tollis::platform::RichText {

// A tag's attributes: names in lower case, values as the input wrote them.
using Attributes = QList<std::pair<QString, std::optional<QString>>>;

// The work Qt's HTML import does to apply a style sheet to the elements of
// a document, counted in steps of about ten nanoseconds (measured against
// Qt 6.4 on the development machine), so that a sheet can be left out
// before it stalls the import. The count is an upper bound of what the
// importer does, and takes time linear in the sheet and the elements.
//
// What the importer does, per element it reads: for the element and again
// for each of its ancestors (whose inherited declarations it collects
// anew), it tests every selector of the sheet against that node, and for
// each selector that matches it copies and applies all the declarations of
// the selector's rule. So an element costs once for itself and once for
// each element inside it (its "visits"). A selector's test checks the last
// compound's first class, attribute or name on every visit, its other
// parts only where that one holds, and only where the whole compound can
// match walks on: up the ancestors, or back along the earlier siblings
// (each step back a search of the parent's children). A check costs more
// on a node with many attributes or long classes. A match costs by the
// declarations and values of the rule. Counted here:
//   Σ visits × (index look-ups and first checks of all selectors)
//   + Σ selectors × (further checks, walks and matches, over the visits of
//     the elements that can pass them, by name, id, classes and the
//     attributes named).
// The elements are counted as written (open, close); the importer's own
// tree only ever hangs an element higher up (a paragraph out of another, a
// definition out of a block), so its ancestors and earlier siblings there
// are among those counted here. The sheet is read as the importer reads
// it: comments and quoted text as one, at-rules' blocks as lists of rules
// (a media query's rules apply), every rule counted whether the importer
// can parse it or not, and none taken to be found through the importer's
// index of names, which it builds only for a sheet it parses whole.
class StyleWork
{
public:
    // An element written, inside the innermost element open here; its
    // name as written (lower case).
    void open(const QString &name, const Attributes &attributes);
    // The innermost open element ends: every element written since it
    // opened lies inside it.
    void close();
    // The work of importing `sheet` (as sheetText gives it) with the
    // elements written; elements still open end here.
    [[nodiscard]] qint64 of(QStringView sheet);

    // `sheet`, taken from a document's <style> element, in the form the
    // importer should read: HTML comment marks, "<" (which the importer's
    // HTML reading would take for a tag), "&" (whose entity it would
    // decode) and escapes left out, and line breaks as blanks, so that
    // every quoted text ends at its own quote for the importer as it does
    // here.
    [[nodiscard]] static QString sheetText(QStringView sheet);

private:
    struct Element
    {
        qint64 position = 0;  // among the elements written
        qint64 nameTest = 0;  // one check of a name on it
        qint64 attributeTest = 0; // of a class, attribute or id
        qint64 test = 0;      // the costlier of the two
        qint64 scan = 0;      // one scan of its attribute values
        qint64 path = 0;      // tests on it and its ancestors
        qint64 pathScan = 0;
        qint64 prefix = 0;    // tests on it and every element before it in its top element
        qint64 prefixScan = 0;
        qint64 preceding = 0; // elements before it in its top element
        QString name;
        QStringList classes;
        QStringList ids;
        QStringList attributes; // their names
        bool anyClass = false; // a class or id the importer decodes: taken
        bool anyId = false;    // to be every one
    };

    // Over a set of elements, each weighted by its visits.
    struct Sums
    {
        qint64 visits = 0;
        qint64 nameTests = 0;
        qint64 attributeTests = 0;
        qint64 tests = 0;
        qint64 scans = 0;
        qint64 ancestorTests = 0; // of the tests on its ancestors
        qint64 ancestorScans = 0;
        qint64 earlierTests = 0;  // on the elements before it in its top element
        qint64 earlierScans = 0;
        qint64 preceding = 0;
        qint64 preceding2 = 0;    // of preceding²

        void add(const Element &element, qint64 visits);
        Sums &operator+=(const Sums &other);
        // Each sum the smaller of the two: a bound for elements in both.
        [[nodiscard]] Sums narrowedTo(const Sums &other) const;
    };

    struct Compound;

    [[nodiscard]] qint64 selectorWork(QStringView selector, qint64 declarations, qint64 values) const;
    [[nodiscard]] Sums sumsOf(const Compound &compound) const;
    [[nodiscard]] Sums firstCheckSums(const Compound &compound) const;

    std::vector<Element> m_open;
    qint64 m_written = 0;
    qint64 m_topStart = 0;  // position of the open top element
    qint64 m_topTests = 0;  // tests on the elements of the open top element so far
    qint64 m_topScans = 0;
    qint64 m_maxTest = 0;   // the costliest test on any element
    qint64 m_maxScan = 0;
    Sums m_all;
    QHash<QString, Sums> m_byName;
    QHash<QString, Sums> m_byClass;
    QHash<QString, Sums> m_byNameAndClass;
    QHash<QString, Sums> m_byAttribute;
    QHash<QString, Sums> m_byId;
    Sums m_anyClass;
    Sums m_anyId;
};

} // namespace tollis::platform::RichText
