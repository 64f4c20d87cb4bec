/*
 * Tests BitacoraViewModel from start to end. It covers loading each project's note of the selected
 * day, applying only the latest load when the day or account changes mid-load, storing text under
 * the day and account where it was typed, the confirmed deletion flow, and what BitacoraNoteKeeper
 * keeps after the screen is destroyed. The fixture stores a user, adds one project and pins
 * AppClock to a fixed afternoon. It also overrides TaskAccountWiring so that every account gets
 * the same local applications, whose gates and failWrites let a test hold or fail single calls.
 * loaded() waits until a given number of loads has been applied and loading has ended.
 */
#include "BitacoraViewModel.h"

#include "AppClock.h"
#include "BitacoraNoteKeeper.h"
#include "BitacoraProjectRowState.h"
#include "LogbookFixtures.h"

#include <Notifications/NotificationCenter.h>
#include <RemoteTaskBackend.h>
#include <TestEnvironment.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::login::UserEntity;
using tollis::platform::NotificationCenter;
using tollis::tasks::BitacoraEntryEntity;
using tollis::tasks::ProjectEntity;
using State = BitacoraProjectRowState;

namespace {

const QString b = State::bullet;

// The logbook over the real local stores (its calls holdable), the user
// stored as the application stores it, the clock on 7 May 2026.
class BitacoraViewModelTest : public testing::Test
{
protected:
    // The user is stored before any view model reads the account, and the project is owned by that
    // user, so the first load finds it.
    BitacoraViewModelTest()
    {
        user.usrFirstName = "Ana";
        test::storeUser(user);
        project = addProject(userId(), "Roadmap");
    }

    QUuid userId() const { return QUuid::fromString(user.usrId); }

    ProjectEntity addProject(const QUuid &owner, const QString &name)
    {
        const ProjectEntity made{.prjUserId = owner, .prjName = name};
        EXPECT_TRUE(logbook.applications.projects.newProject(made).result);
        return made;
    }

    void addNote(const QUuid &owner, const QDate &day, const QString &text)
    {
        // Notes are stored under midnight UTC of the day, the key form the controller reads.
        EXPECT_TRUE(logbook.applications.bitacora.newEntry({.bteUserId = owner, .prjId = project.prjId,
                                                            .bteDate = QDateTime(day, QTime(0, 0), QTimeZone::utc()),
                                                            .bteContent = text}).result);
    }

    QStringList notes(const QUuid &owner, const QDate &day) const
    {
        QStringList texts;
        const auto all = logbook.applications.bitacora.getAllEntries(owner, std::nullopt).dataAs<QList<BitacoraEntryEntity>>().value_or(QList<tollis::tasks::BitacoraEntryEntity>{});
        for (const BitacoraEntryEntity &entry : all) {
            // Matches on the date of bteDate alone, across every project of the owner.
            if (entry.bteDate.date() == day)
                texts << entry.bteContent;
        }
        return texts;
    }

    TaskAccountWiring::Seams seams()
    {
        TaskAccountWiring::Seams seams = TaskAccountWiring::seams();
        // The applications are captured by copy, so every account, local or Google, is served by
        // these same stores. The only exception is a Google account with no API client, which gets
        // an infrastructure failure.
        seams.makeApplications = [applications = logbook.applications](bool google, const std::optional<tollis::networking::APIClient> &client) {
            if (google && !client)
                return tollis::tasks::ResultEntity::infrastructureFailure("No hay conexión configurada para la cuenta de Google");
            return tollis::tasks::ResultEntity::success(applications);
        };
        return seams;
    }

    bool loaded(BitacoraViewModel &model, int loads = 1)
    {
        // The applied count alone is not enough, since a newer load may still be running; loading
        // must also have ended.
        return tollis::test::waitUntil([&] { return model.appliedLoads() >= loads && !model.isLoading(); });
    }

    test::LocalLogbook logbook;
    UserEntity user;
    ProjectEntity project;
    // seams() copies logbook.applications, so logbook has to be declared, and therefore
    // initialised, before this member.
    TaskAccountWiring::Override wiring{seams()};
    // Pins AppClock::now, which fixes what "today" is for the view model and the day watcher.
    AppClock::Override clock{QDateTime(QDate(2026, 5, 7), QTime(15, 0))};
    const QDate today{2026, 5, 7};
};

} // namespace

TEST_F(BitacoraViewModelTest, showsEachProjectsNoteOfTheDayAndLoadsOnce)
{
    addNote(userId(), today, "7:\n\n" + b + "stand-up notes");
    addNote(userId(), today.addDays(1), "tomorrow");
    BitacoraViewModel model;
    // Loading is reported even before start, so the screen never briefly shows empty rows as a
    // finished result.
    EXPECT_TRUE(model.isLoading());
    model.start();
    ASSERT_TRUE(loaded(model));
    ASSERT_EQ(model.rows()->rowCount(), 1);
    EXPECT_EQ(model.rowState(project.prjId)->text(), "7:\n\n" + b + "stand-up notes");
    EXPECT_TRUE(model.isToday());
    // A second start once started loads nothing; waiting for idle workers makes the count check
    // meaningful.
    model.start();
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(model.appliedLoads(), 1) << "shown again: nothing reloads";

    QSignalSpy loading(&model, &BitacoraViewModel::isLoadingChanged);
    // Moves the selection by one day, keeping the time of day, and reloads that day's notes.
    model.goToDay(1);
    ASSERT_TRUE(loaded(model, 2));
    // Loading went on and then off, so at least two change signals.
    EXPECT_GE(loading.count(), 2) << "loading showed, then ended";
    EXPECT_EQ(model.rowState(project.prjId)->text(), "tomorrow");
    EXPECT_EQ(model.selectedDate().time(), QTime(15, 0)) << "the time of day is kept";
    EXPECT_FALSE(model.isToday());
}

TEST_F(BitacoraViewModelTest, aDayChangeDuringTheFirstLoadShowsOnlyTheNewDay)
{
    addNote(userId(), today, "7:\n\n" + b + "keep me");
    // Holds the first read of entries, so the day changes arrive while the first load is still
    // pending.
    logbook.repository->getAllGate.close();
    BitacoraViewModel model;
    model.start();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return logbook.repository->getAllGate.waiting() == 1; }));
    model.goToDay(1);
    model.goToDay(1);
    logbook.repository->getAllGate.open();
    ASSERT_TRUE(loaded(model));
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    // Only the load for two days ahead is applied; the held first load and the one in between are
    // dropped. That day has no note, so the row is empty.
    EXPECT_EQ(model.appliedLoads(), 1) << "only the latest load shows";
    State *row = model.rowState(project.prjId);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), QString());
    // Focusing and leaving the empty editor of the new day deletes nothing.
    row->setFocused(true);
    row->setFocused(false);
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(notes(userId(), today), QStringList{"7:\n\n" + b + "keep me"});
    EXPECT_EQ(logbook.repository->deletes, 0);
}

TEST_F(BitacoraViewModelTest, aDeletionThatEndsOnAnotherDayLeavesThatDaysNote)
{
    addNote(userId(), today, "today");
    addNote(userId(), today.addDays(1), "tomorrow");
    BitacoraViewModel model;
    model.start();
    ASSERT_TRUE(loaded(model));
    // The row holds a saved entry, so the tap only asks; the view model records a pending
    // deletion.
    model.rowState(project.prjId)->deleteTapped();
    ASSERT_TRUE(model.hasPendingDeletion());
    logbook.repository->deleteGate.close();
    model.confirmDeletion();
    EXPECT_FALSE(model.hasPendingDeletion()) << "the confirmation closes first";
    ASSERT_TRUE(tollis::test::waitUntil([&] { return logbook.repository->deleteGate.waiting() == 1; }));
    // The day changes while the delete is held, and the new day's load is applied first.
    model.goToDay(1);
    ASSERT_TRUE(loaded(model, 2));
    logbook.repository->deleteGate.open();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return notes(userId(), today).isEmpty(); }));
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    // When the held delete ends, today's note is gone from the store. The model, now showing
    // tomorrow, keeps tomorrow's entry, its tick stays 0 and no error is shown.
    EXPECT_TRUE(model.entries().contains(project.prjId));
    EXPECT_EQ(model.deletionTick(project.prjId), 0);
    EXPECT_EQ(model.rowState(project.prjId)->text(), "tomorrow");
    EXPECT_FALSE(model.hasError());
}

TEST_F(BitacoraViewModelTest, aFailedSaveKeepsTheNoteItWritesToSoOneEntryRemains)
{
    addNote(userId(), today, "7:\n\n" + b + "draft");
    BitacoraViewModel model;
    model.start();
    ASSERT_TRUE(loaded(model));
    State *row = model.rowState(project.prjId);
    row->setFocused(true);
    logbook.repository->failWrites = true;
    row->edit(row->text() + " v2");
    row->runScheduledAutosave();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return row->hasSaveError(); }));
    // The failed update leaves the entry in the model, so the next save updates it instead of
    // creating a second note.
    EXPECT_TRUE(model.entries().contains(project.prjId));
    logbook.repository->failWrites = false;
    row->edit(row->text() + " v3");
    row->runScheduledAutosave();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return row->saveSuccess(); }));
    EXPECT_EQ(notes(userId(), today), QStringList{"7:\n\n" + b + "draft v2 v3"});
}

TEST_F(BitacoraViewModelTest, aSaveHeldBetweenCheckAndWriteNeverRecreatesADeletedNote)
{
    addNote(userId(), today, "7:\n\n" + b + "old");
    BitacoraViewModel model;
    model.start();
    ASSERT_TRUE(loaded(model));
    State *row = model.rowState(project.prjId);
    row->setFocused(true);
    row->edit(row->text() + " new");
    // The update is held after it started, so the deletion is confirmed while that write is
    // pending.
    logbook.repository->updateGate.close();
    row->runScheduledAutosave();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return logbook.repository->updateGate.waiting() == 1; }));
    row->deleteTapped();
    model.confirmDeletion();
    // Only the held save is running; the confirmed deletion is queued behind it.
    EXPECT_TRUE(tollis::test::waitUntilWorkersIdle(1)) << "only the held save runs";
    EXPECT_EQ(logbook.repository->deletes, 0) << "the deletion waits for the save of its note";
    logbook.repository->updateGate.open();
    // The tick rises once the deletion has been applied. The held update did not bring the note
    // back, the entry is gone and the row is cleared.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return model.deletionTick(project.prjId) == 1; }));
    EXPECT_TRUE(notes(userId(), today).isEmpty());
    EXPECT_FALSE(model.entries().contains(project.prjId));
    EXPECT_EQ(row->text(), QString());
}

TEST_F(BitacoraViewModelTest, textTypedJustBeforeLeavingIsStoredWhereItWasTyped)
{
    // Kept because the stored user changes during the test.
    const QUuid first = userId();
    {
        BitacoraViewModel model;
        model.start();
        ASSERT_TRUE(loaded(model));
        State *row = model.rowState(project.prjId);
        row->setFocused(true);
        row->edit(row->text() + "before the day change");
        // Changing the day saves what was typed under the day it was typed on, whose title is
        // "7:".
        model.goToDay(1);
        ASSERT_TRUE(loaded(model, 2));
        ASSERT_TRUE(tollis::test::waitUntil([&] { return notes(first, today).size() == 1; }));

        // Typed, then another account signs in.
        row = model.rowState(project.prjId);
        row->setFocused(true);
        row->edit(row->text() + "before the account change");
        UserEntity other;
        test::storeUser(other);
        // The notification reloads the account; the text typed for the first user is stored under
        // tomorrow for that user.
        NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
        ASSERT_TRUE(loaded(model, 3));
        EXPECT_EQ(model.userId(), QUuid::fromString(other.usrId));
        EXPECT_EQ(model.rows()->rowCount(), 0) << "the other user has no projects";
        ASSERT_TRUE(tollis::test::waitUntil([&] { return notes(first, today.addDays(1)).size() == 1; }));

        // Typed, then the screen goes.
        test::storeUser(user);
        NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
        // Back on the first user, the row shows tomorrow's stored note, and the text appended
        // after it is pending when the scope ends and the model is destroyed.
        ASSERT_TRUE(loaded(model, 4));
        row = model.rowState(project.prjId);
        ASSERT_TRUE(row);
        row->setFocused(true);
        row->edit(row->text() + " and before leaving");
    }
    // Waits up to 10 seconds for the keeper's writes, which store what was typed just before the
    // model went.
    ASSERT_TRUE(BitacoraNoteKeeper::instance()->finishWrites(10'000));
    // Both edits land in one note under tomorrow's title "8:", because the second edit was
    // appended to the text already stored.
    EXPECT_EQ(notes(first, today.addDays(1)), QStringList{"8:\n\n" + b + "before the account change and before leaving"});
    EXPECT_EQ(notes(first, today), QStringList{"7:\n\n" + b + "before the day change"});
}

TEST_F(BitacoraViewModelTest, aNoteWhoseSaveFailedOutlivesTheScreenAndIsWrittenOnceAtTheEnd)
{
    // Built the same way the rows build their keys, from AppClock's current moment.
    const BitacoraNoteKey key{userId(), project.prjId, BitacoraController::utcMidnight(tollis::app::AppClock::now())};
    {
        BitacoraViewModel model;
        model.start();
        ASSERT_TRUE(loaded(model));
        State *row = model.rowState(project.prjId);
        row->setFocused(true);
        row->edit(row->text() + "first");
        logbook.repository->failWrites = true;
        logbook.repository->newGate.close();
        row->runScheduledAutosave();
        ASSERT_TRUE(tollis::test::waitUntil([&] { return logbook.repository->newGate.waiting() == 1; }));
        row->edit(row->text() + " typed meanwhile");
        logbook.repository->newGate.open();
        ASSERT_TRUE(tollis::test::waitUntil([&] { return row->hasSaveError(); }));
        // After the failure nothing is queued, even though text was typed during the save: there
        // is no automatic retry.
        EXPECT_FALSE(BitacoraNoteKeeper::instance()->hasWrites()) << "nothing waits or runs";
    }
    // The keeper still holds the row after the model was destroyed, because its note has unsaved
    // text.
    State *kept = BitacoraNoteKeeper::instance()->find(key);
    ASSERT_TRUE(kept) << "the screen went; the unsaved note stays";
    EXPECT_EQ(kept->text(), "7:\n\n" + b + "first typed meanwhile");

    // The end of the process with the store still failing: one attempt,
    // then nothing is left running.
    const int attempts = logbook.repository->news;
    EXPECT_TRUE(BitacoraNoteKeeper::instance()->finishWrites(10'000));
    // finishWrites makes exactly one attempt per unsaved note and returns even though that attempt
    // fails.
    EXPECT_EQ(logbook.repository->news, attempts + 1);
    EXPECT_TRUE(kept->hasUnsavedChanges());

    // With the store back, the next end stores what was typed.
    logbook.repository->failWrites = false;
    EXPECT_TRUE(BitacoraNoteKeeper::instance()->finishWrites(10'000));
    EXPECT_EQ(notes(userId(), today), QStringList{"7:\n\n" + b + "first typed meanwhile"});
    // Once the note is stored, the keeper no longer finds it under its key.
    EXPECT_FALSE(BitacoraNoteKeeper::instance()->find(key)) << "a stored note is let go";
}

TEST_F(BitacoraViewModelTest, accountsThatCannotBeServedLeaveNothingOfThePreviousOne)
{
    addNote(userId(), today, "private");
    BitacoraViewModel model;
    model.start();
    ASSERT_TRUE(loaded(model));
    ASSERT_EQ(model.rows()->rowCount(), 1);

    // Logout: no stored user.
    ASSERT_TRUE(tollis::login::UserDatabase().delete_().result);
    NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
    ASSERT_TRUE(loaded(model, 2));
    EXPECT_FALSE(model.hasUseCases());
    EXPECT_EQ(model.rows()->rowCount(), 0);
    EXPECT_TRUE(model.entries().isEmpty());

    // A Google account with an unusable backend address.
    UserEntity google;
    google.usrIsGoogleAccount = true;
    test::storeUser(google);
    TaskAccountWiring::Seams bad = seams();
    // A base address that cannot be used, so this Google account cannot be served either.
    bad.apiBaseURL = [] { return QStringLiteral("not an address"); };
    TaskAccountWiring::Override badWiring(bad);
    NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
    ASSERT_TRUE(loaded(model, 3));
    EXPECT_FALSE(model.hasUseCases());
    // With no deletion pending, confirming does nothing and sets no error.
    model.confirmDeletion(); // nothing pending: nothing happens
    EXPECT_FALSE(model.hasError());
}

TEST(BitacoraViewModelBackendTest, typingDuringTheFirstSaveGivesOneEntryOnTheServer)
{
    tollis::tasks::test::RemoteTaskBackend backend;
    UserEntity user;
    // The stored user's id is the backend's user id written in uppercase without braces.
    user.usrId = backend.userId.toString(QUuid::WithoutBraces).toUpper();
    user.usrIsGoogleAccount = true;
    test::storeUser(user);
    const ProjectEntity project{.prjUserId = backend.userId, .prjName = "Server project"};
    ASSERT_TRUE(backend.projectRepository->new_(project).result);

    // Wraps the backend's bitacora repository so its creations can be held and its updates
    // counted.
    auto holding = std::make_shared<test::HoldingBitacoraRepository>(backend.bitacoraRepository);
    TaskAccountWiring::Seams seams = TaskAccountWiring::seams();
    seams.apiBaseURL = [&] { return backend.server->baseURL().toString(); };
    seams.makeTokenProvider = [&] {
        return std::make_shared<tollis::tasks::test::FixedTokenProvider>(QString::fromStdString(backend.server->token()));
    };
    // Builds the real applications for the account, then swaps in a bitacora application over the
    // holding repository.
    seams.makeApplications = [holding](bool google, const std::optional<tollis::networking::APIClient> &client) {
        tollis::tasks::ResultEntity made = tollis::tasks::TasksApplicationFactory::make(google, client);
        auto applications = made.dataAs<tollis::tasks::TasksApplicationFactory::Applications>();
        applications->bitacora = tollis::tasks::BitacoraApplication(holding);
        return tollis::tasks::ResultEntity::success(*applications);
    };
    TaskAccountWiring::Override wiring(seams);

    BitacoraViewModel model;
    model.start();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return model.appliedLoads() == 1; }));
    ASSERT_EQ(model.projects().size(), 1);
    // The server gave the project an id of its own.
    State *row = model.rowState(model.projects().first().prjId);
    ASSERT_TRUE(row);
    row->setFocused(true);
    row->edit(row->text() + "first");
    holding->newGate.close();
    row->runScheduledAutosave();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return holding->newGate.waiting() == 1; }));
    // Typed while the creation is held, so it must go out as a follow-up and not as a second
    // entry.
    row->edit(row->text() + " second");
    holding->newGate.open();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return row->saveSuccess(); }));
    const auto records = backend.server->records("bitacora-entries");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(records[0]["bteContent"].get<std::string>()).endsWith("first second"));
    // A single update shows that the follow-up used the id the server gave the entry.
    EXPECT_EQ(holding->updates, 1) << "the follow-up updates the server's entry";
}
