// The logbook in the real main window: today's header, typing a bulleted
// note until it is stored, stepping days, deleting through the
// confirmation, a note typed just before the window closes or while a save
// failed, midnight, and the screen as a screen reader and the keyboard
// reach it.
#include "MainWindowFixture.h"

#include "AccessibilityCheck.h"
#include "AppClock.h"
#include "LogbookFixtures.h"
#include "ScreenChecks.h"

#include <BitacoraNoteKeeper.h>
#include <BitacoraViewModel.h>
#include <BitacoraProjectRowState.h>

#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::test::AccessibilityCheck;
using tollis::test::isShown;

namespace {

// Fixture for the logbook in the main window. It stores a user and two projects, so the logbook
// shows two rows. It pins the app clock to a fixed afternoon and the default locale to US English,
// so header and day texts are predictable.
class LogbookWindowTest : public tollis::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Set before the window is opened so the month and weekday titles come out in English;
        // TearDown puts the C locale back so other tests don't inherit it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        user.usrFirstName = "Ana";
        // The user is stored first because both projects carry its id as prjUserId.
        test::storeUser(user);
        // Projects are created through a local factory's use cases, the same kind the window
        // builds, so the window finds them in the store on load.
        const auto made = tollis::tasks::TasksApplicationFactory::make(false, std::nullopt);
        projects = made.dataAs<tollis::tasks::TasksApplicationFactory::Applications>()->projects;
        bitacora = made.dataAs<tollis::tasks::TasksApplicationFactory::Applications>()->bitacora;
        project = {.prjUserId = QUuid::fromString(user.usrId), .prjName = "Product launch"};
        ASSERT_TRUE(projects->newProject(project).result);
        ASSERT_TRUE(projects->newProject({.prjUserId = QUuid::fromString(user.usrId), .prjName = "Hiring"}).result);
    }
    // The base teardown runs first, then the default locale set here or by
    // LogbookAccessibilityTest is reset.
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    // Reads the user's entries for `project` straight from the store, not from the screen; a
    // failed read gives an empty list, so a wait on it just keeps polling.
    QStringList storedNotes() const
    {
        QStringList texts;
        for (const auto &entry : bitacora->getAllEntries(QUuid::fromString(user.usrId), project.prjId).dataAs<QList<tollis::tasks::BitacoraEntryEntity>>().value_or(QList<tollis::tasks::BitacoraEntryEntity>{}))
            texts << entry.bteContent;
        return texts;
    }

    // Returns null at the first step that fails, so callers can ASSERT on it. The wait for two
    // rows matches the two projects from SetUp, so the rows are built before the test touches
    // them.
    QQuickWindow *openLogbook()
    {
        QQuickWindow *window = open();
        if (!window)
            return nullptr;
        selectSidebarRow("book.closed");
        QQuickItem *view = waitForItem("bitacoraView");
        if (!view)
            return nullptr;
        model = view->property("viewModel").value<BitacoraViewModel *>();
        if (!model || !tollis::test::waitUntil([&] { return !model->isLoading() && model->rows()->rowCount() >= 2; }))
            return nullptr;
        return window;
    }

    // Looked up by the project's id on each call; the day-stepping code calls it again after each
    // step rather than keeping an old pointer.
    QQuickItem *editor()
    {
        QQuickItem *row = waitForItem("bitacoraRow-" + project.prjId.toString(QUuid::WithoutBraces));
        return row ? tollis::test::findItem(row, "bitacoraEditor") : nullptr;
    }

    // From now on the screen's logbook store is one the test can hold and
    // fail (over the real one).
    test::LocalLogbook &holdTheStore()
    {
        // The seam hands the window copies of the held applications whatever its arguments, so the
        // logbook's writes go through held->repository. It must be called before openLogbook, and
        // heldWiring keeps the override alive until the fixture is destroyed.
        held.emplace();
        TaskAccountWiring::Seams seams = TaskAccountWiring::seams();
        seams.makeApplications = [applications = held->applications](bool, const std::optional<tollis::networking::APIClient> &) {
            return tollis::tasks::ResultEntity::success(applications);
        };
        heldWiring.emplace(seams);
        return *held;
    }

    // Fixed time for the app clock; a test may move it with set(), as the midnight test does.
    AppClock::Override clock{QDateTime(QDate(2026, 5, 7), QTime(15, 0))};
    std::optional<test::LocalLogbook> held;
    std::optional<TaskAccountWiring::Override> heldWiring;
    tollis::login::UserEntity user;
    std::optional<tollis::tasks::ProjectsApplication> projects;
    std::optional<tollis::tasks::BitacoraApplication> bitacora;
    tollis::tasks::ProjectEntity project;
    BitacoraViewModel *model = nullptr;
    // The bullet the editor puts at the start of each typed line; expected note texts are built
    // from it.
    const QString b = BitacoraProjectRowState::bullet;
};

TEST_F(LogbookWindowTest, typingABulletedNoteSteppingDaysAndDeletingIt)
{
    QQuickWindow *window = openLogbook();
    ASSERT_TRUE(window);
    EXPECT_EQ(item("bitacoraMonthTitle")->property("text").toString(), "May");
    EXPECT_EQ(item("bitacoraWeekdayTitle")->property("text").toString(), "Thursday");
    // Today is disabled while the shown day is today.
    EXPECT_FALSE(item("bitacoraTodayButton")->property("enabled").toBool());
    tollis::test::saveArtifact(window, "logbook");
    // Today's number is white on the accent's fill, readable in the light
    // and the dark palette.
    const auto badgeContrast = [&] {
        QQuickItem *text = nullptr;
        QQuickItem *fill = nullptr;
        // The badge's QQuickText child is the number; any other child is taken as the fill it is
        // drawn on.
        for (QQuickItem *child : item("bitacoraDayBadge")->childItems())
            (child->inherits("QQuickText") ? text : fill) = child;
        EXPECT_EQ(text->property("color").value<QColor>(), QColor(Qt::white));
        return tollis::test::contrastAsDrawn(text, fill, QGuiApplication::palette().color(QPalette::Window));
    };
    EXPECT_GE(badgeContrast(), Color::readableContrast);
    {
        // The spy is created before the palette switch so a frame drawn after it is counted. The
        // dark palette holds only until the end of this block.
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        const tollis::test::PaletteOverride dark(tollis::test::darkPalette());
        ASSERT_TRUE(tollis::test::waitUntil([&] { return drawn.count() > 0; }));
        EXPECT_GE(badgeContrast(), Color::readableContrast);
        tollis::test::saveArtifact(window, "logbook-dark");
    }

    QQuickItem *text = editor();
    ASSERT_TRUE(text);
    tollis::test::clickCentre(window, text);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return text->hasActiveFocus(); }));
    tollis::test::typeText(window, "Demo booked");
    QTest::keyClick(window, Qt::Key_Return);
    tollis::test::typeText(window, "Press kit");
    // The editor starts the note with the day's number and a blank line and bullets each line.
    // Return starts a new bulleted line.
    EXPECT_EQ(text->property("text").toString(), "7:\n\n" + b + "Demo booked\n" + b + "Press kit");
    EXPECT_EQ(text->property("cursorPosition").toInt(), text->property("length").toInt()) << "the caret stays at the end";
    // Storing happens later than the typing, so the test waits for it. A single entry means the
    // note was stored once, not once per key.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return storedNotes().size() == 1; }));
    EXPECT_EQ(storedNotes().first(), "7:\n\n" + b + "Demo booked\n" + b + "Press kit");
    tollis::test::saveArtifact(window, "logbook-editing");

    // A day step and back: the new day's rows start empty, the note returns.
    tollis::test::clickCentre(window, item("bitacoraNextDay"));
    // editor() is fetched again on each poll because the day's rows are rebuilt; the next day's
    // editor is empty.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->isLoading() && editor() && editor()->property("text").toString().isEmpty(); }));
    // Away from today, the Today button becomes enabled.
    EXPECT_TRUE(item("bitacoraTodayButton")->property("enabled").toBool());
    tollis::test::clickCentre(window, item("bitacoraPreviousDay"));
    // Back on the first day, the stored note is loaded into the editor again.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->isLoading() && editor() && !editor()->property("text").toString().isEmpty(); }));

    // Trash (shown while the editor has focus), confirm: the note goes.
    text = editor();
    // The trash appears only while the editor has focus, so the editor is clicked first.
    tollis::test::clickCentre(window, text);
    QQuickItem *trash = nullptr;
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(trash = item("bitacoraTrashButton")); }));
    tollis::test::clickCentre(window, trash);
    // The trash only asks for confirmation: the model holds a pending deletion and nothing is
    // deleted yet. Return then confirms.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return model->hasPendingDeletion(); }));
    tollis::test::saveArtifact(window, "logbook-delete-confirmation");
    QTest::keyClick(window, Qt::Key_Return);
    // The deletion must clear both the store and the editor.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return storedNotes().isEmpty() && editor()->property("text").toString().isEmpty(); }));
}

// The window, engine and application are torn down right after typing, with no wait for the
// autosave. The reopened window reads from the store, so the text must have been written while
// closing.
TEST_F(LogbookWindowTest, aNoteTypedJustBeforeTheWindowClosesIsThereNextTime)
{
    ASSERT_TRUE(openLogbook());
    QQuickItem *text = editor();
    tollis::test::clickCentre(m_window, text);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return text->hasActiveFocus(); }));
    tollis::test::typeText(m_window, "Last words");
    m_window->close();
    m_engine.reset();
    m_app.reset();

    ASSERT_TRUE(openLogbook());
    // editor() may be null until the row appears, hence the check inside the wait.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return editor() && editor()->property("text").toString() == "7:\n\n" + b + "Last words"; }));
}

TEST_F(LogbookWindowTest, quittingAfterAFailedSaveEndsAtOnceAndStoresWhatWasTypedMeanwhile)
{
    // Called before openLogbook so the window is built on the held repository.
    test::LocalLogbook &logbook = holdTheStore();
    ASSERT_TRUE(openLogbook());
    QQuickItem *text = editor();
    tollis::test::clickCentre(m_window, text);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return text->hasActiveFocus(); }));

    logbook.repository->failWrites = true;
    // Every write now fails, and the first create is held at the gate on its worker thread.
    logbook.repository->newGate.close();
    tollis::test::typeText(m_window, "Launch plan");
    // The autosave, a second after the last key, is held at the store while
    // the user types on.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return logbook.repository->newGate.waiting() == 1; }));
    tollis::test::typeText(m_window, " and budget");
    // The held save now returns the repository's "disk full" failure, which the screen shows as
    // its save error.
    logbook.repository->newGate.open();
    QQuickItem *error = nullptr;
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(error = item("bitacoraSaveError")); }));
    EXPECT_EQ(error->property("text").toString(), "disk full");
    // After the failure the note keeper has nothing running or queued: neither a retry nor the
    // text typed meanwhile.
    EXPECT_FALSE(BitacoraNoteKeeper::instance()->hasWrites()) << "nothing left running or waiting";
    tollis::test::saveArtifact(m_window, "logbook-save-failed");

    // The window closes and the application quits, the store working again:
    // the quit writes the note once, with what was typed during the failed
    // save, and the application's end waits for nothing more.
    logbook.repository->failWrites = false;
    // Write count before quitting, including the failed create.
    const int writes = logbook.repository->news + logbook.repository->updates;
    m_window->close();
    // Emits aboutToQuit synchronously, as a quitting application would, so its handlers finish
    // before the next line.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_FALSE(BitacoraNoteKeeper::instance()->hasWrites());
    EXPECT_EQ(storedNotes(), QStringList{"7:\n\n" + b + "Launch plan and budget"});
    m_engine.reset();
    // Cleared once the engine that owned the window is gone.
    m_window = nullptr;
    m_app.reset();
    // Exactly one more write, made at quit; nothing else is written while the engine and
    // application are torn down.
    EXPECT_EQ(logbook.repository->news + logbook.repository->updates, writes + 1);
}

TEST_F(LogbookWindowTest, pastMidnightTheShownDayStaysAndTodayFollowsTheClock)
{
    // Half a second before midnight the shown day is today.
    clock.set(QDateTime(QDate(2026, 5, 7), QTime(23, 59, 59, 500)));
    QQuickWindow *window = openLogbook();
    ASSERT_TRUE(window);
    QQuickItem *today = item("bitacoraTodayButton");
    EXPECT_FALSE(today->isEnabled());
    EXPECT_TRUE(model->isToday());

    clock.set(QDateTime(QDate(2026, 5, 8), QTime(0, 0, 0, 100)));
    // Only the clock moves past midnight, with no user action, yet the Today button becomes
    // enabled.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return today->isEnabled(); }));
    EXPECT_FALSE(model->isToday()) << "the badge leaves the day that is now yesterday";
    EXPECT_EQ(item("bitacoraWeekdayTitle")->property("text").toString(), "Thursday") << "the day shown stays";
    // The shown day keeps its two project rows.
    EXPECT_EQ(model->rows()->rowCount(), 2) << "and so do its notes";

    tollis::test::clickCentre(window, today);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->isLoading() && !today->isEnabled(); }));
    // Today now means the new day, a Friday.
    EXPECT_EQ(item("bitacoraWeekdayTitle")->property("text").toString(), "Friday");
}

// The expected accessible names for one language; `language` also names the test instance and is
// what PrintTo prints.
struct LogbookNames
{
    const char *language;
    QLocale locale;
    QString screen;
    QString previousDay;
    QString today;
    QString nextDay;
    QString deleteNote;
    QString confirmDelete;
    QString cancelDelete;
};

// Used by GoogleTest to print the parameter in messages; it prints the language code instead of
// the whole struct.
void PrintTo(const LogbookNames &names, std::ostream *out)
{
    *out << names.language;
}

class LogbookAccessibilityTest : public LogbookWindowTest, public testing::WithParamInterface<LogbookNames>
{
protected:
    void SetUp() override
    {
        LogbookWindowTest::SetUp();
        // Replaces the English default set by the base SetUp; the base TearDown resets it.
        QLocale::setDefault(GetParam().locale);
        // More notes than the window shows at once.
        for (const char *name : {"Budget", "Travel", "Research"})
            ASSERT_TRUE(projects->newProject({.prjUserId = QUuid::fromString(user.usrId), .prjName = name}).result);
    }
};

TEST_P(LogbookAccessibilityTest, theScreenItsConfirmationAndItsAlertFromTheKeyboardAndAScreenReader)
{
    const LogbookNames &names = GetParam();
    ASSERT_TRUE(AccessibilityCheck::activate());
    test::LocalLogbook &logbook = holdTheStore();
    // A note already stored for the project on the clock's day before the window opens, so the
    // logbook loads it.
    ASSERT_TRUE(bitacora->newEntry({.bteUserId = QUuid::fromString(user.usrId), .prjId = project.prjId,
                                    .bteDate = QDateTime(QDate(2026, 5, 7), QTime(0, 0), QTimeZone::utc()),
                                    .bteContent = "7:\n\n" + b + "Kick-off"}).result);
    QQuickWindow *window = openLogbook();
    ASSERT_TRUE(window);
    QQuickItem *screen = item("bitacoraView");
    QQuickItem *today = item("bitacoraTodayButton");
    EXPECT_EQ(AccessibilityCheck::itemFor(screen).name, names.screen);

    // Today on today looks disabled and is disabled for a screen reader,
    // and the other way round on another day.
    EXPECT_TRUE(AccessibilityCheck::itemFor(today).state.disabled);
    tollis::test::clickCentre(window, item("bitacoraNextDay"));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->isLoading() && today->isEnabled(); }));
    EXPECT_FALSE(AccessibilityCheck::itemFor(today).state.disabled);
    tollis::test::clickCentre(window, today);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->isLoading() && !today->isEnabled(); }));

    // The trash of a focused note, reached with Shift+Tab from its editor.
    QQuickItem *text = editor();
    tollis::test::clickCentre(window, text);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return text->hasActiveFocus(); }));
    // Shift+Tab from the focused editor must land on its trash, and Tab must return to the editor.
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QQuickItem *trash = window->activeFocusItem();
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->objectName(), "bitacoraTrashButton");
    EXPECT_EQ(AccessibilityCheck::itemFor(trash).name, names.deleteNote);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), text);

    AccessibilityCheck check(window);
    // The check covers only the logbook view.
    check.setScope(screen);
    // Back to today, its rows rebuilt (the check then waits until they
    // are laid out).
    check.setReset([&] {
        if (!model->isToday())
            model->goToToday();
        EXPECT_TRUE(tollis::test::waitUntil([&] { return model->isToday() && !model->isLoading(); }));
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // Today is not among the pressed names, since it is disabled on today.
    EXPECT_EQ(report.pressedNames(), (QStringList{names.previousDay, names.nextDay})) << report.describe();
    // Every note in turn, each scrolled into view as Tab reaches it.
    EXPECT_EQ(report.tabOrderNames(), (QStringList{names.previousDay, names.nextDay, "Product launch", "Hiring", "Budget",
                                                   "Travel", "Research"}))
        << report.describe();
    tollis::test::saveArtifact(window, QStringLiteral("logbook-") + QLatin1String(names.language));

    // The delete confirmation from the keyboard, opened from the note's
    // trash (Shift+Tab from its editor, then Space). The store refuses the
    // deletion, so the note is there for every opening and Return's
    // deletion ends in the alert.
    logbook.repository->failWrites = true;
    tollis::test::OverlayUnderCheck confirmation;
    confirmation.open = [&] {
        QQuickItem *note = editor();
        // After an earlier round the note may already have focus; it is clicked only when it
        // doesn't.
        if (!note->hasActiveFocus())
            tollis::test::clickCentre(window, note);
        EXPECT_TRUE(tollis::test::waitUntil([&] { return note->hasActiveFocus(); }));
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_Space);
    };
    confirmation.item = [&] { return item("bitacoraDeleteConfirmation"); };
    // The delete counter rises even on a failed deletion, so it counts each confirmation.
    confirmation.confirmations = [&] { return int(logbook.repository->deletes); };
    const tollis::test::OverlayKeyboardReport keys = AccessibilityCheck(window).checkOverlay(confirmation);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    // Tab cycles between confirm and cancel, in that order.
    EXPECT_EQ(keys.cycleNames(), (QStringList{names.confirmDelete, names.cancelDelete})) << keys.describe();

    // The alert of the failed deletion, while it is open; its button
    // dismisses it and the keyboard goes back to the note.
    auto *alert = item("bitacoraView")->findChild<QObject *>("bitacoraErrorAlert");
    ASSERT_TRUE(alert);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return alert->property("opened").toBool(); }));
    tollis::test::saveArtifact(window, QStringLiteral("logbook-delete-failed-") + QLatin1String(names.language));
    AccessibilityCheck alertCheck(window);
    // The check covers the popup's drawn item, the parent of its content item.
    alertCheck.setScope(alert->property("contentItem").value<QQuickItem *>()->parentItem());
    const tollis::test::AccessibilityReport alertReport = alertCheck.run();
    EXPECT_TRUE(alertReport.isClean()) << alertReport.describe();
    EXPECT_EQ(alertReport.pressedNames(), QStringList{"OK"}) << alertReport.describe();
    // Pressing OK during the check dismisses the alert; focus must then return to the note's
    // editor.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->hasError(); }));
    EXPECT_EQ(window->activeFocusItem(), editor());
    // The refused deletion left the seeded note in the store.
    EXPECT_EQ(storedNotes(), QStringList{"7:\n\n" + b + "Kick-off"});
}

// One instance per language, named by its code through the name generator.
INSTANTIATE_TEST_SUITE_P(
    Languages, LogbookAccessibilityTest,
    testing::Values(LogbookNames{"en", QLocale(QLocale::English, QLocale::UnitedStates), "Logbook", "Previous day", "Today",
                                 "Next day", "Delete note", "Delete", "Cancel"},
                    LogbookNames{"es", QLocale(QLocale::Spanish, QLocale::Mexico), "Bitácora", "Día anterior", "Hoy",
                                 "Día siguiente", "Eliminar nota", "Eliminar", "Cancelar"}),
    [](const testing::TestParamInfo<LogbookNames> &param) { return std::string(param.param.language); });

} // namespace
