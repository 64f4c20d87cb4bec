#pragma once

#include "MiniCalendarDayCellEntity.h"
#include "MiniCalendarHolidayMarkEntity.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The mini calendar's cells with their holiday marks, row by row. A new
// month changes the rows in place (a grid always has the same positions), so
// the delegates stay; new marks change only the days whose marks differ.
class MiniCalendarDaysModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MiniCalendarViewModel")

public:
    enum Role {
        DayIdRole = Qt::UserRole + 1,
        DayNumberRole,
        IsCurrentMonthRole,
        IsTodayRole,
        IsEmphasisedRole,
        MarkColorsRole,
        MarkTitlesRole,
        TooltipRole,
        AccessibleNameRole,
    };
    Q_ENUM(Role)

    explicit MiniCalendarDaysModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setLocale(const QLocale &locale) { m_locale = locale; }
    void setDays(const QList<MiniCalendarDayCellEntity> &days);
    void setMarks(const MiniCalendarHolidayMarks &marks);

    [[nodiscard]] const QList<MiniCalendarDayCellEntity> &days() const { return m_days; }
    [[nodiscard]] QList<MiniCalendarHolidayMarkEntity> marksAt(int row) const;

    // The help text of a day: its titles, one per line.
    [[nodiscard]] static QString tooltip(const QList<MiniCalendarHolidayMarkEntity> &marks);

private:
    [[nodiscard]] QList<MiniCalendarHolidayMarkEntity> marksOf(const MiniCalendarDayCellEntity &day) const;

    QList<MiniCalendarDayCellEntity> m_days;
    MiniCalendarHolidayMarks m_marks;
    QLocale m_locale;
};

} // namespace tollis::app
