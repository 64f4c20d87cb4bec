#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace tollis::platform {

// An exclusive lock between processes of this user on a file (created
// owner-only when missing), held while the object lives. The kernel drops
// it when the holder ends, so a killed process never leaves it stuck.
class FileLock
{
public:
    // Waits for the lock for at most `wait`, or for as long as it takes
    // without one. isLocked() tells whether it was taken.
    explicit FileLock(const QString &path, std::optional<std::chrono::milliseconds> wait = std::nullopt);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    [[nodiscard]] bool isLocked() const { return m_fd >= 0; }
    void unlock();

private:
    int m_fd = -1;
};

} // namespace tollis::platform
