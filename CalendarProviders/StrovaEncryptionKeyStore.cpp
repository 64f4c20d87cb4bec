#include "StrovaEncryptionKeyStore.h"

#include "StrovaEncryptedConfigurationFactory.h"
#include "StrovaStoreFiles_p.h"

#include "Keychain/Keychain.h"
#include "Paths/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>

namespace tollis::calendarproviders {

using platform::Keychain;
using platform::KeychainReadResult;

namespace {

// One lock per keychain service, for the life of the process: first-time
// creation of a store's key happens under it, so two threads can never
// each make (and save over one another) a key for the same store.
std::mutex &creationLock(const QString &service)
{
    static std::mutex registryLock;
    static QHash<QString, std::shared_ptr<std::mutex>> locks;
    std::lock_guard guard(registryLock);
    auto &lock = locks[service];
    if (!lock)
        lock = std::make_shared<std::mutex>();
    return *lock;
}

// The same between processes of this user (the keyring is shared by all of
// them and replaces an item on save): an exclusive lock on a file in the
// user's runtime folder, else in the application-support folder. Without
// the file, creation still goes ahead under the in-process lock.
class CrossProcessLock
{
public:
    CrossProcessLock()
    {
        QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = tollis::platform::Paths::ensuredApplicationSupportDirectory();
        if (folder.isEmpty())
            return;
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/tollis-strova-keys.lock"));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~CrossProcessLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    CrossProcessLock(const CrossProcessLock &) = delete;
    CrossProcessLock &operator=(const CrossProcessLock &) = delete;

private:
    int m_fd = -1;
};

} // namespace

StrovaEncryptionKeyStore::LoadResult StrovaEncryptionKeyStore::load(const QString &service, const QString &account)
{
    const KeychainReadResult read = Keychain::read(service, account);
    LoadResult out;
    switch (read.outcome) {
    case KeychainReadResult::Outcome::Found:
        out.kind = LoadResult::Kind::found;
        out.key = read.data;
        break;
    case KeychainReadResult::Outcome::NotFound:
        out.kind = LoadResult::Kind::notFound;
        break;
    case KeychainReadResult::Outcome::Failure:
        out.kind = LoadResult::Kind::failure;
        out.status = read.status;
        break;
    }
    return out;
}

std::optional<QByteArray> StrovaEncryptionKeyStore::generateKey()
{
    QByteArray key(keyLength, '\0');
    qsizetype filled = 0;
    while (filled < key.size()) {
        const ssize_t n = getrandom(key.data() + filled, static_cast<size_t>(key.size() - filled), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        filled += n;
    }
    return key;
}

bool StrovaEncryptionKeyStore::save(const QByteArray &key, const QString &service, const QString &account)
{
    return Keychain::save(service, account, key, QStringLiteral("Tollis store key: ") + service).ok;
}

ResultEntity StrovaEncryptionKeyStore::fromLoad(const LoadResult &loaded)
{
    if (loaded.kind == LoadResult::Kind::failure) {
        return ResultEntity::databaseFailure(QStringLiteral("Keychain lookup failed with status %1; refusing to "
                                                            "regenerate the encryption key")
                                                 .arg(loaded.status));
    }
    // The store can only use a 64-byte key; anything else was not written
    // by us and is neither used nor replaced.
    if (loaded.key.size() != keyLength) {
        return ResultEntity::databaseFailure(QStringLiteral("The stored encryption key is %1 bytes long instead of "
                                                            "64; refusing to use or replace it")
                                                 .arg(loaded.key.size()));
    }
    return ResultEntity::success(loaded.key);
}

ResultEntity StrovaEncryptionKeyStore::loadOrCreateKey(const QString &service, const QString &account)
{
    LoadResult loaded = load(service, account);
    if (loaded.kind != LoadResult::Kind::notFound)
        return fromLoad(loaded);

    std::lock_guard guard(creationLock(service + QChar(0) + account));
    const CrossProcessLock processGuard;
    // Another thread or process may have made the key while this one waited.
    loaded = load(service, account);
    if (loaded.kind != LoadResult::Kind::notFound)
        return fromLoad(loaded);

    // A key is made only for a store that does not exist yet. A store that
    // holds data was written with a key that is gone from the keyring (a
    // reset keyring, another one unlocked, an item deleted): a new key could
    // never read it, and the item may yet come back.
    const std::optional<QString> storeFile = StrovaEncryptedConfigurationFactory::fileURL(service);
    if (storeFile && detail::storeHoldsData(*storeFile)) {
        return ResultEntity::databaseFailure(
            QStringLiteral("The encryption key of the store %1 is missing from the keychain (the item of service \"%2\" "
                           "and account \"%3\"); the store is left as it is. Restore the keychain item to read it "
                           "again, or set the store aside to start a new one")
                .arg(*storeFile, service, account));
    }

    const std::optional<QByteArray> key = generateKey();
    if (!key)
        return ResultEntity::databaseFailure(QStringLiteral("Failed to generate the encryption key"));
    if (!save(*key, service, account))
        return ResultEntity::databaseFailure(QStringLiteral("Failed to save the encryption key to Keychain"));
    return ResultEntity::success(*key);
}

} // namespace tollis::calendarproviders
