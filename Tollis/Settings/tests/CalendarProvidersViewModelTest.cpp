// The calendar accounts tab's view model over the real registry (encrypted
// store, keyring) and a calendar folder in the test's own folders: the first
// load, adding an account in each state of the calendar folder and the
// registry, removal with its confirmation, edits, and a screen that goes
// while an add request runs.
#include "CalendarProvidersViewModel.h"

#include "CalendarFixtures.h"

#include <CalendarStore/CalendarAccess.h>
#include <EnabledCalendarAccountsStore.h>
#include <EnabledCalendarProvidersStore.h>
#include <EventKitPermissionRepositoryImpl.h>
#include <Notifications/NotificationCenter.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <TestFiles.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace tollis::app;
using namespace tollis::calendarproviders;
using tollis::platform::NotificationCenter;
using tollis::test::waitUntil;
using Refusal = CalendarProvidersViewModel::AddRefusal;

namespace {

QStringList rawValues(const QSet<AccountProviderEnum> &kinds)
{
    QStringList values;
    for (const AccountProviderEnum kind : kinds)
        values << kind.rawValue();
    values.sort();
    return values;
}

// The enabled kinds in the application's file, or "<none>" when the file was never written.
QStringList applicationKinds()
{
    if (!QFile::exists(EnabledCalendarProvidersStore::fileURL()))
        return {QStringLiteral("<none>")};
    return rawValues(EnabledCalendarProvidersStore::load());
}

QStringList widgetKinds()
{
    if (!QFile::exists(EnabledCalendarAccountsStore::fileURL()))
        return {QStringLiteral("<none>")};
    return rawValues(EnabledCalendarAccountsStore::load());
}

// Reads the accounts straight from the registry rather than through the view model, so tests see
// what was really stored. A failed read falls back to an empty list, which looks the same as an
// empty registry.
CalendarProviderEntityList storedAccounts()
{
    return tollis::test::calendarRegistry().getAll().dataAs<CalendarProviderEntityList>().value_or(CalendarProviderEntityList{});
}

// The calendar-folder access request, held until the test lets it go, so a
// test can act while it runs.
class HeldPermissionRepository final : public CalendarPermissionRepository
{
public:
    // Releases on destruction so that a request still waiting is let through rather than blocking
    // its thread for good.
    ~HeldPermissionRepository() override { release(); }

    // Counts the call before it waits, so a test can see through asked that a request has arrived
    // while it is still held. After release() it hands the request to the real repository.
    ResultEntity requestAccess(AccountProviderEnum provider) override
    {
        // The count is atomic because the request's thread increments it while the test thread
        // reads it inside waitUntil.
        ++asked;
        std::unique_lock lock(m_mutex);
        // The predicate form also covers a release() that came before the wait began, and any
        // spurious wakeup.
        m_released.wait(lock, [this] { return m_isReleased; });
        return m_real.requestAccess(provider);
    }

    // Sets the flag under the mutex, so a waiter cannot check the flag and then miss the notify.
    // Releasing is one way: every later request passes straight through, and calling it again, as
    // the destructor does, changes nothing.
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_isReleased = true;
        m_released.notify_all();
    }

    // Counts the requests that have started, including those still held.
    std::atomic<int> asked = 0;

private:
    EventKitPermissionRepositoryImpl m_real;
    std::mutex m_mutex;
    std::condition_variable m_released;
    // Guarded by m_mutex and never reset once true.
    bool m_isReleased = false;
};

// Installs the English translations so messages can be compared as English text, and counts every
// calendarAccountsDidChange post in m_posts for the tests to check.
class CalendarProvidersViewModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_translator.load(QStringLiteral(":/i18n/tollis_en.qm")));
        QCoreApplication::installTranslator(&m_translator);
        // m_guard is the observing context. Each post increments m_posts, so a test can check that
        // reading posts nothing and that each stored change posts once.
        NotificationCenter::instance()->observe(NotificationCenter::calendarAccountsDidChange, &m_guard,
                                                [this](const QVariant &) { ++m_posts; });
    }

    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }

    // A view model whose first load has been applied.
    std::unique_ptr<CalendarProvidersViewModel> loadedViewModel()
    {
        // load() works in the background: isLoading turns true at the call and false once the
        // result is applied, so the helper waits for that. It uses EXPECT rather than ASSERT
        // because gtest's ASSERT cannot be used in a function that returns a value.
        auto viewModel = std::make_unique<CalendarProvidersViewModel>();
        viewModel->load();
        EXPECT_TRUE(waitUntil([&] { return !viewModel->isLoading(); }));
        return viewModel;
    }

    // Runs the picker's Continue to its end.
    static void addThroughPicker(CalendarProvidersViewModel &viewModel, const QString &kind = QStringLiteral("eventKit"))
    {
        // Takes the count before the request, so the wait ends on this request and not on one that
        // finished earlier. requestAddProvider opens the picker and addProvider is its Continue.
        const int finished = viewModel.finishedAddRequests();
        viewModel.requestAddProvider();
        viewModel.addProvider(kind);
        // A failing ASSERT here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(waitUntil([&] { return viewModel.finishedAddRequests() == finished + 1; }));
    }

    QTranslator m_translator;
    QObject m_guard;
    // The number of calendarAccountsDidChange posts since SetUp.
    int m_posts = 0;
};

TEST_F(CalendarProvidersViewModelTest, firstLoadOnAnEmptyRegistryOffersTheSystemCalendar)
{
    auto viewModel = std::make_unique<CalendarProvidersViewModel>();
    // Before load() has read the accounts, nothing may be added.
    EXPECT_FALSE(viewModel->canAdd()) << "what may be added is known once the accounts are read";
    viewModel->load();
    EXPECT_TRUE(viewModel->isLoading());
    ASSERT_TRUE(waitUntil([&] { return !viewModel->isLoading(); }));

    EXPECT_TRUE(viewModel->hasApplication());
    EXPECT_TRUE(viewModel->isAccountsEmpty());
    EXPECT_FALSE(viewModel->selectedAccountID().has_value());
    EXPECT_FALSE(viewModel->hasSelectedAccount());
    EXPECT_TRUE(viewModel->canAdd());
    EXPECT_FALSE(viewModel->canRemove());
    EXPECT_EQ(viewModel->availableProviderRawValues(), QStringList{QStringLiteral("eventKit")});
    EXPECT_EQ(m_posts, 0) << "reading changes nothing";
}

// Ids are picked so that their order (A before B) differs from the order of storing (B first).
// Selecting B-FIRST therefore shows that the first account in registry order is chosen.
TEST_F(CalendarProvidersViewModelTest, firstLoadSelectsTheFirstAccountAndASecondLoadReadsNothing)
{
    // Two accounts as another copy of the registry could have left them: the
    // one-account rule applies to new registrations, not to what is stored.
    CalendarProviderEntity first;
    first.capId = QStringLiteral("B-FIRST");
    first.capDisplayName = QStringLiteral("iOS calendar");
    first.capDescription = QStringLiteral("Trabajo");
    first.capEmail = QStringLiteral("me@example.org");
    CalendarProviderEntity second = first;
    second.capId = QStringLiteral("A-SECOND");
    second.capDescription = QStringLiteral("Casa");
    // Stored directly through the registry, not through the view model, so no post and no rule on
    // new registrations applies.
    ASSERT_TRUE(tollis::test::calendarRegistry().update(first).result);
    ASSERT_TRUE(tollis::test::calendarRegistry().update(second).result);

    // Counts how often the view model opens the registry through its makeDatabase seam.
    std::atomic<int> opened = 0;
    CalendarProvidersViewModel::Seams seams = CalendarProvidersViewModel::seams();
    seams.makeDatabase = [&opened] {
        ++opened;
        return CalendarProviderDatabase::make();
    };
    // The view model is made after this line, while the replaced seams are in place.
    CalendarProvidersViewModel::Override override(seams);
    const auto viewModel = loadedViewModel();

    ASSERT_EQ(viewModel->accounts().size(), 2);
    EXPECT_EQ(viewModel->selectedAccountIDText(), QStringLiteral("B-FIRST")) << "registry order, not id order";
    EXPECT_EQ(viewModel->selectedAccountDescription(), QStringLiteral("Trabajo"));
    EXPECT_FALSE(viewModel->canAdd()) << "the system calendar allows one account";

    // The account is removed behind the view model's back. The second load() finishes at once,
    // opens no database (opened stays 1) and still shows two accounts.
    ASSERT_TRUE(tollis::test::calendarRegistry().remove(QStringLiteral("A-SECOND")).result);
    viewModel->load();
    EXPECT_FALSE(viewModel->isLoading());
    EXPECT_EQ(opened.load(), 1);
    EXPECT_EQ(viewModel->accounts().size(), 2) << "the list is read again only on the next change";
}

// Adding through the picker in each state of the calendar folder and the
// registry: what is stored and selected, what the screen shows, in which
// order, and what the rest of the application is told.
struct AddCase
{
    // Used by PrintTo and by the instantiation's name generator, so it must be a valid gtest
    // parameter name: letters, digits or underscores only.
    const char *name;
    // Prepares the calendar folder.
    std::function<void()> prepare;
    // When true, makeDatabase returns an infrastructure failure, so the load and the add both meet
    // a broken registry.
    bool registryBroken = false;
    // When false, servedKinds is emptied, so no kind may be added.
    bool kindServed = true;
    // The kind passed to addProvider; an unknown one such as "google" is refused like an unserved
    // kind.
    QString kind = QStringLiteral("eventKit");
    // none means the add is expected to succeed; any other value is the refusal the alert must
    // report.
    Refusal refusal = Refusal::none;
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const AddCase &c, std::ostream *out)
{
    *out << c.name;
}

class AddAccountTest : public CalendarProvidersViewModelTest, public testing::WithParamInterface<AddCase>
{
};

TEST_P(AddAccountTest, storesAndShowsTheOutcome)
{
    const AddCase &c = GetParam();
    if (c.prepare)
        c.prepare();
    // Read after prepare(), which may point the calendar home at another path through the
    // environment.
    const QString root = tollis::platform::CalendarAccess::defaultRootPath();

    CalendarProvidersViewModel::Seams seams = CalendarProvidersViewModel::seams();
    if (c.registryBroken)
        seams.makeDatabase = [] { return ResultEntity::infrastructureFailure(QStringLiteral("The keyring is locked")); };
    if (!c.kindServed)
        seams.servedKinds.clear();
    CalendarProvidersViewModel::Override override(seams);
    const auto viewModel = loadedViewModel();
    // A broken registry still allows adding; only an emptied servedKinds turns canAdd off.
    EXPECT_EQ(viewModel->canAdd(), c.kindServed) << "a failed load still offers the system calendar";

    QStringList steps;
    // Records the picker and alert changes in the order they happen, for instance "picker 1",
    // "picker 0", "alert 1" for a refusal.
    QObject::connect(viewModel.get(), &CalendarProvidersViewModel::isShowingProviderPickerChanged, &m_guard,
                     [&] { steps << QStringLiteral("picker %1").arg(viewModel->isShowingProviderPicker()); });
    QObject::connect(viewModel.get(), &CalendarProvidersViewModel::permissionDeniedAlertChanged, &m_guard,
                     [&] { steps << QStringLiteral("alert %1").arg(viewModel->isShowingPermissionDeniedAlert()); });

    // Taken before the add, so the owner-only check below applies only when the add itself made
    // the folder.
    const bool rootExisted = QFileInfo::exists(root);
    viewModel->requestAddProvider();
    viewModel->addProvider(c.kind);
    // finishedAddRequests also counts refused requests, so every case waits for exactly one.
    ASSERT_TRUE(waitUntil([&] { return viewModel->finishedAddRequests() == 1; }));

    // With a broken registry the stored list is not read and is treated as empty.
    const CalendarProviderEntityList stored = c.registryBroken ? CalendarProviderEntityList{} : storedAccounts();
    if (c.refusal == Refusal::none) {
        EXPECT_EQ(steps, (QStringList{"picker 1", "picker 0"}));
        ASSERT_EQ(stored.size(), 1);
        const CalendarProviderEntity &added = stored.constFirst();
        EXPECT_EQ(added.capDescription, QStringLiteral("Cuenta iOS calendar"));
        EXPECT_EQ(added.capEmail, QStringLiteral("eventKit@calendar.invalid"));
        EXPECT_TRUE(added.capIsEnabled);
        EXPECT_EQ(viewModel->selectedAccountIDText(), added.capId);
        EXPECT_TRUE(viewModel->hasSelectedAccount());
        EXPECT_FALSE(viewModel->canAdd()) << "one account of the kind, and it is there";
        EXPECT_FALSE(viewModel->isShowingPermissionDeniedAlert());
        if (!rootExisted) {
            // The group and other bits. An empty AND leaves only owner bits: mode 0700 passes,
            // while 0755 fails because ReadGroup, ExeGroup, ReadOther and ExeOther are set.
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                | QFile::WriteOther | QFile::ExeOther;
            EXPECT_TRUE(QFileInfo(root).isDir());
            EXPECT_EQ(QFile::permissions(root) & others, QFile::Permissions()) << "made for its owner only";
        }
        EXPECT_EQ(applicationKinds(), QStringList{"eventKit"});
        EXPECT_EQ(widgetKinds(), QStringList{"eventKit"});
        // Exactly one post for the one account stored.
        EXPECT_EQ(m_posts, 1);
        return;
    }

    // The picker goes, then the alert says why; nothing is stored or told.
    EXPECT_EQ(steps, (QStringList{"picker 1", "picker 0", "alert 1"}));
    EXPECT_EQ(viewModel->addRefusal(), c.refusal);
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_TRUE(viewModel->accounts().isEmpty());
    EXPECT_FALSE(viewModel->selectedAccountID().has_value());
    EXPECT_EQ(applicationKinds(), QStringList{"<none>"});
    EXPECT_EQ(m_posts, 0);
    // Each refusal has its own message, checked case by case below.
    const QString message = viewModel->permissionDeniedMessage();
    switch (c.refusal) {
    case Refusal::accessNotGranted:
        EXPECT_TRUE(message.contains(root)) << qPrintable(message);
        EXPECT_TRUE(message.contains(QStringLiteral("read and write"))) << qPrintable(message);
        break;
    case Refusal::kindNotServed:
        EXPECT_EQ(message, QStringLiteral("This kind of calendar account cannot be used on this computer."));
        // The kind is refused before any access is asked, so the calendar folder is never made.
        EXPECT_FALSE(QFileInfo::exists(root)) << "no access was asked for";
        break;
    case Refusal::registryUnavailable:
        EXPECT_TRUE(message.contains(QStringLiteral("keyring"))) << qPrintable(message);
        EXPECT_FALSE(QFileInfo::exists(root)) << "no access was asked for";
        // The widget store is left unwritten as well when the registry cannot be reached.
        EXPECT_EQ(widgetKinds(), QStringList{"<none>"});
        break;
    case Refusal::none:
        break;
    }

    // Dismissing clears the alert, whichever refusal raised it.
    viewModel->dismissPermissionDeniedAlert();
    EXPECT_FALSE(viewModel->isShowingPermissionDeniedAlert());
}

// Puts a plain file where the calendar folder belongs, so the folder cannot be used.
void makeRootAFile()
{
    ASSERT_TRUE(tollis::test::writeFile(tollis::test::calendarHome(), "not a folder\n"));
}

// Points the calendar home below a plain file, so the folder cannot be made because one of its
// parents is a file. A failing ASSERT returns from this helper only.
void makeRootUnderAFile()
{
    const QString file = tollis::test::testHome() + QStringLiteral("/plain");
    ASSERT_TRUE(tollis::test::writeFile(file, "not a folder\n"));
    qputenv("TOLLIS_CALENDAR_HOME", QFile::encodeName(file + QStringLiteral("/calendars")));
}

// One instance per case. Fields a case leaves out keep AddCase's defaults, and the lambda names
// each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddAccountTest,
    testing::Values(AddCase{.name = "rootMissingIsCreatedOwnerOnly"},
                    AddCase{.name = "rootUsable", .prepare = [] { QDir().mkpath(tollis::test::calendarHome()); }},
                    // Even the superuser, who may read and write any file, is refused a file as root.
                    AddCase{.name = "rootIsAPlainFile", .prepare = makeRootAFile, .refusal = Refusal::accessNotGranted},
                    AddCase{.name = "rootCannotBeMade", .prepare = makeRootUnderAFile, .refusal = Refusal::accessNotGranted},
                    AddCase{.name = "registryUnavailable", .registryBroken = true, .refusal = Refusal::registryUnavailable},
                    AddCase{.name = "kindNotServed", .kindServed = false, .refusal = Refusal::kindNotServed},
                    AddCase{.name = "unknownKind", .kind = QStringLiteral("google"), .refusal = Refusal::kindNotServed}),
    [](const testing::TestParamInfo<AddCase> &param) { return std::string(param.param.name); });

TEST_F(CalendarProvidersViewModelTest, pickerStaysWhileAccessIsAskedAndTwoContinuesAddOneAccount)
{
    // Shared, so the seam hands the view model the same repository the test releases.
    const auto held = std::make_shared<HeldPermissionRepository>();
    CalendarProvidersViewModel::Seams seams = CalendarProvidersViewModel::seams();
    seams.makePermissionRepository = [held] { return held; };
    CalendarProvidersViewModel::Override override(seams);
    const auto viewModel = loadedViewModel();

    viewModel->requestAddProvider();
    viewModel->addProvider(QStringLiteral("eventKit"));
    viewModel->addProvider(QStringLiteral("eventKit"));
    // Reaching 2 while the first request is still held shows that the second Continue was not
    // queued behind the first.
    ASSERT_TRUE(waitUntil([&] { return held->asked == 2; }));
    EXPECT_TRUE(viewModel->isShowingProviderPicker()) << "the picker stays while access is asked";

    held->release();
    ASSERT_TRUE(waitUntil([&] { return viewModel->finishedAddRequests() == 2; }));
    // Both requests finish, but only one account is stored.
    EXPECT_EQ(storedAccounts().size(), 1);
    EXPECT_EQ(viewModel->accounts().size(), 1);
    EXPECT_FALSE(viewModel->isShowingProviderPicker());
    EXPECT_FALSE(viewModel->isShowingPermissionDeniedAlert()) << "a refused second registration shows nothing";
}

TEST_F(CalendarProvidersViewModelTest, screenClosedWhileAccessIsAskedStillRegistersTheAccount)
{
    const auto held = std::make_shared<HeldPermissionRepository>();
    CalendarProvidersViewModel::Seams seams = CalendarProvidersViewModel::seams();
    seams.makePermissionRepository = [held] { return held; };
    CalendarProvidersViewModel::Override override(seams);
    auto viewModel = loadedViewModel();
    viewModel->requestAddProvider();
    viewModel->addProvider(QStringLiteral("eventKit"));
    ASSERT_TRUE(waitUntil([&] { return held->asked == 1; }));

    // The view model is destroyed while its request is held, and only then is the request let go.
    viewModel.reset();
    held->release();
    // Waiting for the post rather than for finishedAddRequests, since the view model that counts
    // requests is gone.
    ASSERT_TRUE(waitUntil([&] { return m_posts == 1; }));
    ASSERT_EQ(storedAccounts().size(), 1);
    EXPECT_EQ(applicationKinds(), QStringList{"eventKit"});
}

TEST_F(CalendarProvidersViewModelTest, removeAsksFirstAndClearsTheSelection)
{
    const auto viewModel = loadedViewModel();
    addThroughPicker(*viewModel);
    const QString id = viewModel->selectedAccountIDText();

    // Cancelled: nothing changes.
    viewModel->requestRemove();
    EXPECT_TRUE(viewModel->isDeleteConfirmationDrawn());
    EXPECT_EQ(viewModel->deleteConfirmationTitle(),
              QStringLiteral("Remove the iOS calendar account? Its meetings will no longer show in Tollis."));
    EXPECT_EQ(viewModel->deleteConfirmationIconSystemName(), QStringLiteral("icloud.fill"));
    viewModel->cancelRemove();
    EXPECT_FALSE(viewModel->isShowingDeleteConfirmation());
    EXPECT_EQ(storedAccounts().size(), 1);
    EXPECT_EQ(viewModel->selectedAccountIDText(), id);

    viewModel->requestRemove();
    viewModel->confirmRemove();
    EXPECT_FALSE(viewModel->isShowingDeleteConfirmation());
    EXPECT_TRUE(storedAccounts().isEmpty());
    EXPECT_TRUE(viewModel->accounts().isEmpty());
    EXPECT_FALSE(viewModel->selectedAccountID().has_value());
    EXPECT_FALSE(viewModel->canRemove());
    EXPECT_TRUE(viewModel->canAdd());
    EXPECT_EQ(applicationKinds(), QStringList{});
    EXPECT_EQ(widgetKinds(), QStringList{});
    // One post for the add and one for the removal.
    EXPECT_EQ(m_posts, 2);
}

TEST_F(CalendarProvidersViewModelTest, aSelectionThatNamesNoAccountLeavesNoConfirmationPending)
{
    const auto viewModel = loadedViewModel();
    addThroughPicker(*viewModel);
    const QString id = viewModel->selectedAccountIDText();

    // An id with no account: the selection still counts for canRemove, but there is no selected
    // account to confirm a removal of.
    viewModel->select(QStringLiteral("GONE"));
    EXPECT_TRUE(viewModel->canRemove()) << "minus stays on";
    EXPECT_FALSE(viewModel->hasSelectedAccount());
    viewModel->requestRemove();
    EXPECT_FALSE(viewModel->isShowingDeleteConfirmation());

    // Nothing comes back unasked once a real account is selected again.
    viewModel->select(id);
    // The requestRemove made while the unknown id was selected leaves no confirmation waiting to
    // appear.
    EXPECT_FALSE(viewModel->isDeleteConfirmationDrawn());
}

TEST_F(CalendarProvidersViewModelTest, editsAreStoredAsTypedAndARefusedEmailIsAnnouncedBack)
{
    const auto viewModel = loadedViewModel();
    addThroughPicker(*viewModel);
    // Counts selectedAccountChanged over the four edits below.
    QSignalSpy announced(viewModel.get(), &CalendarProvidersViewModel::selectedAccountChanged);

    viewModel->setSelectedAccountDescription(QString());
    EXPECT_EQ(storedAccounts().constFirst().capDescription, QString()) << "an empty description is stored";

    viewModel->setSelectedAccountEmail(QStringLiteral(" a@b "));
    EXPECT_EQ(storedAccounts().constFirst().capEmail, QStringLiteral(" a@b ")) << "untrimmed";

    // Taken before the refused edit, to check below that the refusal still raises the revision.
    const int revision = viewModel->selectedAccountRevision();
    viewModel->setSelectedAccountEmail(QStringLiteral("  "));
    EXPECT_EQ(storedAccounts().constFirst().capEmail, QStringLiteral(" a@b ")) << "refused";
    EXPECT_EQ(viewModel->selectedAccountEmail(), QStringLiteral(" a@b "));
    EXPECT_GT(viewModel->selectedAccountRevision(), revision) << "announced again, so the field gets it back";

    viewModel->setSelectedAccountEnabled(false);
    EXPECT_FALSE(storedAccounts().constFirst().capIsEnabled);
    EXPECT_FALSE(viewModel->selectedAccountIsEnabled());
    EXPECT_EQ(applicationKinds(), QStringList{});
    EXPECT_EQ(widgetKinds(), QStringList{});
    // One post for the add plus one for each of the four edits: description, e-mail, refused
    // e-mail and enabled.
    EXPECT_EQ(m_posts, 1 + 4) << "every change is told, refused ones too";
    EXPECT_EQ(announced.count(), 4);
}

TEST_F(CalendarProvidersViewModelTest, listRowsChangeInPlace)
{
    const auto viewModel = loadedViewModel();
    CalendarProviderAccountsModel *rows = viewModel->accountsModel();
    // Fatal mode aborts at the first breach of the item-model rules while the rows change.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);

    addThroughPicker(*viewModel);
    // The add inserts one row rather than resetting the model.
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(rows->rowCount(), 1);
    const QModelIndex row = rows->index(0);
    EXPECT_EQ(row.data(CalendarProviderAccountsModel::ProviderNameRole).toString(), QStringLiteral("iOS calendar"));
    EXPECT_EQ(row.data(CalendarProviderAccountsModel::IconSystemNameRole).toString(), QStringLiteral("icloud.fill"));
    EXPECT_TRUE(row.data(CalendarProviderAccountsModel::IsSelectedRole).toBool());

    // A keystroke changes the one role it touches; switching the account
    // off changes nothing the row shows.
    changed.clear();
    viewModel->setSelectedAccountDescription(QStringLiteral("Cuenta iOS calendarX"));
    viewModel->setSelectedAccountEnabled(false);
    ASSERT_EQ(changed.count(), 1);
    // The third argument of dataChanged is the list of roles; only the description role may appear
    // in it.
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{CalendarProviderAccountsModel::AccountDescriptionRole});
    EXPECT_EQ(row.data(CalendarProviderAccountsModel::AccountDescriptionRole).toString(), QStringLiteral("Cuenta iOS calendarX"));

    changed.clear();
    // Selecting an id with no account still clears IsSelected on the existing row, in a single
    // dataChanged.
    viewModel->select(QStringLiteral("OTHER"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(row.data(CalendarProviderAccountsModel::IsSelectedRole).toBool());

    viewModel->select(viewModel->accounts().constFirst().capId);
    viewModel->requestRemove();
    viewModel->confirmRemove();
    // The removal emits rowsRemoved without a model reset.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

} // namespace
