#pragma once

#include <QString>

#include <vector>

namespace tollis::platform {

// Changes in a few folders as the kernel reports them (inotify), read when
// the owner asks. Nothing runs in the background and no event loop is
// needed: the kernel queues each change as it is made, by any process, and
// `drain` reads that queue without waiting, so a change made before the
// call is always in what it returns.
//
// A folder on a file system whose changes the kernel may not see (network
// and user-space file systems: another machine may change them) gets no
// watch; neither does any folder when the system gives no more watches.
// The owner then looks at such a folder itself on every use.
//
// Not thread-safe: the owner serialises its calls.
class FolderWatch
{
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // A watch on the folder `path` (following a symbolic link), or -1. Two
    // paths of one folder share one watch.
    [[nodiscard]] int watch(const QString &path);
    void unwatch(int watch);

    struct Change
    {
        int watch = -1;
        QString name;           // the entry of the folder that changed; empty for the folder itself
        bool folderGone = false; // the folder was removed or moved, or its watch ended
    };
    // What changed since the last call. False when changes were lost (the
    // kernel's queue overflowed): everything must be looked at again.
    [[nodiscard]] bool drain(std::vector<Change> &changes);

private:
    int m_fd = -1; // opened at the first watch
    bool m_failed = false;
};

} // namespace tollis::platform
