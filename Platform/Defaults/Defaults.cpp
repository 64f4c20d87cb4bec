#include "Defaults.h"

#include "DefaultsNotifier.h"
#include "JsonSettingsFormat.h"
#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>

#include <sys/stat.h>

namespace tollis::platform {

Q_DECLARE_LOGGING_CATEGORY(lcDefaults)

namespace {

QString standardFilePath()
{
    // Built here rather than through Qt's settings paths, which are fixed
    // once per process and would not follow a changed XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tollis/Tollis.json");
}

// Tells one version of a file from another without reading it: every write
// renames a new file into place, and an edit in place changes the times.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

FileIdentity identityOf(const struct stat &status)
{
    return {status.st_dev, status.st_ino, status.st_size,
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

// The settings each file held when it was last parsed, so that the many
// reads of an unchanged file parse it once.
struct ParsedFile
{
    FileIdentity identity;
    QVariantMap settings;
};

std::mutex &cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, ParsedFile> &cache()
{
    static QHash<QString, ParsedFile> parsed;
    return parsed;
}

std::optional<QVariantMap> cached(const QString &path, const FileIdentity &identity)
{
    std::lock_guard lock(cacheMutex());
    const auto it = cache().constFind(path);
    if (it == cache().cend() || !(it->identity == identity))
        return std::nullopt;
    return it->settings;
}

void remember(const QString &path, const FileIdentity &identity, const QVariantMap &settings)
{
    std::lock_guard lock(cacheMutex());
    cache().insert(path, {identity, settings});
}

// Every change of a settings file is a read, an edit and a write under this
// lock: the mutex orders the threads of this process, the lock file (the one
// Qt's own settings use) other processes.
class WriteLock
{
public:
    explicit WriteLock(const QString &path)
        : m_threads(processMutex())
        , m_processes(path + QStringLiteral(".lock"))
    {
        m_locked = Paths::ensureDirectory(QFileInfo(path).absolutePath()) && m_processes.tryLock(10000);
        if (!m_locked)
            qCWarning(lcDefaults) << "could not lock the settings file" << path;
    }

    [[nodiscard]] bool isLocked() const { return m_locked; }

private:
    static std::mutex &processMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    std::lock_guard<std::mutex> m_threads;
    QLockFile m_processes;
    bool m_locked = false;
};

enum class SetAside { moved, changed, failed };

// Moves a file that cannot be parsed out of the way (to
// "<name>.unreadable-<UTC time>"), so that defaults apply and the next write
// starts a new file while the damaged one is kept whole. Only the version
// that was read is moved; one that changed since is read again.
SetAside setAside(const QString &path, const FileIdentity &damaged, bool lockHeld)
{
    std::optional<WriteLock> lock;
    if (!lockHeld) {
        lock.emplace(path);
        if (!lock->isLocked())
            return SetAside::failed;
    }
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? SetAside::moved : SetAside::failed;
    if (!(identityOf(status) == damaged))
        return SetAside::changed;
    const QString aside = path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        qCWarning(lcDefaults) << "settings file could not be read and could not be moved aside:" << path
                              << std::strerror(errno);
        return SetAside::failed;
    }
    qCWarning(lcDefaults) << "settings file could not be read; moved it to" << aside << "and defaults apply";
    return SetAside::moved;
}

// What a settings file holds. `readable` is false when the file is there
// but could not be read (or a damaged one could not be moved aside): reads
// then give defaults, and writes refuse rather than replace what nobody saw.
struct Loaded
{
    bool readable = true;
    QVariantMap settings;
};

Loaded load(const QString &path, bool lockHeld)
{
    const QByteArray name = QFile::encodeName(path);
    // A file that changes while a damaged one is set aside is read again, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat status{};
        if (::stat(name.constData(), &status) != 0) {
            if (errno == ENOENT)
                return {};
            return {false, {}};
        }
        if (auto settings = cached(path, identityOf(status)))
            return {true, std::move(*settings)};

        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || ::fstat(file.handle(), &status) != 0) {
            qCWarning(lcDefaults) << "settings file could not be opened:" << path << file.errorString();
            return {false, {}};
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            qCWarning(lcDefaults) << "settings file could not be read:" << path << file.errorString();
            return {false, {}};
        }
        const FileIdentity identity = identityOf(status);
        if (auto settings = JsonSettingsFormat::decode(bytes)) {
            remember(path, identity, *settings);
            return {true, std::move(*settings)};
        }
        switch (setAside(path, identity, lockHeld)) {
        case SetAside::moved:
            return {};
        case SetAside::failed:
            return {false, {}};
        case SetAside::changed:
            break;
        }
    }
    return {false, {}};
}

bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> toInteger(const QVariant &value)
{
    if (isIntegerType(value.typeId()))
        return value.toLongLong();
    if (value.typeId() == QMetaType::ULongLong) {
        const qulonglong u = value.toULongLong();
        if (u <= qulonglong(std::numeric_limits<qint64>::max()))
            return qint64(u);
    }
    return std::nullopt;
}

} // namespace

Defaults::Defaults()
    : m_filePath(standardFilePath())
{
}

Defaults::Defaults(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString Defaults::fileName() const
{
    return m_filePath;
}

bool Defaults::isReadable() const
{
    return load(m_filePath, false).readable;
}

bool Defaults::contains(const QString &key) const
{
    return value(key).has_value();
}

std::optional<QVariant> Defaults::value(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const Loaded loaded = load(m_filePath, false);
    const auto it = loaded.settings.constFind(key);
    if (it == loaded.settings.cend() || !it->isValid())
        return std::nullopt;
    return *it;
}

std::optional<QString> Defaults::string(const QString &key) const
{
    const auto stored = value(key);
    if (!stored || stored->typeId() != QMetaType::QString)
        return std::nullopt;
    return stored->toString();
}

QString Defaults::string(const QString &key, const QString &fallback) const
{
    return string(key).value_or(fallback);
}

std::optional<qint64> Defaults::integer(const QString &key) const
{
    const auto stored = value(key);
    return stored ? toInteger(*stored) : std::nullopt;
}

qint64 Defaults::integer(const QString &key, qint64 fallback) const
{
    return integer(key).value_or(fallback);
}

std::optional<double> Defaults::real(const QString &key) const
{
    const auto stored = value(key);
    if (!stored)
        return std::nullopt;
    if (stored->typeId() == QMetaType::Double || stored->typeId() == QMetaType::Float)
        return stored->toDouble();
    if (const auto whole = toInteger(*stored))
        return double(*whole);
    return std::nullopt;
}

double Defaults::real(const QString &key, double fallback) const
{
    return real(key).value_or(fallback);
}

std::optional<bool> Defaults::boolean(const QString &key) const
{
    const auto stored = value(key);
    if (!stored || stored->typeId() != QMetaType::Bool)
        return std::nullopt;
    return stored->toBool();
}

bool Defaults::boolean(const QString &key, bool fallback) const
{
    return boolean(key).value_or(fallback);
}

std::optional<QStringList> Defaults::stringList(const QString &key) const
{
    const auto stored = value(key);
    if (!stored)
        return std::nullopt;
    if (stored->typeId() == QMetaType::QStringList)
        return stored->toStringList();
    if (stored->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant &item : stored->toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

QStringList Defaults::stringList(const QString &key, const QStringList &fallback) const
{
    return stringList(key).value_or(fallback);
}

std::optional<QByteArray> Defaults::data(const QString &key) const
{
    const auto stored = value(key);
    if (!stored || stored->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored->toByteArray();
}

QByteArray Defaults::data(const QString &key, const QByteArray &fallback) const
{
    return data(key).value_or(fallback);
}

bool Defaults::setValue(const QString &key, const QVariant &value) const
{
    if (key.isEmpty() || !value.isValid())
        return false;
    // The file would leave such a value out and so drop what the key held.
    if (!JsonSettingsFormat::canStore(value)) {
        qCWarning(lcDefaults) << "setting" << key << "has a value that cannot be stored:" << value.metaType().name();
        return false;
    }
    return change(key, [&](QVariantMap &settings) { settings.insert(key, value); });
}

bool Defaults::remove(const QString &key) const
{
    if (key.isEmpty())
        return false;
    if (!QFileInfo::exists(m_filePath))
        return true;
    return change(key, [&](QVariantMap &settings) { settings.remove(key); });
}

bool Defaults::change(const QString &key, const std::function<void(QVariantMap &)> &edit) const
{
    bool written = false;
    {
        const WriteLock lock(m_filePath);
        const Loaded loaded = lock.isLocked() ? load(m_filePath, true) : Loaded{false, {}};
        if (!lock.isLocked()) {
            qCWarning(lcDefaults) << "setting" << key << "not changed";
        } else if (!loaded.readable) {
            qCWarning(lcDefaults) << "setting" << key << "not changed: the settings file" << m_filePath
                                  << "could not be read, and is kept as it is";
        } else {
            QVariantMap settings = loaded.settings;
            edit(settings);
            if (settings == loaded.settings) {
                written = true; // nothing to change: the file stays untouched
            } else {
                const std::optional<QByteArray> bytes = JsonSettingsFormat::encode(settings);
                written = bytes && AtomicFile::write(m_filePath, *bytes);
                if (!written)
                    qCWarning(lcDefaults) << "could not write setting" << key << "to" << m_filePath
                                          << "; the file keeps its earlier settings";
            }
        }
    }
    DefaultsNotifier::instance()->announce(key);
    return written;
}

} // namespace tollis::platform
