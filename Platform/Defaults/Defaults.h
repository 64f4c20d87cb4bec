#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tollis::platform {

// The user's standard defaults: small typed settings kept across runs in
// "<XDG_CONFIG_HOME>/Tollis/Tollis.json" (organisation "Tollis", application
// "Tollis"), written in a JSON format that keeps value types.
//
// A Defaults value names a settings file and holds nothing else: every call
// opens the file anew, so values written by another instance or another
// thread are seen at once, and an instance may be used from any thread.
// Typed reads give nothing (or the given fallback) when the key is missing
// or holds a value of another type. Writes announce the key through
// DefaultsNotifier and replace the file atomically: a failed write (a full
// disk) returns false and leaves the file as it was. A file that cannot be
// parsed (not JSON, or nested deeper than any setting) is moved aside to
// "<name>.unreadable-<UTC time>" when first read, so defaults apply and
// nothing it held is lost; a file that cannot be opened is never replaced.
class Defaults
{
public:
    // The standard defaults of the current user.
    Defaults();
    // Defaults kept in a file of their own (a second suite, or tests).
    explicit Defaults(QString filePath);

    [[nodiscard]] static Defaults standard() { return Defaults(); }

    // The settings file these defaults live in.
    [[nodiscard]] QString fileName() const;

    // Reads the file as every read does: true when it is missing or read
    // (a damaged one is moved aside first, and defaults apply), false when
    // it is there but cannot be read. The application checks it at start-up.
    [[nodiscard]] bool isReadable() const;

    [[nodiscard]] bool contains(const QString &key) const;
    // The stored value as it was written, or nothing when the key is missing.
    [[nodiscard]] std::optional<QVariant> value(const QString &key) const;

    [[nodiscard]] std::optional<QString> string(const QString &key) const;
    [[nodiscard]] QString string(const QString &key, const QString &fallback) const;
    [[nodiscard]] std::optional<qint64> integer(const QString &key) const;
    [[nodiscard]] qint64 integer(const QString &key, qint64 fallback) const;
    // Integers read as doubles too.
    [[nodiscard]] std::optional<double> real(const QString &key) const;
    [[nodiscard]] double real(const QString &key, double fallback) const;
    [[nodiscard]] std::optional<bool> boolean(const QString &key) const;
    [[nodiscard]] bool boolean(const QString &key, bool fallback) const;
    // Only a list whose every item is a text; an empty list is a list of text.
    [[nodiscard]] std::optional<QStringList> stringList(const QString &key) const;
    [[nodiscard]] QStringList stringList(const QString &key, const QStringList &fallback) const;
    [[nodiscard]] std::optional<QByteArray> data(const QString &key) const;
    [[nodiscard]] QByteArray data(const QString &key, const QByteArray &fallback) const;

    // Each write replaces whatever the key held and returns whether it
    // reached the file.
    bool setValue(const QString &key, const QVariant &value) const;
    bool setString(const QString &key, const QString &value) const { return setValue(key, value); }
    bool setInteger(const QString &key, qint64 value) const { return setValue(key, QVariant::fromValue<qlonglong>(value)); }
    bool setReal(const QString &key, double value) const { return setValue(key, value); }
    bool setBoolean(const QString &key, bool value) const { return setValue(key, value); }
    bool setStringList(const QString &key, const QStringList &value) const { return setValue(key, value); }
    bool setData(const QString &key, const QByteArray &value) const { return setValue(key, value); }
    bool remove(const QString &key) const;

private:
    // Reads, edits and writes the file under the write lock.
    bool change(const QString &key, const std::function<void(QVariantMap &)> &edit) const;

    QString m_filePath;
};

} // namespace tollis::platform
