#pragma once

#include <QString>

#include <optional>

namespace tollis::platform {

// Which folder a path names, as the file system knows it: a folder moved
// away and made again at the same path is another one.
struct FolderIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FolderIdentity &, const FolderIdentity &) = default;
};

// The folders the application and the widget keep their files in. Every
// folder is below the user's own data home; there is no shared fallback.
class Paths
{
public:
    Paths() = delete;

    // "<XDG_DATA_HOME>/Tollis": stores, request log, sounds, small files.
    [[nodiscard]] static QString applicationSupportDirectory();

    // "<XDG_DATA_HOME>/<identifier>": the container both deliverables share
    // ("group.tollis"). Empty when the identifier is not a plain folder name.
    [[nodiscard]] static QString appGroupContainer(const QString &identifier);

    // The folder for short-lived files of this user.
    [[nodiscard]] static QString temporaryDirectory();

    // Creates `path` and its parents, readable by the owner only when new.
    // Returns false when the folder does not exist afterwards.
    static bool ensureDirectory(const QString &path);

    // The application-support folder, created when missing; empty on failure.
    [[nodiscard]] static QString ensuredApplicationSupportDirectory();

    // The folder at `path`; nothing when there is no folder there.
    [[nodiscard]] static std::optional<FolderIdentity> folderIdentity(const QString &path);
};

} // namespace tollis::platform
