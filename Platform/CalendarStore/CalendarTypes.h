#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace tollis::platform {

// One account of the calendar folder: a folder right below the root.
struct CalendarSource
{
    QString identifier; // the folder's name
    QString title;      // the folder's name as well: the folder keeps no other
    int sourceType = 0; // 0 local; vdir folders carry no account kind
};

// One calendar: a folder below a source.
struct CalendarInfo
{
    QString identifier;       // "<source>/<calendar>", the path below the root
    QString title;            // first line of `displayname`, else the folder name
    QString sourceIdentifier; // the source folder's name
    QString color;            // "#RRGGBB" (upper case) from `color`; empty when none or unusable

    // Red, green, blue and alpha in 0…1, or nothing when the calendar has no colour.
    [[nodiscard]] std::vector<double> colorComponents() const;

    friend bool operator==(const CalendarInfo &, const CalendarInfo &) = default;
};

// A weekday entry of a rule: 1 Sunday … 7 Saturday; weekNumber 0 means every week.
struct RecurrenceDayOfWeek
{
    int dayOfTheWeek = 1;
    int weekNumber = 0;
    friend bool operator==(const RecurrenceDayOfWeek &, const RecurrenceDayOfWeek &) = default;
};

// One repeat rule (an RRULE). Read rules keep their text exactly as the file
// has it, so that a rule written back unchanged stays what it was.
class RecurrenceRule
{
public:
    enum Frequency { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3, Other = 4 };

    // A rule with no end. Weekdays in the given order.
    [[nodiscard]] static RecurrenceRule make(Frequency frequency, int interval,
                                             const std::vector<RecurrenceDayOfWeek> &daysOfTheWeek,
                                             const std::vector<int> &daysOfTheMonth);
    // The rule of an RRULE value; nothing when libical cannot read it.
    [[nodiscard]] static std::optional<RecurrenceRule> fromText(const QString &text);

    [[nodiscard]] Frequency frequency() const { return d->frequency; }
    [[nodiscard]] int interval() const { return d->interval; }
    [[nodiscard]] const std::vector<RecurrenceDayOfWeek> &daysOfTheWeek() const { return d->daysOfTheWeek; }
    [[nodiscard]] const std::vector<int> &daysOfTheMonth() const { return d->daysOfTheMonth; }
    [[nodiscard]] bool hasEnd() const { return d->hasEnd; }
    // The RRULE value, e.g. "FREQ=WEEKLY;BYDAY=MO,WE".
    [[nodiscard]] const QString &text() const { return d->text; }

    friend bool operator==(const RecurrenceRule &a, const RecurrenceRule &b) { return a.d->text == b.d->text; }

private:
    struct Data
    {
        Frequency frequency = Other;
        int interval = 1;
        std::vector<RecurrenceDayOfWeek> daysOfTheWeek;
        std::vector<int> daysOfTheMonth;
        bool hasEnd = false;
        QString text;
    };
    // Shared: every occurrence of a series carries its rules.
    std::shared_ptr<const Data> d = std::make_shared<const Data>();
};

// An event, or one occurrence of a repeating event, as the store gives it out
// and takes it back. Instants are UTC.
struct CalendarEvent
{
    QString eventIdentifier;        // "<calendar identifier>/<file name>"; empty until saved
    QString calendarItemIdentifier; // the UID; empty until saved
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<QString> location;
    std::optional<QUrl> url;
    QDateTime startDate;
    QDateTime endDate;
    bool isAllDay = false;
    std::optional<CalendarInfo> calendar;
    std::vector<RecurrenceRule> recurrenceRules;
    // For an occurrence of a repeating event: its original start (what the
    // series gives before any override), which names it in the file.
    std::optional<QDateTime> occurrenceDate;
    bool isDetached = false; // the occurrence has an override of its own

    [[nodiscard]] bool hasRecurrenceRules() const { return !recurrenceRules.empty(); }
};

// Which part of a repeating event a save or removal concerns.
enum class CalendarSpan { ThisEvent = 0, FutureEvents = 1 };

struct CalendarStoreError
{
    enum Code { NoCalendar = 1, NotFound, Unreadable, WriteFailed };
    Code code = WriteFailed;
    QString description; // readable English text
};

} // namespace tollis::platform
