#pragma once

#include <QString>

namespace tollis::platform {

// The desktop's sound theme (freedesktop), whose sounds the application
// copies into its own sounds folder.
class SystemSounds
{
public:
    SystemSounds() = delete;

    // "/usr/share/sounds/freedesktop/stereo".
    [[nodiscard]] static QString themeDirectory();

    // Copies the theme sound `sourceFileName` to `destinationPath` unless a
    // file is already there, creating the folder. The copy appears whole or
    // not at all. Returns whether a file is at `destinationPath` afterwards.
    // `sourceFileName` must be a bare file name.
    [[nodiscard]] static bool installCopy(const QString &sourceFileName, const QString &destinationPath);
};

} // namespace tollis::platform
