/*
 * Holds a flock exclusive lock on a file, which is opened and created with mode 0600 when missing,
 * for the life of the object. The open descriptor is the lock, so closing it in unlock or the
 * destructor releases it. With a wait, the lock is tried without blocking and retried every 20 ms
 * until the time runs out.
 */
#include "FileLock.h"

#include "Paths/Paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tollis::platform {

namespace {
Q_LOGGING_CATEGORY(lcLock, "tollis.usernotifications.lock")
constexpr int kRetryMs = 20;
} // namespace

FileLock::FileLock(const QString &path, std::optional<std::chrono::milliseconds> wait)
{
    if (!Paths::ensureDirectory(QFileInfo(path).absolutePath())) {
        qCWarning(lcLock) << "cannot create the folder of" << path;
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    // O_CLOEXEC keeps a program started later by this process from inheriting the descriptor, and
    // with it the lock.
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        qCWarning(lcLock) << "cannot open" << path << std::strerror(errno);
        return;
    }
    QElapsedTimer waited;
    waited.start();
    const int operation = wait ? LOCK_EX | LOCK_NB : LOCK_EX;
    while (::flock(m_fd, operation) != 0) {
        // A signal that interrupts flock makes it try again instead of failing.
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK && wait && waited.elapsed() < wait->count()) {
            QThread::msleep(kRetryMs);
            continue;
        }
        // Running out of time is expected and not logged; every other error is.
        if (errno != EWOULDBLOCK)
            qCWarning(lcLock) << "cannot lock" << path << std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
        return;
    }
}

FileLock::~FileLock()
{
    unlock();
}

void FileLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
    m_fd = -1;
}

} // namespace tollis::platform
