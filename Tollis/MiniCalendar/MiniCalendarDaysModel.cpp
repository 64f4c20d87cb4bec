/*
 * Exposes the mini calendar's day cells to QML as a flat list, one row per cell, with every role
 * worked out on demand from the cell and from the marks map, looked up by the cell's start-of-day
 * id. setDays overwrites rows in place and only removes or inserts the tail where the new grid is
 * shorter or longer, so the delegates stay. setMarks swaps the whole map and signals only rows
 * whose marks differ in colour or title. setLocale emits nothing: a new locale shows in day
 * numbers and accessible names only from the next data call.
 */
#include "MiniCalendarDaysModel.h"

#include "DateFormat.h"

#include <QLoggingCategory>

namespace tollis::app {

namespace {
Q_LOGGING_CATEGORY(lcMiniCalendar, "tollis.MiniCalendar")

bool sameMarks(const QList<MiniCalendarHolidayMarkEntity> &a, const QList<MiniCalendarHolidayMarkEntity> &b)
{
    // The four-iterator std::equal makes lists of different length unequal, and order counts, so
    // the same marks in another order count as a change.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto &x, const auto &y) {
        return x.mchColor == y.mchColor && x.mchTitle == y.mchTitle;
    });
}
} // namespace

MiniCalendarDaysModel::MiniCalendarDaysModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int MiniCalendarDaysModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children: any valid parent gives zero rows.
    return parent.isValid() ? 0 : int(m_days.size());
}

QList<MiniCalendarHolidayMarkEntity> MiniCalendarDaysModel::marksOf(const MiniCalendarDayCellEntity &day) const
{
    return m_marks.value(day.mcdId);
}

QList<MiniCalendarHolidayMarkEntity> MiniCalendarDaysModel::marksAt(int row) const
{
    // Out-of-range rows, including the -1 that the view model's hoveredIndex gives for no bubble,
    // yield an empty list.
    return row >= 0 && row < m_days.size() ? marksOf(m_days.at(row)) : QList<MiniCalendarHolidayMarkEntity>{};
}

QString MiniCalendarDaysModel::tooltip(const QList<MiniCalendarHolidayMarkEntity> &marks)
{
    QStringList titles;
    for (const MiniCalendarHolidayMarkEntity &mark : marks)
        titles << mark.mchTitle;
    // No marks give an empty string, which the accessible name relies on to leave out the holiday
    // part.
    return titles.join(QLatin1Char('\n'));
}

QVariant MiniCalendarDaysModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, indexes of another model and rows past rowCount before m_days is
    // indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MiniCalendarDayCellEntity &day = m_days.at(index.row());
    switch (role) {
    case DayIdRole:
        return day.mcdId;
    case DayNumberRole:
        // Returned as a locale-formatted string, not a number.
        return m_locale.toString(day.mcdDayNumber);
    case IsCurrentMonthRole:
        return day.mcdIsCurrentMonth;
    case IsTodayRole:
        return day.mcdIsToday;
    case IsEmphasisedRole:
        // Emphasised when the day is today or has at least one mark.
        return day.mcdIsToday || !marksOf(day).isEmpty();
    case MarkColorsRole: {
        QVariantList colors;
        for (const MiniCalendarHolidayMarkEntity &mark : marksOf(day))
            colors << mark.mchColor;
        return colors;
    }
    case MarkTitlesRole: {
        QStringList titles;
        for (const MiniCalendarHolidayMarkEntity &mark : marksOf(day))
            titles << mark.mchTitle;
        return titles;
    }
    case TooltipRole:
        return tooltip(marksOf(day));
    case AccessibleNameRole: {
        // The whole date, then the holidays: a screen reader has no grid
        // position to read the month from.
        const QDate date = day.mcdId.date();
        const QString holidays = tooltip(marksOf(day));
        const QString name = DateFormat::weekdayDayMonth(date, m_locale);
        // The tooltip is copied before replace, which edits in place. For example, "New
        // Year\nEpiphany" gives "<weekday day month>, New Year, Epiphany".
        return holidays.isEmpty() ? name : name + QStringLiteral(", ") + QString(holidays).replace(QLatin1Char('\n'), QStringLiteral(", "));
    }
    default:
        // Any unlisted role logs and yields an invalid QVariant.
        qCWarning(lcMiniCalendar) << "unknown role" << role;
        return {};
    }
}

QHash<int, QByteArray> MiniCalendarDaysModel::roleNames() const
{
    return {
        {DayIdRole, "dayId"},
        {DayNumberRole, "dayNumber"},
        {IsCurrentMonthRole, "isCurrentMonth"},
        {IsTodayRole, "isToday"},
        {IsEmphasisedRole, "isEmphasised"},
        {MarkColorsRole, "markColors"},
        {MarkTitlesRole, "markTitles"},
        {TooltipRole, "tooltip"},
        {AccessibleNameRole, "accessibleName"},
    };
}

void MiniCalendarDaysModel::setDays(const QList<MiniCalendarDayCellEntity> &days)
{
    // Positions are kept: rows that exist in both grids change in place.
    const qsizetype common = std::min(m_days.size(), days.size());
    // Shrinking first drops the surplus tail, so the loop and dataChanged below touch only rows
    // that still exist. For example, going from 42 to 35 cells removes rows 35…41, then updates
    // rows 0…34.
    if (days.size() < m_days.size()) {
        beginRemoveRows({}, int(days.size()), int(m_days.size()) - 1);
        m_days.resize(days.size());
        endRemoveRows();
    }
    for (qsizetype row = 0; row < common; ++row)
        m_days[row] = days.at(row);
    if (common > 0)
        Q_EMIT dataChanged(index(0), index(int(common) - 1));
    // Growing: from an empty model to 42 cells, common is 0, so no dataChanged is emitted and rows
    // 0…41 are inserted.
    if (days.size() > common) {
        beginInsertRows({}, int(common), int(days.size()) - 1);
        for (qsizetype row = common; row < days.size(); ++row)
            m_days.append(days.at(row));
        endInsertRows();
    }
}

void MiniCalendarDaysModel::setMarks(const MiniCalendarHolidayMarks &marks)
{
    // The old map is kept to compare each row. Keys with no cell in the grid are never looked at,
    // and only the roles that depend on marks are signalled.
    const MiniCalendarHolidayMarks old = std::exchange(m_marks, marks);
    for (int row = 0; row < m_days.size(); ++row) {
        const QDateTime &id = m_days.at(row).mcdId;
        if (!sameMarks(old.value(id), m_marks.value(id)))
            Q_EMIT dataChanged(index(row), index(row), {IsEmphasisedRole, MarkColorsRole, MarkTitlesRole, TooltipRole, AccessibleNameRole});
    }
}

} // namespace tollis::app
