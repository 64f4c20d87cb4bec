/*
 * Encodes and decodes the shared enabled-kinds JSON with nlohmann::json and writes it through
 * AtomicFile, logging under its own category when a write fails.
 */
#include "EnabledCalendarKindsFile_p.h"

#include "Paths/AtomicFile.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

namespace tollis::calendarproviders::detail {

namespace {
Q_LOGGING_CATEGORY(lcEnabledKinds, "tollis.calendarproviders.enabledkinds")
}

QByteArray encodeKinds(const QSet<AccountProviderEnum> &kinds)
{
    nlohmann::json array = nlohmann::json::array();
    // Walking allCases instead of the set gives a fixed order, so the same kinds always encode to
    // the same bytes and the unchanged-file check in writeKinds can match.
    for (const AccountProviderEnum kind : AccountProviderEnum::allCases()) {
        if (kinds.contains(kind))
            array.push_back(kind.rawValue().toStdString());
    }
    return QByteArray::fromStdString(array.dump());
}

QSet<AccountProviderEnum> decodeKinds(const QByteArray &bytes)
{
    // Parsing runs without exceptions: malformed bytes give a discarded value instead of throwing.
    const nlohmann::json parsed = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
        return {};
    QSet<AccountProviderEnum> kinds;
    for (const nlohmann::json &element : parsed) {
        // One element that is not a string rejects the whole file, while a string that names no
        // kind is only skipped.
        if (!element.is_string())
            return {};
        if (auto kind = AccountProviderEnum::fromRawValue(QString::fromStdString(element.get<std::string>())))
            kinds.insert(*kind);
    }
    return kinds;
}

bool writeKinds(const QString &path, const QSet<AccountProviderEnum> &kinds)
{
    const QByteArray contents = encodeKinds(kinds);
    // Every start saves the kinds again, mostly the ones the file holds: such
    // a file is left as it is, which spares the start two synced writes.
    if (!path.isEmpty() && platform::AtomicFile::read(path) == contents)
        return true;
    if (!path.isEmpty() && platform::AtomicFile::write(path, contents))
        return true;
    qCWarning(lcEnabledKinds) << "the enabled calendar kinds could not be written to" << path
                              << "; the file keeps its earlier contents";
    return false;
}

} // namespace tollis::calendarproviders::detail
