// A task store damaged on disk and met by the screen that loads it: the
// main window tells the user once, in their language, over that screen,
// and the alert goes with Escape, Return or a click.
#include "AccessibilityCheck.h"
#include "MainWindowFixture.h"

#include <BitacoraViewModel.h>
#include <ProjectsDatabase.h>
#include <ProjectsViewModel.h>
#include <StoreRepairNotices.h>
#include <UserProfileChipViewModel.h>
#include <StoreDamage.h>
#include <StrovaDatabaseOpener.h>
#include <UserDatabase.h>

#include <Paths/Paths.h>

#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

namespace {

using tollis::test::AccessibilityCheck;
using tollis::test::isShown;
using tollis::test::waitUntil;

enum class Dismissal { Escape, Return, Click };

struct NoticeCase
{
    const char *name;
    QLocale locale;
    // The pages damaged: the table's root alone can be repaired; with the
    // roots of both indexes too, how many projects there were is unknown.
    QList<int> damagedPages;
    Dismissal dismissal;
    QString title;
    // Lines the alert's text holds, the damaged file's place aside.
    QStringList lines;
    QString button;
};

void PrintTo(const NoticeCase &c, std::ostream *out)
{
    *out << c.name;
}

class StoreRepairNoticeWindowTest : public tollis::test::MainWindowFixture, public testing::WithParamInterface<NoticeCase>
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QLocale::setDefault(GetParam().locale);
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QLocale::setDefault(m_locale);
    }

    // A local user with 12 projects.
    static void projectsOfALocalUser()
    {
        using namespace tollis;
        const login::UserEntity user{login::UserEntity::newUserId(), QStringLiteral("Ana"), QStringLiteral("Ruiz"), QString(), false};
        ASSERT_TRUE(login::UserDatabase().save(user).result);
        const auto made = tasks::ProjectsDatabase::make();
        ASSERT_TRUE(made.result) << made.failureText().toStdString();
        const tasks::ProjectsDatabase projects = *made.dataAs<tasks::ProjectsDatabase>();
        // Long descriptions: a few projects per page, so the root is an interior page.
        for (int i = 0; i < 12; ++i) {
            ASSERT_TRUE(projects
                            .saveProject({.prjUserId = QUuid(user.usrId),
                                          .prjName = QStringLiteral("Project %1").arg(i, 2, 10, QLatin1Char('0')),
                                          .prjDescription = QString(300, QLatin1Char('d'))})
                            .result);
        }
    }

    // The store's pages damaged on disk (the table's root first, hiding
    // every project from a plain read), to be met by the next operation.
    static void damageProjects(const QList<int> &pages)
    {
        tollis::calendarproviders::StrovaDatabaseOpener::closeKeptConnections();
        for (int page : pages)
            ASSERT_TRUE(tollis::test::damageStorePage(storePath(), page));
    }

    static QString storePath()
    {
        return tollis::platform::Paths::applicationSupportDirectory() + QStringLiteral("/Tasks.Projects.strova");
    }

    [[nodiscard]] QQuickItem *noticeText() const { return item(QStringLiteral("storeRepairNoticeText")); }

    // The alert's own item, which a screen reader announces.
    [[nodiscard]] QQuickItem *noticeItem() const
    {
        return tollis::test::popupItemOf(m_window->findChild<QObject *>(QStringLiteral("storeRepairNotice")));
    }

    const QLocale m_locale;
};

TEST_P(StoreRepairNoticeWindowTest, theRepairMetByTheProjectsScreenIsToldOnceOverIt)
{
    const NoticeCase &c = GetParam();
    projectsOfALocalUser();
    const bool repaired = c.damagedPages.size() == 1;
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(AccessibilityCheck::activate());
    ASSERT_TRUE(open());
    // The window's start reads the store too (whether the user has local
    // data); once it has, the store is damaged behind the window's back, so
    // the projects screen is the first to meet it.
    QQuickItem *chip = waitForItem(QStringLiteral("userProfileChipView"));
    ASSERT_TRUE(chip);
    ASSERT_TRUE(waitUntil([&] { return chip->property("viewModel").value<tollis::app::UserProfileChipViewModel *>()->isLoaded(); }));
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    damageProjects(c.damagedPages);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(isShown(noticeText())) << "nothing to tell before a screen meets the damage";

    selectSidebarRow(QStringLiteral("checklist"));
    ASSERT_TRUE(waitUntil([&] { return isShown(noticeText()); }));
    ASSERT_TRUE(isShown(item(QStringLiteral("projectsView"))));
    if (repaired) { // the screen shows the projects the repair kept
        EXPECT_TRUE(waitUntil([&] { return isShown(item(QStringLiteral("sidebarSections"))); }));
    }

    const QString text = noticeText()->property("text").toString();
    for (const QString &line : c.lines)
        EXPECT_TRUE(text.contains(line)) << qPrintable(line) << "\nin\n" << qPrintable(text);
    const QStringList aside = QDir(QFileInfo(storePath()).absolutePath())
                                  .entryList({QStringLiteral("Tasks.Projects.strova.unreadable-*")}, QDir::Files);
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(text.contains(aside.first())) << qPrintable(text);

    QQuickItem *alert = noticeItem();
    ASSERT_TRUE(alert);
    EXPECT_EQ(AccessibilityCheck::itemFor(alert).name, c.title);
    QQuickItem *button = item(QStringLiteral("storeRepairNoticeDismiss"));
    ASSERT_TRUE(isShown(button));
    EXPECT_EQ(AccessibilityCheck::itemFor(button).name, c.button);
    EXPECT_TRUE(button->hasActiveFocus()) << "the keyboard is on the alert";
    tollis::test::saveArtifact(m_window, QStringLiteral("store-repair-notice-") + QLatin1String(c.name));

    switch (c.dismissal) {
    case Dismissal::Escape: QTest::keyClick(m_window, Qt::Key_Escape); break;
    case Dismissal::Return: QTest::keyClick(m_window, Qt::Key_Return); break;
    case Dismissal::Click: tollis::test::clickCentre(m_window, button); break;
    }
    ASSERT_TRUE(waitUntil([&] { return !isShown(noticeText()); }));
    // Once: the logbook reads the projects, and going back to the projects
    // screen loads them again, without it. A notice met by a load is handed
    // to this thread before the load's outcome, so once each load has ended
    // it would be shown.
    selectSidebarRow(QStringLiteral("book.closed"));
    QQuickItem *logbook = waitForItem(QStringLiteral("bitacoraView"));
    ASSERT_TRUE(logbook);
    auto *logbookModel = logbook->property("viewModel").value<tollis::app::BitacoraViewModel *>();
    ASSERT_TRUE(logbookModel);
    ASSERT_TRUE(waitUntil([&] { return logbookModel->appliedLoads() > 0 && !logbookModel->isLoading(); }));
    EXPECT_FALSE(tollis::app::StoreRepairNotices::instance()->hasNotice()) << "the logbook's read tells nothing again";
    selectSidebarRow(QStringLiteral("checklist"));
    QQuickItem *projects = waitForItem(QStringLiteral("projectsView"));
    ASSERT_TRUE(projects);
    auto *projectsModel = projects->property("viewModel").value<tollis::app::ProjectsViewModel *>();
    ASSERT_TRUE(projectsModel);
    ASSERT_TRUE(waitUntil([&] { return !projectsModel->isLoading(); }));
    if (repaired) {
        ASSERT_TRUE(waitUntil([&] { return isShown(item(QStringLiteral("sidebarSections"))); }));
    }
    EXPECT_FALSE(tollis::app::StoreRepairNotices::instance()->hasNotice()) << "nothing waits to be told";
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(m_window));
    EXPECT_FALSE(isShown(noticeText()));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StoreRepairNoticeWindowTest,
    testing::Values(NoticeCase{"repairedEn", QLocale(QLocale::English, QLocale::UnitedStates), {2}, Dismissal::Escape,
                               QStringLiteral("Damaged data repaired"),
                               {QStringLiteral("The file that holds your projects was damaged and has been repaired."),
                                QStringLiteral("Records kept: 12"), QStringLiteral("Records that could not be read: 0"),
                                QStringLiteral("The damaged file is kept as")},
                               QStringLiteral("OK")},
                    NoticeCase{"repairedEs", QLocale(QLocale::Spanish, QLocale::Mexico), {2}, Dismissal::Return,
                               QStringLiteral("Datos dañados reparados"),
                               {QStringLiteral("El archivo que guarda tus proyectos estaba dañado y se ha reparado."),
                                QStringLiteral("Registros conservados: 12"),
                                QStringLiteral("Registros que no se pudieron leer: 0"),
                                QStringLiteral("El archivo dañado se guarda como")},
                               QStringLiteral("Aceptar")},
                    NoticeCase{"refusedEn", QLocale(QLocale::English, QLocale::UnitedStates), {2, 3, 4}, Dismissal::Click,
                               QStringLiteral("Damaged data not repaired"),
                               {QStringLiteral("The file that holds your projects is damaged. It could not be confirmed "
                                               "that a repair would keep every record, so the file was left as it is and "
                                               "nothing was removed."),
                                QStringLiteral("Records that can be read: 12"),
                                QStringLiteral("Records that could not be read: unknown"),
                                QStringLiteral("A copy of the damaged file is kept as")},
                               QStringLiteral("OK")},
                    NoticeCase{"refusedEs", QLocale(QLocale::Spanish, QLocale::Mexico), {2, 3, 4}, Dismissal::Escape,
                               QStringLiteral("Datos dañados sin reparar"),
                               {QStringLiteral("El archivo que guarda tus proyectos está dañado. No se pudo confirmar que una "
                                               "reparación conservaría todos los registros, así que el archivo se ha dejado "
                                               "como estaba y no se ha borrado nada."),
                                QStringLiteral("Registros que se pueden leer: 12"),
                                QStringLiteral("Registros que no se pudieron leer: desconocido"),
                                QStringLiteral("Una copia del archivo dañado se guarda como")},
                               QStringLiteral("Aceptar")}),
    [](const testing::TestParamInfo<NoticeCase> &param) { return std::string(param.param.name); });

} // namespace
