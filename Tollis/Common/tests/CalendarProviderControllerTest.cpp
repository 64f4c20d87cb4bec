/*
 * Tests CalendarProviderController against either the real encrypted registry in the test's
 * folders or ScriptedRegistry, an in-memory store that can fail on cue. AfterChange records each
 * saved callback and each change post in the order they happen. kindsIn reads the two mirror files
 * of enabled provider kinds. Each test checks which accounts remain, what both files hold, and
 * that every change, whether accepted, refused or a no-op, ends with the callback followed by the
 * post.
 */
#include "CalendarProviderController.h"

#include <CalendarProviderDatabase.h>
#include <CalendarProviderRegistryRepository.h>
#include <EnabledCalendarAccountsStore.h>
#include <EnabledCalendarProvidersStore.h>
#include <LocalRegistryRepositoryImpl.h>
#include <Notifications/NotificationCenter.h>
#include <Paths/Paths.h>
#include <TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

using namespace tollis::calendarproviders;
using tollis::app::CalendarProviderController;
using tollis::platform::NotificationCenter;
using tollis::platform::Paths;

namespace {

// The registry as the application builds it: the real encrypted store in
// this test's folders, keyed through the test's Secret Service.
CalendarProviderRegistryApplication realRegistry()
{
    // If the store cannot be made, the failure is recorded and the test goes on with a store built
    // from an empty configuration, so the controller can still be constructed.
    const ResultEntity made = CalendarProviderDatabase::make();
    const std::optional<CalendarProviderDatabase> database = made.dataAs<CalendarProviderDatabase>();
    if (!database)
        ADD_FAILURE() << "registry store: " << qPrintable(made.failureText());
    return CalendarProviderRegistryApplication(
        std::make_shared<LocalRegistryRepositoryImpl>(database.value_or(CalendarProviderDatabase(StrovaConfiguration{}))));
}

// The kinds in a mirror file, or nothing when the file is missing or not a
// JSON array of texts.
std::optional<QStringList> kindsIn(const QString &path)
{
    QFile file(path);
    // A missing file gives nullopt, while a file holding [] gives an empty list. The tests compare
    // against QStringList() to require that the file exists.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    if (!json.isArray())
        return std::nullopt;
    QStringList kinds;
    for (const QJsonValue &value : json.array()) {
        if (!value.isString())
            return std::nullopt;
        kinds << value.toString();
    }
    // Sorted, so comparisons do not depend on the order in the file.
    kinds.sort();
    return kinds;
}

std::optional<QStringList> applicationFile()
{
    return kindsIn(QDir(Paths::applicationSupportDirectory()).filePath(EnabledCalendarProvidersStore::fileName));
}

std::optional<QStringList> widgetFile()
{
    return kindsIn(EnabledCalendarAccountsStore::fileURL());
}

// What followed each change, in order: the callback (with the file as it
// was when the callback ran) and the post (with the callbacks counted so far).
struct AfterChange
{
    AfterChange()
    {
        // The lambda captures `this`, so an AfterChange must outlive every post it records.
        // `guard` is handed to observe together with the lambda.
        NotificationCenter::instance()->observe(NotificationCenter::calendarAccountsDidChange, &guard,
                                                [this](const QVariant &payload) {
                                                    EXPECT_FALSE(payload.isValid()) << "the post carries nothing";
                                                    // The callback count at post time shows order:
                                                    // "posted after 1" means the first callback ran
                                                    // before this post.
                                                    events << QStringLiteral("posted after %1").arg(callbacks);
                                                });
    }

    std::function<void()> onSaved()
    {
        return [this] {
            ++callbacks;
            events << QStringLiteral("saved ") + applicationFile().value_or(QStringList{QStringLiteral("<none>")}).join(u',');
        };
    }

    QObject guard;
    int callbacks = 0;
    QStringList events;
};

// An account store in memory, for the failures a real store cannot be made
// to give on cue.
class ScriptedRegistry final : public CalendarProviderRegistryRepository
{
public:
    // create goes through update, so creating an id that already exists replaces that account.
    ResultEntity create(const CalendarProviderEntity &provider) override { return update(provider); }
    ResultEntity update(const CalendarProviderEntity &provider) override
    {
        for (CalendarProviderEntity &account : accounts) {
            if (account.capId == provider.capId) {
                account = provider;
                return ResultEntity::success();
            }
        }
        accounts << provider;
        return ResultEntity::success();
    }
    ResultEntity remove(const QString &id) override
    {
        // Every attempt is logged before any failure, so the test sees the ids that were tried
        // even when a removal fails.
        removeCalls << id;
        if (id == undeletableId)
            return ResultEntity::databaseFailure(QStringLiteral("disk I/O error"));
        accounts.removeIf([&](const CalendarProviderEntity &account) { return account.capId == id; });
        return ResultEntity::success();
    }
    ResultEntity getOne(const QString &) override { return ResultEntity::domainFailure(QStringLiteral("not used")); }
    ResultEntity getAll() override
    {
        // getAll fails while `accounts` stays untouched.
        if (unreadable)
            return ResultEntity::infrastructureFailure(QStringLiteral("Failed to open the database"));
        return ResultEntity::success(accounts);
    }

    CalendarProviderEntityList accounts;
    QString undeletableId;
    bool unreadable = false;
    QStringList removeCalls;
};

// capProvider is left at its default value.
CalendarProviderEntity account(const QString &id, bool enabled = true)
{
    CalendarProviderEntity entity;
    entity.capId = id;
    entity.capDisplayName = QStringLiteral("iOS calendar");
    entity.capDescription = QStringLiteral("Cuenta ") + id;
    entity.capEmail = id + QStringLiteral("@calendar.invalid");
    entity.capIsEnabled = enabled;
    return entity;
}

TEST(CalendarProviderControllerTest, addOnEmptyRegistryRegistersOneEnabledAccountThenWritesCallsAndPosts)
{
    AfterChange after;
    CalendarProviderController controller(realRegistry(), after.onSaved());

    controller.add(AccountProviderEnum::eventKit);

    const CalendarProviderEntityList accounts = controller.getAllAccounts();
    ASSERT_EQ(accounts.size(), 1);
    const CalendarProviderEntity &added = accounts.constFirst();
    // The controller builds the description as "Cuenta " plus the display name, and the e-mail
    // from the kind's name.
    EXPECT_EQ(added.capDescription, QStringLiteral("Cuenta iOS calendar"));
    EXPECT_EQ(added.capDisplayName, QStringLiteral("iOS calendar"));
    EXPECT_EQ(added.capEmail, QStringLiteral("eventKit@calendar.invalid"));
    EXPECT_TRUE(added.capIsEnabled);
    EXPECT_EQ(added.capProvider, AccountProviderEnum::eventKit);
    // An upper-case hex UUID with no braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(added.capId).hasMatch()) << qPrintable(added.capId);

    // File first, then the callback, then the post, once each.
    EXPECT_EQ(after.events, (QStringList{QStringLiteral("saved eventKit"), QStringLiteral("posted after 1")}));
    EXPECT_EQ(applicationFile(), QStringList{QStringLiteral("eventKit")});
    EXPECT_EQ(widgetFile(), QStringList{QStringLiteral("eventKit")});
}

TEST(CalendarProviderControllerTest, refusedSecondAccountStillWritesCallsAndPosts)
{
    AfterChange after;
    CalendarProviderController controller(realRegistry(), after.onSaved());
    controller.add(AccountProviderEnum::eventKit);
    after.events.clear();

    // The system calendar allows one account: the numbered second one
    // ("Cuenta iOS calendar 2", "eventKit2@...") is refused.
    controller.add(AccountProviderEnum::eventKit);

    const CalendarProviderEntityList accounts = controller.getAllAccounts();
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts.constFirst().capDescription, QStringLiteral("Cuenta iOS calendar"));
    // `callbacks` counts across the whole test: the first add plus the refused one makes 2.
    EXPECT_EQ(after.events, (QStringList{QStringLiteral("saved eventKit"), QStringLiteral("posted after 2")}));
}

TEST(CalendarProviderControllerTest, settersKeepTheOtherFieldsAndFollowEveryChange)
{
    AfterChange after;
    CalendarProviderController controller(realRegistry(), after.onSaved());
    controller.add(AccountProviderEnum::eventKit);
    const CalendarProviderEntity original = controller.getAllAccounts().constFirst();

    // Each setter takes an entity and changes one field. The later calls pass a freshly read
    // entity so earlier edits are not overwritten; only the first uses `original`, which is still
    // current at that point.
    controller.setDescription(original, QStringLiteral("  Trabajo  "));
    controller.setEmail(controller.getAllAccounts().constFirst(), QStringLiteral("yo@example.org"));
    controller.setEnabled(controller.getAllAccounts().constFirst(), false);

    const CalendarProviderEntity changed = controller.getAllAccounts().constFirst();
    EXPECT_EQ(changed.capId, original.capId);
    EXPECT_EQ(changed.capDisplayName, original.capDisplayName);
    EXPECT_EQ(changed.capRegisteredAt, original.capRegisteredAt);
    EXPECT_EQ(changed.capDescription, QStringLiteral("  Trabajo  ")) << "texts are passed on untrimmed";
    EXPECT_EQ(changed.capEmail, QStringLiteral("yo@example.org"));
    EXPECT_FALSE(changed.capIsEnabled);

    // The only enabled account switched off: both mirrors hold [].
    EXPECT_EQ(applicationFile(), QStringList());
    EXPECT_EQ(widgetFile(), QStringList());
    // One add and three setters make 4 callbacks.
    EXPECT_EQ(after.callbacks, 4);
    EXPECT_EQ(after.events.constLast(), QStringLiteral("posted after 4"));

    // A change the registry refuses (empty e-mail) is followed all the same.
    controller.setEmail(changed, QStringLiteral("  "));
    EXPECT_EQ(controller.getAllAccounts().constFirst().capEmail, QStringLiteral("yo@example.org"));
    EXPECT_EQ(after.events.constLast(), QStringLiteral("posted after 5"));
}

TEST(CalendarProviderControllerTest, removeSelectedAndRemoveAllEmptyTheRegistry)
{
    AfterChange after;
    CalendarProviderController controller(realRegistry(), after.onSaved());
    controller.add(AccountProviderEnum::eventKit);
    controller.removeSelected(controller.getAllAccounts().constFirst().capId);
    EXPECT_TRUE(controller.getAllAccounts().isEmpty());
    EXPECT_EQ(applicationFile(), QStringList());

    // On an empty registry removeAll deletes nothing and posts exactly once.
    after.events.clear();
    controller.removeAll();
    // add, removeSelected and removeAll make 3. The empty array joins to nothing, which gives
    // "saved ".
    EXPECT_EQ(after.events, (QStringList{QStringLiteral("saved "), QStringLiteral("posted after 3")}));
    EXPECT_EQ(applicationFile(), QStringList());
}

TEST(CalendarProviderControllerTest, removeAllGoesOnPastAFailedDeletion)
{
    auto registry = std::make_shared<ScriptedRegistry>();
    // Only C is disabled. The entities carry no explicit provider, yet the file later lists
    // "eventKit" for B.
    registry->accounts << account(QStringLiteral("A")) << account(QStringLiteral("B")) << account(QStringLiteral("C"), false);
    registry->undeletableId = QStringLiteral("B");
    AfterChange after;
    CalendarProviderController controller(CalendarProviderRegistryApplication(registry), after.onSaved());

    controller.removeAll();

    // All three ids are tried in the order getAll returns them, even though B fails.
    EXPECT_EQ(registry->removeCalls, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    ASSERT_EQ(registry->accounts.size(), 1);
    EXPECT_EQ(registry->accounts.constFirst().capId, QStringLiteral("B"));
    // B is still there and enabled, so the file says so.
    EXPECT_EQ(after.events, (QStringList{QStringLiteral("saved eventKit"), QStringLiteral("posted after 1")}));
}

TEST(CalendarProviderControllerTest, unreadableRegistryListsNothingAndWritesAnEmptyFile)
{
    auto registry = std::make_shared<ScriptedRegistry>();
    registry->accounts << account(QStringLiteral("A"));
    registry->unreadable = true;
    AfterChange after;
    CalendarProviderController controller(CalendarProviderRegistryApplication(registry), after.onSaved());

    // A failed read lists no accounts; removeAll then removes nothing but still writes [] and
    // posts once.
    EXPECT_TRUE(controller.getAllAccounts().isEmpty());
    controller.removeAll();
    EXPECT_TRUE(registry->removeCalls.isEmpty());
    EXPECT_EQ(applicationFile(), QStringList());
    EXPECT_EQ(after.events, (QStringList{QStringLiteral("saved "), QStringLiteral("posted after 1")}));
}

TEST(CalendarProviderControllerTest, syncChangesNoAccountButWritesCallsAndPosts)
{
    AfterChange after;
    CalendarProviderController controller(realRegistry(), after.onSaved());
    controller.add(AccountProviderEnum::eventKit);
    const CalendarProviderEntityList before = controller.getAllAccounts();
    // Files lost since (a new machine, a cleaned folder) come back with the sync.
    QFile::remove(QDir(Paths::applicationSupportDirectory()).filePath(EnabledCalendarProvidersStore::fileName));
    QFile::remove(EnabledCalendarAccountsStore::fileURL());
    after.events.clear();

    controller.syncEnabledProviders();

    EXPECT_EQ(controller.getAllAccounts().size(), before.size());
    EXPECT_EQ(applicationFile(), QStringList{QStringLiteral("eventKit")});
    EXPECT_EQ(widgetFile(), QStringList{QStringLiteral("eventKit")});
    // 2 counts the earlier add's callback as well.
    EXPECT_EQ(after.events, (QStringList{QStringLiteral("saved eventKit"), QStringLiteral("posted after 2")}));
}

TEST(CalendarProviderControllerTest, requestAccessCreatesTheCalendarFolderAndAnswersGranted)
{
    CalendarProviderController controller(realRegistry(), [] {});
    // The test environment starts without the calendar folder, so its creation can be checked.
    ASSERT_FALSE(QDir(tollis::test::calendarHome()).exists());

    std::optional<bool> granted;
    auto task = controller.requestAccess(AccountProviderEnum::eventKit);
    // The answer arrives through a continuation, so the test polls until it has been set.
    task.then([&](bool answer) { granted = answer; });
    ASSERT_TRUE(tollis::test::waitUntil([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);
    EXPECT_TRUE(QDir(tollis::test::calendarHome()).exists());
}

} // namespace
