#include "Keychain.h"

#include "KeychainSchema_p.h"

namespace tollis::platform {

namespace {

struct ErrorText
{
    int status = 0;
    QString text;
};

ErrorText takeError(GError *error)
{
    ErrorText out;
    out.status = error->code;
    out.text = QString::fromUtf8(error->message ? error->message : "");
    g_error_free(error);
    return out;
}

// unreadable: a matching item is locked, or the search itself failed.
enum class Presence { none, unlocked, unreadable };

// What a search that unlocks nothing finds for the attributes. The look-up
// answers "nothing" without an error when the only matching item sits in a
// locked collection (the unlock prompt was dismissed or could not be
// shown); that must not read as "not found".
Presence presence(const QByteArray &service, const QByteArray &account, ErrorText *failure)
{
    GError *error = nullptr;
    GList *items = secret_password_search_sync(keychainItemSchema(), SECRET_SEARCH_ALL, nullptr, &error,
                                               "service", service.constData(), "account", account.constData(),
                                               nullptr);
    if (error) {
        *failure = takeError(error);
        return Presence::unreadable;
    }
    Presence found = Presence::none;
    for (GList *l = items; l; l = l->next) {
        const bool locked = SECRET_IS_ITEM(l->data) && secret_item_get_locked(SECRET_ITEM(l->data));
        if (locked) {
            found = Presence::unreadable;
            break;
        }
        found = Presence::unlocked;
    }
    g_list_free_full(items, g_object_unref);
    if (found == Presence::unreadable && failure->text.isEmpty()) {
        failure->status = -1;
        failure->text = QStringLiteral("The keyring holding the item is locked");
    }
    return found;
}

KeychainReadResult lookUp(const QByteArray &s, const QByteArray &a)
{
    GError *error = nullptr;
    SecretValue *value = secret_password_lookup_binary_sync(keychainItemSchema(), nullptr, &error,
                                                            "service", s.constData(), "account", a.constData(),
                                                            nullptr);
    KeychainReadResult result;
    if (error) {
        const ErrorText e = takeError(error);
        if (value)
            secret_value_unref(value);
        result.outcome = KeychainReadResult::Outcome::Failure;
        result.status = e.status;
        result.errorText = e.text;
        return result;
    }
    if (!value) {
        result.outcome = KeychainReadResult::Outcome::NotFound;
        return result;
    }
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    result.outcome = KeychainReadResult::Outcome::Found;
    result.data = QByteArray(bytes, static_cast<qsizetype>(length));
    secret_value_unref(value);
    return result;
}

} // namespace

KeychainReadResult Keychain::read(const QString &service, const QString &account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    KeychainReadResult result = lookUp(s, a);
    if (!result.notFound())
        return result;
    ErrorText failure;
    switch (presence(s, a, &failure)) {
    case Presence::none:
        return result;
    case Presence::unlocked:
        // Saved by someone else between the look-up and the search.
        return lookUp(s, a);
    case Presence::unreadable: {
        // An item another process has just created can show as locked until
        // its properties arrive; a second look-up tells it from a really
        // locked one, which still answers nothing.
        KeychainReadResult again = lookUp(s, a);
        if (!again.notFound())
            return again;
        result.outcome = KeychainReadResult::Outcome::Failure;
        result.status = failure.status;
        result.errorText = failure.text;
        return result;
    }
    }
    return result;
}

KeychainWriteResult Keychain::save(const QString &service, const QString &account, const QByteArray &secret,
                                   const QString &label)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    const QByteArray l = (label.isEmpty() ? service + QStringLiteral(" (") + account + QLatin1Char(')') : label).toUtf8();
    SecretValue *value = secret_value_new(secret.constData(), secret.size(), "application/octet-stream");
    GError *error = nullptr;
    const gboolean stored = secret_password_store_binary_sync(keychainItemSchema(), SECRET_COLLECTION_DEFAULT,
                                                              l.constData(), value, nullptr, &error,
                                                              "service", s.constData(), "account", a.constData(),
                                                              nullptr);
    secret_value_unref(value);
    KeychainWriteResult result;
    if (error) {
        const ErrorText e = takeError(error);
        result.status = e.status;
        result.errorText = e.text;
        return result;
    }
    result.ok = stored;
    if (!stored)
        result.errorText = QStringLiteral("The keyring did not store the item");
    return result;
}

KeychainWriteResult Keychain::remove(const QString &service, const QString &account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    GError *error = nullptr;
    secret_password_clear_sync(keychainItemSchema(), nullptr, &error, "service", s.constData(), "account",
                               a.constData(), nullptr);
    KeychainWriteResult result;
    if (error) {
        const ErrorText e = takeError(error);
        result.status = e.status;
        result.errorText = e.text;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tollis::platform
