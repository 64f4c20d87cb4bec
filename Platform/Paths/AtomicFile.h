#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tollis::platform {

// Whole-file reads and atomic writes (temporary file, then rename), so a
// reader never sees half a file and a failed write leaves the old one.
class AtomicFile
{
public:
    AtomicFile() = delete;

    // Writes `contents` to `path`, creating its folder. New files are
    // readable and writable by the owner only. Returns false on any failure.
    static bool write(const QString &path, const QByteArray &contents);

    // The file's contents, or nothing when it cannot be read.
    [[nodiscard]] static std::optional<QByteArray> read(const QString &path);
};

} // namespace tollis::platform
