#pragma once

#include <QString>

namespace tollis::platform {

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
};

} // namespace tollis::platform
