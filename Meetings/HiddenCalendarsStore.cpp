/*
 * Keeps the set of hidden calendar identifiers as a JSON array of texts in the shared container.
 * filePath locates the file, load reads it back into a set, save replaces it through AtomicFile
 * and posts hiddenCalendarsDidChange, and clear deletes it. When the container is unavailable,
 * each of them gives back nothing, or true for clear. Problems are logged under one category
 * instead of being thrown.
 */
#include "HiddenCalendarsStore.h"

#include "Notifications/NotificationCenter.h"
#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

namespace tollis::meetings {

namespace {
Q_LOGGING_CATEGORY(lcHiddenCalendars, "tollis.meetings.hiddencalendars")
}

using platform::AtomicFile;
using platform::NotificationCenter;
using platform::Paths;

QString HiddenCalendarsStore::filePath()
{
    // No fallback to the shared temporary folder: other users could read or
    // plant the file there. Without the container nothing is hidden.
    const QString container = Paths::appGroupContainer(QString::fromLatin1(appGroupIdentifier));
    if (container.isEmpty())
        return {};
    return container + QLatin1Char('/') + QString::fromLatin1(fileName);
}

QSet<QString> HiddenCalendarsStore::load()
{
    const QString path = filePath();
    if (path.isEmpty())
        return {};
    const auto bytes = AtomicFile::read(path);
    if (!bytes)
        return {};
    // Parsing with exceptions turned off yields a discarded value for malformed bytes instead of
    // throwing.
    const auto document = nlohmann::json::parse(bytes->constBegin(), bytes->constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_array()) {
        qCWarning(lcHiddenCalendars) << "hidden calendars file is not a JSON array; nothing is hidden";
        return {};
    }
    QSet<QString> identifiers;
    // One entry that is not a text rejects the whole file rather than keeping the texts around it.
    // Repeated identifiers collapse into one member of the set.
    for (const auto &item : document) {
        if (!item.is_string()) {
            qCWarning(lcHiddenCalendars) << "hidden calendars file holds a value that is not a text; nothing is hidden";
            return {};
        }
        identifiers.insert(QString::fromStdString(item.get<std::string>()));
    }
    return identifiers;
}

bool HiddenCalendarsStore::save(const QSet<QString> &identifiers)
{
    const QString path = filePath();
    bool encoded = true;
    std::string text;
    // dump can throw when an identifier cannot be encoded as UTF-8. In that case nothing is
    // written and no notification is posted.
    try {
        nlohmann::json document = nlohmann::json::array();
        for (const QString &identifier : identifiers)
            document.push_back(identifier.toStdString());
        text = document.dump();
    } catch (const nlohmann::json::exception &error) {
        qCWarning(lcHiddenCalendars) << "hidden calendars could not be encoded:" << error.what();
        encoded = false;
    }
    if (!encoded)
        return false;
    // An empty path counts as a failed write, so the notification below still goes out.
    const bool written = !path.isEmpty() && AtomicFile::write(path, QByteArray::fromStdString(text));
    if (!written)
        qCWarning(lcHiddenCalendars) << "hidden calendars could not be written to" << path << "; the file keeps the earlier set";
    NotificationCenter::instance()->post(NotificationCenter::hiddenCalendarsDidChange);
    return written;
}

bool HiddenCalendarsStore::clear()
{
    const QString path = filePath();
    // This is checked first because QFile::remove also reports false for a file that is not there,
    // which here counts as success.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    if (QFile::remove(path))
        return true;
    qCWarning(lcHiddenCalendars) << "hidden calendars file could not be removed:" << path;
    return false;
}

} // namespace tollis::meetings
