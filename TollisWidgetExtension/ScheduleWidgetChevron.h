#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tollis::widget {

// A chevron pointing left or right, drawn as two strokes in `color`, about
// as large as a symbol at the widget's 10-pixel semibold size and centred
// in the item. Drawn rather than taken from an icon theme, so it looks the
// same on every desktop and takes any colour.
class ScheduleWidgetChevron : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pointsLeft READ pointsLeft WRITE setPointsLeft NOTIFY pointsLeftChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ScheduleWidgetChevron(QQuickItem *parent = nullptr);

    [[nodiscard]] bool pointsLeft() const { return m_pointsLeft; }
    void setPointsLeft(bool pointsLeft);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void pointsLeftChanged();
    void colorChanged();

private:
    bool m_pointsLeft = true;
    QColor m_color = Qt::black;
};

} // namespace tollis::widget
