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
#include <QTimer>
#include <QWheelEvent>
#include <QtQml/QQmlExtensionPlugin>

#include "AccessibilityCheck.h"
#include "MainWindowFixture.h"
#include "QuickTestHelpers.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Registers the statically linked QML plugin, so that `import Tollis` in hostQml resolves.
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
    Q_PROPERTY(bool isLoading MEMBER isLoading NOTIFY selectionChanged)

public:
    // Declared before `list` because list's initializer reads project.prjId, and members are
    // initialized in declaration order.
    ProjectEntity project{.prjName = QStringLiteral("Website relaunch")};
    bool isLoading = false;
    // The list is the project's default list, and each add the pane sends names it.
    TaskListEntity list{.prjId = project.prjId, .talName = QStringLiteral("Launch checklist"), .talIsDefault = true};

    // The selection, tasks and isLoading properties all notify through selectionChanged, so QML
    // rereads all three whenever the host emits it.
    [[nodiscard]] ProjectsDetailSelectionEnum selection() const { return m_selection; }
    [[nodiscard]] TaskArray tasks() const { return m_tasks; }

    // Stores the tasks twice, as the TaskArray that tasks() and apply() read and inside the list
    // selection, and then emits once.
    void showList(QList<TaskEntity> tasks)
    {
        m_tasks = TaskArray(tasks);
        m_selection = ProjectsDetailSelectionEnum::list(project, list, std::move(tasks));
        Q_EMIT selectionChanged();
    }

    // Replaces the selection without touching m_tasks, so a later apply() still works on the last
    // list shown.
    void showOverview(QList<TaskListWithTasksEntity> lists)
    {
        m_selection = ProjectsDetailSelectionEnum::project(project, std::move(lists));
        Q_EMIT selectionChanged();
    }

    // Clears the selection while leaving m_tasks as it was.
    void showNothing()
    {
        m_selection = ProjectsDetailSelectionEnum::none();
        Q_EMIT selectionChanged();
    }

    // Like the screen: applies each change to its list and hands the list
    // back before finishing, a moment later. `refusal` refuses adds instead.
    bool applies = false;
    // A non-empty refusal makes addTask refuse every add with this text.
    QString refusal;

    // The change runs on the next turn of the event loop, so the view first sees its request
    // pending and only then sees the outcome. The QPointer lets the action be skipped if it is
    // destroyed in the meantime.
    void apply(std::function<void(QList<TaskEntity> &)> change, PendingAction *action = nullptr)
    {
        QTimer::singleShot(0, this, [this, change = std::move(change), action = QPointer(action)] {
            // Works on a copy of the current tasks and hands the whole list back through
            // showList(), as a fresh selection would arrive.
            QList<TaskEntity> tasks = m_tasks.tasks();
            change(tasks);
            showList(tasks);
            if (action)
                action->finish();
        });
    }

    // Finishes only the actions that still exist. The list is then emptied, so a second call
    // finishes nothing twice.
    void finishAll()
    {
        for (const QPointer<PendingAction> &action : std::as_const(m_actions)) {
            if (action)
                action->finish();
        }
        m_actions.clear();
    }

    QStringList calls;

    // `arg(done)` formats the bool as a number, so a tick is recorded as "toggle <title> 1".
    Q_INVOKABLE void toggleDone(const tollis::app::TaskItem &task, bool done, tollis::app::PendingAction *action)
    {
        calls << QStringLiteral("toggle %1 %2").arg(task.title()).arg(done);
        // When the host applies changes, the action goes to apply() and is never kept, so
        // finishAll() does not touch it.
        if (applies)
            return apply([id = task.entity().tasId, done](QList<TaskEntity> &tasks) {
                for (TaskEntity &t : tasks)
                    t.tasIsDone = t.tasId == id ? done : t.tasIsDone;
            }, action);
        // Otherwise the request stays pending until the test calls finishAll().
        m_actions << action;
    }
    // Renames are only recorded and kept, and the list never changes, so the view has to wait for
    // finishAll().
    Q_INVOKABLE void renameTask(const tollis::app::TaskItem &task, const QString &title, tollis::app::PendingAction *action)
    {
        calls << QStringLiteral("rename %1 -> %2").arg(task.title(), title);
        m_actions << action;
    }
    // A delete carries no action. When the host applies changes, the task is removed by its id on
    // the next turn of the event loop.
    Q_INVOKABLE void deleteTask(const tollis::app::TaskItem &task)
    {
        calls << QStringLiteral("delete %1").arg(task.title());
        if (applies)
            apply([id = task.entity().tasId](QList<TaskEntity> &tasks) {
                tasks.removeIf([&](const TaskEntity &t) { return t.tasId == id; });
            });
    }
    // Only records the request, using the quadrant's title key. The list is never retagged, so a
    // test that wants the move must hand in the changed tasks itself.
    Q_INVOKABLE void setEisenhowerTag(const tollis::app::TaskItem &task, int quadrant)
    {
        calls << QStringLiteral("tag %1 %2").arg(task.title(), EisenhowerTagDisplay().titleKeyOf(static_cast<EisenhowerQuadrant>(quadrant)));
    }
    // The refusal is checked first and answered at once, so a refused add is neither applied nor
    // kept.
    Q_INVOKABLE void addTask(const tollis::app::TaskListItem &taskList, const QString &title, tollis::app::PendingAction *action)
    {
        calls << QStringLiteral("add %1 to %2").arg(title, taskList.name());
        if (!refusal.isEmpty())
            return action->refuse(refusal);
        if (applies)
            return apply([title](QList<TaskEntity> &tasks) { tasks.append(namedTask(title)); }, action);
        m_actions << action;
    }
    // Records the titles of the handed-in tasks, joined with commas in array order.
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
        // Shows an overview that holds only the shown list and its current tasks.
        showOverview({{list, m_tasks.tasks()}});
    }
    // Only records the request, and the selection stays as it is.
    Q_INVOKABLE void deleteList(const tollis::app::TaskListItem &taskList) { calls << QStringLiteral("delete list %1").arg(taskList.name()); }

Q_SIGNALS:
    void selectionChanged();

private:
    // An empty selection until the first show call.
    ProjectsDetailSelectionEnum m_selection;
    TaskArray m_tasks;
    // Held as QPointer, so an action destroyed elsewhere becomes null and is skipped by
    // finishAll().
    QList<QPointer<PendingAction>> m_actions;
};

// The detail pane over the host, as the projects screen will place it.
const char hostQml[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Pane {
    id: hostPane
    width: 760
    height: 640
    padding: 0
    palette.highlight: AppColor.accent

    FocusKeeper {
        container: hostPane
    }

    TasksDetailPaneView {
        objectName: "pane"
        anchors.fill: parent
        selection: host.selection
        isLoading: host.isLoading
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

// namedTask() derives each identifier from the title, so rows can be found by "taskRow-" or
// "quadrantRow-" followed by idOf(task).
const TaskEntity draft = namedTask(QStringLiteral("Draft the announcement"), false, EisenhowerTagEnum::doIt);
const TaskEntity fixLinks = namedTask(QStringLiteral("Fix broken links on the pricing page"), false, EisenhowerTagEnum::doIt);
const TaskEntity budget = namedTask(QStringLiteral("Plan next quarter's budget"), false, EisenhowerTagEnum::planning);
const TaskEntity press = namedTask(QStringLiteral("Press kit"), false, EisenhowerTagEnum::delegate);
// The embedded \n checks that the row's title still shows on one line.
const TaskEntity banner = namedTask(QStringLiteral("Old banner\nwith a line break that must not wrap the row into two lines at all"), false,
                                    EisenhowerTagEnum::delete_);
// Has no quadrant, so the matrix places it outside the four boxes. The tick tests use it as an
// open task.
const TaskEntity photos = namedTask(QStringLiteral("Choose photos"));
// Done, so the plain list puts it in the completed group.
const TaskEntity domain = namedTask(QStringLiteral("Renew the domain"), true, EisenhowerTagEnum::doIt);
const TaskEntity backup = namedTask(QStringLiteral("Back up the old site"), true);

QList<TaskEntity> launchTasks()
{
    // Open and done tasks are mixed, so the views have to split and order them themselves.
    return {draft, budget, fixLinks, press, domain, banner, photos, backup};
}

QString idOf(const TaskEntity &task)
{
    // The text the views append to object names such as "taskRow-" and "overviewSection-".
    return uuidText(task.tasId);
}

class TaskViewsWindowTest : public testing::Test
{
protected:
    // Called on a fully built fixture, so the virtual translations() and locale() already resolve
    // to the language test's overrides.
    void SetUp() override
    {
        // The application's own style, as users have it.
        tollisApp::prepareProcess();
        // The default locale and the translator are set before the QML loads, so its first
        // bindings already use them.
        QLocale::setDefault(locale());
        ASSERT_TRUE(m_translator.load(translations()));
        QCoreApplication::installTranslator(&m_translator);
        // The host QML is written to a file in the test home and loaded from there.
        const QString path = tollis::test::testHome() + QStringLiteral("/Host.qml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(hostQml);
        file.close();
        tollisApp::prepareEngine(*m_view.engine());
        // The context property is set before setSource(), so the pane's bindings to `host` resolve
        // on the first load.
        m_view.rootContext()->setContextProperty(QStringLiteral("host"), &m_host);
        m_view.setSource(QUrl::fromLocalFile(path));
        // On failure the message shows the first QML error, or an empty one if there is none.
        ASSERT_EQ(m_view.status(), QQuickView::Ready) << qPrintable(m_view.errors().value(0).toString());
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, tollis::test::waitLimitMs));
        // Escape reaches popups as a shortcut, which only the active
        // window gets.
        m_view.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view, tollis::test::waitLimitMs));
        // The pane is looked up by its objectName and kept for the layout and accessibility
        // checks.
        m_pane = findItem(m_view.rootObject(), QStringLiteral("pane"));
        ASSERT_TRUE(m_pane);
        // Tests start only after the layout has settled, so item sizes and positions are final.
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
    }

    // Requests left pending are finished first, while the view and host still exist.
    void TearDown() override
    {
        // Pending requests end with the test, so no view waits on them.
        m_host.finishAll();
        QCoreApplication::removeTranslator(&m_translator);
        // Resets the default locale, so the next test does not inherit this one's language.
        QLocale::setDefault(QLocale::c());
    }

    // Overridden by TaskViewsLanguageTest. The English pair is the default.
    [[nodiscard]] virtual QString translations() const { return QStringLiteral(":/i18n/tollis_en.qm"); }
    [[nodiscard]] virtual QLocale locale() const { return QLocale(QLocale::English, QLocale::UnitedStates); }

    // The item that has the keyboard, or null if no item has it.
    [[nodiscard]] QQuickItem *focused() const { return m_view.activeFocusItem(); }

    // Tab, from where the keyboard is, until `target` has it.
    bool tabTo(const QQuickItem *target) { return tollis::test::tabTo(&m_view, target); }

    // Searches the whole window content by objectName. It returns null when the item is absent,
    // which several tests assert.
    QQuickItem *item(const QString &name) const { return findItem(m_view.contentItem(), name); }

    // Waits until the item exists, is visible and has a width. If the wait runs out, it returns
    // what the last lookup found, which may be null or an item that is still hidden.
    QQuickItem *waitForItem(const QString &name) const
    {
        QQuickItem *found = nullptr;
        // The assignment inside the condition keeps the latest lookup, so the caller gets the item
        // the wait saw.
        waitUntil([&] { return (found = item(name)) && found->isVisible() && found->width() > 0; });
        return found;
    }

    // The centre in scene coordinates, rounded to whole pixels, as QTest's mouse functions take
    // them.
    QPoint centreOf(const QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    void click(const QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        tollis::test::clickCentre(&m_view, target, button);
    }

    void typeText(const QString &text) { tollis::test::typeText(&m_view, text); }

    // Presses on `row`, moves in steps well past the drag distance and
    // releases over `box`.
    void drag(const QQuickItem *row, const QQuickItem *box)
    {
        // Positions are read only after layout, so the press lands on the row where it is finally
        // drawn.
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
        const QPoint from = centreOf(row);
        const QPoint to = centreOf(box);
        QTest::mousePress(&m_view, Qt::LeftButton, Qt::NoModifier, from);
        // Twelve equal steps move well past the drag threshold before release, and each step is
        // laid out before the next. Going from (100, 200) to (100, 440), step 1 moves to (100,
        // 220) and step 12 reaches (100, 440).
        const int steps = 12;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(&m_view, from + (to - from) * step / steps);
            ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
        }
        // The proxy must be visible before release, which shows that a drag really started rather
        // than a click.
        EXPECT_TRUE(item(QStringLiteral("matrixDragProxy"))->isVisible()) << "the row's copy follows the pointer";
        QTest::mouseRelease(&m_view, Qt::LeftButton, Qt::NoModifier, to);
    }

    // Takes the int value of a TaskListViewModeEnum and clicks the pane's matching mode button.
    void setViewMode(int mode)
    {
        QQuickItem *button = waitForItem(QStringLiteral("paneViewMode-%1").arg(mode));
        ASSERT_TRUE(button);
        click(button);
    }

    void saveArtifact(const QString &name) { tollis::test::saveArtifact(&m_view, name); }

    // Declared before m_view, so it outlives the view's texts.
    QTranslator m_translator;
    // Declared before m_view, because the view's context refers to the host and members are
    // destroyed in reverse order.
    RecordingHost m_host;
    QQuickView m_view;
    QQuickItem *m_pane = nullptr;
};

TEST_F(TaskViewsWindowTest, aRowDraggedFromDoToDelegateAsksOnceAndMovesWhenTheHostHandsItIn)
{
    m_host.showList(launchTasks());
    setViewMode(static_cast<int>(TaskListViewModeEnum::Detail));
    // The row is looked up first because waitForItem also waits for the matrix to build. The boxes
    // are then found directly.
    QQuickItem *row = waitForItem(QStringLiteral("quadrantRow-") + idOf(draft));
    QQuickItem *doBox = item(QStringLiteral("quadrantBox-%1").arg(static_cast<int>(EisenhowerQuadrant::DoIt)));
    QQuickItem *delegateBox = item(QStringLiteral("quadrantBox-%1").arg(static_cast<int>(EisenhowerQuadrant::Delegate)));
    ASSERT_TRUE(row && doBox && delegateBox);
    // The row sits in a container inside the Do box, so its grandparent is the box.
    ASSERT_EQ(row->parentItem()->parentItem(), doBox);
    saveArtifact(QStringLiteral("matrix-view"));

    drag(row, delegateBox);
    // One drop sends exactly one tag request, with the target quadrant's key.
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("tag Draft the announcement eisenhower-tag-delegate")});
    // The proxy is hidden again after the drop.
    EXPECT_FALSE(item(QStringLiteral("matrixDragProxy"))->isVisible());

    // Nothing moves until the host hands in the retagged task.
    EXPECT_EQ(findItem(doBox, QStringLiteral("quadrantRow-") + idOf(draft)) != nullptr, true);
    // Plays the host's part: the same tasks, with the first one, `draft`, retagged.
    QList<TaskEntity> after = launchTasks();
    after[0].tasEisenhowerTag = EisenhowerTagEnum::delegate;
    m_host.showList(after);
    // The row moves into the Delegate box only once the new list arrives, and no copy stays in Do.
    EXPECT_TRUE(waitUntil([&] { return findItem(delegateBox, QStringLiteral("quadrantRow-") + idOf(draft)); }));
    EXPECT_FALSE(findItem(doBox, QStringLiteral("quadrantRow-") + idOf(draft)));
    saveArtifact(QStringLiteral("matrix-view-after-drop"));
}

TEST_F(TaskViewsWindowTest, aLongMatrixScrollsWithTheWheelWhileDragsMoveRows)
{
    // Forty untagged tasks make the matrix taller than the 640-pixel pane, so it can scroll.
    QList<TaskEntity> many;
    for (int i = 0; i < 40; ++i)
        many << namedTask(QStringLiteral("Loose task %1").arg(i));
    m_host.showList(many);
    setViewMode(static_cast<int>(TaskListViewModeEnum::Detail));
    QQuickItem *scroll = waitForItem(QStringLiteral("paneMatrixScroll"));
    ASSERT_TRUE(scroll);
    // The scroll view's contentItem is the flickable whose contentY shows how far the page has
    // scrolled.
    auto *flickable = scroll->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(flickable);
    const QPoint over = centreOf(scroll);
    // An angle delta of -360 is three wheel notches downwards. It is sent straight to the window
    // at the scroll view's centre.
    QWheelEvent wheel(over, m_view.mapToGlobal(over), QPoint(), QPoint(0, -120 * 3), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&m_view, &wheel);
    EXPECT_TRUE(waitUntil([&] { return flickable->property("contentY").toReal() > 0; }));

    // The page could scroll, yet a row dragged down moves the task.
    flickable->setProperty("contentY", 0);
    QQuickItem *row = waitForItem(QStringLiteral("quadrantRow-") + idOf(many.first()));
    QQuickItem *deleteBox = item(QStringLiteral("quadrantBox-%1").arg(static_cast<int>(EisenhowerQuadrant::Delete)));
    ASSERT_TRUE(row && deleteBox);
    drag(row, deleteBox);
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("tag Loose task 0 eisenhower-tag-delete")});
    // The drag moves the task without scrolling the page.
    EXPECT_EQ(flickable->property("contentY").toReal(), 0);
}

TEST_F(TaskViewsWindowTest, aRightClickOffersTheQuadrantsWithTheTasksOwnChecked)
{
    m_host.showList(launchTasks());
    // Stays in the default Tasks mode, where rows are named "taskRow-".
    QQuickItem *row = waitForItem(QStringLiteral("taskRow-") + idOf(budget));
    ASSERT_TRUE(row);
    // Between the title and the chip: the whole padded row takes it.
    QTest::mouseClick(&m_view, Qt::RightButton, Qt::NoModifier,
                      row->mapToScene(QPointF(row->width() - 140, row->height() / 2)).toPoint());
    // Menu items are named by the quadrant's int value, and None has one too.
    QQuickItem *planning = waitForItem(QStringLiteral("taskMenuQuadrant-%1").arg(static_cast<int>(EisenhowerQuadrant::Planning)));
    QQuickItem *delegate = waitForItem(QStringLiteral("taskMenuQuadrant-%1").arg(static_cast<int>(EisenhowerQuadrant::Delegate)));
    ASSERT_TRUE(planning && delegate);
    // Only the task's own quadrant, Planning for `budget`, is checked.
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
    // Choosing None sends a tag request with the none key, not a clearing of some other kind.
    EXPECT_EQ(m_host.calls.last(), QStringLiteral("tag Press kit eisenhower-tag-none"));
}

TEST_F(TaskViewsWindowTest, theAddRowAddsOnReturnStaysOpenAndClosesOnEscape)
{
    // A single open task, so the add row sits under one row.
    m_host.showList({photos});
    QQuickItem *addRow = waitForItem(QStringLiteral("taskListAddRow"));
    ASSERT_TRUE(addRow);
    click(addRow);
    QQuickItem *field = waitForItem(QStringLiteral("addRowField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));

    // The leading and trailing spaces are trimmed before sending, as the recorded call shows.
    typeText(QStringLiteral("  Order banners  "));
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("add Order banners to Launch checklist")});
    // The field empties as soon as the request leaves, and the row shows itself as adding until
    // the host finishes.
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    EXPECT_TRUE(addRow->property("isAdding").toBool());

    // The host hands in the new task and then finishes the kept action.
    m_host.showList({photos, namedTask(QStringLiteral("Order banners"))});
    m_host.finishAll();
    EXPECT_FALSE(addRow->property("isAdding").toBool());
    EXPECT_TRUE(field->isVisible());
    // After the add finishes, the field stays open with the keyboard.
    EXPECT_TRUE(field->hasActiveFocus()) << "ready for the next name";

    typeText(QStringLiteral("never sent"));
    // Escape drops the typed text unsent and closes the field, bringing the prompt back.
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(item(QStringLiteral("addRowPrompt"))->isVisible());
    // Only the one earlier add was recorded.
    EXPECT_EQ(m_host.calls.size(), 1);
}

TEST_F(TaskViewsWindowTest, aTitleRenamedInPlaceIsSentOnceAndATickWaitsBehindItsSpinner)
{
    m_host.showList({photos, budget});
    QQuickItem *row = waitForItem(QStringLiteral("taskRow-") + idOf(photos));
    ASSERT_TRUE(row);
    // The pencil lives inside the row, so the lookup starts at the row.
    QQuickItem *pencil = findItem(row, QStringLiteral("inlineLabelPencil"));
    ASSERT_TRUE(pencil);
    click(pencil);
    // Made while editing, gone after.
    QPointer<QQuickItem> field;
    ASSERT_TRUE(waitUntil([&] { return (field = findItem(row, QStringLiteral("inlineLabelField"))); }));
    EXPECT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    EXPECT_EQ(field->property("text").toString(), photos.tasTitle);

    // The field is cleared first, so the typed text replaces the title rather than being added to
    // it.
    field->setProperty("text", QString());
    typeText(QStringLiteral("Choose hero photos "));
    // The trailing space is trimmed from the sent title.
    QTest::keyClick(&m_view, Qt::Key_Return);
    // The check button right after: no second save.
    QQuickItem *save = findItem(row, QStringLiteral("inlineLabelSave"));
    // The save button may be hidden by then. It is clicked only when visible, to show that a
    // second save sends nothing.
    if (save && save->isVisible())
        click(save);
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_EQ(m_host.calls, QStringList{QStringLiteral("rename Choose photos -> Choose hero photos")});
    // Until the host finishes, the field is read-only and keeps focus, and Escape does not undo
    // the pending rename.
    EXPECT_TRUE(field->property("readOnly").toBool()) << "the field waits for the host";
    EXPECT_TRUE(field->hasActiveFocus()) << "and keeps the keyboard meanwhile";
    m_host.finishAll();
    EXPECT_TRUE(waitUntil([&] { return !field || !field->isVisible(); }));
    // Once editing ends, the keyboard returns to the pencil of the same row.
    EXPECT_TRUE(waitUntil([&] { return focused() == findItem(row, QStringLiteral("inlineLabelPencil")); }))
        << "the keyboard stays on the renamed task";

    // The toggle: asks once, then ignores clicks until the host is done.
    QQuickItem *toggle = findItem(row, QStringLiteral("taskRowToggle"));
    ASSERT_TRUE(toggle);
    click(toggle);
    click(toggle);
    // Two clicks give one toggle, so the history is the rename plus one tick.
    EXPECT_EQ(m_host.calls.last(), QStringLiteral("toggle Choose photos 1"));
    EXPECT_EQ(m_host.calls.size(), 2);
    // The toggle stays disabled while its action is pending.
    EXPECT_FALSE(toggle->isEnabled());
    // A screen reader hears it off too, and on again.
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    EXPECT_TRUE(waitUntil([&] { return tollis::test::AccessibilityCheck::itemFor(toggle).state.disabled; }));
    m_host.finishAll();
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return !tollis::test::AccessibilityCheck::itemFor(toggle).state.disabled; }));
}

TEST_F(TaskViewsWindowTest, everyCommandOfThePaneReachesTheHostWithItsRecord)
{
    // Starts in Tasks mode with the full launch list.
    m_host.showList(launchTasks());
    // A row's delete item.
    click(waitForItem(QStringLiteral("taskRow-") + idOf(press)), Qt::RightButton);
    click(waitForItem(QStringLiteral("taskMenuDelete")));
    // The completed group's delete-all item.
    click(waitForItem(QStringLiteral("completedGroupLabel")), Qt::RightButton);
    // The delete-all request carries the completed tasks, domain then backup, in their list order.
    click(waitForItem(QStringLiteral("deleteCompletedItem")));
    // The breadcrumb: the host shows the project.
    QQuickItem *breadcrumb = waitForItem(QStringLiteral("paneBreadcrumb"));
    ASSERT_TRUE(breadcrumb);
    click(breadcrumb);
    // selectProject() switches to the overview, whose title shows the project.
    EXPECT_TRUE(waitForItem(QStringLiteral("paneProjectTitle")));
    // The three requests arrive in the order the commands were given.
    EXPECT_EQ(m_host.calls, (QStringList{QStringLiteral("delete Press kit"),
                                         QStringLiteral("delete completed Renew the domain,Back up the old site"),
                                         QStringLiteral("select Website relaunch")}));
    // Back to the plain list before the matrix part.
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
    // A second, empty list of the same project, so the overview shows two sections.
    const TaskListEntity later{.prjId = m_host.project.prjId, .talName = QStringLiteral("Ideas for later")};
    m_host.showOverview({{m_host.list, {draft}}, {later, {}}});
    // Sections are named by their list's id, so the new list's section is found directly.
    QQuickItem *section = waitForItem(QStringLiteral("overviewSection-") + uuidText(later.talId));
    ASSERT_TRUE(section);
    click(findItem(section, QStringLiteral("overviewSectionHeader")), Qt::RightButton);
    click(waitForItem(QStringLiteral("overviewSectionDelete")));
    click(findItem(section, QStringLiteral("taskListAddRow")));
    typeText(QStringLiteral("Podcast"));
    QTest::keyClick(&m_view, Qt::Key_Return);
    // The delete-list request and the add both name the section's list, not the shown default
    // list.
    EXPECT_EQ(m_host.calls, (QStringList{QStringLiteral("delete list Ideas for later"),
                                         QStringLiteral("add Podcast to Ideas for later")}));
    // The host neither applies nor finishes these requests, so the section still shows its empty
    // state.
    EXPECT_TRUE(findItem(section, QStringLiteral("taskListEmptyState"))->isVisible());
}

TEST_F(TaskViewsWindowTest, aRefusedAddKeepsTheNameAndSaysWhy)
{
    // Every add is now refused with this text.
    m_host.refusal = QStringLiteral("Not added: set up your profile first, in Settings.");
    m_host.showList({});
    QQuickItem *addRow = waitForItem(QStringLiteral("taskListAddRow"));
    // Reached by Tab, with Return opening the field, so the keyboard path is tested as well.
    ASSERT_TRUE(tabTo(addRow));
    QTest::keyClick(&m_view, Qt::Key_Return);
    QQuickItem *field = findItem(addRow, QStringLiteral("addRowField"));
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    typeText(QStringLiteral("Order banners"));
    QTest::keyClick(&m_view, Qt::Key_Return);
    // A refused name stays in the field so it can be edited.
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Order banners"));
    QQuickItem *reason = waitForItem(QStringLiteral("addRowRefusal"));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->property("text").toString(), m_host.refusal);
    // The field keeps the keyboard while the reason is shown.
    EXPECT_TRUE(field->hasActiveFocus());
    saveArtifact(QStringLiteral("task-list-add-refused"));

    // Changing the name takes the reason away.
    typeText(QStringLiteral("!"));
    // One more typed character hides the reason.
    EXPECT_FALSE(reason->isVisible());
}

// The pane's selection is loading: a busy indicator where the tasks go,
// never the text of an empty list.
TEST_F(TaskViewsWindowTest, aListStillLoadingShowsItsBusyStateNotTheEmptyText)
{
    // isLoading notifies only through selectionChanged, so it is set before showList() emits.
    m_host.isLoading = true;
    m_host.showList({});
    ASSERT_TRUE(waitForItem(QStringLiteral("paneLoading")));
    // The indicator shows after its short delay, then fades in.
    EXPECT_TRUE(waitUntil([&] {
        // The loading item's first child is the busy indicator, and its contentItem carries the
        // fade.
        const QQuickItem *spinner = item(QStringLiteral("paneLoading"))->childItems().first();
        return spinner->isVisible() && spinner->property("contentItem").value<QQuickItem *>()->opacity() == 1;
    }));
    // While loading, the empty-list text is not created at all.
    EXPECT_FALSE(item(QStringLiteral("taskListEmptyState")));
    saveArtifact(QStringLiteral("task-list-loading"));
    // Clearing the flag alone is not enough; the next showList() notifies it.
    m_host.isLoading = false;
    m_host.showList({});
    EXPECT_TRUE(waitForItem(QStringLiteral("taskListEmptyState")));
    EXPECT_FALSE(item(QStringLiteral("paneLoading")));

    m_host.isLoading = true;
    m_host.showOverview({});
    ASSERT_TRUE(waitForItem(QStringLiteral("paneLoading")));
    // The overview's empty text exists but stays hidden while loading.
    EXPECT_FALSE(item(QStringLiteral("paneOverviewEmpty"))->isVisible());
}

// A control that goes away with the keyboard on it hands the keyboard to
// the one that takes its place, never to nothing.
TEST_F(TaskViewsWindowTest, theKeyboardMovesOnWhenItsTaskIsTickedOrDeleted)
{
    // The host applies ticks and deletes, so rows really leave and the keyboard has to move on.
    m_host.applies = true;
    m_host.showList({photos, budget, fixLinks, domain});
    QQuickItem *photosRow = waitForItem(QStringLiteral("taskRow-") + idOf(photos));
    ASSERT_TRUE(photosRow);
    // Looks up the current row each time, because rows are rebuilt when the list changes.
    const auto toggleOf = [&](const TaskEntity &task) {
        return findItem(item(QStringLiteral("taskRow-") + idOf(task)), QStringLiteral("taskRowToggle"));
    };
    ASSERT_TRUE(tabTo(toggleOf(photos)));

    // Ticked from the keyboard: the row goes into the closed completed
    // group, the next row's toggle takes the keyboard.
    QTest::keyClick(&m_view, Qt::Key_Return);
    // The ticked row is gone because the completed group starts closed.
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("taskRow-") + idOf(photos)); }));
    EXPECT_TRUE(waitUntil([&] { return focused() == toggleOf(budget); })) << tollis::test::keyboardAt(&m_view);

    // Deleted through its menu: the row below moves up and takes it.
    QTest::keyClick(&m_view, Qt::Key_Menu);
    // The context key opens the menu of the row that has the keyboard, now `budget`.
    QQuickItem *deleteItem = waitForItem(QStringLiteral("taskMenuDelete"));
    ASSERT_TRUE(deleteItem);
    // Keys reach a menu once it has opened.
    QObject *menu = deleteItem->property("menu").value<QObject *>();
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    // Down to its last item.
    for (int i = 0; i < 10 && focused() != deleteItem; ++i)
        QTest::keyClick(&m_view, Qt::Key_Down);
    ASSERT_EQ(focused(), deleteItem) << tollis::test::keyboardAt(&m_view);
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("taskRow-") + idOf(budget)); }));
    EXPECT_EQ(m_host.calls.last(), QStringLiteral("delete Plan next quarter's budget"));
    // The row below moves up, and its toggle takes the keyboard.
    EXPECT_TRUE(waitUntil([&] { return focused() == toggleOf(fixLinks); })) << tollis::test::keyboardAt(&m_view);

    // The last open task ticked: the completed group's chevron is next.
    QTest::keyClick(&m_view, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("taskRow-") + idOf(fixLinks)); }));
    QQuickItem *group = waitForItem(QStringLiteral("completedGroup"));
    ASSERT_TRUE(group);
    // No open row is left, so the keyboard goes to the completed group's chevron.
    EXPECT_TRUE(waitUntil([&] { return focused() == findItem(group, QStringLiteral("disclosureChevron")); })) << tollis::test::keyboardAt(&m_view);
}

// A list makes the row of a reopened task after all others; Tab still
// meets it where it is shown.
TEST_F(TaskViewsWindowTest, aReopenedTaskIsTabbedToWhereItIsShown)
{
    // Shown done first, so the row is created after the open ones.
    TaskEntity donePhotos = photos;
    donePhotos.tasIsDone = true;
    m_host.showList({donePhotos, budget, fixLinks});
    ASSERT_TRUE(waitForItem(QStringLiteral("taskRow-") + idOf(budget)));
    // Then reopened: the task's row now stands first among the open tasks.
    m_host.showList({photos, budget, fixLinks});
    QQuickItem *reopened = waitForItem(QStringLiteral("taskRow-") + idOf(photos));
    ASSERT_TRUE(reopened && tollis::test::waitUntilLaidOut(&m_view));
    QStringList rows;
    // Climbs the parents of a focused item up to its "taskRow-" ancestor and returns that name, or
    // an empty string if there is none.
    const auto rowOf = [](const QQuickItem *at) {
        for (; at; at = at->parentItem()) {
            if (at->objectName().startsWith(QStringLiteral("taskRow-")))
                return at->objectName();
        }
        return QString();
    };
    // Presses Tab at most twenty times and records only the toggles, until three rows are
    // collected.
    for (int i = 0; i < 20 && rows.size() < 3; ++i) {
        QTest::keyClick(&m_view, Qt::Key_Tab);
        if (focused() && focused()->objectName() == QStringLiteral("taskRowToggle"))
            rows << rowOf(focused());
    }
    // Tab meets the rows in their shown order, with the reopened task first.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("taskRow-") + idOf(photos), QStringLiteral("taskRow-") + idOf(budget),
                                 QStringLiteral("taskRow-") + idOf(fixLinks)}));
}

struct Language
{
    // The language's short name, which also names the test instances and sets the picture suffix.
    const char *name;
    // A resource path of the compiled translation file.
    const char *translations;
    QLocale locale;
    // The add row's name.
    const char *addTask;
};

// Makes gtest print a Language by its name.
void PrintTo(const Language &language, std::ostream *out)
{
    *out << language.name;
}

// Runs the fixture's tests under each language's translation and locale.
class TaskViewsLanguageTest : public TaskViewsWindowTest, public testing::WithParamInterface<Language>
{
protected:
    [[nodiscard]] QString translations() const override { return QString::fromLatin1(GetParam().translations); }
    [[nodiscard]] QLocale locale() const override { return GetParam().locale; }
};

// Typed from the keyboard alone: nothing typed is lost, Return on a blank
// field closes it, and a rename ended with Return stays where it was.
TEST_P(TaskViewsLanguageTest, threeTasksTypedIntoAnEmptyListAreAllAddedAndTheFieldKeepsTheKeyboard)
{
    // The host applies adds, so each name becomes a real row.
    m_host.applies = true;
    m_host.showList({});
    QQuickItem *addRow = waitForItem(QStringLiteral("taskListAddRow"));
    ASSERT_TRUE(addRow);
    ASSERT_TRUE(tabTo(addRow));
    // The add row's accessible name is the translated "Add task".
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(focused()).name, QString::fromUtf8(GetParam().addTask));
    QTest::keyClick(&m_view, Qt::Key_Return);
    QQuickItem *field = findItem(addRow, QStringLiteral("addRowField"));
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(field).name, QString::fromUtf8(GetParam().addTask));

    // Typed without waiting for the list: the first task's row appears
    // while the second name is being typed.
    const QStringList titles{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    // Names are typed one after another without waiting for the host. Only the layout is awaited
    // between them.
    for (const QString &title : titles) {
        typeText(title);
        QTest::keyClick(&m_view, Qt::Key_Return);
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
    }
    // All three adds land. On failure, the recorded calls are printed one per line.
    ASSERT_TRUE(waitUntil([&] { return m_host.tasks().tasks().size() == 3; })) << m_host.calls.join(u'\n').toStdString();
    QStringList added;
    for (const TaskEntity &task : m_host.tasks().tasks())
        added << task.tasTitle;
    // They land in the order typed, with none lost or doubled.
    EXPECT_EQ(added, titles);
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(addRow->property("isEditing").toBool());

    // Return on the blank field closes it; the row keeps the keyboard.
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !addRow->property("isEditing").toBool(); }));
    EXPECT_TRUE(waitUntil([&] { return addRow->hasActiveFocus(); }));
    // Return on the closed row opens it again, and Escape closes it.
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_TRUE(addRow->property("isEditing").toBool()) << "Return on the closed row opens it";
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_FALSE(addRow->property("isEditing").toBool());
    EXPECT_TRUE(addRow->hasActiveFocus());

    // A rename opened with Return on the pencil and ended unchanged with
    // Return: nothing is sent, the keyboard is back on the pencil.
    QQuickItem *row = waitForItem(QStringLiteral("taskRow-") + idOf(namedTask(QStringLiteral("Second"))));
    QQuickItem *pencil = findItem(row, QStringLiteral("inlineLabelPencil"));
    ASSERT_TRUE(tabTo(pencil));
    QTest::keyClick(&m_view, Qt::Key_Return);
    QPointer<QQuickItem> rename;
    ASSERT_TRUE(waitUntil([&] { return (rename = findItem(row, QStringLiteral("inlineLabelField"))) && rename->hasActiveFocus(); }));
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return focused() == pencil; })) << tollis::test::keyboardAt(&m_view);
    // Only the three adds were recorded, and the unchanged rename sent nothing.
    EXPECT_EQ(m_host.calls.size(), 3);
}

// The pane's main states in each language, kept as pictures. Where every
// text fits, none is cut short, and no two controls ever lie over one
// another.
TEST_P(TaskViewsLanguageTest, pictures)
{
    // The two instances give suffixes "" for English and "-es" otherwise.
    const QString suffix = QString::fromLatin1(GetParam().name) == QStringLiteral("en") ? QString() : QStringLiteral("-es");
    // Looked at once laid out: a relayout passes through overlaps.
    const auto checkLayout = [&](bool textsFit) {
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
        EXPECT_EQ(tollis::test::overlappingControls(m_pane), QStringList());
        if (textsFit)
            EXPECT_EQ(tollis::test::cutTexts(m_pane), QStringList());
    };
    // One list as plain rows, its completed group open.
    m_host.showList(launchTasks());
    QQuickItem *group = waitForItem(QStringLiteral("completedGroup"));
    ASSERT_TRUE(group);
    QQuickItem *chevron = findItem(group, QStringLiteral("disclosureChevron"));
    // Opens the completed group so the done tasks are shown.
    click(chevron);
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("taskRow-") + idOf(backup)) != nullptr; }));
    // Turned down, to its end.
    EXPECT_TRUE(waitUntil([&] { return chevron->childItems().first()->rotation() == 90; }));
    // A long title stays on one line.
    QQuickItem *bannerTitle = findItem(item(QStringLiteral("taskRow-") + idOf(banner)), QStringLiteral("inlineLabelText"));
    ASSERT_TRUE(bannerTitle);
    // The title with an embedded break still lays out on one line.
    EXPECT_EQ(bannerTitle->property("lineCount").toInt(), 1);
    saveArtifact(QStringLiteral("task-list-content") + suffix);
    // Overlaps only, since some texts of the full list may be cut.
    checkLayout(false);

    // A row's context menu.
    QQuickItem *pressRow = waitForItem(QStringLiteral("taskRow-") + idOf(press));
    ASSERT_TRUE(pressRow);
    click(pressRow, Qt::RightButton);
    ASSERT_TRUE(waitForItem(QStringLiteral("taskMenuDelete")));
    saveArtifact(QStringLiteral("task-list-row-menu") + suffix);
    // Escape closes the menu before the next state is set up.
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] {
        const QQuickItem *deleteItem = item(QStringLiteral("taskMenuDelete"));
        return !deleteItem || !deleteItem->isVisible();
    }));

    // A project's overview, shown in place of the list: its lists open,
    // but for the last, which the user closes.
    const TaskListEntity content{.prjId = m_host.project.prjId, .talName = QStringLiteral("Content")};
    const TaskListEntity later{.prjId = m_host.project.prjId, .talName = QStringLiteral("Ideas for later")};
    // Three sections: the default list, a list with one open and one done task, and a list with
    // one task.
    m_host.showOverview({{m_host.list, {draft, budget, press, domain}},
                         {content, {namedTask(QStringLiteral("Write the about page")), namedTask(QStringLiteral("Team photos"), true)}},
                         {later, {namedTask(QStringLiteral("Newsletter sign-up"))}}});
    QQuickItem *last = waitForItem(QStringLiteral("overviewSection-") + uuidText(later.talId));
    ASSERT_TRUE(last);
    click(findItem(last, QStringLiteral("disclosureChevron")));
    // Closing the last section removes its content item rather than hiding it.
    EXPECT_TRUE(waitUntil([&] { return !findItem(last, QStringLiteral("overviewSectionContent")); }));
    saveArtifact(QStringLiteral("project-overview") + suffix);
    // Here every text must fit as well.
    checkLayout(true);

    {
        // The pictures and the layout check in this block are taken under the dark palette.
        const tollis::test::PaletteOverride dark(tollis::test::darkPalette());
        saveArtifact(QStringLiteral("project-overview-dark") + suffix);
        m_host.showList(launchTasks());
        // The matrix is shown in the dark palette too.
        setViewMode(static_cast<int>(TaskListViewModeEnum::Detail));
        ASSERT_TRUE(waitForItem(QStringLiteral("paneMatrix")));
        saveArtifact(QStringLiteral("matrix-view-dark") + suffix);
        checkLayout(false);
    }

    // Nothing selected.
    m_host.showNothing();
    // With nothing selected, the pane shows its empty state.
    ASSERT_TRUE(waitForItem(QStringLiteral("paneEmptyState")));
    saveArtifact(QStringLiteral("tasks-detail-pane-empty") + suffix);
    checkLayout(true);
}

// Every menu of the pane, checked while open the way a screen reader meets
// it: each item named, each press doing what a click does, and no trap.
TEST_P(TaskViewsLanguageTest, everyMenuIsNamedAndUsableWhileOpen)
{
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    const TaskListEntity later{.prjId = m_host.project.prjId, .talName = QStringLiteral("Ideas for later")};
    // Sets the mode directly on the pane's state object instead of clicking a button. The pane is
    // cleared first and the list shown afterwards, after any pending action is finished.
    const auto showList = [&](TaskListViewModeEnum mode) {
        m_host.finishAll();
        m_host.showNothing();
        m_pane->property("paneState").value<QObject *>()->setProperty("taskListViewMode", QVariant::fromValue(mode));
        m_host.showList(launchTasks());
    };
    // Fails the current case when the target never shows.
    const auto rightClick = [&](const QString &name) {
        QQuickItem *target = waitForItem(name);
        ASSERT_TRUE(target);
        click(target, Qt::RightButton);
    };
    // Each case shows a state, right-clicks a target and expects a named item in the menu that
    // opens.
    struct MenuCase
    {
        const char *name;
        std::function<void()> show;
        QString target;
        // An item of the open menu.
        QString menuItem;
    };
    const std::vector<MenuCase> cases{
        {"row", [&] { showList(TaskListViewModeEnum::Tasks); }, QStringLiteral("taskRow-") + idOf(press),
         QStringLiteral("taskMenuDelete")},
        {"completed", [&] { showList(TaskListViewModeEnum::Tasks); }, QStringLiteral("completedGroupLabel"),
         QStringLiteral("deleteCompletedItem")},
        {"matrix", [&] { showList(TaskListViewModeEnum::Detail); }, QStringLiteral("quadrantRow-") + idOf(press),
         QStringLiteral("taskMenuQuadrant-%1").arg(static_cast<int>(EisenhowerQuadrant::None))},
        {"overviewSection",
         [&] {
             m_host.showNothing();
             m_host.showOverview({{m_host.list, {draft}}, {later, {}}});
         },
         QStringLiteral("overviewSectionHeader"), QStringLiteral("overviewSectionDelete")},
    };
    for (const MenuCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // Right-clicks only when the menu item is absent or hidden, so a reset after a press that
        // leaves the menu open does not click again.
        const auto open = [&] {
            if (!tollis::test::findItem(m_view.contentItem(), c.menuItem) || !item(c.menuItem)->isVisible())
                rightClick(c.target);
        };
        open();
        QQuickItem *menuItem = waitForItem(c.menuItem);
        ASSERT_TRUE(menuItem);
        // The menu's popup item bounds the accessibility check, so only the open menu is walked.
        QQuickItem *frame = tollis::test::popupItemOf(menuItem->property("menu").value<QObject *>());
        ASSERT_TRUE(frame);
        tollis::test::AccessibilityCheck check(&m_view);
        check.setScope(frame);
        // Before each press, the check clears the recorded calls and makes sure the menu is open
        // and its item visible.
        check.setReset([&] {
            m_host.calls.clear();
            open();
            EXPECT_TRUE(waitUntil([&] { return item(c.menuItem) && item(c.menuItem)->isVisible(); }));
        });
        const tollis::test::AccessibilityReport report = check.run();
        EXPECT_TRUE(report.isClean()) << report.describe();
        // At least one item was pressed, so the menu was really used and not only named.
        EXPECT_FALSE(report.pressed.isEmpty()) << report.describe();
        QTest::keyClick(&m_view, Qt::Key_Escape);
        // Escape closes the menu before the next case.
        EXPECT_TRUE(waitUntil([&] { return !item(c.menuItem) || !item(c.menuItem)->isVisible(); }));
    }
}

// Two instances, English and Spanish, named after Language::name. Each carries its own expected
// "Add task" text.
INSTANTIATE_TEST_SUITE_P(Languages, TaskViewsLanguageTest,
                         testing::Values(Language{"en", ":/i18n/tollis_en.qm", QLocale(QLocale::English, QLocale::UnitedStates), "Add task"},
                                         Language{"es", ":/i18n/tollis_es.qm", QLocale(QLocale::Spanish, QLocale::Spain), "Añadir tarea"}),
                         [](const testing::TestParamInfo<Language> &param) { return std::string(param.param.name); });

// What a screen reader meets: every control named, every press doing what
// a click does, Tab through the pane in reading order.
TEST_F(TaskViewsWindowTest, aScreenReaderCanNameAndUseEveryControlOfThePane)
{
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    // The pane's state object lets the cases set the view mode without clicking.
    QObject *paneState = m_pane->property("paneState").value<QObject *>();
    ASSERT_TRUE(paneState);
    const QList<TaskEntity> tasks{draft, photos, domain};
    const TaskListEntity later{.prjId = m_host.project.prjId, .talName = QStringLiteral("Ideas for later")};
    // The names met first in the list and matrix tab orders: the breadcrumb with the project's
    // name, then the two mode buttons.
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
    // Finishes any pending action, clears the pane, sets the mode and shows the tasks. It then
    // waits for the breadcrumb, so the case starts from a built pane.
    const auto showList = [&](TaskListViewModeEnum mode) {
        m_host.finishAll();
        m_host.showNothing();
        paneState->setProperty("taskListViewMode", QVariant::fromValue(mode));
        m_host.showList(tasks);
        ASSERT_TRUE(waitForItem(QStringLiteral("paneBreadcrumb")));
    };
    // The plain list has two open tasks, each with a tick and a rename, then the chevron of the
    // completed group and the add row. The matrix rows have a tick but no rename. In the overview,
    // the draft list's section gives chevron, tick, rename, add, and the empty later list gives
    // chevron, add.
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
             // The open sections' rows are made and put in reading order.
             ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
         },
         QStringList{chevron, tick, rename, add, chevron, add}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        tollis::test::AccessibilityCheck check(&m_view);
        check.setScope(m_pane);
        // After each press, the check shows the case again, so every control is tried from the
        // same starting state.
        check.setReset(c.show);
        const tollis::test::AccessibilityReport report = check.run();
        EXPECT_TRUE(report.isClean()) << report.describe();
        // The tab order is compared by accessible name, in reading order.
        EXPECT_EQ(report.tabOrderNames(), c.tabOrder) << report.describe();
    }
}

} // namespace

#include "TaskViewsWindowTest.moc"
