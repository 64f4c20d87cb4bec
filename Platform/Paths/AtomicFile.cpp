/*
 * Replaces a file's contents by writing a temporary file beside it, syncing that file and renaming
 * it over the target, then syncing the folder; read loads a whole file through QFile. write
 * resolves a symbolic link first, so the link's target is replaced and not the link itself, and
 * copies an existing file's permission bits onto the temporary file. When any step fails, the
 * temporary file is removed and the step is logged with the errno saved at that moment.
 */
#include "AtomicFile.h"

#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tollis::platform {

namespace {

Q_LOGGING_CATEGORY(lcAtomicFile, "tollis.atomicfile")

bool writeAll(int fd, const char *data, qsizetype size)
{
    // The loop is needed because write may store fewer bytes than asked. EINTR is retried, and a
    // zero return is turned into EIO so the caller's errno is meaningful.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Makes a finished rename last across a power cut. The new contents are
// already in place when this fails, so it is only logged.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // EINVAL is not logged, since it is the error for a folder that cannot be synced.
    if (::fsync(fd) != 0 && errno != EINVAL)
        qCWarning(lcAtomicFile) << "could not sync folder" << folder << std::strerror(errno);
    ::close(fd);
}

// The file a write replaces: the target of a symbolic link, else the path.
QString replacedFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        // A dangling link has no canonical path, so its own absolute path is used instead.
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

} // namespace

bool AtomicFile::write(const QString &path, const QByteArray &contents)
{
    if (path.isEmpty() || !Paths::ensureDirectory(QFileInfo(path).absolutePath()))
        return false;
    const QString target = replacedFile(path);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());

    struct stat existing{};
    // Only an existing target has permissions to copy; a new file keeps the owner-only mode from
    // mkostemp.
    const bool replacing = ::stat(targetName.constData(), &existing) == 0;

    // The temporary file lives beside the target, so the rename stays
    // within one file system; mkostemp makes it owner-only.
    QByteArray temporary = folder + '/' + '.' + QFile::encodeName(QFileInfo(target).fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcAtomicFile) << "could not create a temporary file for" << target << std::strerror(errno);
        return false;
    }

    const char *failedStep = nullptr;
    int error = 0;
    const auto fail = [&](const char *step) {
        failedStep = step;
        // errno is saved at once, because the later close and unlink may overwrite it.
        error = errno;
    };
    if (replacing && ::fchmod(fd, existing.st_mode & 07777) != 0)
        fail("keep the permissions of");
    else if (!writeAll(fd, contents.constData(), contents.size()))
        fail("write");
    else if (::fsync(fd) != 0)
        fail("sync");
    // close runs even after a failed step, so the descriptor is always closed; its own failure is
    // recorded only when no earlier step failed.
    if (::close(fd) != 0 && !failedStep)
        fail("close");
    // The rename happens only after the data is synced, so the target path holds either the old
    // contents or the complete new ones.
    if (!failedStep && ::rename(temporary.constData(), targetName.constData()) != 0)
        fail("rename");
    if (failedStep) {
        ::unlink(temporary.constData());
        qCWarning(lcAtomicFile).noquote() << "could not" << failedStep << "the new contents of" << target << "-"
                                          << std::strerror(error) << "- the old file is kept";
        return false;
    }
    syncFolder(folder);
    return true;
}

std::optional<QByteArray> AtomicFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return contents;
}

} // namespace tollis::platform
