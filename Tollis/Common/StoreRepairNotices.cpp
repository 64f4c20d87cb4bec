/*
 * Queues store-repair notices in one process-wide instance and shows the first. add appends,
 * dismiss drops the head, and title and text describe the head; currentChanged fires whenever the
 * head changes. The text maps the store's file to words, works out the lost records as held minus
 * kept, and picks repaired, refused or unconfirmed wording from the outcome and from whether the
 * held count is known.
 */
#include "StoreRepairNotices.h"

#include <QFileInfo>
#include <QJSEngine>
#include <QLocale>
#include <QStringList>

namespace tollis::app {

using calendarproviders::StrovaRepairNotice;

StoreRepairNotices::StoreRepairNotices(QObject *parent)
    : QObject(parent)
{
}

StoreRepairNotices *StoreRepairNotices::instance()
{
    // Created on the first call and never deleted; create hands this same object to QML with C++
    // ownership, so the engine does not delete it.
    static auto *notices = new StoreRepairNotices;
    return notices;
}

StoreRepairNotices *StoreRepairNotices::create(QQmlEngine *, QJSEngine *)
{
    StoreRepairNotices *notices = instance();
    QJSEngine::setObjectOwnership(notices, QJSEngine::CppOwnership);
    return notices;
}

void StoreRepairNotices::add(const StrovaRepairNotice &notice)
{
    m_pending.append(notice);
    // Only the first notice changes what is shown; later ones wait behind it.
    if (m_pending.size() == 1)
        Q_EMIT currentChanged();
}

void StoreRepairNotices::dismiss()
{
    if (m_pending.isEmpty())
        return;
    // Each dismissal changes the head, either to the next notice or to none, so currentChanged
    // fires every time.
    m_pending.removeFirst();
    Q_EMIT currentChanged();
}

QString StoreRepairNotices::storeName(const QString &storePath)
{
    // The stores' keychain services, which name their files.
    struct Store
    {
        QLatin1String file;
        const char *words;
    };
    static const Store stores[] = {
        {QLatin1String("Tasks.Tasks.strova"), QT_TRID_NOOP("store-repair-store-tasks")},
        {QLatin1String("Tasks.Projects.strova"), QT_TRID_NOOP("store-repair-store-projects")},
        {QLatin1String("Tasks.TaskList.strova"), QT_TRID_NOOP("store-repair-store-task-lists")},
        {QLatin1String("Tasks.DailyTask.strova"), QT_TRID_NOOP("store-repair-store-daily-tasks")},
        {QLatin1String("Tasks.Bitacora.strova"), QT_TRID_NOOP("store-repair-store-logbook")},
        {QLatin1String("CalendarProviders.RegistryProvider.strova"), QT_TRID_NOOP("store-repair-store-calendar-accounts")},
    };
    // Only the file name is compared, so the store's directory does not matter; an unknown file is
    // shown under its own name.
    const QString file = QFileInfo(storePath).fileName();
    for (const Store &store : stores) {
        if (file == store.file)
            return qtTrId(store.words);
    }
    return file;
}

QString StoreRepairNotices::title() const
{
    if (m_pending.isEmpty())
        return {};
    return m_pending.constFirst().outcome == StrovaRepairNotice::Outcome::Repaired
        ? qtTrId("store-repair-notice-repaired-title")
        : qtTrId("store-repair-notice-refused-title");
}

QString StoreRepairNotices::text() const
{
    if (m_pending.isEmpty())
        return {};
    const StrovaRepairNotice &notice = m_pending.constFirst();
    const bool repaired = notice.outcome == StrovaRepairNotice::Outcome::Repaired;
    const QString name = storeName(notice.storePath);
    // Lost is held minus kept, floored at zero: held 10 and kept 7 gives 3, held 5 and kept 8
    // gives 0. Without a held count, the word for unknown stands in its place.
    const QString lost = notice.held ? QLocale().toString(std::max<qint64>(0, *notice.held - notice.kept))
                                     : qtTrId("store-repair-notice-count-unknown");

    QStringList counts;
    //: %1: the number of records
    counts << (repaired ? qtTrId("store-repair-notice-kept") : qtTrId("store-repair-notice-readable")).arg(QLocale().toString(notice.kept));
    //: %1: the number of records, or the word for "unknown"
    counts << qtTrId("store-repair-notice-lost").arg(lost);

    QString where;
    // An empty copy path picks the no-copy wording. Otherwise a repair names the damaged file and
    // a refusal names the copy, each with its full path.
    if (notice.damagedCopyPath.isEmpty())
        where = qtTrId("store-repair-notice-no-copy");
    else
        //: %1: the full path of a file
        where = (repaired ? qtTrId("store-repair-notice-damaged-file") : qtTrId("store-repair-notice-copy"))
                    .arg(notice.damagedCopyPath);

    // A refusal says a repair would lose records only when the records the
    // store held are known.
    //: %1: what the store holds ("tasks", "calendar accounts"…)
    const QString summary = (repaired        ? qtTrId("store-repair-notice-repaired-text")
                             : notice.held ? qtTrId("store-repair-notice-refused-text")
                                           : qtTrId("store-repair-notice-unconfirmed-text"))
                                .arg(name);
    // Summary, counts and location are separated by blank lines, with the counts one per line.
    return summary + QStringLiteral("\n\n") + counts.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + where;
}

} // namespace tollis::app
