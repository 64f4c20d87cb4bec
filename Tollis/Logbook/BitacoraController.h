#pragma once

#include <BitacoraApplication.h>
#include <BitacoraEntryEntity.h>
#include <ProjectEntity.h>
#include <ProjectsApplication.h>

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QUuid>

#include <optional>

namespace tollis::app {

// Reads and writes logbook notes of one user. Every note is stored under
// its day key, 00:00:00 UTC of the user's local calendar day, so the day a
// note shows on is the day on the user's wall calendar in every zone.
// Synchronous (stores, backend): callers run it on the worker pool. A value:
// copies share the use cases.
class BitacoraController
{
public:
    struct SaveResult
    {
        std::optional<tasks::BitacoraEntryEntity> entry;
        std::optional<QString> errorMessage;
    };

    BitacoraController(tasks::ProjectsApplication projectsApplication, tasks::BitacoraApplication bitacoraApplication,
                       QUuid userId);

    // The day key of `date`: its local date (in `zone`) at 00:00 UTC.
    [[nodiscard]] static QDateTime utcMidnight(const QDateTime &date, const QTimeZone &zone = QTimeZone::systemTimeZone());

    [[nodiscard]] QUuid userId() const { return m_userId; }

    // The user's projects; empty on any failure.
    [[nodiscard]] QList<tasks::ProjectEntity> getAllProjects() const;
    // The user's notes of `date`'s local day, every project; empty on failure.
    [[nodiscard]] QList<tasks::BitacoraEntryEntity> getEntries(const QDateTime &date) const;
    // Stores `content` as it is (untrimmed) under `date`'s key: a new entry,
    // or `existingEntryId`'s. Blank content deletes the existing entry, or
    // does nothing without one.
    [[nodiscard]] SaveResult save(const std::optional<QUuid> &existingEntryId, const QUuid &prjId, const QDateTime &date,
                                  const QString &content) const;
    // Nothing on success, else the error text.
    [[nodiscard]] std::optional<QString> remove(const QUuid &id) const;

    // The zone the day keys are taken in (the system's unless a test sets one).
    void setTimeZone(const std::optional<QTimeZone> &zone) { m_zone = zone; }
    [[nodiscard]] QTimeZone zone() const { return m_zone.value_or(QTimeZone::systemTimeZone()); }

private:
    tasks::ProjectsApplication m_projectsApplication;
    tasks::BitacoraApplication m_bitacoraApplication;
    QUuid m_userId;
    std::optional<QTimeZone> m_zone;
};

} // namespace tollis::app
