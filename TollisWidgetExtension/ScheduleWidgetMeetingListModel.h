#pragma once

#include <MeetEntity.h>

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tollis::widget {

// The rows of one of the widget's lists (the timed meetings on show or the
// all-day meetings), with every text a row draws already written. A new
// list of meetings resets the rows (an entry is a new day's drawing); the
// same list in another style (family, zone, accent) changes them in place.
class ScheduleWidgetMeetingListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the widget's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        MeetingIdRole = Qt::UserRole + 1,
        NameRole,
        ColorRole,
        TimeTextRole,
        DurationTextRole,
        TintColorRole,
        TextColorRole,
    };
    Q_ENUM(Role)

    // How rows are written: the short time (no a.m./p.m.) or the full one,
    // in which zone, the colour for a colour text that does not read, and
    // the widget's background and text colours (a row's own colour is
    // darkened or lightened toward the text colour where it would not read).
    struct Style
    {
        bool shortTime = false;
        QTimeZone zone = QTimeZone::systemTimeZone();
        QColor fallbackColor;
        QColor background = Qt::white;
        QColor text = Qt::black;

        friend bool operator==(const Style &, const Style &) = default;
    };

    // How strongly a row's colour tints the row behind its text.
    static constexpr double tintOpacity = 0.18;

    explicit ScheduleWidgetMeetingListModel(QObject *parent = nullptr);

    void setMeetings(const QList<meetings::MeetEntity> &meetings, const Style &style);
    [[nodiscard]] const QList<meetings::MeetEntity> &meetings() const { return m_meetings; }
    [[nodiscard]] int count() const { return int(m_meetings.size()); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    [[nodiscard]] QColor colorOf(const meetings::MeetEntity &meeting) const;

    QList<meetings::MeetEntity> m_meetings;
    Style m_style;
};

} // namespace tollis::widget
