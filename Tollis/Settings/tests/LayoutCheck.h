#pragma once

// What a reader sees of a pane's layout: texts and controls that cover
// one another, and texts cut short. It looks at the items as drawn (scale
// included); a text that runs past its own box counts with what it paints.
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tollis::test {

namespace layoutcheck {

inline QString describe(const QQuickItem *item)
{
    const QString text = item->property("text").toString();
    return QStringLiteral("%1 %2%3")
        .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName(),
             text.isEmpty() ? QString() : QStringLiteral(" \"") + text + QLatin1Char('"'));
}

// The part of the scene `item` paints on.
inline QRectF paintedRect(const QQuickItem *item)
{
    QRectF box = item->boundingRect();
    if (item->inherits("QQuickText")) {
        const qreal contentWidth = item->property("contentWidth").toReal();
        const int alignment = item->property("effectiveHorizontalAlignment").toInt();
        if (contentWidth > box.width()) {
            const qreal extra = contentWidth - box.width();
            if (alignment & Qt::AlignRight)
                box.setLeft(box.left() - extra);
            else if (alignment & Qt::AlignHCenter)
                box.adjust(-extra / 2, 0, extra / 2, 0);
            else
                box.setRight(box.right() + extra);
        }
        box.setHeight(std::max(box.height(), item->property("contentHeight").toReal()));
    }
    return item->mapRectToScene(box);
}

inline void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || item->opacity() <= 0 || item->inherits("QQuickScrollBar"))
        return;
    if ((item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) || item->inherits("QQuickControl"))
        out.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, out);
}

} // namespace layoutcheck

// Pairs of shown texts and controls in `scope` that overlap, neither
// inside the other; empty when none do.
inline QStringList overlappingItems(QQuickItem *scope)
{
    QList<QQuickItem *> items;
    layoutcheck::collect(scope, items);
    QStringList found;
    for (qsizetype i = 0; i < items.size(); ++i) {
        for (qsizetype j = i + 1; j < items.size(); ++j) {
            QQuickItem *a = items[i];
            QQuickItem *b = items[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRectF overlap = layoutcheck::paintedRect(a).intersected(layoutcheck::paintedRect(b));
            // Touching edges and sub-pixel rounding are no overlap.
            if (overlap.width() > 1 && overlap.height() > 1)
                found << layoutcheck::describe(a) + QStringLiteral(" / ") + layoutcheck::describe(b);
        }
    }
    return found;
}

// Shown texts in `scope` that are elided or cut to fewer lines.
inline QStringList truncatedTexts(QQuickItem *scope)
{
    QList<QQuickItem *> items;
    layoutcheck::collect(scope, items);
    QStringList found;
    for (QQuickItem *item : std::as_const(items)) {
        if (item->inherits("QQuickText") && item->property("truncated").toBool())
            found << layoutcheck::describe(item);
    }
    return found;
}

} // namespace tollis::test
