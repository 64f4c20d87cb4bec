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

    // Writes `contents` to `path`, creating its folder, and returns whether
    // the new contents are in place. Every step is checked (each write, the
    // sync to disk, the close and the rename), so a full disk or any other
    // failure returns false and leaves the old file byte for byte, with no
    // temporary file beside it. New files are readable and writable by the
    // owner only; a replaced file keeps its permissions. A symbolic link is
    // followed: the file it points to is replaced.
    [[nodiscard]] static bool write(const QString &path, const QByteArray &contents);

    // The file's contents, or nothing when it cannot be read.
    [[nodiscard]] static std::optional<QByteArray> read(const QString &path);
};

} // namespace tollis::platform
