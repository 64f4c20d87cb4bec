#pragma once

#include <QByteArray>
#include <QString>

namespace tollis::platform {

// What a keychain look-up found. A missing item and a failing keychain are
// different answers: callers that would create a secret on "not found" must
// never do so because the keyring was locked or the service was absent.
struct KeychainReadResult
{
    enum class Outcome { Found, NotFound, Failure };

    Outcome outcome = Outcome::Failure;
    QByteArray data;       // the item's bytes when Found
    int status = 0;        // the keychain's error code when Failure
    QString errorText;     // readable description when Failure (never a secret)

    [[nodiscard]] bool found() const { return outcome == Outcome::Found; }
    [[nodiscard]] bool notFound() const { return outcome == Outcome::NotFound; }
    [[nodiscard]] bool failed() const { return outcome == Outcome::Failure; }
};

// Outcome of a write or a removal.
struct KeychainWriteResult
{
    bool ok = false;
    int status = 0;        // the keychain's error code when not ok
    QString errorText;
};

// Generic-password items of the user's keyring (the freedesktop Secret
// Service), addressed by a service name and an account name. Every call is
// synchronous, runs on the calling thread and may block on D-Bus; call it
// from a worker thread. Secrets are never logged or written to a file.
class Keychain
{
public:
    Keychain() = delete;

    // The item's bytes, NotFound when the keyring has no such item, or
    // Failure (no Secret Service, refused, or the item sits in a locked
    // collection) with its code. Never raises an unlock prompt: a locked
    // item is a Failure at once, never NotFound.
    [[nodiscard]] static KeychainReadResult read(const QString &service, const QString &account);

    // Creates the item or replaces its bytes in the default collection.
    // `label` is what keyring managers show; it defaults to
    // "<service> (<account>)". A locked default collection fails without
    // a prompt.
    static KeychainWriteResult save(const QString &service, const QString &account, const QByteArray &secret,
                                    const QString &label = {});

    // Removes the item; removing an item that does not exist succeeds.
    static KeychainWriteResult remove(const QString &service, const QString &account);
};

} // namespace tollis::platform
