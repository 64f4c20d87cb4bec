// The task views in a real window on the virtual display, over a host that
// records what the views ask for and hands in new tasks when the test says
// so: dragging a task between quadrants, the add row's Return and Escape,
// renaming in place, ticking, and the context menu's quadrant picker.
// Pictures of the main states go to the artifacts folder.
#include "PendingAction.h"
#include "ProjectItem.h"
#include "ProjectsDetailSelectionEnum.h"
#include "TaskArray.h"
#include "TaskItem.h"
#include "TaskListItem.h"
#include "TaskListViewModeEnum.h"
#include "TaskViewsTestSupport.h"
#include "tollisApp.h"

#include <QtPrinting.h>
#include <TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTranslator>
#include <QWheelEvent>
#include <QtQml/QQmlExtensionPlugin>

#include "AccessibilityCheck.h"
#include "QuickTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::tasks::EisenhowerTagEnum;
using tollis::tasks::ProjectEntity;
using tollis::tasks::TaskEntity;
using tollis::tasks::TaskListEntity;
using tollis::test::findItem;
using tollis::test::namedTask;
using tollis::test::waitUntil;

namespace {

// Stands in for the projects screen: keeps the tasks of one list (or a
// project's lists), records each request as a line of text and keeps the
// actions for the test to finish.
class RecordingHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(tollis::app::ProjectsDetailSelectionEnum selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(tollis::app::TaskArray tasks READ tasks NOTIFY selectionChanged)

public:
    ProjectEntity project{.prjName = QStringLiteral("Website relaunch")};
    TaskListEntity list{.prjId = project.prjId, .talName = QStringLiteral("Launch checklist"), .talIsDefault = true};

    [[nodiscard]] ProjectsDetailSelectionEnum selection() const { return m_selection; }
    [[nodiscard]] TaskArray tasks() const { return m_tasks; }

    void showList(QList<TaskEntity> tasks)
    {
        m_tasks = TaskArray(tasks);
        m_selection = ProjectsDetailSelectionEnum::list(project, list, std::move(tasks));
        Q_EMIT selectionChanged();
    }

    void showOverview(QList<TaskListWithTasksEntity> lists)
    {
        m_selection = ProjectsDetailSelectionEnum::project(project, std::move(lists));
        Q_EMIT selectionChanged();
    }

    void showNothing()
    {
        m_selection = ProjectsDetailSelectionEnum::none();
        Q_EMIT selectionChanged();
    }

    void finishAll()
    {
        for (const QPointer<PendingAction> &action : std::as_const(m_actions)) {
            if (action)
                action->finish();
        }
        m_actions.clear();
    }

    QStringList calls;

    Q_INVOKABLE void toggleDone(const tollis::app::TaskItem &task, bool done, tollis::app::PendingAction *action)
    {
        calls << QStringLiteral("toggle %1 %2").arg(task.title()).arg(done);
        m_actions << action;
    }
    Q_INVOKABLE void renameTask(const tollis::app::TaskItem &task, const QString &title, tollis::app::PendingAction *action)
    {
        calls << QStringLiteral("rename %1 -> %2").arg(task.title(), title);
        m_actions << action;
    }
    Q_INVOKABLE void deleteTask(const tollis::app::TaskItem &task) { calls << QStringLiteral("delete %1").arg(task.title()); }
    Q_INVOKABLE void setEisenhowerTag(const tollis::app::TaskItem &task, int quadrant)
    {
        calls << QStringLiteral("tag %1 %2").arg(task.title(), EisenhowerTagDisplay().titleKeyOf(static_cast<EisenhowerQuadrant>(quadrant)));
    }
    Q_INVOKABLE void addTask(const tollis::app::TaskListItem &taskList, const QString &title, tollis::app::PendingAction *action)
    {
        calls << QStringLiteral("add %1 to %2").arg(title, taskList.name());
        m_actions << action;
    }
    Q_INVOKABLE void deleteAllCompleted(const tollis::app::TaskArray &tasks)
    {
        QStringList titles;
        for (const TaskEntity &task : tasks.tasks())
            titles << task.tasTitle;
        calls << QStringLiteral("delete completed %1").arg(titles.join(QLatin1Char(',')));
    }
    // Like the screen, shows the project's overview.
    Q_INVOKABLE void selectProject(const tollis::app::ProjectItem &shown)
    {
        calls << QStringLiteral("select %1").arg(shown.name());
        showOverview({{list, m_tasks.tasks()}});
    }
    Q_INVOKABLE void deleteList(const tollis::app::TaskListItem &taskList) { calls << QStringLiteral("delete list %1").arg(taskList.name()); }

Q_SIGNALS:
    void selectionChanged();

private:
    ProjectsDetailSelectionEnum m_selection;
    TaskArray m_tasks;
    QList<QPointer<PendingAction>> m_actions;
};

// The detail pane over the host, as the projects screen will place it.
const char hostQml[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Pane {
    width: 760
    height: 640
    padding: 0
    palette.highlight: AppColor.accent

    TasksDetailPaneView {
        objectName: "pane"
        anchors.fill: parent
        selection: host.selection
        onToggleDone: (task, done, action) => host.toggleDone(task, done, action)
        onRenameTask: (task, title, action) => host.renameTask(task, title, action)
        onDeleteTask: task => host.deleteTask(task)
        onSetEisenhowerTag: (task, quadrant) => host.setEisenhowerTag(task, quadrant)
        onAddTask: (list, title, action) => host.addTask(list, title, action)
        onDeleteList: list => host.deleteList(list)
        onDeleteAllCompleted: tasks => host.deleteAllCompleted(tasks)
        onSelectProject: project => host.selectProject(project)
    }
}
)";

const TaskEntity draft = namedTask(QStringLiteral("Draft the announcement"), false, EisenhowerTagEnum::doIt);
const TaskEntity fixLinks = namedTask(QStringLiteral("Fix broken links on the pricing page"), false, EisenhowerTagEnum::doIt);
const TaskEntity budget = namedTask(QStringLiteral("Plan next quarter's budget"), false, EisenhowerTagEnum::planning);
const TaskEntity press = namedTask(QStringLiteral("Press kit"), false, EisenhowerTagEnum::delegate);
const TaskEntity banner = namedTask(QStringLiteral("Old banner\nwith a line break that must not wrap the row into two lines at all"), false,
                                    EisenhowerTagEnum::delete_);
const TaskEntity photos = namedTask(QStringLiteral("Choose photos"));
const TaskEntity domain = namedTask(QStringLiteral("Renew the domain"), true, EisenhowerTagEnum::doIt);
const TaskEntity backup = namedTask(QStringLiteral("Back up the old site"), true);

QList<TaskEntity> launchTasks()
{
    return {draft, budget, fixLinks, press, domain, banner, photos, backup};
}

QString idOf(const TaskEntity &task)
{
    return uuidText(task.tasId);
}

class TaskViewsWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_translator.load(QStringLiteral(":/i18n/tollis_en.qm")));
        QCoreApplication::installTranslator(&m_translator);
        const QString path = tollis::test::testHome() + QStringLiteral("/Host.qml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(hostQml);
        file.close();
        tollisApp::prepareEngine(*m_view.engine());
        m_view.rootContext()->setContextProperty(QStringLiteral("host"), &m_host);
        m_view.setSource(QUrl::fromLocalFile(path));
        ASSERT_EQ(m_view.status(), QQuickView::Ready) << qPrintable(m_view.errors().value(0).toString());
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        // Escape reaches popups as a shortcut, which only the active
        // window gets.
        m_view.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view));
        m_pane = findItem(m_view.rootObject(), QStringLiteral("pane"));
        ASSERT_TRUE(m_pane);
    }

    void TearDown() override
    {
        // Pending requests end with the test, so no view waits on them.
        m_host.finishAll();
        QCoreApplication::removeTranslator(&m_translator);
    }

    QQuickItem *item(const QString &name) const { return findItem(m_view.contentItem(), name); }

    QQuickItem *waitForItem(const QString &name) const
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = item(name)) && found->isVisible() && found->width() > 0; });
        return found;
    }

    QPoint centreOf(const QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    // Waits for the next frame: layouts are polished before it is drawn, so
    // items stand where they are shown.
    void waitForFrame()
    {
        QSignalSpy drawn(&m_view, &QQuickWindow::frameSwapped);
        m_view.update();
        drawn.wait(2000);
    }

    void click(const QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        waitForFrame();
        QTest::mouseClick(&m_view, button, Qt::NoModifier, centreOf(target));
    }

    // QTest types into widgets only; a window gets one key at a time.
    void typeText(const QString &text)
    {
        for (const QChar character : text)
            QTest::keyClick(&m_view, character.toLatin1());
    }

    // Presses on `row`, moves in steps well past the drag distance and
    // releases over `box`.
    void drag(const QQuickItem *row, const QQuickItem *box)
    {
        waitForFrame();
        const QPoint from = centreOf(row);
        const QPoint to = centreOf(box);
        QTest::mousePress(&m_view, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 12;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(&m_view, from + (to - from) * step / steps);
            QTest::qWait(10);
        }
        EXPECT_TRUE(item(QStringLiteral("matrixDragProxy"))->isVisible()) << "the row's copy follows the pointer";
        QTest::mouseRelease(&m_view, Qt::LeftButton, Qt::NoModifier, to);
    }

    void setViewMode(int mode)
    {
        QQuickItem *button = waitForItem(QStringLiteral("paneViewMode-%1").arg(mode));
        ASSERT_TRUE(button);
        click(button);
    }

    void saveArtifact(const QString &name)
    {
        QDir().mkpath(QStringLiteral(TOLLIS_ARTIFACTS_DIR));
        // Let bindings, layouts and pictures settle before the grab.
        tollis::test::processEventsFor(100);
        ASSERT_TRUE(m_view.grabWindow().save(QStringLiteral(TOLLIS_ARTIFACTS_DIR "/") + name + QStringLiteral(".png")));
    }

    QTranslator m_translator;
    RecordingHost m_host;
    QQuickView m_view;
    QQuickItem *m_pane = nullptr;
};

TEST_F(TaskViewsWindowTest, aRowDraggedFromDoToDelegateAsksOnceAndMovesWhenTheHostHandsItIn)
{
    m_host.showList(launchTasks());
    setViewMode(static_cast<int>(TaskListViewModeEnum::Detail));
    QQuickItem *row = waitForItem(QStringLiteral("quadrantRow-") + idOf(draft));
    QQuickItem *doBox = item(QStringLiteral("quadrantBox-%1").arg(static_cast<int>(EisenhowerQuadrant::DoIt)));
    QQuickItem *delegateBox = item(QStringLiteral("quadrantBox-%1").arg(static_cast<int>(EisenhowerQuadrant::Delegate)));
    ASSERT_TRUE(row && doBox && delegateBox);
    ASSERT_EQ(row->parentItem()->parentItem(), doBox);
    saveArtifact(QStringLiteral("matrix-view"));

    drag(row, delegateBox);
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("tag Draft the announcement eisenhower-tag-delegate")});
    EXPECT_FALSE(item(QStringLiteral("matrixDragProxy"))->isVisible());

    // Nothing moves until the host hands in the retagged task.
    EXPECT_EQ(findItem(doBox, QStringLiteral("quadrantRow-") + idOf(draft)) != nullptr, true);
    QList<TaskEntity> after = launchTasks();
    after[0].tasEisenhowerTag = EisenhowerTagEnum::delegate;
    m_host.showList(after);
    EXPECT_TRUE(waitUntil([&] { return findItem(delegateBox, QStringLiteral("quadrantRow-") + idOf(draft)); }));
    EXPECT_FALSE(findItem(doBox, QStringLiteral("quadrantRow-") + idOf(draft)));
    saveArtifact(QStringLiteral("matrix-view-after-drop"));
}

TEST_F(TaskViewsWindowTest, aLongMatrixScrollsWithTheWheelWhileDragsMoveRows)
{
    QList<TaskEntity> many;
    for (int i = 0; i < 40; ++i)
        many << namedTask(QStringLiteral("Loose task %1").arg(i));
    m_host.showList(many);
    setViewMode(static_cast<int>(TaskListViewModeEnum::Detail));
    QQuickItem *scroll = waitForItem(QStringLiteral("paneMatrixScroll"));
    ASSERT_TRUE(scroll);
    auto *flickable = scroll->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(flickable);
    const QPoint over = centreOf(scroll);
    QWheelEvent wheel(over, m_view.mapToGlobal(over), QPoint(), QPoint(0, -120 * 3), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&m_view, &wheel);
    EXPECT_TRUE(waitUntil([&] { return flickable->property("contentY").toReal() > 0; }));

    // The page could scroll, yet a row dragged down moves the task.
    flickable->setProperty("contentY", 0);
    QQuickItem *row = waitForItem(QStringLiteral("quadrantRow-") + idOf(many.first()));
    QQuickItem *deleteBox = item(QStringLiteral("quadrantBox-%1").arg(static_cast<int>(EisenhowerQuadrant::Delete)));
    ASSERT_TRUE(row && deleteBox);
    QTest::qWait(50);
    drag(row, deleteBox);
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("tag Loose task 0 eisenhower-tag-delete")});
    EXPECT_EQ(flickable->property("contentY").toReal(), 0);
}

TEST_F(TaskViewsWindowTest, aRightClickOffersTheQuadrantsWithTheTasksOwnChecked)
{
    m_host.showList(launchTasks());
    QQuickItem *row = waitForItem(QStringLiteral("taskRow-") + idOf(budget));
    ASSERT_TRUE(row);
    // Between the title and the chip: the whole padded row takes it.
    QTest::mouseClick(&m_view, Qt::RightButton, Qt::NoModifier,
                      row->mapToScene(QPointF(row->width() - 140, row->height() / 2)).toPoint());
    QQuickItem *planning = waitForItem(QStringLiteral("taskMenuQuadrant-%1").arg(static_cast<int>(EisenhowerQuadrant::Planning)));
    QQuickItem *delegate = waitForItem(QStringLiteral("taskMenuQuadrant-%1").arg(static_cast<int>(EisenhowerQuadrant::Delegate)));
    ASSERT_TRUE(planning && delegate);
    EXPECT_TRUE(planning->property("checked").toBool());
    EXPECT_FALSE(delegate->property("checked").toBool());
    click(delegate);
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("tag Plan next quarter's budget eisenhower-tag-delegate")});

    // The same in the matrix, whose menu has no delete item.
    setViewMode(static_cast<int>(TaskListViewModeEnum::Detail));
    QQuickItem *compact = waitForItem(QStringLiteral("quadrantRow-") + idOf(press));
    ASSERT_TRUE(compact);
    click(compact, Qt::RightButton);
    QQuickItem *none = waitForItem(QStringLiteral("taskMenuQuadrant-%1").arg(static_cast<int>(EisenhowerQuadrant::None)));
    ASSERT_TRUE(none);
    click(none);
    EXPECT_EQ(m_host.calls.last(), QStringLiteral("tag Press kit eisenhower-tag-none"));
}

TEST_F(TaskViewsWindowTest, theAddRowAddsOnReturnStaysOpenAndClosesOnEscape)
{
    m_host.showList({photos});
    QQuickItem *addRow = waitForItem(QStringLiteral("taskListAddRow"));
    ASSERT_TRUE(addRow);
    click(addRow);
    QQuickItem *field = waitForItem(QStringLiteral("addRowField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));

    typeText(QStringLiteral("  Order banners  "));
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("add Order banners to Launch checklist")});
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    EXPECT_TRUE(addRow->property("isAdding").toBool());

    m_host.showList({photos, namedTask(QStringLiteral("Order banners"))});
    m_host.finishAll();
    EXPECT_FALSE(addRow->property("isAdding").toBool());
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasActiveFocus()) << "ready for the next name";

    typeText(QStringLiteral("never sent"));
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(item(QStringLiteral("addRowPrompt"))->isVisible());
    EXPECT_EQ(m_host.calls.size(), 1);
}

TEST_F(TaskViewsWindowTest, aTitleRenamedInPlaceIsSentOnceAndATickWaitsBehindItsSpinner)
{
    m_host.showList({photos, budget});
    QQuickItem *row = waitForItem(QStringLiteral("taskRow-") + idOf(photos));
    ASSERT_TRUE(row);
    QQuickItem *pencil = findItem(row, QStringLiteral("inlineLabelPencil"));
    ASSERT_TRUE(pencil);
    click(pencil);
    // Made while editing, gone after.
    QPointer<QQuickItem> field;
    ASSERT_TRUE(waitUntil([&] { return (field = findItem(row, QStringLiteral("inlineLabelField"))); }));
    EXPECT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    EXPECT_EQ(field->property("text").toString(), photos.tasTitle);

    field->setProperty("text", QString());
    typeText(QStringLiteral("Choose hero photos "));
    QTest::keyClick(&m_view, Qt::Key_Return);
    // The check button right after: no second save.
    QQuickItem *save = findItem(row, QStringLiteral("inlineLabelSave"));
    if (save && save->isVisible())
        click(save);
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("rename Choose photos -> Choose hero photos")});
    EXPECT_FALSE(field->isEnabled()) << "the field waits for the host";
    m_host.finishAll();
    EXPECT_TRUE(waitUntil([&] { return !field || !field->isVisible(); }));

    // The toggle: asks once, then ignores clicks until the host is done.
    QQuickItem *toggle = findItem(row, QStringLiteral("taskRowToggle"));
    ASSERT_TRUE(toggle);
    click(toggle);
    click(toggle);
    EXPECT_EQ(m_host.calls.last(), QStringLiteral("toggle Choose photos 1"));
    EXPECT_EQ(m_host.calls.size(), 2);
    EXPECT_FALSE(toggle->isEnabled());
    m_host.finishAll();
    EXPECT_TRUE(toggle->isEnabled());
}

TEST_F(TaskViewsWindowTest, everyCommandOfThePaneReachesTheHostWithItsRecord)
{
    m_host.showList(launchTasks());
    // A row's delete item.
    click(waitForItem(QStringLiteral("taskRow-") + idOf(press)), Qt::RightButton);
    click(waitForItem(QStringLiteral("taskMenuDelete")));
    // The completed group's delete-all item.
    click(waitForItem(QStringLiteral("completedGroupLabel")), Qt::RightButton);
    click(waitForItem(QStringLiteral("deleteCompletedItem")));
    // The breadcrumb: the host shows the project.
    QQuickItem *breadcrumb = waitForItem(QStringLiteral("paneBreadcrumb"));
    ASSERT_TRUE(breadcrumb);
    click(breadcrumb);
    EXPECT_TRUE(waitForItem(QStringLiteral("paneProjectTitle")));
    EXPECT_EQ(m_host.calls, (QStringList{QStringLiteral("delete Press kit"),
                                         QStringLiteral("delete completed Renew the domain,Back up the old site"),
                                         QStringLiteral("select Website relaunch")}));
    m_host.showList(launchTasks());

    // The add row under the matrix adds to the shown list.
    m_host.calls.clear();
    setViewMode(static_cast<int>(TaskListViewModeEnum::Detail));
    QQuickItem *addRow = waitForItem(QStringLiteral("paneMatrixAddRow"));
    ASSERT_TRUE(addRow);
    click(addRow);
    typeText(QStringLiteral("Book the venue"));
    QTest::keyClick(&m_view, Qt::Key_Return);
    // A tick in the matrix.
    click(findItem(waitForItem(QStringLiteral("quadrantRow-") + idOf(photos)), QStringLiteral("quadrantRowToggle")));
    EXPECT_EQ(m_host.calls, (QStringList{QStringLiteral("add Book the venue to Launch checklist"),
                                         QStringLiteral("toggle Choose photos 1")}));

    // The overview: a section's delete item, and its own add row.
    m_host.calls.clear();
    const TaskListEntity later{.prjId = m_host.project.prjId, .talName = QStringLiteral("Ideas for later")};
    m_host.showOverview({{m_host.list, {draft}}, {later, {}}});
    QQuickItem *section = waitForItem(QStringLiteral("overviewSection-") + uuidText(later.talId));
    ASSERT_TRUE(section);
    click(findItem(section, QStringLiteral("overviewSectionHeader")), Qt::RightButton);
    click(waitForItem(QStringLiteral("overviewSectionDelete")));
    click(findItem(section, QStringLiteral("taskListAddRow")));
    typeText(QStringLiteral("Podcast"));
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(m_host.calls, (QStringList{QStringLiteral("delete list Ideas for later"),
                                         QStringLiteral("add Podcast to Ideas for later")}));
    EXPECT_TRUE(findItem(section, QStringLiteral("taskListEmptyState"))->isVisible());
}

// What a screen reader meets: every control named, every press doing what
// a click does, Tab through the pane in reading order.
TEST_F(TaskViewsWindowTest, aScreenReaderCanNameAndUseEveryControlOfThePane)
{
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    QObject *paneState = m_pane->property("paneState").value<QObject *>();
    ASSERT_TRUE(paneState);
    const QList<TaskEntity> tasks{draft, photos, domain};
    const TaskListEntity later{.prjId = m_host.project.prjId, .talName = QStringLiteral("Ideas for later")};
    const QStringList header{QStringLiteral("Website relaunch"), QStringLiteral("Tasks"), QStringLiteral("Matrix")};
    const QString tick = QStringLiteral("Mark as done");
    const QString rename = QStringLiteral("Rename");
    const QString chevron = QStringLiteral("Show or hide");
    const QString add = QStringLiteral("Add task");

    struct Case
    {
        const char *name;
        std::function<void()> show;
        QStringList tabOrder;
    };
    const auto showList = [&](TaskListViewModeEnum mode) {
        m_host.finishAll();
        m_host.showNothing();
        paneState->setProperty("taskListViewMode", QVariant::fromValue(mode));
        m_host.showList(tasks);
        ASSERT_TRUE(waitForItem(QStringLiteral("paneBreadcrumb")));
    };
    const std::vector<Case> cases{
        {"plainList", [&] { showList(TaskListViewModeEnum::Tasks); },
         header + QStringList{tick, rename, tick, rename, chevron, add}},
        {"matrix", [&] { showList(TaskListViewModeEnum::Detail); }, header + QStringList{tick, tick, chevron, add}},
        {"overview",
         [&] {
             m_host.finishAll();
             m_host.showNothing();
             m_host.showOverview({{m_host.list, {draft}}, {later, {}}});
             ASSERT_TRUE(waitForItem(QStringLiteral("overviewSection-") + uuidText(later.talId)));
         },
         QStringList{chevron, tick, rename, add, chevron, add}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        tollis::test::AccessibilityCheck check(&m_view);
        check.setScope(m_pane);
        check.setReset(c.show);
        const tollis::test::AccessibilityReport report = check.run();
        EXPECT_TRUE(report.isClean()) << report.describe();
        EXPECT_EQ(report.tabOrderNames(), c.tabOrder) << report.describe();
    }
}

TEST_F(TaskViewsWindowTest, pictures)
{
    // One list as plain rows, its completed group open.
    m_host.showList(launchTasks());
    QQuickItem *group = waitForItem(QStringLiteral("completedGroup"));
    ASSERT_TRUE(group);
    click(findItem(group, QStringLiteral("disclosureChevron")));
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("taskRow-") + idOf(backup)) != nullptr; }));
    // A long title stays on one line.
    QQuickItem *bannerTitle = findItem(item(QStringLiteral("taskRow-") + idOf(banner)), QStringLiteral("inlineLabelText"));
    ASSERT_TRUE(bannerTitle);
    EXPECT_EQ(bannerTitle->property("lineCount").toInt(), 1);
    tollis::test::processEventsFor(200);
    saveArtifact(QStringLiteral("task-list-content"));

    // A row's context menu.
    click(item(QStringLiteral("taskRow-") + idOf(press)), Qt::RightButton);
    ASSERT_TRUE(waitForItem(QStringLiteral("taskMenuDelete")));
    saveArtifact(QStringLiteral("task-list-row-menu"));
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] {
        const QQuickItem *deleteItem = item(QStringLiteral("taskMenuDelete"));
        return !deleteItem || !deleteItem->isVisible();
    }));

    // A project's overview, shown in place of the list: its lists open,
    // but for the last, which the user closes.
    const TaskListEntity content{.prjId = m_host.project.prjId, .talName = QStringLiteral("Content")};
    const TaskListEntity later{.prjId = m_host.project.prjId, .talName = QStringLiteral("Ideas for later")};
    m_host.showOverview({{m_host.list, {draft, budget, press, domain}},
                         {content, {namedTask(QStringLiteral("Write the about page")), namedTask(QStringLiteral("Team photos"), true)}},
                         {later, {namedTask(QStringLiteral("Newsletter sign-up"))}}});
    QQuickItem *last = waitForItem(QStringLiteral("overviewSection-") + uuidText(later.talId));
    ASSERT_TRUE(last);
    click(findItem(last, QStringLiteral("disclosureChevron")));
    EXPECT_TRUE(waitUntil([&] { return !findItem(last, QStringLiteral("overviewSectionContent")); }));
    saveArtifact(QStringLiteral("project-overview"));

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x55));
    dark.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    const QPalette light = QGuiApplication::palette();
    QGuiApplication::setPalette(dark);
    saveArtifact(QStringLiteral("project-overview-dark"));
    m_host.showList(launchTasks());
    setViewMode(static_cast<int>(TaskListViewModeEnum::Detail));
    ASSERT_TRUE(waitForItem(QStringLiteral("paneMatrix")));
    saveArtifact(QStringLiteral("matrix-view-dark"));
    QGuiApplication::setPalette(light);

    // Nothing selected.
    m_host.showNothing();
    ASSERT_TRUE(waitForItem(QStringLiteral("paneEmptyState")));
    saveArtifact(QStringLiteral("tasks-detail-pane-empty"));
}

} // namespace

#include "TaskViewsWindowTest.moc"
