/*
 * Reads and writes events kept as .ics files in a two-level tree of folders: root, then sources,
 * then calendars. It also answers queries for the occurrences in a time range. Impl keeps, under
 * one mutex, the scanned folders, a FolderWatch per folder and, for each calendar, a CalendarFiles
 * snapshot that is never changed once made. Every public read first calls refresh, which applies
 * watch reports or rescans the folders, then update, which relists the changed files and parses
 * new versions, on several threads when there are many. Snapshots cache their occurrences over
 * 32-day UTC periods, keyed by time zone. Writes hold writeMutex, find the file from the event
 * identifier, replace it atomically and mark its name so the next read parses it again.
 */
#include "CalendarStore/CalendarStore.h"

#include "CalendarStore/FolderWatch.h"
#include "CalendarStore/IcsEventFile.h"
#include "CalendarStore/IcsEventWriter.h"
#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"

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
#include <map>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCalendarStore, "tollis.calendarstore")

namespace tollis::platform {

namespace {

// One version of an event file: a change of any of these is a new version.
struct FileEntry
{
    QString name;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0; // also moves when the file's permissions change
    // Tells apart a file replaced by a rename that kept the same size and times.
    quint64 inode = 0;
    bool linked = false; // a symbolic link, or one of several hard links: changed where no watch sees it

    // Name and `linked` are not compared, because callers pair entries by name themselves. A
    // difference in any one of the four fields means the file must be parsed again.
    [[nodiscard]] bool sameVersion(const FileEntry &other) const
    {
        return size == other.size && mtimeNs == other.mtimeNs && ctimeNs == other.ctimeNs && inode == other.inode;
    }
};

// The whole 32-day periods of UTC around [from, to]: windows are expanded
// by whole periods, so that a query that moves a little expands nothing.
std::pair<QDateTime, QDateTime> periodsAround(const QDateTime &from, const QDateTime &to)
{
    // 32 days is 2,764,800 seconds.
    constexpr qint64 period = 32 * 86400;
    // Floor division, so times before 1970 fall into the period below. For -1 s, -1 / 2764800 is 0
    // and the remainder -1 is negative, which gives period -1, starting at -2,764,800.
    auto floorPeriod = [](qint64 seconds) { return seconds / period - (seconds % period < 0 ? 1 : 0); };
    // The end is the start of the period after the one holding `to`. So a `to` exactly on a
    // boundary still adds a whole period: from 0 and to 2,764,800 give [0, 5,529,600].
    return {QDateTime::fromSecsSinceEpoch(floorPeriod(from.toSecsSinceEpoch()) * period, Qt::UTC),
            QDateTime::fromSecsSinceEpoch((floorPeriod(to.toSecsSinceEpoch()) + 1) * period, Qt::UTC)};
}

// What one version of a file says, shared by all queries: its events, and
// their occurrences in the last periods expanded.
struct Parsed
{
    ics::EventFile file;
    struct Event
    {
        QString identifierSuffix; // "" for the file's first event, else "#" and the percent-encoded UID
        std::vector<RecurrenceRule> rules;
    };
    std::vector<Event> events; // one for each of file.events
    // Set by the first window build that logs a failure or a truncation for this file. Each parsed
    // version therefore warns once across all queries and calendars.
    mutable std::atomic_bool loggedExpansion{false};

    using Expansions = std::vector<ics::ExpansionResult>;

    // Remembers only the last range and zone; a call with another one replaces the cache. A Window
    // built earlier holds its own shared_ptr to the old result, so its occurrence pointers stay
    // valid. The mutex serialises builds from concurrent queries on the same parsed file.
    std::shared_ptr<const Expansions> expansion(const QDateTime &from, const QDateTime &to, const QTimeZone &local,
                                                int maxIterations) const
    {
        const QByteArray zone = local.id();
        std::lock_guard lock(m_mutex);
        if (m_expansion && m_zone == zone && m_from == from && m_to == to)
            return m_expansion;
        // Held through shared_ptr so that Windows can keep the ics::Occurrence objects they point
        // into alive.
        auto expansions = std::make_shared<Expansions>();
        for (const ics::EventSeries &event : file.events)
            expansions->push_back(ics::expand(event, from, to, local, maxIterations));
        m_from = from;
        m_to = to;
        m_zone = zone;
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

struct File
{
    FileEntry entry;
    std::shared_ptr<const Parsed> parsed; // null when the file cannot be used
};

// The occurrences of one calendar over whole periods, by start: for each,
// its times and what it shares with the other occurrences of its component
// (an event ready to hand out but for its times).
struct Window
{
    struct Occurrence
    {
        qint64 startMs;
        qint64 endMs;
        // Points into one of `expansions`, which the Window holds for this reason.
        const ics::Occurrence *occurrence;
        size_t shared; // index in `events`
    };

    QByteArray zone;
    QDateTime from;
    QDateTime to;
    std::vector<Occurrence> occurrences;
    std::vector<CalendarEvent> events;
    // The longest duration of any occurrence. A query starts its search this far before its own
    // start, to catch occurrences that began earlier and still run into the range.
    qint64 longestMs = 0;
    std::vector<std::shared_ptr<const Parsed::Expansions>> expansions; // what `occurrences` point into

    // Copies the shared event of the component, then sets the times of this one occurrence.
    [[nodiscard]] CalendarEvent event(const Occurrence &at) const
    {
        CalendarEvent event = events[at.shared];
        const ics::Occurrence &o = *at.occurrence;
        event.startDate = o.start;
        event.endDate = o.end;
        event.isAllDay = o.allDay;
        event.occurrenceDate = o.originalStart;
        event.isDetached = o.detached;
        return event;
    }
};

// Whether [start, end) meets the range [from, to]; ics::overlaps in milliseconds.
bool overlapsMs(qint64 start, qint64 end, qint64 from, qint64 to)
{
    // A zero-length range [t, t] meets occurrences that start at t or span across it. An
    // occurrence that ends exactly at t does not meet it.
    if (from == to)
        return start == from || (start < from && from < end);
    // A zero-length occurrence meets the range when its instant lies in [from, to), so one exactly
    // at `to` is left out.
    if (start == end)
        return start >= from && start < to;
    // Otherwise the overlap is half-open: [10, 20) against [20, 30] gives 10 < 30 but not 20 > 20,
    // so no overlap.
    return start < to && end > from;
}

// One calendar as last read. Never changed once made: a change in the
// folder makes a new one, so the occurrences kept here stay right for as
// long as anyone holds it.
struct CalendarFiles
{
    CalendarInfo info;
    QString path;
    std::vector<File> files; // by name

    std::shared_ptr<const Window> window(const QDateTime &from, const QDateTime &to, const QTimeZone &local,
                                         int maxIterations) const
    {
        // Widens the query to whole periods before the cache check. Queries inside the same
        // periods and zone then get the same Window.
        const auto [first, last] = periodsAround(from, to);
        const QByteArray zone = local.id();
        {
            std::lock_guard lock(m_mutex);
            if (m_window && m_window->zone == zone && m_window->from == first && m_window->to == last)
                return m_window;
        }
        // Built outside the lock, so other queries on this snapshot are not held up meanwhile. Two
        // threads that miss at once both build: each returns its own Window, and the last to store
        // it is cached.
        auto made = build(first, last, local, maxIterations);
        std::lock_guard lock(m_mutex);
        m_window = made;
        return made;
    }

private:
    std::shared_ptr<const Window> build(const QDateTime &from, const QDateTime &to, const QTimeZone &local,
                                        int maxIterations) const;

    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const Window> m_window;
};

// The identifier is the calendar identifier, "/", the file name and the event's suffix; locate
// splits it back into these parts. calendarItemIdentifier carries the UID.
CalendarEvent eventOf(const CalendarInfo &calendar, const QString &fileName, const Parsed &parsed, size_t index,
                      const ics::Component &component)
{
    CalendarEvent event;
    event.eventIdentifier = calendar.identifier + QLatin1Char('/') + fileName + parsed.events[index].identifierSuffix;
    event.calendarItemIdentifier = parsed.file.events[index].uid;
    event.title = component.summary;
    event.notes = component.description;
    event.location = component.location;
    event.url = component.url;
    event.calendar = calendar;
    event.recurrenceRules = parsed.events[index].rules;
    return event;
}

// Expands every usable file over [from, to]. It makes one shared CalendarEvent for each distinct
// component and one Occurrence for each instance, then orders them by start.
std::shared_ptr<const Window> CalendarFiles::build(const QDateTime &from, const QDateTime &to, const QTimeZone &local,
                                                   int maxIterations) const
{
    auto window = std::make_shared<Window>();
    window->zone = local.id();
    window->from = from;
    window->to = to;
    std::vector<std::shared_ptr<const Parsed::Expansions>> &expansions = window->expansions;
    // Indexed like `files`: the entries of files that could not be parsed stay null.
    expansions.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const Parsed *p = files[i].parsed.get();
        if (!p)
            continue;
        expansions[i] = p->expansion(from, to, local, maxIterations);
        for (size_t e = 0; e < expansions[i]->size(); ++e) {
            const ics::ExpansionResult &expanded = (*expansions[i])[e];
            // exchange makes the check-and-set one step, so concurrent builds log a given parsed
            // version at most once.
            if ((expanded.failure || expanded.truncated) && !p->loggedExpansion.exchange(true)) {
                const QString filePath = path + QLatin1Char('/') + files[i].entry.name;
                if (expanded.failure)
                    qCWarning(lcCalendarStore).noquote() << "Skipping an event of file" << filePath << "-" << *expanded.failure;
                else
                    qCWarning(lcCalendarStore) << "Stopped expanding a repeat rule at its bound:" << filePath;
            }
            // A series that failed to expand adds no occurrences. Only the warning above records
            // it.
            if (expanded.failure)
                continue;
            // One shared event for each component (the series, each override).
            std::vector<std::pair<const ics::Component *, size_t>> shared;
            for (const ics::Occurrence &o : expanded.occurrences) {
                // A linear search over the components already met in this series. It keeps the
                // first-seen order and maps each component to its index in `events`.
                auto known = std::find_if(shared.begin(), shared.end(), [&](const auto &c) { return c.first == o.component; });
                if (known == shared.end()) {
                    window->events.push_back(eventOf(info, files[i].entry.name, *p, e, *o.component));
                    known = shared.insert(shared.end(), {o.component, window->events.size() - 1});
                }
                const qint64 startMs = o.start.toMSecsSinceEpoch();
                const qint64 endMs = o.end.toMSecsSinceEpoch();
                window->occurrences.push_back({startMs, endMs, &o, known->second});
                window->longestMs = std::max(window->longestMs, endMs - startMs);
            }
        }
    }
    // A stable sort: occurrences with equal starts keep file order, then series order.
    std::stable_sort(window->occurrences.begin(), window->occurrences.end(),
                     [](const Window::Occurrence &a, const Window::Occurrence &b) { return a.startMs < b.startMs; });
    return window;
}

bool hidden(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

bool isEventFileName(const QString &name)
{
    return !hidden(name) && name.endsWith(QLatin1String(".ics"));
}

// The plain folders below `dir`, by name (byte order, the same on every machine).
QStringList subfolders(const QString &dir)
{
    // Only readable directories are listed. Dot-named ones are dropped, and the rest are sorted so
    // that every scan lists calendars in the same order; the first one is the default for new
    // events.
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
    // Only the first line, bounded in length and trimmed. A missing or unreadable file gives an
    // empty string, which callers treat as not set.
    return QString::fromUtf8(file.readLine(4096)).trimmed();
}

QString colorOf(const QString &text)
{
    // "#RRGGBB", optionally followed by two more hex digits of alpha.
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$"));
    if (!pattern.match(text).hasMatch())
        return {};
    // The alpha is dropped and the letters are made upper case: "#a1b2c3ff" becomes "#A1B2C3".
    // Anything else gives an empty colour.
    return text.left(7).toUpper();
}

// The version of the event file `name` in the folder open as `dirFd`;
// nothing when it is not a regular file (or not there).
std::optional<FileEntry> fileEntry(int dirFd, const QString &name)
{
    const QByteArray encoded = QFile::encodeName(name);
    struct stat st {};
    // The link itself is looked at first, only to learn whether the name is a symbolic link.
    if (fstatat(dirFd, encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    const bool symlink = S_ISLNK(st.st_mode);
    // A link is then followed, so a link to a regular file counts, versioned by its target's size,
    // times and inode.
    if (symlink && fstatat(dirFd, encoded.constData(), &st, 0) != 0)
        return std::nullopt;
    // Directories, devices and dangling links give nothing and so are left out of the listing.
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    // Times are turned into whole nanoseconds so that a change below one second still counts as a
    // new version.
    return FileEntry{name,
                     qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
                     quint64(st.st_ino),
                     symlink || st.st_nlink > 1};
}

// Keyed by message and path together, for the whole process and never cleared: a folder that stays
// unreadable warns once.
void warnOnce(const QString &what, const QString &path)
{
    static std::mutex mutex;
    static QSet<QString> told;
    std::lock_guard lock(mutex);
    if (!told.contains(what + path)) {
        told.insert(what + path);
        qCWarning(lcCalendarStore).noquote() << what << path;
    }
}

// Runs `action(entry)` for each event file of `dir`, by name; false when
// the folder cannot be read.
template<typename Action>
bool forEachEventFile(const QString &dir, Action action)
{
    DIR *handle = opendir(QFile::encodeName(dir).constData());
    if (!handle) {
        warnOnce(QStringLiteral("Skipping a calendar folder that cannot be read:"), dir);
        return false;
    }
    // Collected first and then sorted by name, because readdir's order is arbitrary. list relies
    // on this order to keep File vectors sorted for the merge and for locate's binary search.
    std::vector<FileEntry> entries;
    const int fd = dirfd(handle);
    while (dirent *entry = readdir(handle)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isEventFileName(name))
            continue;
        if (auto file = fileEntry(fd, name))
            entries.push_back(std::move(*file));
    }
    closedir(handle);
    std::sort(entries.begin(), entries.end(), [](const FileEntry &a, const FileEntry &b) { return a.name < b.name; });
    for (FileEntry &entry : entries)
        action(std::move(entry));
    return true;
}

std::shared_ptr<const Parsed> parseFile(const QString &path, const FileEntry &file)
{
    // One event with its overrides is a few kilobytes; a file far beyond
    // that is not read into memory.
    constexpr qint64 maxFileSize = 16 * 1024 * 1024;
    // Decided from the size stat gave, before any byte is read.
    if (file.size > maxFileSize) {
        qCWarning(lcCalendarStore) << "Skipping an event file too large to be one event:" << path;
        return nullptr;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcCalendarStore) << "Skipping an event file that cannot be read:" << path;
        return nullptr;
    }
    auto result = ics::parseEventFile(f.readAll());
    // The file as a whole cannot be used: its entry stays in the listing with no parsed contents,
    // and it is not read again until its version changes.
    if (auto *failure = std::get_if<QString>(&result)) {
        // Task lists share the folder layout: a file of tasks is no fault.
        if (*failure == ics::kNoEventFailure)
            qCInfo(lcCalendarStore).noquote() << "Skipping a file without events:" << path;
        else
            qCWarning(lcCalendarStore).noquote() << "Skipping event file" << path << "-" << *failure;
        return nullptr;
    }
    auto parsed = std::make_shared<Parsed>();
    parsed->file = std::move(std::get<ics::EventFile>(result));
    // Failures of single events are only logged; the events that did parse are still used.
    for (const QString &failure : parsed->file.failures)
        qCWarning(lcCalendarStore).noquote() << "Skipping an event of file" << path << "-" << failure;
    for (const ics::EventSeries &event : parsed->file.events) {
        Parsed::Event info;
        // The first event keeps the bare file name as its identifier. Every later one adds "#" and
        // its percent-encoded UID, which locate decodes again.
        if (&event != &parsed->file.events.front())
            info.identifierSuffix = QLatin1Char('#') + QString::fromLatin1(QUrl::toPercentEncoding(event.uid));
        for (const ics::Rule &rule : event.master.rules) {
            // Rules that RecurrenceRule::fromText rejects are left out of the rules handed out
            // with the event.
            if (auto r = RecurrenceRule::fromText(rule.text))
                info.rules.push_back(*r);
        }
        parsed->events.push_back(std::move(info));
    }
    return parsed;
}

// Parses files, on several threads when there are many (the first load
// of large calendars).
struct ParseJob
{
    QString path;
    File *file;
};

void parseAll(const std::vector<ParseJob> &jobs)
{
    auto parse = [&](const ParseJob &job) { job.file->parsed = parseFile(job.path, job.file->entry); };
    // Fewer than 64 files are parsed on the calling thread. Otherwise the work uses up to 8
    // threads, and at least 1 when hardware_concurrency reports 0. For example, 200 files on 4
    // cores use 4 threads.
    const size_t workers = jobs.size() < 64 ? 1 : std::min<size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
    if (workers == 1) {
        for (const ParseJob &job : jobs)
            parse(job);
        return;
    }
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            // Each thread claims the next index atomically, so each job is parsed exactly once.
            // Each job writes a different File, so no lock is taken.
            for (size_t k = next++; k < jobs.size(); k = next++)
                parse(jobs[k]);
        });
    }
    // Joined before returning: the jobs point into the callers' Pending vectors, which must
    // outlive the threads.
    for (std::thread &t : threads)
        t.join();
}

// True for a 36-character text that QUuid reads as a non-null UUID.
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
        // Unreadable leaves the switch and takes the last return, as would any kind not listed.
        break;
    }
    return error(CalendarStoreError::Unreadable, QStringLiteral("The event file cannot be changed: ") + failure.text);
}

} // namespace

// What the store knows of the folders, and how it learns of changes: a
// watch on every folder where the kernel reports changes; a look at the
// folder itself on every use where it does not (no watch could be had, a
// network file system, linked event files). Guarded by `mutex`.
struct CalendarStore::Impl
{
    struct Calendar
    {
        CalendarInfo info;
        QString path;
        std::optional<FolderIdentity> id;
        // -1 when no watch could be had, or when watching is turned off.
        int watch = -1;
        bool polled = true;  // looked at on every use
        // Cleared when the watch can no longer be trusted. The next update then lists the whole
        // folder.
        bool listed = false; // `files` holds every file of the folder
        QSet<QString> changed; // names the watch reported since
        // Null until the calendar is first read. Kept across folder rescans, so parsed files can
        // be reused.
        std::shared_ptr<const CalendarFiles> files;
    };

    Options options;
    // Separate from `mutex`. A write holds it from start to end, while `mutex` is taken only
    // briefly inside locate and touched, so reads go on during a write.
    std::mutex writeMutex; // one change at a time, so a read-modify-write never loses another

    mutable std::mutex mutex;
    mutable FolderWatch watcher;
    mutable QString scannedRoot;
    // Only true when every folder got a watch and the root's identity could be read. Otherwise
    // refresh rescans on every call.
    mutable bool structureKnown = false; // the folders are as last scanned (every one of them watched)
    mutable QStringList sourceNames;
    mutable std::vector<Calendar> calendars;
    // Each folder's identity as seen at scan time. refresh compares these to catch replacements
    // that no watch reports.
    mutable std::vector<std::pair<QString, std::optional<FolderIdentity>>> folderIds; // root and sources as scanned
    mutable QSet<int> structureWatches;
    // A list, because the same watch number is filed under every calendar it serves.
    mutable QHash<int, QStringList> calendarWatches; // watch → calendar identifiers
    // Starts at 1, and grows when the calendar list, a snapshot or the local zone changes.
    mutable quint64 changeCount = 1;                 // moves with every change seen
    mutable QByteArray lastZone;
    // Empty before the first scan, so the first scan always logs whether it watches.
    mutable std::optional<bool> watching; // as last logged

    // Read anew on every call: a changed environment makes refresh drop everything and scan the
    // new root.
    QString root() const { return options.rootPath.isEmpty() ? defaultRootPath() : options.rootPath; }
    QTimeZone local() const { return options.localTimeZone.value_or(QTimeZone::systemTimeZone()); }

    // A linear search. The pointer goes into `calendars`, which scanFolders replaces, so no caller
    // may keep it across a refresh.
    Calendar *calendar(const QString &identifier) const
    {
        for (Calendar &c : calendars) {
            if (c.info.identifier == identifier)
                return &c;
        }
        return nullptr;
    }

    // Brings what is known of the folders up to date: what the watch
    // reported, or a new scan of the folders (not of the event files).
    void refresh() const
    {
        const QString base = root();
        if (base != scannedRoot) {
            forgetAll();
            scannedRoot = base;
        }
        std::vector<FolderWatch::Change> changes;
        // When drain fails, what changed is unknown. The folders are scanned again and every
        // calendar is listed again in full.
        if (!watcher.drain(changes)) {
            structureKnown = false;
            for (Calendar &c : calendars)
                c.listed = false;
        }
        for (const FolderWatch::Change &change : changes) {
            // A report on the root or a source folder: calendars may have been added or removed.
            if (structureWatches.contains(change.watch))
                structureKnown = false;
            const auto it = calendarWatches.constFind(change.watch);
            if (it == calendarWatches.constEnd())
                continue;
            for (const QString &identifier : *it) {
                Calendar *c = calendar(identifier);
                if (!c)
                    continue;
                if (change.folderGone) {
                    structureKnown = false;
                    c->listed = false;
                } else if (change.name == QLatin1String("displayname") || change.name == QLatin1String("color")) {
                    structureKnown = false;
                } else if (isEventFileName(change.name)) {
                    // Only event-file names are queued; other files in the folder are ignored.
                    c->changed.insert(change.name);
                }
            }
        }
        // A folder replaced in a way no watch reports (a symbolic link
        // pointed elsewhere, a file system mounted over it) has another identity.
        if (structureKnown) {
            for (const auto &[path, id] : folderIds) {
                if (Paths::folderIdentity(path) != id) {
                    structureKnown = false;
                    break;
                }
            }
            // `!structureKnown` breaks at once when the root or source check above already failed.
            for (const Calendar &c : calendars) {
                if (!structureKnown || Paths::folderIdentity(c.path) != c.id) {
                    structureKnown = false;
                    break;
                }
            }
        }
        // A rescan does not read event files: those are listed later, on demand, by update.
        if (!structureKnown)
            scanFolders(base);
    }

    // Also drops every snapshot, so a new root starts with nothing parsed.
    void forgetAll() const
    {
        for (int w : std::as_const(structureWatches))
            watcher.unwatch(w);
        for (auto it = calendarWatches.cbegin(); it != calendarWatches.cend(); ++it)
            watcher.unwatch(it.key());
        structureWatches.clear();
        calendarWatches.clear();
        calendars.clear();
        sourceNames.clear();
        folderIds.clear();
        structureKnown = false;
    }

    // Sources and calendars, with their names and colours. A calendar
    // whose folder and watch stayed the same keeps what is known of its files.
    void scanFolders(const QString &base) const
    {
        QSet<int> newStructureWatches;
        QHash<int, QStringList> newCalendarWatches;
        std::vector<Calendar> scanned;
        std::vector<std::pair<QString, std::optional<FolderIdentity>>> ids;
        // Watch first, then read: a change in between is reported next time.
        bool watched = true;
        auto watch = [&](const QString &path) {
            // With watching turned off every watch is -1, so `watched` is false and the folders
            // are scanned on every call.
            const int w = options.watchFolders ? watcher.watch(path) : -1;
            watched = watched && w >= 0;
            return w;
        };
        if (const int w = watch(base); w >= 0)
            newStructureWatches.insert(w);
        ids.emplace_back(base, Paths::folderIdentity(base));
        const QStringList sources = subfolders(base);
        for (const QString &source : sources) {
            const QString sourcePath = base + QLatin1Char('/') + source;
            if (const int w = watch(sourcePath); w >= 0)
                newStructureWatches.insert(w);
            ids.emplace_back(sourcePath, Paths::folderIdentity(sourcePath));
            for (const QString &name : subfolders(sourcePath)) {
                Calendar c;
                c.path = sourcePath + QLatin1Char('/') + name;
                c.info.identifier = source + QLatin1Char('/') + name;
                c.info.sourceIdentifier = source;
                c.watch = watch(c.path);
                c.id = Paths::folderIdentity(c.path);
                // Falls back to the folder name when the displayname file is missing or its first
                // line is empty.
                const QString title = firstLine(c.path + QStringLiteral("/displayname"));
                c.info.title = title.isEmpty() ? name : title;
                c.info.color = colorOf(firstLine(c.path + QStringLiteral("/color")));
                // calendar() still searches the previous list here, because `calendars` is only
                // replaced further down.
                if (Calendar *old = calendar(c.info.identifier)) {
                    // The files are kept even when the watch changed, while `listed` stays false
                    // and `polled` stays true. The next update then lists the whole folder, and
                    // reuses each parsed file whose version is the same.
                    c.files = old->files;
                    // Reported names and listing state carry over only when the same watch covers
                    // the same folder, so no reports were missed in between.
                    const bool continuous = c.watch >= 0 && c.watch == old->watch && c.id == old->id;
                    if (continuous) {
                        c.listed = old->listed;
                        c.polled = old->polled;
                        c.changed = std::move(old->changed);
                    }
                }
                if (c.watch >= 0)
                    newCalendarWatches[c.watch].append(c.info.identifier);
                scanned.push_back(std::move(c));
            }
        }
        // Old watches that the new scan did not get back are released. A watch number reused by
        // the new scan is kept.
        for (int w : std::as_const(structureWatches)) {
            if (!newStructureWatches.contains(w) && !newCalendarWatches.contains(w))
                watcher.unwatch(w);
        }
        for (auto it = calendarWatches.cbegin(); it != calendarWatches.cend(); ++it) {
            if (!newStructureWatches.contains(it.key()) && !newCalendarWatches.contains(it.key()))
                watcher.unwatch(it.key());
        }
        structureWatches = std::move(newStructureWatches);
        calendarWatches = std::move(newCalendarWatches);
        // Compares names, info and paths in order. A changed title or colour therefore also counts
        // as a change.
        const bool sameCalendars = sources == sourceNames && scanned.size() == calendars.size()
                                   && std::equal(scanned.begin(), scanned.end(), calendars.begin(),
                                                 [](const Calendar &a, const Calendar &b) { return a.info == b.info && a.path == b.path; });
        if (!sameCalendars)
            ++changeCount;
        calendars = std::move(scanned);
        sourceNames = sources;
        folderIds = std::move(ids);
        // Without a watch on every folder, or without the root's identity, the next refresh scans
        // again.
        structureKnown = watched && folderIds.front().second.has_value();
        // Logged only when the way of learning about changes flips, not on every scan.
        if (watched != watching) {
            watching = watched;
            qCInfo(lcCalendarStore).noquote() << (watched ? "Watching the calendar folders in" : "Looking on every call at the calendar folders in") << base;
        }
    }

    // A calendar's files being brought up to date: listed, not yet parsed.
    struct Pending
    {
        Calendar *calendar;
        std::vector<File> files;
        std::vector<size_t> todo; // new or changed since (by their version): to parse
    };

    // The calendars' files as they are now: the whole folder when it is not
    // watched (or was never read), else only the files the watch reported.
    // What is new or changed in any of them is parsed in one go.
    void update(const std::vector<Calendar *> &wanted) const
    {
        std::vector<Pending> pending;
        for (Calendar *c : wanted) {
            // Skipped only when the list is known, the watch is trusted, nothing was reported and
            // the snapshot carries the current title and colour. Otherwise the calendar is listed,
            // and a changed title alone leads to a new snapshot in finish.
            if (!(c->listed && !c->polled && c->changed.isEmpty() && c->files && c->files->info == c->info))
                pending.push_back(list(*c));
        }
        std::vector<ParseJob> jobs;
        for (Pending &p : pending) {
            for (size_t i : p.todo)
                jobs.push_back({p.calendar->path + QLatin1Char('/') + p.files[i].entry.name, &p.files[i]});
        }
        // Parsing for all wanted calendars runs in one batch, while `mutex` is still held.
        parseAll(jobs);
        for (Pending &p : pending)
            finish(p);
    }

    std::shared_ptr<const CalendarFiles> files(Calendar &c) const
    {
        update({&c});
        return c.files;
    }

    Pending list(Calendar &c) const
    {
        const std::shared_ptr<const CalendarFiles> old = c.files;

        // The files as they are now, in name order; those new or changed since
        // (by their version) are left to parse.
        std::vector<File> files;
        std::vector<size_t> todo;
        auto keep = [&](FileEntry entry, const File *known) {
            if (known && known->entry.sameVersion(entry)) {
                files.push_back(File{std::move(entry), known->parsed});
            } else {
                todo.push_back(files.size());
                files.push_back(File{std::move(entry), nullptr});
            }
        };
        // A name the watch reported is parsed again whatever its stat says:
        // a same-size rewrite within one tick of a coarse clock, its times
        // then set back, leaves size, times and inode as they were.
        if (!c.listed || c.polled || !old) {
            QHash<QString, const File *> before;
            if (old) {
                for (const File &f : old->files)
                    before.insert(f.entry.name, &f);
            }
            forEachEventFile(c.path, [&](FileEntry entry) {
                // A name the watch reported gets no old version to reuse, so it is parsed again.
                const File *known = c.changed.contains(entry.name) ? nullptr : before.value(entry.name);
                keep(std::move(entry), known);
            });
        } else {
            // Only the names the watch reported, merged into the list as it was.
            std::map<QString, std::optional<FileEntry>> changed;
            // If the folder cannot be opened, every reported name reads as gone and drops out of
            // the list.
            const int fd = open(QFile::encodeName(c.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            for (const QString &name : std::as_const(c.changed))
                changed[name] = fd >= 0 ? fileEntry(fd, name) : std::nullopt;
            if (fd >= 0)
                close(fd);
            auto next = changed.begin();
            auto takeChangedBefore = [&](const QString *name) {
                // Adds the reported names that sort before `name`, or all that remain when `name`
                // is null. Names that are no longer there are skipped, which removes them.
                for (; next != changed.end() && (!name || next->first < *name); ++next) {
                    if (next->second)
                        keep(std::move(*next->second), nullptr);
                }
            };
            for (const File &f : old->files) {
                takeChangedBefore(&f.entry.name);
                // A reported name equal to an old file either replaces it with the current
                // version, to be parsed again, or removes it. Example: old [a, c] with b added and
                // c gone gives [a, b], and b is parsed.
                if (next != changed.end() && next->first == f.entry.name) {
                    if (next->second)
                        keep(std::move(*next->second), nullptr);
                    ++next;
                } else {
                    // An unreported file keeps its entry and its parsed contents as they were.
                    files.push_back(f);
                }
            }
            takeChangedBefore(nullptr);
        }
        c.listed = true;
        c.changed.clear();
        return Pending{&c, std::move(files), std::move(todo)};
    }

    void finish(Pending &p) const
    {
        Calendar &c = *p.calendar;
        std::vector<File> &files = p.files;
        const std::shared_ptr<const CalendarFiles> &old = c.files;
        const bool linked = std::any_of(files.begin(), files.end(), [](const File &f) { return f.entry.linked; });
        // Folders with no watch, or with any linked file, are listed in full at every update.
        c.polled = c.watch < 0 || linked;

        // Parsed contents are compared by pointer, so any file parsed again, even to the same
        // contents, makes a new snapshot and moves changeCount.
        const bool same = old && old->info == c.info && old->files.size() == files.size()
                          && std::equal(files.begin(), files.end(), old->files.begin(), [](const File &a, const File &b) {
                                 return a.entry.name == b.entry.name && a.entry.sameVersion(b.entry) && a.parsed == b.parsed;
                             });
        if (!same) {
            auto made = std::make_shared<CalendarFiles>();
            made->info = c.info;
            made->path = c.path;
            made->files = std::move(files);
            c.files = std::move(made);
            ++changeCount;
        }
    }

    struct Located
    {
        CalendarInfo calendar;
        QString folderPath;
        QString fileName;
        // Absent for the file's first event, whose identifier carries no "#" suffix.
        std::optional<QString> uid; // the file's first event when absent
        std::shared_ptr<const Parsed> parsed;

        [[nodiscard]] QString path() const { return folderPath + QLatin1Char('/') + fileName; }
    };

    // The file of an event identifier, found among the files the store
    // listed: the identifier is compared with names, never joined into a
    // path. A further event of a file is named by its file name, "#" and
    // its percent-encoded UID (which holds no "#").
    std::optional<Located> locate(const QString &eventIdentifier) const
    {
        // Neither the file name nor the percent-encoded suffix can hold "/". The last "/"
        // therefore ends the calendar identifier, itself "source/name". A leading "/" or no "/" at
        // all is rejected.
        const qsizetype slash = eventIdentifier.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return std::nullopt;
        std::lock_guard lock(mutex);
        refresh();
        Calendar *c = calendar(eventIdentifier.left(slash));
        if (!c)
            return std::nullopt;
        // Brings this calendar's files up to date, so an event written since the last read can be
        // found.
        const auto snapshot = files(*c);
        auto find = [&](const QString &name) -> const File * {
            // A binary search, which relies on files being sorted by name.
            const auto at = std::lower_bound(snapshot->files.begin(), snapshot->files.end(), name,
                                             [](const File &f, const QString &n) { return f.entry.name < n; });
            return at != snapshot->files.end() && at->entry.name == name ? &*at : nullptr;
        };
        const QString rest = eventIdentifier.mid(slash + 1);
        // The whole rest is tried as a file name first, so a file whose name holds "#" still
        // resolves as its first event.
        if (const File *file = find(rest))
            return Located{c->info, c->path, rest, std::nullopt, file->parsed};
        const qsizetype hash = rest.lastIndexOf(QLatin1Char('#'));
        if (hash < 0)
            return std::nullopt;
        const QByteArray encoded = rest.mid(hash + 1).toUtf8();
        const QString uid = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
        // Only the spelling the store itself makes is accepted. "%41" decodes to "A", which
        // encodes back as "A", so that identifier is rejected.
        if (QUrl::toPercentEncoding(uid) != encoded)
            return std::nullopt; // one spelling for each event
        if (const File *file = find(rest.left(hash)))
            return Located{c->info, c->path, rest.left(hash), uid, file->parsed};
        return std::nullopt;
    }

    // After a write: look at the file again whatever the watch says.
    void touched(const QString &calendarIdentifier, const QString &fileName) const
    {
        std::lock_guard lock(mutex);
        if (Calendar *c = calendar(calendarIdentifier))
            c->changed.insert(fileName);
    }

    std::optional<CalendarInfo> calendarInfo(const QString &identifier) const
    {
        std::lock_guard lock(mutex);
        refresh();
        if (const Calendar *c = calendar(identifier))
            return c->info;
        return std::nullopt;
    }

    std::optional<std::pair<CalendarInfo, QString>> calendarFolder(const QString &identifier) const
    {
        std::lock_guard lock(mutex);
        refresh();
        if (const Calendar *c = calendar(identifier))
            return std::make_pair(c->info, c->path);
        return std::nullopt;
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
    // Done in every constructor, before any parse or write that uses the library.
    ics::initialiseLibical();
}

CalendarStore::~CalendarStore() = default;

// The environment variable as given, unless it is empty.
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
    std::lock_guard lock(d->mutex);
    d->refresh();
    std::vector<CalendarSource> out;
    for (const QString &name : std::as_const(d->sourceNames))
        out.push_back(CalendarSource{name, name, 0});
    return out;
}

std::vector<CalendarInfo> CalendarStore::calendars() const
{
    std::lock_guard lock(d->mutex);
    d->refresh();
    std::vector<CalendarInfo> out;
    for (const Impl::Calendar &c : d->calendars)
        out.push_back(c.info);
    return out;
}

std::vector<CalendarInfo> CalendarStore::calendars(const QString &sourceIdentifier) const
{
    std::lock_guard lock(d->mutex);
    d->refresh();
    std::vector<CalendarInfo> out;
    for (const Impl::Calendar &c : d->calendars) {
        if (c.info.sourceIdentifier == sourceIdentifier)
            out.push_back(c.info);
    }
    return out;
}

std::optional<CalendarInfo> CalendarStore::calendar(const QString &identifier) const
{
    return d->calendarInfo(identifier);
}

// The first calendar in scan order: sources by name, then calendars by name.
std::optional<CalendarInfo> CalendarStore::defaultCalendarForNewEvents() const
{
    std::lock_guard lock(d->mutex);
    d->refresh();
    if (d->calendars.empty())
        return std::nullopt;
    return d->calendars.front().info;
}

// Lists and parses every calendar, so that a changed file shows up in the count even when no one
// has queried it.
quint64 CalendarStore::changeCount() const
{
    std::lock_guard lock(d->mutex);
    d->refresh();
    std::vector<Impl::Calendar *> all;
    for (Impl::Calendar &c : d->calendars)
        all.push_back(&c);
    d->update(all);
    const QByteArray zone = d->local().id();
    // Occurrence times depend on the local zone, so a new zone counts as a change.
    if (zone != d->lastZone) {
        d->lastZone = zone;
        ++d->changeCount;
    }
    return d->changeCount;
}

std::vector<CalendarEvent> CalendarStore::events(const QDateTime &start, const QDateTime &end,
                                                 const std::optional<QStringList> &calendarIdentifiers) const
{
    // An invalid or reversed range gives no events.
    if (!start.isValid() || !end.isValid() || end < start)
        return {};
    const QTimeZone local = d->local();
    std::vector<std::shared_ptr<const CalendarFiles>> selected;
    {
        std::lock_guard lock(d->mutex);
        d->refresh();
        std::vector<Impl::Calendar *> wanted;
        for (Impl::Calendar &c : d->calendars) {
            if (!calendarIdentifiers || calendarIdentifiers->contains(c.info.identifier))
                wanted.push_back(&c);
        }
        d->update(wanted);
        for (const Impl::Calendar *c : wanted)
            selected.push_back(c->files);
    }
    // Each calendar keeps its occurrences over whole periods until a file
    // of it changes; the query takes what meets its range, in calendar
    // order, then orders all by start.
    const qint64 from = start.toMSecsSinceEpoch();
    const qint64 to = end.toMSecsSinceEpoch();
    struct Found
    {
        const Window *window;
        const Window::Occurrence *occurrence;
    };
    std::vector<Found> found;
    std::vector<std::shared_ptr<const Window>> windows;
    for (const auto &calendar : selected) {
        windows.push_back(calendar->window(start, end, local, d->options.maxIterationsPerRule));
        const Window &window = *windows.back();
        // Starts `longestMs` before `from`. With from = 1000 and longest = 500, an occurrence over
        // [600, 1100) is still found.
        const auto first = std::lower_bound(window.occurrences.begin(), window.occurrences.end(), from - window.longestMs,
                                            [](const Window::Occurrence &o, qint64 ms) { return o.startMs < ms; });
        // The occurrences are sorted by start, so nothing after `to` can meet the range.
        for (auto o = first; o != window.occurrences.end() && o->startMs <= to; ++o) {
            if (overlapsMs(o->startMs, o->endMs, from, to))
                found.push_back({&window, &*o});
        }
    }
    // A stable sort, so occurrences with equal starts keep calendar order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found &a, const Found &b) { return a.occurrence->startMs < b.occurrence->startMs; });
    std::vector<CalendarEvent> out;
    out.reserve(found.size());
    for (const Found &f : found)
        out.push_back(f.window->event(*f.occurrence));
    return out;
}

// Gives the series itself, with the times of its first instance, not one occurrence.
std::optional<CalendarEvent> CalendarStore::event(const QString &eventIdentifier) const
{
    auto located = d->locate(eventIdentifier);
    if (!located || !located->parsed)
        return std::nullopt;
    const Parsed &p = *located->parsed;
    const ics::EventSeries *series = p.file.find(located->uid);
    if (!series)
        return std::nullopt;
    // find returns a pointer into `events`, so the difference is the index that eventOf needs.
    const size_t index = size_t(series - p.file.events.data());
    const QTimeZone local = d->local();
    const ics::Component &m = series->master;
    CalendarEvent event = eventOf(located->calendar, located->fileName, p, index, m);
    event.startDate = ics::toUtc(m.start, local);
    event.isAllDay = m.start.isDate();
    event.endDate = ics::endOfFirst(m, local);
    // A repeating event names its first occurrence by its start.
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
    // Held for the whole read-modify-write, so two saves or removes never base their edits on the
    // same old bytes.
    std::lock_guard lock(d->writeMutex);
    const QTimeZone local = d->local();
    if (!event.startDate.isValid())
        return error(CalendarStoreError::WriteFailed, QStringLiteral("The event has no start date."));

    if (event.eventIdentifier.isEmpty()) {
        if (!event.calendar)
            return error(CalendarStoreError::NoCalendar, QStringLiteral("The event has no calendar."));
        const auto folder = d->calendarFolder(event.calendar->identifier);
        if (!folder)
            return error(CalendarStoreError::NoCalendar, QStringLiteral("The event's calendar does not exist."));
        const auto &[info, folderPath] = *folder;
        // The new UID is also the file name, so the file's first event can be found by it.
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        Q_ASSERT(isUuidShaped(uid));
        const QString name = uid + QStringLiteral(".ics");
        const QString path = folderPath + QLatin1Char('/') + name;
        auto contents = ics::newEventFile(event, uid, local);
        if (auto *failure = std::get_if<ics::WriteFailure>(&contents))
            return writeError(*failure);
        // An existing file of that name is never overwritten.
        if (QFile::exists(path) || !AtomicFile::write(path, std::get<QByteArray>(contents)))
            return error(CalendarStoreError::WriteFailed, QStringLiteral("The event could not be written to the calendar."));
        // Makes the next read look at the new file even if the watch has not reported it yet.
        d->touched(info.identifier, name);
        event.eventIdentifier = info.identifier + QLatin1Char('/') + name;
        event.calendarItemIdentifier = uid;
        event.calendar = info;
        event.isDetached = false;
        event.occurrenceDate = event.hasRecurrenceRules() ? std::optional(event.startDate) : std::nullopt;
        return std::nullopt;
    }

    auto located = d->locate(event.eventIdentifier);
    if (!located)
        return error(CalendarStoreError::NotFound, QStringLiteral("The event no longer exists."));
    // The edit starts from the file's current bytes, not from the parsed snapshot, which may be
    // older.
    const auto current = AtomicFile::read(located->path());
    if (!current)
        return error(CalendarStoreError::Unreadable, QStringLiteral("The event file cannot be read."));
    // Used only if the save splits the series into a file of its own.
    const QString newUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto outcome = ics::saveIntoFile(*current, located->uid, event, span, newUid, local, d->options.maxIterationsPerRule);
    if (auto *failure = std::get_if<ics::WriteFailure>(&outcome))
        return writeError(*failure);
    ics::WriteOutcome &done = std::get<ics::WriteOutcome>(outcome);

    QString splitName;
    // When the save splits the series, the split part goes to a second file named by its UID.
    if (done.splitOff) {
        // The new series first: should the second write fail, nothing is lost.
        splitName = done.splitOff->first + QStringLiteral(".ics");
        const QString splitPath = located->folderPath + QLatin1Char('/') + splitName;
        if (QFile::exists(splitPath) || !AtomicFile::write(splitPath, done.splitOff->second))
            return error(CalendarStoreError::WriteFailed, QStringLiteral("The event could not be written to the calendar."));
        d->touched(located->calendar.identifier, splitName);
    }
    // Without new contents the original file is left as it is.
    if (done.contents && !AtomicFile::write(located->path(), *done.contents)) {
        // The split file is removed again, so a failed save leaves the old file alone on disk.
        if (!splitName.isEmpty())
            QFile::remove(located->folderPath + QLatin1Char('/') + splitName);
        return error(CalendarStoreError::WriteFailed, QStringLiteral("The event could not be written to the calendar."));
    }
    d->touched(located->calendar.identifier, located->fileName);
    event = done.saved;
    event.calendar = located->calendar;
    // The saved event now lives in the split file, and its identifier names that file.
    if (!splitName.isEmpty())
        event.eventIdentifier = located->calendar.identifier + QLatin1Char('/') + splitName;
    return std::nullopt;
}

std::optional<CalendarStoreError> CalendarStore::remove(const CalendarEvent &event, CalendarSpan span)
{
    // Holds writeMutex like save, so a remove and a save never interleave on one file.
    std::lock_guard lock(d->writeMutex);
    auto located = d->locate(event.eventIdentifier);
    if (!located)
        return error(CalendarStoreError::NotFound, QStringLiteral("The event no longer exists."));
    const auto current = AtomicFile::read(located->path());
    if (!current)
        return error(CalendarStoreError::Unreadable, QStringLiteral("The event file cannot be read."));
    auto outcome = ics::removeFromFile(*current, located->uid, event, span, d->local());
    if (auto *failure = std::get_if<ics::WriteFailure>(&outcome))
        return writeError(*failure);
    const ics::WriteOutcome &done = std::get<ics::WriteOutcome>(outcome);
    // No contents means nothing is left in the file, so the file itself is deleted.
    const bool ok = done.contents ? AtomicFile::write(located->path(), *done.contents) : QFile::remove(located->path());
    // Marked even when the write failed, so the next read looks at the file again.
    d->touched(located->calendar.identifier, located->fileName);
    if (!ok)
        return error(CalendarStoreError::WriteFailed, QStringLiteral("The event could not be removed from the calendar."));
    return std::nullopt;
}

} // namespace tollis::platform
