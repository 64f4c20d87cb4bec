#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// What is drawn behind a day's number: today's red disc wins; one holiday
// is a pale disc in its calendar's colour; more are up to four pale wedges
// clockwise from 12 o'clock, clipped to a circle.
class HolidayMarkerItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isToday READ isToday WRITE setIsToday NOTIFY isTodayChanged)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(QColor todayColor READ todayColor WRITE setTodayColor NOTIFY todayColorChanged)

public:
    enum class Marker { none, today, disc, wedges };
    Q_ENUM(Marker)

    static constexpr int maxWedges = 4;
    static constexpr double markOpacity = 0.25;

    explicit HolidayMarkerItem(QQuickItem *parent = nullptr);

    // The marker for a day: today, else by its number of marks.
    [[nodiscard]] static Marker marker(bool isToday, qsizetype markCount);

    [[nodiscard]] bool isToday() const { return m_isToday; }
    void setIsToday(bool isToday);
    [[nodiscard]] QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &colors);
    [[nodiscard]] QColor todayColor() const { return m_todayColor; }
    void setTodayColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void isTodayChanged();
    void colorsChanged();
    void todayColorChanged();

private:
    bool m_isToday = false;
    QVariantList m_colors;
    QColor m_todayColor = QColor(0xFF, 0x3B, 0x30);
};

} // namespace tollis::app
