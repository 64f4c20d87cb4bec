// The logbook in the real main window: today's header, typing a bulleted
// note until it is stored, stepping days, deleting through the
// confirmation, and a note typed just before the window closes.
#include "MainWindowFixture.h"

#include "AppClock.h"
#include "LogbookFixtures.h"

#include <BitacoraViewModel.h>
#include <BitacoraProjectRowState.h>

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::test::isShown;

namespace {

class LogbookWindowTest : public tollis::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        user.usrFirstName = "Ana";
        test::storeUser(user);
        const auto made = tollis::tasks::TasksApplicationFactory::make(false, std::nullopt);
        projects = made.dataAs<tollis::tasks::TasksApplicationFactory::Applications>()->projects;
        bitacora = made.dataAs<tollis::tasks::TasksApplicationFactory::Applications>()->bitacora;
        project = {.prjUserId = QUuid::fromString(user.usrId), .prjName = "Product launch"};
        ASSERT_TRUE(projects->newProject(project).result);
        ASSERT_TRUE(projects->newProject({.prjUserId = QUuid::fromString(user.usrId), .prjName = "Hiring"}).result);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    QStringList storedNotes() const
    {
        QStringList texts;
        for (const auto &entry : bitacora->getAllEntries(QUuid::fromString(user.usrId), project.prjId).dataAs<QList<tollis::tasks::BitacoraEntryEntity>>().value_or(QList<tollis::tasks::BitacoraEntryEntity>{}))
            texts << entry.bteContent;
        return texts;
    }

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
        if (!model || !tollis::test::waitUntil([&] { return !model->isLoading() && model->rows()->rowCount() == 2; }))
            return nullptr;
        return window;
    }

    QQuickItem *editor()
    {
        QQuickItem *row = waitForItem("bitacoraRow-" + project.prjId.toString(QUuid::WithoutBraces));
        return row ? tollis::test::findItem(row, "bitacoraEditor") : nullptr;
    }

    AppClock::Override clock{QDateTime(QDate(2026, 5, 7), QTime(15, 0))};
    tollis::login::UserEntity user;
    std::optional<tollis::tasks::ProjectsApplication> projects;
    std::optional<tollis::tasks::BitacoraApplication> bitacora;
    tollis::tasks::ProjectEntity project;
    BitacoraViewModel *model = nullptr;
    const QString b = BitacoraProjectRowState::bullet;
};

TEST_F(LogbookWindowTest, typingABulletedNoteSteppingDaysAndDeletingIt)
{
    QQuickWindow *window = openLogbook();
    ASSERT_TRUE(window);
    EXPECT_EQ(item("bitacoraMonthTitle")->property("text").toString(), "May");
    EXPECT_EQ(item("bitacoraWeekdayTitle")->property("text").toString(), "Thursday");
    EXPECT_FALSE(item("bitacoraTodayButton")->property("enabled").toBool());
    tollis::test::saveArtifact(window, "logbook");

    QQuickItem *text = editor();
    ASSERT_TRUE(text);
    tollis::test::clickCentre(window, text);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return text->hasActiveFocus(); }));
    tollis::test::typeText(window, "Demo booked");
    QTest::keyClick(window, Qt::Key_Return);
    tollis::test::typeText(window, "Press kit");
    EXPECT_EQ(text->property("text").toString(), "7:\n\n" + b + "Demo booked\n" + b + "Press kit");
    EXPECT_EQ(text->property("cursorPosition").toInt(), text->property("length").toInt()) << "the caret stays at the end";
    ASSERT_TRUE(tollis::test::waitUntil([&] { return storedNotes().size() == 1; }, 5000));
    EXPECT_EQ(storedNotes().first(), "7:\n\n" + b + "Demo booked\n" + b + "Press kit");
    tollis::test::saveArtifact(window, "logbook-editing");

    // A day step and back: the new day's rows start empty, the note returns.
    tollis::test::clickCentre(window, item("bitacoraNextDay"));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->isLoading() && editor() && editor()->property("text").toString().isEmpty(); }));
    EXPECT_TRUE(item("bitacoraTodayButton")->property("enabled").toBool());
    tollis::test::clickCentre(window, item("bitacoraPreviousDay"));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->isLoading() && editor() && !editor()->property("text").toString().isEmpty(); }));

    // Trash (shown while the editor has focus), confirm: the note goes.
    text = editor();
    tollis::test::clickCentre(window, text);
    QQuickItem *trash = nullptr;
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(trash = item("bitacoraTrashButton")); }));
    tollis::test::clickCentre(window, trash);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return model->hasPendingDeletion(); }));
    tollis::test::saveArtifact(window, "logbook-delete-confirmation");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return storedNotes().isEmpty() && editor()->property("text").toString().isEmpty(); }));
}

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
    ASSERT_TRUE(tollis::test::waitUntil([&] { return editor() && editor()->property("text").toString() == "7:\n\n" + b + "Last words"; }));
}

} // namespace
