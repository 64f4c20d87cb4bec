/*
 * Day-keyed logbook access for one user, built over the project and logbook use cases. Dates are
 * reduced to the day key by utcMidnight in the controller's zone. Reads fetch every entry and keep
 * those whose date falls in the key's 24 hours, and writes store under the key. Save chooses
 * between delete, update and create from the content and the existing id. Failures come back as
 * text.
 */
#include "BitacoraController.h"

namespace tollis::app {

using tasks::BitacoraEntryEntity;

BitacoraController::BitacoraController(tasks::ProjectsApplication projectsApplication,
                                       tasks::BitacoraApplication bitacoraApplication, QUuid userId)
    : m_projectsApplication(std::move(projectsApplication))
    , m_bitacoraApplication(std::move(bitacoraApplication))
    , m_userId(userId)
{
}

QDateTime BitacoraController::utcMidnight(const QDateTime &date, const QTimeZone &zone)
{
    // The calendar date in the user's zone decides the day. For example, 23:30 UTC is 18:30 the
    // same day at UTC-5, but 08:30 the next day at UTC+9.
    const QDate local = date.toTimeZone(zone).date();
    const QDateTime key(local, QTime(0, 0), QTimeZone::utc());
    // When no valid key can be made, the input is handed back unchanged.
    return key.isValid() ? key : date;
}

QList<tasks::ProjectEntity> BitacoraController::getAllProjects() const
{
    return m_projectsApplication.getAllProjects(m_userId).dataAs<QList<tasks::ProjectEntity>>().value_or(QList<tasks::ProjectEntity>{});
}

QList<BitacoraEntryEntity> BitacoraController::getEntries(const QDateTime &date) const
{
    // Every entry of the user is fetched with no filter, then narrowed to the day here.
    const std::optional<QList<BitacoraEntryEntity>> all =
        m_bitacoraApplication.getAllEntries(m_userId, std::nullopt).dataAs<QList<BitacoraEntryEntity>>();
    if (!all)
        return {};
    const QDateTime key = utcMidnight(date, zone());
    // A half-open window [key, key + 24 h): an entry dated exactly the next midnight belongs to
    // the next day.
    const QDateTime end = key.addSecs(24 * 3600);
    QList<BitacoraEntryEntity> day;
    for (const BitacoraEntryEntity &entry : *all) {
        if (entry.bteDate >= key && entry.bteDate < end)
            day.append(entry);
    }
    return day;
}

BitacoraController::SaveResult BitacoraController::save(const std::optional<QUuid> &existingEntryId, const QUuid &prjId,
                                                        const QDateTime &date, const QString &content) const
{
    if (content.trimmed().isEmpty()) {
        // Blank content with no existing entry returns an empty result: no entry and no error.
        if (!existingEntryId)
            return {};
        return {std::nullopt, remove(*existingEntryId)};
    }
    // A new entry gets a fresh id; an existing one keeps its own, so the update replaces it.
    BitacoraEntryEntity entry{
        .bteId = existingEntryId.value_or(QUuid::createUuid()),
        .bteUserId = m_userId,
        .prjId = prjId,
        .bteDate = utcMidnight(date, zone()),
        .bteContent = content,
    };
    const tasks::ResultEntity result =
        existingEntryId ? m_bitacoraApplication.updateEntry(entry) : m_bitacoraApplication.newEntry(entry);
    if (!result.result)
        return {std::nullopt, result.failureText()};
    // If the use case returns no entity, the entry built here is returned in its place.
    return {result.dataAs<BitacoraEntryEntity>().value_or(entry), std::nullopt};
}

std::optional<QString> BitacoraController::remove(const QUuid &id) const
{
    const tasks::ResultEntity result = m_bitacoraApplication.deleteEntry(id, m_userId);
    if (result.result)
        return std::nullopt;
    return result.failureText();
}

} // namespace tollis::app
