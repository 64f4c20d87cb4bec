/*
 * Tests BitacoraProjectRowState, the editor state of one project's note. It covers the static text
 * rules (what counts as no content, trimming trailing empty bullets, stripping the day title),
 * focus starting and clearing a note, bullets added on return, and a one-second debounced autosave
 * with at most one save running and one follow-up. It also covers the immediate save on leaving,
 * deletion when a saved note is emptied, and the trash button. Rows are built for the fixture's
 * day over a real local logbook, whose repository gates can hold a create, update or delete, so a
 * test can act while a write is in flight. runScheduledAutosave fires the pending save at once, so
 * tests need not wait the second.
 */
#include "BitacoraProjectRowState.h"

#include "LogbookFixtures.h"

#include <TestEnvironment.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::app::test::Gate;
using State = BitacoraProjectRowState;

namespace {

const QString b = State::bullet; // "• "

// Parameters live in the coroutine's frame (a lambda's captures would not).
QCoro::Task<> runDeletion(State *row, std::optional<std::optional<QString>> *outcome)
{
    QCoro::Task<std::optional<QString>> deleting = row->deleteEntry();
    *outcome = co_await deleting;
}

// A row for the 7th, so its day title is "7:".
class BitacoraProjectRowStateTest : public testing::Test
{
protected:
    std::unique_ptr<State> makeRow(const QString &initial = {}, std::optional<QUuid> entryId = std::nullopt)
    {
        // The key uses utcMidnight of the row's day, the same key the controller stores under. day
        // is built without a zone, so it is local time.
        auto state = std::make_unique<State>(BitacoraNoteKey{userId, project.prjId, BitacoraController::utcMidnight(day)}, project,
                                             day, initial, entryId, controller);
        return state;
    }
    // Creations, updates and deletions added together, so zero proves that nothing reached the
    // store.
    int writes() const { return logbook.repository->news + logbook.repository->updates + logbook.repository->deletes; }
    QStringList stored() const
    {
        QStringList texts;
        for (const auto &entry : logbook.applications.bitacora.getAllEntries(userId, std::nullopt).dataAs<QList<tollis::tasks::BitacoraEntryEntity>>().value_or(QList<tollis::tasks::BitacoraEntryEntity>{}))
            texts << entry.bteContent;
        return texts;
    }

    test::LocalLogbook logbook;
    QUuid userId = QUuid::createUuid();
    tollis::tasks::ProjectEntity project{.prjName = QStringLiteral("Roadmap")};
    QDateTime day{QDate(2026, 5, 7), QTime(15, 0)};
    BitacoraController controller{logbook.applications.projects, logbook.applications.bitacora, userId};
};

} // namespace

TEST(BitacoraNoteTextTest, contentTitleAndTrailingBulletRules)
{
    // The title "7:", a lone bullet and whitespace all count as no content. A second bullet line,
    // another day's title or any letter counts as content.
    struct Content { QString text; bool none; } const contents[] = {
        {"", true}, {"7:", true}, {"7:\n\n" + b, true}, {"\u2022", true}, {"  \n ", true},
        {"7:\n\n" + b + "\n" + b, false}, // two empty bullets count as content
        {"8:\n\n" + b, false},            // another day's title is text
        {"7:\n\n" + b + "x", false},
    };
    for (const Content &c : contents)
        EXPECT_EQ(State::hasNoContent(c.text, "7:"), c.none) << qPrintable(c.text);

    // Only the end of the text is trimmed: trailing empty bullets, blank lines and whitespace-only
    // lines go. A bare "•" or trailing spaces earlier survive, and a note of just a title and
    // bullets shrinks to the title.
    struct Trim { QString text; QString stored; } const trims[] = {
        {"7:\n\n" + b + "x\n" + b + "\n" + b, "7:\n\n" + b + "x"},
        {"7:\n\n" + b + "\n" + b, "7:"},
        {"a \n\n\u2022\nb\n \t\n" + b, "a \n\n\u2022\nb"},
        {b + "\n\n", ""},
    };
    for (const Trim &t : trims)
        EXPECT_EQ(State::trimmedTrailingEmptyBullets(t.text), t.stored) << qPrintable(t.text);
    EXPECT_EQ(State::strippingDayTitle("7:\n\n" + b + "x", "7:"), b + "x");
    // A first line that merely contains "7:" is not the title, so nothing is stripped.
    EXPECT_EQ(State::strippingDayTitle("17:\n" + b, "7:"), "17:\n" + b);
}

TEST_F(BitacoraProjectRowStateTest, focusStartsANoteAndLeavingAnEmptyOneClearsIt)
{
    auto row = makeRow();
    row->setFocused(true);
    // Focusing an empty row writes the title, a blank line and a bullet. This template has no
    // content, so no autosave is scheduled, and leaving clears it without any write.
    EXPECT_EQ(row->text(), "7:\n\n" + b);
    EXPECT_FALSE(row->autosaveTimer().isActive()) << "a started note holds nothing yet";
    row->setFocused(false);
    EXPECT_EQ(row->text(), QString());
    EXPECT_EQ(row->statusMark(), State::StatusMark::None);
    EXPECT_EQ(writes(), 0);

    // A row that already has text keeps it unchanged on focus; no template is added.
    auto filled = makeRow("old note");
    filled->setFocused(true);
    EXPECT_EQ(filled->text(), "old note");
}

TEST_F(BitacoraProjectRowStateTest, returnAddsABulletAtTheEndAndOnlyWhenTheTextGrew)
{
    auto row = makeRow();
    row->setFocused(true);
    row->edit(row->text() + "a");
    row->edit(row->text() + "\n");
    // A return after typed text grows the text and ends it in a line break, so a bullet is
    // appended to the new line.
    EXPECT_EQ(row->text(), "7:\n\n" + b + "a\n" + b);
    row->edit(row->text() + "\n");
    EXPECT_EQ(row->text(), "7:\n\n" + b + "a\n" + b + "\n" + b);
    // Backspace over a bullet after a line break: shorter, no bullet.
    QString erased = row->text();
    // chop(2) removes the bullet's two characters. The text now ends in a line break but is
    // shorter than before, so no bullet is added.
    erased.chop(2);
    row->edit(erased);
    EXPECT_EQ(row->text(), erased);
    // Pasted text ending in a line break anywhere still gets one at the end.
    row->edit("X\n" + row->text());
    // Prepending makes the text grow, and it still ends in the line break left by the erase, so
    // the bullet goes at the end.
    EXPECT_TRUE(row->text().endsWith(b));
}

TEST_F(BitacoraProjectRowStateTest, aBurstSavesOnceASecondAfterTheLastChange)
{
    auto row = makeRow();
    row->setFocused(true);
    for (const char *letter : {"a", "b", "c"})
        row->edit(row->text() + letter);
    // Each edit restarts the one timer, so three edits leave a single pending save of 1000 ms and
    // no write yet.
    EXPECT_TRUE(row->autosaveTimer().isActive());
    EXPECT_EQ(row->autosaveTimer().interval(), 1000);
    EXPECT_EQ(writes(), 0);
    row->runScheduledAutosave();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return row->saveSuccess(); }));
    EXPECT_EQ(logbook.repository->news, 1);
    // One creation stores the whole burst.
    EXPECT_EQ(stored(), QStringList{"7:\n\n" + b + "abc"});
    EXPECT_EQ(row->statusMark(), State::StatusMark::Success);
    // A change removes the success mark at once.
    row->edit(row->text() + "d");
    EXPECT_EQ(row->statusMark(), State::StatusMark::None);
}

TEST_F(BitacoraProjectRowStateTest, aChangeDuringASaveGivesOneFollowUpAfterSuccessAndNoneAfterFailure)
{
    auto row = makeRow();
    row->setFocused(true);
    // Closing newGate holds the first creation inside the repository, so edits can arrive while it
    // runs.
    logbook.repository->newGate.close();
    row->edit(row->text() + "first");
    row->runScheduledAutosave();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return logbook.repository->newGate.waiting() == 1; }));
    EXPECT_EQ(row->statusMark(), State::StatusMark::Busy);
    row->edit(row->text() + " second");
    row->edit(row->text() + " third");
    // Edits made during a save record unsaved changes but start no timer; the follow-up starts
    // only after the running save ends.
    EXPECT_FALSE(row->autosaveTimer().isActive()) << "no second save starts while one runs";
    logbook.repository->newGate.open();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return row->saveSuccess(); }));
    // The follow-up updates the entry the first save made: one note.
    EXPECT_EQ(logbook.repository->news, 1);
    EXPECT_EQ(logbook.repository->updates, 1);
    EXPECT_EQ(stored(), QStringList{"7:\n\n" + b + "first second third"});

    // After a failure, the change made meanwhile waits for the next edit.
    logbook.repository->failWrites = true;
    logbook.repository->updateGate.close();
    row->edit(row->text() + "!");
    row->runScheduledAutosave();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return logbook.repository->updateGate.waiting() == 1; }));
    row->edit(row->text() + "?");
    logbook.repository->updateGate.open();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return row->hasSaveError(); }));
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    // Two updates: the earlier follow-up and the failed one; no retry follows.
    EXPECT_EQ(logbook.repository->updates, 2);
    EXPECT_EQ(row->saveErrorMessage(), "disk full");
    EXPECT_EQ(row->statusMark(), State::StatusMark::Error);
    EXPECT_TRUE(row->hasSavedEntry()) << "a failed save keeps the entry it writes to";
    // Idle, nothing scheduled, but not stored.
    EXPECT_FALSE(row->isBusy());
    EXPECT_FALSE(row->autosaveTimer().isActive());
    EXPECT_TRUE(row->hasUnsavedChanges());
    // The next change keeps the message until its save starts.
    logbook.repository->failWrites = false;
    row->edit(row->text() + ".");
    EXPECT_TRUE(row->hasSaveError());
    row->runScheduledAutosave();
    // The error text stays through the edit and is cleared only when the next save actually
    // starts.
    EXPECT_FALSE(row->hasSaveError());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return row->saveSuccess(); }));
    // Because the row keeps its text after the failure, the next save carries "!" and "?" as well.
    EXPECT_EQ(stored(), QStringList{"7:\n\n" + b + "first second third!?."}) << "what was typed during the failed save too";
    EXPECT_FALSE(row->hasUnsavedChanges());
}

TEST_F(BitacoraProjectRowStateTest, leavingTheEditorSavesAtOnceAndEmptyingASavedNoteDeletesIt)
{
    auto row = makeRow();
    row->setFocused(true);
    row->edit(row->text() + "keep");
    // Losing focus cancels the timer and starts the save at once.
    row->setFocused(false);
    EXPECT_FALSE(row->autosaveTimer().isActive());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return stored().size() == 1; })) << "no second's wait once the editor is left";

    // Waits for the first save to end, so the next write finds the stored entry instead of racing
    // its creation.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !row->isSaving(); }));
    row->setFocused(true);
    // The bare template has no content, so leaving deletes the stored entry, clears the text and
    // forgets the entry id.
    row->edit("7:\n\n" + b);
    row->setFocused(false);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return stored().isEmpty() && !row->isSaving(); }));
    EXPECT_EQ(row->text(), QString());
    EXPECT_FALSE(row->hasSavedEntry()) << "a later save starts a new entry";
}

TEST_F(BitacoraProjectRowStateTest, trashAsksForASavedNoteAndClearsAnUnsavedOne)
{
    // A row made with an entry id counts as saved; its trash is shown only while it is focused.
    auto saved = makeRow("7:\n\n" + b + "x", QUuid::createUuid());
    QSignalSpy asked(saved.get(), &State::deleteRequested);
    EXPECT_FALSE(saved->showsTrash());
    saved->setFocused(true);
    EXPECT_TRUE(saved->showsTrash());
    saved->edit(saved->text() + "y");
    // For a saved note, the tap only emits deleteRequested and leaves confirmation to the
    // listener; the pending autosave is untouched.
    saved->deleteTapped();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(saved->autosaveTimer().isActive()) << "a pending save stays pending";

    auto unsaved = makeRow();
    unsaved->setFocused(true);
    unsaved->edit(unsaved->text() + "draft");
    // For a note never stored, the tap clears the text and cancels the timer without calling the
    // repository.
    unsaved->deleteTapped();
    EXPECT_EQ(unsaved->text(), QString());
    EXPECT_FALSE(unsaved->autosaveTimer().isActive());
    EXPECT_FALSE(unsaved->isBusy());
    EXPECT_EQ(writes(), 0);
}

TEST_F(BitacoraProjectRowStateTest, aDeletionWaitsForTheRunningSaveAndDropsWhatWaited)
{
    auto row = makeRow();
    row->setFocused(true);
    row->edit(row->text() + "note");
    // The gate closes after the edit but before the save runs, so the creation is the call that
    // gets held.
    logbook.repository->newGate.close();
    row->runScheduledAutosave();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return logbook.repository->newGate.waiting() == 1; }));

    std::optional<std::optional<QString>> outcome;
    runDeletion(row.get(), &outcome);
    row->edit(row->text() + " typed meanwhile");
    // Only one job is busy on the workers, the held save, so the deletion is waiting behind it.
    EXPECT_TRUE(tollis::test::waitUntilWorkersIdle(1)) << "only the held save runs";
    EXPECT_EQ(logbook.repository->deletes, 0) << "the deletion waits for the save";
    logbook.repository->newGate.open();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return outcome.has_value(); }));
    // No error comes back: the deletion used the id that the held creation produced.
    EXPECT_FALSE(*outcome);
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    // The text typed during the held save is dropped instead of being sent as a follow-up, so the
    // store ends empty.
    EXPECT_TRUE(stored().isEmpty()) << "nothing re-creates the deleted note";
    EXPECT_EQ(row->text(), QString());
    EXPECT_FALSE(row->isBusy());
}
