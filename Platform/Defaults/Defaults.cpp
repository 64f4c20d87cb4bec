#include "Defaults.h"

#include "DefaultsNotifier.h"
#include "JsonSettingsFormat.h"
#include "Paths/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

#include <limits>

namespace tollis::platform {

Q_DECLARE_LOGGING_CATEGORY(lcDefaults)

namespace {

QString standardFilePath()
{
    // Built here rather than by QSettings, which fixes its folders once per
    // process and would not follow a changed XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tollis/Tollis.json");
}

// New settings files are readable by the owner only; QSettings keeps the
// permissions of an existing file when it replaces it.
void prepareFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    Paths::ensureDirectory(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && !QFileInfo::exists(path)) {
        qCWarning(lcDefaults) << "could not create settings file" << path << file.errorString();
    }
}

// A file that cannot be parsed would be replaced by the next write: keep a
// copy beside it first. Checked here rather than through QSettings::status(),
// which reports a parse failure only to the first reader of an unchanged file.
void keepUnreadableFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QSettings::SettingsMap ignored;
    if (JsonSettingsFormat::read(file, ignored))
        return;
    file.close();
    const QString aside = path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    if (QFile::copy(path, aside))
        qCWarning(lcDefaults) << "settings file could not be read; kept a copy at" << aside;
    else
        qCWarning(lcDefaults) << "settings file could not be read and could not be copied aside:" << path;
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

bool Defaults::contains(const QString &key) const
{
    return value(key).has_value();
}

std::optional<QVariant> Defaults::value(const QString &key) const
{
    if (key.isEmpty() || !QFileInfo::exists(m_filePath))
        return std::nullopt;
    QSettings settings(m_filePath, JsonSettingsFormat::format());
    QVariant stored = settings.value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored;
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
    prepareFile(m_filePath);
    bool written = false;
    {
        keepUnreadableFile(m_filePath);
        QSettings settings(m_filePath, JsonSettingsFormat::format());
        settings.setValue(key, value);
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    if (!written)
        qCWarning(lcDefaults) << "could not write setting" << key << "to" << m_filePath;
    DefaultsNotifier::instance()->announce(key);
    return written;
}

bool Defaults::remove(const QString &key) const
{
    if (key.isEmpty())
        return false;
    if (!QFileInfo::exists(m_filePath))
        return true;
    bool written = false;
    {
        keepUnreadableFile(m_filePath);
        QSettings settings(m_filePath, JsonSettingsFormat::format());
        settings.remove(key);
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    if (!written)
        qCWarning(lcDefaults) << "could not remove setting" << key << "from" << m_filePath;
    DefaultsNotifier::instance()->announce(key);
    return written;
}

} // namespace tollis::platform
