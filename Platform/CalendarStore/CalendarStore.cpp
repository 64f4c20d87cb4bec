#include "CalendarStore/CalendarStore.h"

#include "CalendarStore/IcsEventFile.h"
#include "CalendarStore/IcsEventWriter.h"
#include "Paths/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCalendarStore, "tollis.calendarstore")

namespace tollis::platform {

namespace {

struct CalendarFolder
{
    CalendarInfo info;
    QString path;
};

struct FileEntry
{
    QString path;
    QString name;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
};

// What one version of a file says, shared by all queries: its events, and
// their occurrences of the last window expanded (whole 32-day periods of
// UTC), so that a query that moves a little since the last one expands nothing.
struct Parsed
{
    ics::EventFile file;
    struct Event
    {
        QString identifierSuffix; // "" for the file's first event, else "#" and the percent-encoded UID
        std::vector<RecurrenceRule> rules;
    };
    std::vector<Event> events; // one for each of file.events
    mutable std::atomic_bool loggedExpansion{false};

    using Expansions = std::vector<ics::ExpansionResult>;

    std::shared_ptr<const Expansions> expansionCovering(const QDateTime &from, const QDateTime &to,
                                                        const QTimeZone &local, int maxIterations) const
    {
        constexpr qint64 period = 32 * 86400;
        const QByteArray zone = local.id();
        std::lock_guard lock(m_mutex);
        if (m_expansion && m_zone == zone && m_from <= from && to < m_to)
            return m_expansion;
        const qint64 first = from.toSecsSinceEpoch();
        const qint64 last = to.toSecsSinceEpoch();
        m_from = QDateTime::fromSecsSinceEpoch((first / period - (first % period < 0 ? 1 : 0)) * period, Qt::UTC);
        m_to = QDateTime::fromSecsSinceEpoch((last / period - (last % period < 0 ? 1 : 0) + 1) * period, Qt::UTC);
        m_zone = zone;
        auto expansions = std::make_shared<Expansions>();
        for (const ics::EventSeries &event : file.events)
            expansions->push_back(ics::expand(event, m_from, m_to, local, maxIterations));
        m_expansion = std::move(expansions);
        return m_expansion;
    }

private:
    mutable std::mutex m_mutex;
    mutable QDateTime m_from;
    mutable QDateTime m_to;
    mutable QByteArray m_zone;
    mutable std::shared_ptr<const Expansions> m_expansion;
};

struct CacheEntry
{
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    std::shared_ptr<const Parsed> parsed; // null when the file cannot be used
};

bool hidden(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

// The plain folders below `dir`, by name (byte order, the same on every machine).
QStringList subfolders(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(), hidden), names.end());
    std::sort(names.begin(), names.end());
    return names;
}

QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(4096)).trimmed();
}

QString colorOf(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$"));
    if (!pattern.match(text).hasMatch())
        return {};
    return text.left(7).toUpper();
}

std::vector<FileEntry> eventFiles(const QString &dir)
{
    std::vector<FileEntry> files;
    const QByteArray encoded = QFile::encodeName(dir);
    DIR *handle = opendir(encoded.constData());
    if (!handle) {
        // Said once per folder, not on every query.
        static std::mutex mutex;
        static QSet<QString> told;
        std::lock_guard lock(mutex);
        if (!told.contains(dir)) {
            told.insert(dir);
            qCWarning(lcCalendarStore) << "Skipping a calendar folder that cannot be read:" << dir;
        }
        return files;
    }
    const int fd = dirfd(handle);
    while (dirent *entry = readdir(handle)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (hidden(name) || !name.endsWith(QLatin1String(".ics")))
            continue;
        struct stat st {};
        if (fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        files.push_back({dir + QLatin1Char('/') + name, name, qint64(st.st_size),
                         qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)});
    }
    closedir(handle);
    std::sort(files.begin(), files.end(), [](const FileEntry &a, const FileEntry &b) { return a.name < b.name; });
    return files;
}

bool isUuidShaped(const QString &text)
{
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

CalendarStoreError error(CalendarStoreError::Code code, const QString &text)
{
    return CalendarStoreError{code, text};
}

CalendarStoreError writeError(const ics::WriteFailure &failure)
{
    switch (failure.kind) {
    case ics::WriteFailure::NotFound:
        return error(CalendarStoreError::NotFound, QStringLiteral("The event no longer exists."));
    case ics::WriteFailure::Inexact:
        return error(CalendarStoreError::WriteFailed,
                     QStringLiteral("The event could not be written to the calendar: ") + failure.text);
    case ics::WriteFailure::Unreadable:
        break;
    }
    return error(CalendarStoreError::Unreadable, QStringLiteral("The event file cannot be changed: ") + failure.text);
}

} // namespace

struct CalendarStore::Impl
{
    Options options;
    mutable std::mutex cacheMutex;
    mutable QHash<QString, CacheEntry> cache;
    std::mutex writeMutex; // one change at a time, so a read-modify-write never loses another

    QString root() const { return options.rootPath.isEmpty() ? defaultRootPath() : options.rootPath; }
    QTimeZone local() const { return options.localTimeZone.value_or(QTimeZone::systemTimeZone()); }

    std::vector<CalendarFolder> scan() const
    {
        std::vector<CalendarFolder> folders;
        const QString base = root();
        for (const QString &source : subfolders(base)) {
            const QString sourcePath = base + QLatin1Char('/') + source;
            for (const QString &name : subfolders(sourcePath)) {
                CalendarFolder folder;
                folder.path = sourcePath + QLatin1Char('/') + name;
                folder.info.identifier = source + QLatin1Char('/') + name;
                folder.info.sourceIdentifier = source;
                const QString title = firstLine(folder.path + QStringLiteral("/displayname"));
                folder.info.title = title.isEmpty() ? name : title;
                folder.info.color = colorOf(firstLine(folder.path + QStringLiteral("/color")));
                folders.push_back(std::move(folder));
            }
        }
        return folders;
    }

    std::optional<CalendarFolder> folder(const QString &identifier) const
    {
        for (CalendarFolder &f : scan()) {
            if (f.info.identifier == identifier)
                return std::move(f);
        }
        return std::nullopt;
    }

    struct Located
    {
        CalendarFolder folder;
        FileEntry file;
        std::optional<QString> uid; // the file's first event when absent
    };

    // The file of an event identifier, found in the scan: the identifier is
    // compared with names the store listed, never joined into a path. A
    // further event of a file is named by its file name, "#" and its
    // percent-encoded UID (which holds no "#").
    std::optional<Located> locate(const QString &eventIdentifier) const
    {
        const qsizetype slash = eventIdentifier.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return std::nullopt;
        auto f = folder(eventIdentifier.left(slash));
        if (!f)
            return std::nullopt;
        const QString rest = eventIdentifier.mid(slash + 1);
        std::optional<QString> uid;
        QString name = rest;
        const qsizetype hash = rest.lastIndexOf(QLatin1Char('#'));
        std::vector<FileEntry> files = eventFiles(f->path);
        const bool plain = std::any_of(files.begin(), files.end(), [&](const FileEntry &file) { return file.name == rest; });
        if (!plain) {
            if (hash < 0)
                return std::nullopt;
            name = rest.left(hash);
            const QByteArray encoded = rest.mid(hash + 1).toUtf8();
            uid = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
            if (QUrl::toPercentEncoding(*uid) != encoded)
                return std::nullopt; // one spelling for each event
        }
        for (FileEntry &file : files) {
            if (file.name == name)
                return Located{std::move(*f), std::move(file), uid};
        }
        return std::nullopt;
    }

    static std::shared_ptr<const Parsed> parseFile(const FileEntry &file)
    {
        // One event with its overrides is a few kilobytes; a file far beyond
        // that is not read into memory.
        constexpr qint64 maxFileSize = 16 * 1024 * 1024;
        if (file.size > maxFileSize) {
            qCWarning(lcCalendarStore) << "Skipping an event file too large to be one event:" << file.path;
            return nullptr;
        }
        QFile f(file.path);
        if (!f.open(QIODevice::ReadOnly)) {
            qCWarning(lcCalendarStore) << "Skipping an event file that cannot be read:" << file.path;
            return nullptr;
        }
        auto result = ics::parseEventFile(f.readAll());
        if (auto *failure = std::get_if<QString>(&result)) {
            // Task lists share the folder layout: a file of tasks is no fault.
            if (*failure == ics::kNoEventFailure)
                qCInfo(lcCalendarStore).noquote() << "Skipping a file without events:" << file.path;
            else
                qCWarning(lcCalendarStore).noquote() << "Skipping event file" << file.path << "-" << *failure;
            return nullptr;
        }
        auto parsed = std::make_shared<Parsed>();
        parsed->file = std::move(std::get<ics::EventFile>(result));
        for (const QString &failure : parsed->file.failures)
            qCWarning(lcCalendarStore).noquote() << "Skipping an event of file" << file.path << "-" << failure;
        for (const ics::EventSeries &event : parsed->file.events) {
            Parsed::Event info;
            if (&event != &parsed->file.events.front())
                info.identifierSuffix = QLatin1Char('#') + QString::fromLatin1(QUrl::toPercentEncoding(event.uid));
            for (const ics::Rule &rule : event.master.rules) {
                if (auto r = RecurrenceRule::fromText(rule.text))
                    info.rules.push_back(*r);
            }
            parsed->events.push_back(std::move(info));
        }
        return parsed;
    }

    // What each file says, parsed only when the file changed since last time.
    std::vector<std::shared_ptr<const Parsed>> parsedFiles(const std::vector<FileEntry> &files) const
    {
        std::vector<std::shared_ptr<const Parsed>> out(files.size());
        std::vector<size_t> todo;
        {
            std::lock_guard lock(cacheMutex);
            for (size_t i = 0; i < files.size(); ++i) {
                const auto hit = cache.constFind(files[i].path);
                if (hit != cache.constEnd() && hit->size == files[i].size && hit->mtimeNs == files[i].mtimeNs
                    && hit->inode == files[i].inode)
                    out[i] = hit->parsed;
                else
                    todo.push_back(i);
            }
        }
        if (todo.empty())
            return out;

        const size_t workers = todo.size() < 64 ? 1 : std::min<size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
        if (workers == 1) {
            for (size_t i : todo)
                out[i] = parseFile(files[i]);
        } else {
            std::atomic<size_t> next{0};
            std::vector<std::thread> threads;
            for (size_t w = 0; w < workers; ++w) {
                threads.emplace_back([&] {
                    for (size_t k = next++; k < todo.size(); k = next++)
                        out[todo[k]] = parseFile(files[todo[k]]);
                });
            }
            for (std::thread &t : threads)
                t.join();
        }
        std::lock_guard lock(cacheMutex);
        for (size_t i : todo)
            cache.insert(files[i].path, CacheEntry{files[i].size, files[i].mtimeNs, files[i].inode, out[i]});
        return out;
    }

    // Drops what is kept of files that are gone, once a query over every
    // calendar shows that the cache holds notably more than the folder.
    void keepOnly(const std::vector<FileEntry> &files)
    {
        std::lock_guard lock(cacheMutex);
        if (qsizetype(cache.size()) <= qsizetype(files.size()) + 256)
            return;
        QHash<QString, CacheEntry> kept;
        kept.reserve(qsizetype(files.size()));
        for (const FileEntry &file : files) {
            const auto it = cache.constFind(file.path);
            if (it != cache.constEnd())
                kept.insert(file.path, *it);
        }
        cache.swap(kept);
    }

    void forget(const QString &path)
    {
        std::lock_guard lock(cacheMutex);
        cache.remove(path);
    }

    CalendarEvent eventOf(const CalendarFolder &folder, const FileEntry &file, const Parsed &parsed, size_t index,
                          const ics::Component &component) const
    {
        CalendarEvent event;
        event.eventIdentifier = folder.info.identifier + QLatin1Char('/') + file.name + parsed.events[index].identifierSuffix;
        event.calendarItemIdentifier = parsed.file.events[index].uid;
        event.title = component.summary;
        event.notes = component.description;
        event.location = component.location;
        event.url = component.url;
        event.calendar = folder.info;
        event.recurrenceRules = parsed.events[index].rules;
        return event;
    }
};

CalendarStore::CalendarStore()
    : CalendarStore(Options{})
{
}

CalendarStore::CalendarStore(Options options)
    : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
    ics::initialiseLibical();
}

CalendarStore::~CalendarStore() = default;

QString CalendarStore::defaultRootPath()
{
    const QString home = qEnvironmentVariable("TOLLIS_CALENDAR_HOME");
    if (!home.isEmpty())
        return home;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/calendars");
}

QString CalendarStore::rootPath() const
{
    return d->root();
}

QTimeZone CalendarStore::localTimeZone() const
{
    return d->local();
}

std::vector<CalendarSource> CalendarStore::sources() const
{
    std::vector<CalendarSource> out;
    for (const QString &name : subfolders(d->root()))
        out.push_back(CalendarSource{name, name, 0});
    return out;
}

std::vector<CalendarInfo> CalendarStore::calendars() const
{
    std::vector<CalendarInfo> out;
    for (CalendarFolder &f : d->scan())
        out.push_back(std::move(f.info));
    return out;
}

std::vector<CalendarInfo> CalendarStore::calendars(const QString &sourceIdentifier) const
{
    std::vector<CalendarInfo> out;
    for (CalendarFolder &f : d->scan()) {
        if (f.info.sourceIdentifier == sourceIdentifier)
            out.push_back(std::move(f.info));
    }
    return out;
}

std::optional<CalendarInfo> CalendarStore::calendar(const QString &identifier) const
{
    if (auto f = d->folder(identifier))
        return f->info;
    return std::nullopt;
}

std::optional<CalendarInfo> CalendarStore::defaultCalendarForNewEvents() const
{
    auto folders = d->scan();
    if (folders.empty())
        return std::nullopt;
    return folders.front().info;
}

std::vector<CalendarEvent> CalendarStore::events(const QDateTime &start, const QDateTime &end,
                                                 const std::optional<QStringList> &calendarIdentifiers) const
{
    if (!start.isValid() || !end.isValid() || end < start)
        return {};
    const QDateTime from = start.toUTC();
    const QDateTime to = end.toUTC();
    const QTimeZone local = d->local();

    std::vector<CalendarFolder> folders = d->scan();
    if (calendarIdentifiers) {
        folders.erase(std::remove_if(folders.begin(), folders.end(),
                                     [&](const CalendarFolder &f) { return !calendarIdentifiers->contains(f.info.identifier); }),
                      folders.end());
    }
    std::vector<FileEntry> files;
    std::vector<size_t> folderOf;
    for (size_t i = 0; i < folders.size(); ++i) {
        for (FileEntry &file : eventFiles(folders[i].path)) {
            files.push_back(std::move(file));
            folderOf.push_back(i);
        }
    }
    const auto parsed = d->parsedFiles(files);
    if (!calendarIdentifiers)
        d->keepOnly(files);
    // Occurrences are ordered by start before they become events, so that
    // the sort moves small records.
    struct Found
    {
        size_t file;
        size_t event;
        const ics::Occurrence *occurrence;
    };
    std::vector<Found> found;
    std::vector<std::shared_ptr<const Parsed::Expansions>> expansions(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!parsed[i])
            continue;
        const Parsed &p = *parsed[i];
        expansions[i] = p.expansionCovering(from, to, local, d->options.maxIterationsPerRule);
        for (size_t e = 0; e < expansions[i]->size(); ++e) {
            const ics::ExpansionResult &expanded = (*expansions[i])[e];
            if ((expanded.failure || expanded.truncated) && !p.loggedExpansion.exchange(true)) {
                if (expanded.failure)
                    qCWarning(lcCalendarStore).noquote() << "Skipping an event of file" << files[i].path << "-" << *expanded.failure;
                else
                    qCWarning(lcCalendarStore) << "Stopped expanding a repeat rule at its bound:" << files[i].path;
            }
            if (expanded.failure)
                continue;
            for (const ics::Occurrence &o : expanded.occurrences) {
                if (ics::overlaps(o.start, o.end, from, to))
                    found.push_back({i, e, &o});
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.occurrence->start < b.occurrence->start;
    });
    std::vector<CalendarEvent> out;
    out.reserve(found.size());
    for (const Found &f : found) {
        const ics::Occurrence &o = *f.occurrence;
        CalendarEvent event = d->eventOf(folders[folderOf[f.file]], files[f.file], *parsed[f.file], f.event, *o.component);
        event.startDate = o.start;
        event.endDate = o.end;
        event.isAllDay = o.allDay;
        event.occurrenceDate = o.originalStart;
        event.isDetached = o.detached;
        out.push_back(std::move(event));
    }
    return out;
}

std::optional<CalendarEvent> CalendarStore::event(const QString &eventIdentifier) const
{
    auto located = d->locate(eventIdentifier);
    if (!located)
        return std::nullopt;
    const auto parsed = d->parsedFiles({located->file});
    if (!parsed.front())
        return std::nullopt;
    const Parsed &p = *parsed.front();
    const ics::EventSeries *series = p.file.find(located->uid);
    if (!series)
        return std::nullopt;
    const size_t index = size_t(series - p.file.events.data());
    const QTimeZone local = d->local();
    const ics::Component &m = series->master;
    CalendarEvent event = d->eventOf(located->folder, located->file, p, index, m);
    event.startDate = ics::toUtc(m.start, local);
    event.isAllDay = m.start.isDate();
    event.endDate = ics::endOfFirst(m, local);
    if (m.repeats())
        event.occurrenceDate = event.startDate;
    return event;
}

CalendarEvent CalendarStore::makeEvent() const
{
    return CalendarEvent{};
}

std::optional<CalendarStoreError> CalendarStore::save(CalendarEvent &event, CalendarSpan span)
{
    std::lock_guard lock(d->writeMutex);
    const QTimeZone local = d->local();
    if (!event.startDate.isValid())
        return error(CalendarStoreError::WriteFailed, QStringLiteral("The event has no start date."));

    if (event.eventIdentifier.isEmpty()) {
        if (!event.calendar)
            return error(CalendarStoreError::NoCalendar, QStringLiteral("The event has no calendar."));
        auto folder = d->folder(event.calendar->identifier);
        if (!folder)
            return error(CalendarStoreError::NoCalendar, QStringLiteral("The event's calendar does not exist."));
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        Q_ASSERT(isUuidShaped(uid));
        const QString name = uid + QStringLiteral(".ics");
        const QString path = folder->path + QLatin1Char('/') + name;
        auto contents = ics::newEventFile(event, uid, local);
        if (auto *failure = std::get_if<ics::WriteFailure>(&contents))
            return writeError(*failure);
        if (QFile::exists(path) || !AtomicFile::write(path, std::get<QByteArray>(contents)))
            return error(CalendarStoreError::WriteFailed, QStringLiteral("The event could not be written to the calendar."));
        event.eventIdentifier = folder->info.identifier + QLatin1Char('/') + name;
        event.calendarItemIdentifier = uid;
        event.calendar = folder->info;
        event.isDetached = false;
        event.occurrenceDate = event.hasRecurrenceRules() ? std::optional(event.startDate) : std::nullopt;
        return std::nullopt;
    }

    auto located = d->locate(event.eventIdentifier);
    if (!located)
        return error(CalendarStoreError::NotFound, QStringLiteral("The event no longer exists."));
    const auto current = AtomicFile::read(located->file.path);
    if (!current)
        return error(CalendarStoreError::Unreadable, QStringLiteral("The event file cannot be read."));
    const QString newUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto outcome = ics::saveIntoFile(*current, located->uid, event, span, newUid, local, d->options.maxIterationsPerRule);
    if (auto *failure = std::get_if<ics::WriteFailure>(&outcome))
        return writeError(*failure);
    ics::WriteOutcome &done = std::get<ics::WriteOutcome>(outcome);

    QString splitName;
    if (done.splitOff) {
        // The new series first: should the second write fail, nothing is lost.
        splitName = done.splitOff->first + QStringLiteral(".ics");
        const QString splitPath = located->folder.path + QLatin1Char('/') + splitName;
        if (QFile::exists(splitPath) || !AtomicFile::write(splitPath, done.splitOff->second))
            return error(CalendarStoreError::WriteFailed, QStringLiteral("The event could not be written to the calendar."));
    }
    if (done.contents && !AtomicFile::write(located->file.path, *done.contents)) {
        if (!splitName.isEmpty())
            QFile::remove(located->folder.path + QLatin1Char('/') + splitName);
        return error(CalendarStoreError::WriteFailed, QStringLiteral("The event could not be written to the calendar."));
    }
    d->forget(located->file.path);
    event = done.saved;
    event.calendar = located->folder.info;
    if (!splitName.isEmpty())
        event.eventIdentifier = located->folder.info.identifier + QLatin1Char('/') + splitName;
    return std::nullopt;
}

std::optional<CalendarStoreError> CalendarStore::remove(const CalendarEvent &event, CalendarSpan span)
{
    std::lock_guard lock(d->writeMutex);
    auto located = d->locate(event.eventIdentifier);
    if (!located)
        return error(CalendarStoreError::NotFound, QStringLiteral("The event no longer exists."));
    const auto current = AtomicFile::read(located->file.path);
    if (!current)
        return error(CalendarStoreError::Unreadable, QStringLiteral("The event file cannot be read."));
    auto outcome = ics::removeFromFile(*current, located->uid, event, span, d->local());
    if (auto *failure = std::get_if<ics::WriteFailure>(&outcome))
        return writeError(*failure);
    const ics::WriteOutcome &done = std::get<ics::WriteOutcome>(outcome);
    const bool ok = done.contents ? AtomicFile::write(located->file.path, *done.contents)
                                  : QFile::remove(located->file.path);
    d->forget(located->file.path);
    if (!ok)
        return error(CalendarStoreError::WriteFailed, QStringLiteral("The event could not be removed from the calendar."));
    return std::nullopt;
}

} // namespace tollis::platform
