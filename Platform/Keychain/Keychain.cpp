/*
 * Reads, stores and removes generic-password items in the freedesktop Secret Service through
 * libsecret's synchronous calls, addressing each item by the service and account attributes of
 * keychainItemSchema. takeError turns each GError into a status code and a text and frees it.
 * Before storing, save asks the service over D-Bus whether the default collection is locked and
 * fails without prompting if it is. read searches without unlocking and reports a locked match as
 * a failure rather than as missing, using status -1 because that case has no GError code.
 */
#include "Keychain.h"

#include "KeychainSchema_p.h"

#include <optional>

namespace tollis::platform {

namespace {

// A status code and message taken either from a GError or from the locked-collection case.
struct ErrorText
{
    int status = 0;
    QString text;
};

// Takes ownership of `error` and frees it, so the caller must not use the pointer afterwards; a
// null message becomes empty text.
ErrorText takeError(GError *error)
{
    ErrorText out;
    out.status = error->code;
    out.text = QString::fromUtf8(error->message ? error->message : "");
    g_error_free(error);
    return out;
}

QString lockedText()
{
    return QStringLiteral("The keyring holding the item is locked; unlock it and try again");
}

// Whether the collection that new items go to is locked, asked of the
// service itself: the proxies libsecret caches are only refreshed by a
// running main loop, which worker threads do not have.
std::optional<ErrorText> defaultCollectionLocked()
{
    GError *error = nullptr;
    // If the session bus cannot be reached, that error is returned, so save fails instead of going
    // on to store.
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus)
        return takeError(error);
    std::optional<ErrorText> locked;
    // ReadAlias maps the alias "default" to the object path of the collection that new items go
    // to.
    GVariant *alias = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                  "org.freedesktop.Secret.Service", "ReadAlias",
                                                  g_variant_new("(s)", "default"), G_VARIANT_TYPE("(o)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!alias) {
        locked = takeError(error);
    } else {
        const gchar *path = nullptr;
        // The "&o" format borrows the path from alias, so alias is unreferenced only after the
        // path's last use.
        g_variant_get(alias, "(&o)", &path);
        // "/" means no default collection yet: the store call makes one.
        if (qstrcmp(path, "/") != 0) {
            GVariant *reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.secrets", path, "org.freedesktop.DBus.Properties", "Get",
                g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), G_VARIANT_TYPE("(v)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
            if (!reply) {
                locked = takeError(error);
            } else {
                GVariant *value = nullptr;
                g_variant_get(reply, "(v)", &value);
                // A Locked value that is not a boolean counts as unlocked.
                if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value))
                    locked = ErrorText{-1, lockedText()};
                g_variant_unref(value);
                g_variant_unref(reply);
            }
        }
        g_variant_unref(alias);
    }
    g_object_unref(bus);
    // Holds nothing when the collection is unlocked or does not exist yet; otherwise it holds the
    // error or the locked case.
    return locked;
}

} // namespace

KeychainReadResult Keychain::read(const QString &service, const QString &account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    // s and a hold UTF-8 copies that must outlive this call, since the attributes point at their
    // data.
    GHashTable *attributes = secret_attributes_build(keychainItemSchema(), "service", s.constData(), "account",
                                                     a.constData(), nullptr);
    GError *error = nullptr;
    // Never SECRET_SEARCH_UNLOCK: an unlock prompt that cannot be shown (or
    // that nobody answers) leaves gnome-keyring answering "nothing" for the
    // locked item, or nothing at all. The service itself tells locked items
    // from unlocked ones; secrets are loaded for the unlocked ones only.
    GList *items = secret_service_search_sync(
        nullptr, keychainItemSchema(), attributes,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error);
    g_hash_table_unref(attributes);

    KeychainReadResult result;
    if (error) {
        const ErrorText e = takeError(error);
        // The list is freed on the error path as well, since the search may still have returned
        // items.
        g_list_free_full(items, g_object_unref);
        result.outcome = KeychainReadResult::Outcome::Failure;
        result.status = e.status;
        result.errorText = e.text;
        return result;
    }
    bool lockedItem = false;
    for (GList *l = items; l; l = l->next) {
        // With LOAD_SECRETS, an item that comes back without a secret is taken as locked, and the
        // loop keeps looking for an unlocked match.
        SecretValue *value = secret_item_get_secret(SECRET_ITEM(l->data));
        if (!value) {
            lockedItem = true;
            continue;
        }
        gsize length = 0;
        const gchar *bytes = secret_value_get(value, &length);
        result.outcome = KeychainReadResult::Outcome::Found;
        // The bytes belong to value, so they are copied before value is released.
        result.data = QByteArray(bytes, static_cast<qsizetype>(length));
        secret_value_unref(value);
        break;
    }
    g_list_free_full(items, g_object_unref);
    if (result.found())
        return result;
    // A locked match is reported only when no unlocked match held a secret, so NotFound never
    // hides a locked item.
    if (lockedItem) {
        result.outcome = KeychainReadResult::Outcome::Failure;
        result.status = -1;
        result.errorText = lockedText();
        return result;
    }
    result.outcome = KeychainReadResult::Outcome::NotFound;
    return result;
}

KeychainWriteResult Keychain::save(const QString &service, const QString &account, const QByteArray &secret,
                                   const QString &label)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    KeychainWriteResult result;
    // Storing into a locked collection would raise an unlock prompt.
    if (const std::optional<ErrorText> locked = defaultCollectionLocked()) {
        result.status = locked->status;
        result.errorText = locked->text;
        return result;
    }
    // For example, service "sync" and account "main" with no label give the label "sync (main)".
    const QByteArray l = (label.isEmpty() ? service + QStringLiteral(" (") + account + QLatin1Char(')') : label).toUtf8();
    SecretValue *value = secret_value_new(secret.constData(), secret.size(), "application/octet-stream");
    GError *error = nullptr;
    // The service and account attributes identify the item, so storing again under the same pair
    // replaces the bytes of the existing item.
    const gboolean stored = secret_password_store_binary_sync(keychainItemSchema(), SECRET_COLLECTION_DEFAULT,
                                                              l.constData(), value, nullptr, &error,
                                                              "service", s.constData(), "account", a.constData(),
                                                              nullptr);
    secret_value_unref(value);
    if (error) {
        const ErrorText e = takeError(error);
        result.status = e.status;
        result.errorText = e.text;
        return result;
    }
    // A false return without a GError is still a failure, with status 0 and a fixed text.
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
    // Only the GError is checked, not the return value, so clearing when no item matches counts as
    // success.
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
