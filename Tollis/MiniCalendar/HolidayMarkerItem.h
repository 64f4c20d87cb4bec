#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// What is drawn behind a day's number: today's red disc wins; one holiday
// is a pale disc in its calendar's colour; more are up to four pale wedges
// clockwise from 12 o'clock, clipped to a circle. It also says which colour
// the number over it takes: white wherever white reads well (a contrast of
// 4.5:1 with every colour the number may stand on), else black, since a
// pale disc over a light window is too light for white digits.
class HolidayMarkerItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isToday READ isToday WRITE setIsToday NOTIFY isTodayChanged)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(QColor todayColor READ todayColor WRITE setTodayColor NOTIFY todayColorChanged)
    // What the marker is drawn over (the sidebar's colour).
    Q_PROPERTY(QColor backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    // The colour of a marked day's number.
    Q_PROPERTY(QColor digitColor READ digitColor NOTIFY digitColorChanged)

public:
    enum class Marker { none, today, disc, wedges };
    Q_ENUM(Marker)

    static constexpr int maxWedges = 4;
    static constexpr double markOpacity = 0.25;
    // A red deep enough for white digits (the brighter system red gives
    // them only 3.6:1).
    static inline const QColor defaultTodayColor = QColor(0xD7, 0x00, 0x15);

    explicit HolidayMarkerItem(QQuickItem *parent = nullptr);

    // The marker for a day: today, else by its number of marks.
    [[nodiscard]] static Marker marker(bool isToday, qsizetype markCount);

    // The colours a marked day's number stands on: the today disc, or each
    // drawn mark's pale colour over `backdrop`.
    [[nodiscard]] static QList<QColor> digitBackgrounds(bool isToday, const QVariantList &colors, const QColor &backdrop,
                                                        const QColor &todayColor);
    // White when it reads (Color::readableContrast) on every one of them, else black.
    [[nodiscard]] static QColor readableDigitColor(const QList<QColor> &backgrounds);

    [[nodiscard]] bool isToday() const { return m_isToday; }
    void setIsToday(bool isToday);
    [[nodiscard]] QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &colors);
    [[nodiscard]] QColor todayColor() const { return m_todayColor; }
    void setTodayColor(const QColor &color);
    [[nodiscard]] QColor backdrop() const { return m_backdrop; }
    void setBackdrop(const QColor &color);
    [[nodiscard]] QColor digitColor() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void isTodayChanged();
    void colorsChanged();
    void todayColorChanged();
    void backdropChanged();
    void digitColorChanged();

private:
    bool m_isToday = false;
    QVariantList m_colors;
    QColor m_todayColor = defaultTodayColor;
    QColor m_backdrop = Qt::white;
};

} // namespace tollis::app
