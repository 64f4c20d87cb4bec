// Against the test command's private, unlocked gnome-keyring.
#include "Keychain/Keychain.h"

#include <QUuid>

#include <gtest/gtest.h>

#include "Keychain/KeychainSchema_p.h"

#include <cstdio>
#include <cstdlib>

using tollis::platform::Keychain;

namespace {

QString freshService()
{
    // A new UUID per call gives each test a service name no other test or earlier run has used, so
    // lookups cannot collide.
    return QStringLiteral("KeychainTest.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// gnome-keyring makes and unlocks collections only through a prompt, which
// a test cannot answer; its internal interface takes a master password in
// a plain session instead. `arguments` builds the call's arguments from the
// password secret. Returns the reply, or nothing.
template<typename Arguments>
GVariant *callWithMasterPassword(const char *method, Arguments arguments)
{
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return nullptr;
    }
    // Opens a "plain" Secret Service session with an empty input. Its object path becomes the
    // first field of the secret struct.
    GVariant *opened = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
        g_variant_new("(sv)", "plain", g_variant_new_string("")), G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, &error);
    GVariant *reply = nullptr;
    if (opened) {
        const gchar *session = nullptr;
        GVariant *output = nullptr;
        // "&o" borrows the session path from `opened`, so `opened` is released only after the
        // second call has used it.
        g_variant_get(opened, "(v&o)", &output, &session);
        static const char password[] = "locked-test";
        // Builds the Secret struct: session, empty parameters, the password bytes and a content
        // type. sizeof - 1 drops the terminating NUL from the bytes.
        GVariant *secret = g_variant_new(
            "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password, sizeof password - 1, 1), "text/plain");
        // The builder passes the floating `secret` into its own g_variant_new call, which takes
        // ownership of it.
        reply = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
                                            "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", method,
                                            arguments(secret), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        g_variant_unref(output);
        g_variant_unref(opened);
    }
    // `error` may come from OpenSession or from the internal call. If OpenSession fails, `reply`
    // stays null.
    if (error) {
        ADD_FAILURE() << method << ": " << error->message;
        g_error_free(error);
    }
    g_object_unref(bus);
    // The caller owns the returned reply and must unref it.
    return reply;
}

// A collection of this test's own, so that locking it disturbs no other
// test sharing the keyring.
QByteArray createCollection()
{
    // Asks for a new labelled collection protected by the master password. The reply holds its
    // object path.
    GVariant *reply = callWithMasterPassword("CreateWithMasterPassword", [](GVariant *secret) {
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Collection.Label",
                              g_variant_new_string("Tollis locked test"));
        return g_variant_new("(a{sv}@(oayays))", &properties, secret);
    });
    // An empty path means creation failed; the test asserts on that.
    if (!reply)
        return {};
    const gchar *path = nullptr;
    // The borrowed path is copied into the QByteArray before the reply is released.
    g_variant_get(reply, "(&o)", &path);
    const QByteArray result(path);
    g_variant_unref(reply);
    return result;
}

} // namespace

TEST(Keychain, SavesReadsReplacesAndRemovesBinaryItems)
{
    const QString service = freshService();
    // 12 bytes with NULs and 0xff, so reading back must not stop at a NUL or re-encode as text.
    const QByteArray secret("\x00\x01 binary \xff\x00", 12);

    // Before any save, the item reads as not found, not as a failure.
    EXPECT_TRUE(Keychain::read(service, QStringLiteral("account")).notFound());
    ASSERT_TRUE(Keychain::save(service, QStringLiteral("account"), secret).ok);

    const auto found = Keychain::read(service, QStringLiteral("account"));
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.data, secret);
    // Items are told apart by both attributes.
    EXPECT_TRUE(Keychain::read(service, QStringLiteral("other")).notFound());
    EXPECT_TRUE(Keychain::read(freshService(), QStringLiteral("account")).notFound());

    // Saving the same service and account again replaces the data instead of adding a second item.
    ASSERT_TRUE(Keychain::save(service, QStringLiteral("account"), QByteArray("second")).ok);
    EXPECT_EQ(Keychain::read(service, QStringLiteral("account")).data, QByteArray("second"));

    EXPECT_TRUE(Keychain::remove(service, QStringLiteral("account")).ok);
    EXPECT_TRUE(Keychain::read(service, QStringLiteral("account")).notFound());
    // Removing an item that is already gone still reports success.
    EXPECT_TRUE(Keychain::remove(service, QStringLiteral("account")).ok); // already gone
}

TEST(Keychain, ALockedKeyringIsAFailureNotAMissingItem)
{
    const QString service = freshService();
    const QByteArray collectionPath = createCollection();
    ASSERT_FALSE(collectionPath.isEmpty());

    GError *error = nullptr;
    // Stores the item through libsecret with the schema and the service/account attributes that
    // Keychain uses, but in the test's own collection. The read below confirms Keychain finds it
    // there.
    SecretValue *value = secret_value_new("kept", 4, "application/octet-stream");
    const QByteArray serviceName = service.toUtf8();
    secret_password_store_binary_sync(tollis::platform::keychainItemSchema(), collectionPath.constData(), "locked item", value, nullptr, &error,
                                      "service", serviceName.constData(), "account", "account", nullptr);
    secret_value_unref(value);
    ASSERT_EQ(error, nullptr) << error->message;
    ASSERT_TRUE(Keychain::read(service, QStringLiteral("account")).found());

    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    ASSERT_NE(bus, nullptr) << error->message;
    const gchar *paths[] = {collectionPath.constData(), nullptr};
    // Locks only this test's collection through the standard Lock method.
    GVariant *locked = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
        g_variant_new("(^ao)", paths), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    g_object_unref(bus);
    ASSERT_NE(locked, nullptr) << error->message;
    g_variant_unref(locked);

    const auto read = Keychain::read(service, QStringLiteral("account"));
    // A locked collection must be reported as a failure with error text, never as "not found".
    EXPECT_TRUE(read.failed()) << "outcome " << int(read.outcome);
    EXPECT_FALSE(read.errorText.isEmpty());

    // Opened again, the collection still holds the item.
    GVariant *unlocked = callWithMasterPassword("UnlockWithMasterPassword", [&](GVariant *secret) {
        return g_variant_new("(o@(oayays))", collectionPath.constData(), secret);
    });
    ASSERT_NE(unlocked, nullptr);
    g_variant_unref(unlocked);
    EXPECT_EQ(Keychain::read(service, QStringLiteral("account")).data, QByteArray("kept"));
}

// In a child process whose session bus does not exist.
TEST(KeychainDeathTest, NoSecretServiceIsAFailureWithItsCode)
{
    // The threadsafe style runs the child from a fresh start of the test binary. The bus address
    // points at a socket that does not exist, so every call fails to connect.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits 0 only if read, save and remove all fail and the read has error text. The
    // printed status line must match "status".
    EXPECT_EXIT(
        {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tollis-test-bus");
            const auto read = Keychain::read(QStringLiteral("s"), QStringLiteral("a"));
            const auto saved = Keychain::save(QStringLiteral("s"), QStringLiteral("a"), "x");
            const auto removed = Keychain::remove(QStringLiteral("s"), QStringLiteral("a"));
            fprintf(stderr, "status %d: %s\n", read.status, qPrintable(read.errorText));
            std::exit(read.failed() && !saved.ok && !removed.ok && !read.errorText.isEmpty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "status");
}
