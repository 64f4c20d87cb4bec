/*
 * Wraps one inotify descriptor, which is opened lazily on the first `watch` call. After a failed
 * open the descriptor is never tried again. `watch` returns −1 when there is no descriptor or when
 * the folder lies on a network or FUSE file system. In either case the caller must look at the
 * folder itself. `drain` empties the queued events without blocking into `Change` records. It
 * returns false when the kernel reported a queue overflow, because events were lost and cached
 * state cannot be trusted.
 */
#include "CalendarStore/FolderWatch.h"

#include <QFile>

#include <cerrno>

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tollis::platform {

namespace {

// File systems whose changes may come from elsewhere, unseen by this kernel.
bool changedElsewhere(const QByteArray &path)
{
    struct statfs fs {};
    // When `statfs` fails the file system cannot be checked, so the folder is treated as
    // unwatchable.
    if (statfs(path.constData(), &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE (sshfs, rclone, …)
    case 0x73757245: // Coda
    case 0x5346414F: // AFS
    case 0x6B414653: // kAFS
    case 0x00C36400: // Ceph
    case 0x01021997: // 9P
    case 0x7461636F: // OCFS2
    case 0x01161970: // GFS2
    case 0x0BD00BD0: // Lustre
    case 0x564C:     // NCP
        return true;
    default:
        return false;
    }
}

// `IN_ONLYDIR` makes `inotify_add_watch` fail on anything that is not a directory.
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB
                           | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderWatch::FolderWatch() = default;

FolderWatch::~FolderWatch()
{
    if (m_fd >= 0)
        close(m_fd);
}

int FolderWatch::watch(const QString &path)
{
    if (m_fd < 0 && !m_failed) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_failed = m_fd < 0; // the per-user limit of watchers, most likely
    }
    if (m_fd < 0)
        return -1;
    const QByteArray encoded = QFile::encodeName(path);
    if (changedElsewhere(encoded))
        return -1;
    return inotify_add_watch(m_fd, encoded.constData(), kMask);
}

void FolderWatch::unwatch(int watch)
{
    if (m_fd >= 0 && watch >= 0)
        inotify_rm_watch(m_fd, watch);
}

bool FolderWatch::drain(std::vector<Change> &changes)
{
    // With no descriptor there are no watches, so nothing can be lost and the result is true.
    if (m_fd < 0)
        return true;
    bool complete = true;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t length = read(m_fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Each record is followed by `len` bytes of name, padding included, so the next record
            // starts right after them.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                complete = false;
                continue;
            }
            Change change;
            change.watch = event->wd;
            if (event->len > 0)
                change.name = QFile::decodeName(event->name);
            // `IN_IGNORED` arrives once a watch is removed, so it also marks the folder as no
            // longer watched.
            change.folderGone = (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) != 0;
            changes.push_back(std::move(change));
        }
    }
    return complete;
}

} // namespace tollis::platform
