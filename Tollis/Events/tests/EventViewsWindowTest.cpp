// The event form and the meeting detail, each in a small window with the
// real components, driven with the mouse and the keyboard as a user would.
#include "CreateEventViewModel.h"
#include "MeetDetailViewModel.h"

#include "AccessibilityCheck.h"
#include "AppClock.h"
#include "Color.h"
#include "EventsTestSupport.h"
#include "LinkOpener.h"
#include "MainWindowFixture.h"
#include "QtPrinting.h"
#include "QuickTestHelpers.h"
#include "ScreenChecks.h"
#include "tollisApp.h"

#include <TestEnvironment.h>

#include <QAccessible>
#include <QFile>
#include <QQmlContext>
#include <QQuickView>
#include <QTest>
#include <QTimeZone>
#include <QtQml/QQmlExtensionPlugin>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

// Links the statically built plugin that provides the Tollis QML module the host pages import.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::test::AccessibilityCheck;
using tollis::meetings::MeetColor;
using tollis::meetings::MeetEntity;
using tollis::meetings::MeetRecurrenceFrequency;
using tollis::meetings::MeetSource;
using tollis::test::clickCentre;
using tollis::test::findItem;
using tollis::test::isShown;
using tollis::test::LocaleAndTables;
using tollis::test::saveArtifact;
using tollis::test::showHost;
using tollis::test::waitUntil;

// Lets gtest print QUrl values in failure messages, such as the list of opened links compared
// below.
inline void PrintTo(const QUrl &url, std::ostream *os)
{
    *os << url.toString().toStdString();
}

namespace {

// form is required, so showHost must pass it as an initial property; closes counts every closing
// of the sheet and the tests wait on it, and the opener button gives focus a place to start from
// and return to.
const char formHostQml[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Rectangle {
    id: host
    width: 560
    height: 760
    color: palette.window
    required property CreateEventViewModel form
    property int closes: 0

    // What opens the sheet, as the schedule's lane does.
    Button {
        objectName: "opener"
        text: "New event"
        onClicked: sheet.open()
    }

    CreateEventView {
        id: sheet
        objectName: "sheet"
        viewModel: host.form
        onClosed: host.closes += 1
    }
}
)";

// edits and deletes count the detail's requests; controlImage loads through a separate Image, so
// the counting server seeing it shows that an empty record for the description means nothing was
// loaded, not that the server was unreachable.
const char detailHostQml[] = R"(
import QtQuick
import Tollis

Rectangle {
    width: 400
    height: 600
    color: Qt.darker(palette.window, 1.08)
    property var meet
    property url controlImage
    property int edits: 0
    property int deletes: 0

    MeetDetailView {
        objectName: "detail"
        x: 40
        y: 24
        meet: parent.meet
        onEditRequested: parent.edits += 1
        onDeleteRequested: parent.deletes += 1
    }

    // Shows that the server below sees what the window loads.
    Image {
        y: parent.height - 1
        source: parent.controlImage
    }
}
)";

// Wednesday 9 January 2030; the tests run in UTC.
QDateTime at(int hour, int minute)
{
    // Built in UTC so the times the views show and compare do not depend on the machine's zone.
    return QDateTime(QDate(2030, 1, 9), QTime(hour, minute), QTimeZone::utc());
}

// The detail host and what it shows.
struct ShownDetail
{
    // The page's root object, whose properties count edits and deletes and take a new meet.
    QObject *host = nullptr;
    QQuickItem *view = nullptr;
    // Left null when loading fails, so the tests assert on it alone to know the detail is ready.
    MeetDetailViewModel *model = nullptr; // set once the detail has read its state
};

// Waits both for the view model to load and for meetDetailAlarm to be shown; on any failure it
// returns what it has so far, with model null.
ShownDetail showDetail(QQuickView &view, const MeetEntity &meet)
{
    ShownDetail shown;
    if (!showHost(view, detailHostQml, QStringLiteral("DetailHost.qml"), {{QStringLiteral("meet"), QVariant::fromValue(meet)}}))
        return shown;
    shown.host = view.rootObject();
    shown.view = qobject_cast<QQuickItem *>(shown.host->findChild<QObject *>(QStringLiteral("detail")));
    // The view model is the one the view exposes as viewModel; with no view there is none.
    auto *model = shown.view ? shown.view->property("viewModel").value<MeetDetailViewModel *>() : nullptr;
    if (model && waitUntil([&] { return model->isLoaded(); })
        && waitUntil([&] { return isShown(findItem(view.contentItem(), QStringLiteral("meetDetailAlarm"))); }))
        shown.model = model;
    return shown;
}

// Counts every request that reaches it, by path.
class CountingServer
{
    // The bytes served for every request, sent as image/png so image loads succeed.
    const std::string pixel = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==").toStdString();

public:
    CountingServer()
    {
        // ".*" matches every GET path; the handler runs on the server's thread, so each path is
        // recorded under the mutex.
        m_server.Get(".*", [this](const httplib::Request &request, httplib::Response &response) {
            std::lock_guard lock(m_mutex);
            m_paths.append(QString::fromStdString(request.path));
            response.set_content(pixel, "image/png");
        });
        // The port is bound before listening starts, so url() can report it as soon as the
        // constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks, so it runs on its own thread; stop() in the destructor makes
        // it return so join() can finish.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~CountingServer()
    {
        m_server.stop();
        m_thread.join();
    }
    // Appends the path to the loopback address and bound port, for example "/control.png" after
    // the port.
    [[nodiscard]] QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path));
    }
    // Returns a copy taken under the lock, so it can be read while requests keep arriving.
    [[nodiscard]] QStringList paths() const
    {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    // mutable so the const paths() can lock it.
    mutable std::mutex m_mutex;
    QStringList m_paths;
};

class EventViewsWindowTest : public testing::Test
{
protected:
    // prepareProcess runs before each test, ahead of any view the test creates.
    void SetUp() override { tollisApp::prepareProcess(); }

    // Looks the objectName up under the view's content item; null when no item has it.
    QQuickItem *item(QQuickView &view, const char *name)
    {
        return findItem(view.contentItem(), QString::fromLatin1(name));
    }

    LocaleAndTables locale{QStringLiteral("en_US")};
    QList<EventFormValues> saves;
    // Records each value set and answers nullopt, which the form takes as success and closes on;
    // saves is declared first, so it exists when this runs.
    EventSaveAction recordSave = [this](EventFormValues values) -> QCoro::Task<std::optional<QString>> {
        saves.append(values);
        co_return std::nullopt;
    };
};

} // namespace

TEST_F(EventViewsWindowTest, formTypedChosenAndSavedFromTheKeyboard)
{
    CreateEventViewModel form;
    form.startNew(at(10, 0), recordSave);
    QQuickView view;
    ASSERT_TRUE(showHost(view, formHostQml, QStringLiteral("FormHost.qml"), {{QStringLiteral("form"), QVariant::fromValue(&form)}}));
    QObject *sheet = view.rootObject()->findChild<QObject *>(QStringLiteral("sheet"));
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "open");
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (title = item(view, "createEventTitle")) && title->hasActiveFocus(); }));

    // Enter does nothing while Save is disabled.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(saves.isEmpty());

    tollis::test::typeText(&view, QStringLiteral("Design review"));
    EXPECT_EQ(form.title(), QStringLiteral("Design review"));
    QQuickItem *save = item(view, "createEventSave");
    EXPECT_TRUE(save->isEnabled());

    // Tab follows the layout: description, then the times.
    QTest::keyClick(&view, Qt::Key_Tab);
    QQuickItem *description = item(view, "createEventDescription");
    EXPECT_TRUE(description->hasActiveFocus());
    tollis::test::typeText(&view, QStringLiteral("Walk through the Q3 mock-ups."));
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_TRUE(item(view, "createEventStart")->hasActiveFocus());
    // Up on the start field steps it by five minutes, 10:00 to 10:05, while the end stays 10:30.
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(form.startTime(), at(10, 5));

    // Weekly: the start's Wednesday is chosen; Friday on, Wednesday off.
    QQuickItem *repeat = item(view, "createEventRepeat");
    clickCentre(&view, repeat);
    QQuickItem *weekly = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(weekly = item(view, "createEventRepeatOption2")); }));
    clickCentre(&view, weekly);
    EXPECT_EQ(form.repeatOption(), RepeatOption::Week);
    // Chip 4 is the start's Wednesday, seeded when Week is chosen; the chips appear only after
    // that.
    ASSERT_TRUE(waitUntil([&] { return isShown(item(view, "createEventDayChip4")); }));
    EXPECT_TRUE(item(view, "createEventDayChip4")->property("selected").toBool());
    EXPECT_EQ(item(view, "createEventRepeatSummary")->property("text").toString(), QStringLiteral("Every wednesday"));
    // Chip 6 on and chip 4 off leave {6}; chip 2 then makes the {2, 6} that is saved.
    clickCentre(&view, item(view, "createEventDayChip6"));
    clickCentre(&view, item(view, "createEventDayChip4"));
    EXPECT_EQ(form.recurringWeekdays(), QSet<qint64>{6});
    EXPECT_FALSE(item(view, "createEventDayChip4")->property("selected").toBool());
    clickCentre(&view, item(view, "createEventDayChip2"));
    saveArtifact(&view, QStringLiteral("event-form"));

    // Return is pressed from the title field; the sheet closes once the save answers, which shows
    // up as closes reaching 1.
    clickCentre(&view, title);
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return view.rootObject()->property("closes").toInt() == 1; }));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].title, QStringLiteral("Design review"));
    EXPECT_EQ(saves[0].description, QStringLiteral("Walk through the Q3 mock-ups."));
    EXPECT_EQ(saves[0].start, at(10, 5));
    EXPECT_EQ(saves[0].end, at(10, 30));
    EXPECT_EQ(saves[0].frequency, MeetRecurrenceFrequency::weekly);
    EXPECT_EQ(saves[0].weekdays, (QSet<qint64>{2, 6}));
}

// White reads on Save and on the chosen days, in the light and the dark
// palette (a sheet takes the palette it opens in).
TEST_F(EventViewsWindowTest, whiteReadsOnSaveAndTheChosenDaysInLightAndDark)
{
    // The form and view are rebuilt inside each iteration so the sheet opens under that
    // iteration's palette override.
    for (const auto &p : tollis::test::bothPalettes) {
        SCOPED_TRACE(p.name);
        const tollis::test::PaletteOverride palette(p.palette());
        CreateEventViewModel form;
        form.startNew(at(10, 0), recordSave);
        form.setTitle(QStringLiteral("Design review"));
        form.setRepeatOption(RepeatOption::Week);
        form.toggleWeekday(6);
        QQuickView view;
        ASSERT_TRUE(showHost(view, formHostQml, QStringLiteral("FormHost.qml"), {{QStringLiteral("form"), QVariant::fromValue(&form)}}));
        QObject *sheet = view.rootObject()->findChild<QObject *>(QStringLiteral("sheet"));
        QMetaObject::invokeMethod(sheet, "open");
        // Waits for both the sheet's opened state and chip 6, since the chips show only under
        // Week.
        ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool() && isShown(item(view, "createEventDayChip6")); }));
        for (const char *name : {"createEventSave", "createEventDayChip4", "createEventDayChip6"}) {
            SCOPED_TRACE(name);
            QQuickItem *control = item(view, name);
            // Each control's label must be white and reach Color::readableContrast against its
            // background as drawn over the window colour.
            QQuickItem *label = control->property("contentItem").value<QQuickItem *>();
            EXPECT_EQ(label->property("color").value<QColor>(), QColor(Qt::white));
            EXPECT_GE(tollis::test::contrastAsDrawn(label, control->property("background").value<QQuickItem *>(),
                                                    QGuiApplication::palette().color(QPalette::Window)),
                      Color::readableContrast);
        }
        saveArtifact(&view, QStringLiteral("event-form-") + QLatin1String(p.name));
    }
}

TEST_F(EventViewsWindowTest, escapeClosesTheFormLikeItsCloseButtonAndSavesNothing)
{
    CreateEventViewModel form;
    // Editing an existing meeting gives the sheet the edit title checked below.
    form.startEditing(MeetEntity{.metName = QStringLiteral("Retro"), .metDate = at(15, 0), .metDuration = 3600}, recordSave);
    QQuickView view;
    ASSERT_TRUE(showHost(view, formHostQml, QStringLiteral("FormHost.qml"), {{QStringLiteral("form"), QVariant::fromValue(&form)}}));
    QObject *sheet = view.rootObject()->findChild<QObject *>(QStringLiteral("sheet"));
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(waitUntil([&] { return isShown(item(view, "createEventTitle")); }));
    EXPECT_EQ(item(view, "createEventSheetTitle")->property("text").toString(), QStringLiteral("Edit event"));

    // An error from the opener keeps the sheet open and shows the text.
    form.setTitle(QString());
    EXPECT_FALSE(item(view, "createEventSave")->isEnabled());
    form.setTitle(QStringLiteral("Retro"));
    EventSaveAction refusing = [](EventFormValues) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("The calendar \"Work\" cannot be written.");
    };
    // Restarting the same form swaps in a save action that always refuses; the open sheet keeps
    // showing this form.
    form.startEditing(MeetEntity{.metName = QStringLiteral("Retro"), .metDate = at(15, 0), .metDuration = 3600}, refusing);
    clickCentre(&view, item(view, "createEventSave"));
    QQuickItem *error = nullptr;
    // The refusal's text appears in createEventError and the sheet stays open.
    ASSERT_TRUE(waitUntil([&] { return isShown(error = item(view, "createEventError")); }));
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("The calendar \"Work\" cannot be written."));
    saveArtifact(&view, QStringLiteral("event-form-error"));

    // Escape closes the sheet as closes reaching 1 shows, and the close button after reopening
    // makes 2; recordSave is never called.
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return view.rootObject()->property("closes").toInt() == 1; }));
    QMetaObject::invokeMethod(sheet, "open");
    QQuickItem *close = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(close = item(view, "createEventClose")); }));
    clickCentre(&view, close);
    ASSERT_TRUE(waitUntil([&] { return view.rootObject()->property("closes").toInt() == 2; }));
    EXPECT_TRUE(saves.isEmpty());
}

namespace {

// The detail at 8:00 on the test day, with the links it opens recorded.
class EventDetailWindowTest : public EventViewsWindowTest
{
protected:
    // Fixes the app's current time at 8:00, before the meetings these tests show.
    AppClock::Override clock{at(8, 0)};
    QList<QUrl> opened;
    // Records each link instead of opening it; true reports the open as done.
    LinkOpener::Override recording{[this](const QUrl &url) {
        opened.append(url);
        return true;
    }};
};

} // namespace

TEST_F(EventDetailWindowTest, detailShowsTheMeetingAndOpensOnlyWhatIsClicked)
{
    // Constructed before the view, so it is destroyed after the view.
    CountingServer server;

    // arg() fills %1 with the stylesheet's address and %2 with the image's, both on the counting
    // server, so any load of either would show in its record.
    const MeetEntity meet{
        .metName = QStringLiteral("Quarterly planning with the design and platform teams"),
        .metDate = at(9, 30),
        // The click opens the first link shown, not the image's address
        // or the anchor's target that come before it.
        .metDescription = QStringLiteral("<img src='%2'><p>Agenda: <b>review the roadmap</b>, then the "
                                         "<a href=\"https://docs.example/q3\">planning doc</a>.</p>"
                                         "<p><span style='color:#D70015'>Decide on the launch date.</span></p>"
                                         "<p>Dial-in: https://meet.example/q3-plan</p>"
                                         "<link rel='stylesheet' href='%1'>")
                              .arg(server.url("/style.css"), server.url("/pixel.png")),
        .metDuration = 5400,
        .metColor = MeetColor{QStringLiteral("#5856D6")},
        .metLocation = QStringLiteral("Room 4, second floor"),
        .metUrl = QUrl(QStringLiteral("https://meet.example/q3-plan?pwd=abcdefghijklmnopqrstuvwxyz0123456789")),
        .metCalendarName = QStringLiteral("Tollis"),
        .metRecurrenceFrequency = MeetRecurrenceFrequency::weekly,
        .metRecurringWeekdays = {2, 4},
        .metSource = MeetSource::backend,
    };
    QQuickView view;
    const ShownDetail shown = showDetail(view, meet);
    ASSERT_TRUE(shown.model);
    QObject *host = shown.host;
    MeetDetailViewModel *detail = shown.model;

    // The detail is laid out 320 wide, and edit and delete have width for a meeting of this
    // source.
    EXPECT_EQ(shown.view->width(), 320);
    EXPECT_GT(item(view, "meetDetailEdit")->width(), 0);
    EXPECT_GT(item(view, "meetDetailDelete")->width(), 0);
    EXPECT_TRUE(isShown(item(view, "meetDetailRepeat")));
    EXPECT_TRUE(isShown(item(view, "meetDetailLocation")));
    EXPECT_TRUE(isShown(item(view, "meetDetailCalendar")));
    // Set only after the detail is shown, so the server's first request is for this image.
    host->setProperty("controlImage", QUrl(server.url("/control.png")));
    saveArtifact(&view, QStringLiteral("event-detail"));

    // The description opens the first plain link in its text; Join and the link row both open
    // metUrl.
    clickCentre(&view, item(view, "meetDetailDescription"));
    clickCentre(&view, item(view, "meetDetailJoin"));
    clickCentre(&view, item(view, "meetDetailLink"));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://meet.example/q3-plan")), *meet.metUrl, *meet.metUrl}));
    clickCentre(&view, item(view, "meetDetailEdit"));
    clickCentre(&view, item(view, "meetDetailDelete"));
    EXPECT_EQ(host->property("edits").toInt(), 1);
    EXPECT_EQ(host->property("deletes").toInt(), 1);

    // The control image is fetched; nothing of the description ever is.
    EXPECT_TRUE(waitUntil([&] { return server.paths().contains(QStringLiteral("/control.png")); }));
    EXPECT_EQ(server.paths(), QStringList{QStringLiteral("/control.png")});

    // A calendar event made elsewhere, all day: no edit, delete or alarm.
    MeetEntity foreign = meet;
    foreign.metId = QUuid::createUuid();
    foreign.metSource = MeetSource::eventKit;
    foreign.metOriginalIdentifier = QStringLiteral("work/team/elsewhere.ics");
    foreign.metIsAllDay = true;
    foreign.metUrl.reset();
    foreign.metDescription = QStringLiteral("Company holiday");
    host->setProperty("meet", QVariant::fromValue(foreign));
    // Waits for the new id so the checks below do not read the earlier meeting.
    ASSERT_TRUE(waitUntil([&] { return detail->isLoaded() && detail->meet().metId == foreign.metId; }));
    QQuickItem *edit = item(view, "meetDetailEdit");
    // Edit shrinks to zero width and is disabled rather than only hidden; delete shrinks too.
    EXPECT_TRUE(waitUntil([&] { return edit->width() == 0; }));
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(item(view, "meetDetailDelete")->width(), 0);
    EXPECT_FALSE(item(view, "meetDetailAlarm")->isVisible());
    EXPECT_FALSE(item(view, "meetDetailJoin")->isVisible());
    // Its text has no link, so the click leaves the three earlier opens.
    clickCentre(&view, item(view, "meetDetailDescription"));
    EXPECT_EQ(opened.size(), 3) << "a description without links opens nothing";
    saveArtifact(&view, QStringLiteral("event-detail-foreign"));
}

TEST_F(EventDetailWindowTest, detailDescriptionReadsAsItsTextAndEveryControlIsNamed)
{
    const MeetEntity meet{
        .metName = QStringLiteral("Design review"),
        .metDate = at(10, 0),
        .metDescription = QStringLiteral("<img src='https://tracker.example/open.png'>"
                                         "<p>Slides: <b>https://slides.example/review</b><br/>"
                                         "Notes &amp; questions: <span style='color:#D70015'>write to ana@example.org</span></p>"),
        .metDuration = 3600,
        .metColor = MeetColor{QStringLiteral("#FF9500")},
        .metUrl = QUrl(QStringLiteral("https://meet.example/design-review")),
        .metCalendarName = QStringLiteral("Tollis"),
        .metSource = MeetSource::backend,
    };
    QQuickView view;
    const ShownDetail shown = showDetail(view, meet);
    ASSERT_TRUE(shown.model);
    AccessibilityCheck check(&view);
    QQuickItem *description = item(view, "meetDetailDescription");
    // The accessible name is the description's text without markup: the image dropped, &amp; read
    // as &, and <br/> as a line break.
    const QString plain = QStringLiteral("Slides: https://slides.example/review\nNotes & questions: write to ana@example.org");
    EXPECT_EQ(AccessibilityCheck::itemFor(description).name, plain);
    // The hint promising a link is given only when the text has one; it is empty later for the
    // text without a link.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(description)->text(QAccessible::Description),
              QStringLiteral("Click to open the first link"));

    // The check covers only the detail; presses of the controls named here would leave the window
    // unchanged, so they are skipped and pressed below.
    check.setScope(shown.view);
    // What these do leaves the window as it was (a link opened elsewhere,
    // a request to the host, an alarm armed): their presses are checked below.
    for (const char *name : {"meetDetailDescription", "meetDetailJoin", "meetDetailLink", "meetDetailEdit",
                             "meetDetailDelete", "meetDetailAlarm"})
        check.skipPress(item(view, name));
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // Tab runs edit, delete, alarm, the description, Join and the link row, in that order.
    EXPECT_EQ(report.tabOrderNames(), (QStringList{"Edit event", "Delete event", "Meeting alarm", plain, "Join",
                                                   "https://meet.example/design-review"}));
    // Join's text reads on the meeting's orange, which white would not.
    const QColor joinText = item(view, "meetDetailJoinLabel")->property("color").value<QColor>();
    // The colour is the meeting's metColor; Join's label must reach readable contrast on it.
    EXPECT_GE(Color::contrastRatio(joinText, QColor(0xFF, 0x95, 0x00)), Color::readableContrast) << qPrintable(joinText.name());
    saveArtifact(&view, QStringLiteral("event-detail-description-links"));

    // A screen reader's press does what a click does.
    for (const char *name :
         {"meetDetailDescription", "meetDetailJoin", "meetDetailLink", "meetDetailEdit", "meetDetailDelete"})
        EXPECT_TRUE(AccessibilityCheck::press(item(view, name))) << name;
    EXPECT_EQ(opened,
              (QList<QUrl>{QUrl(QStringLiteral("https://slides.example/review")), *meet.metUrl, *meet.metUrl}));
    EXPECT_EQ(shown.host->property("edits").toInt(), 1);
    EXPECT_EQ(shown.host->property("deletes").toInt(), 1);

    // A description without a link reads as its text and promises no link.
    MeetEntity noLink = meet;
    noLink.metId = QUuid::createUuid();
    noLink.metDescription = QStringLiteral("<p>Bring the <b>printed</b> plan.</p>");
    shown.host->setProperty("meet", QVariant::fromValue(noLink));
    ASSERT_TRUE(waitUntil([&] { return shown.model->isLoaded() && shown.model->meet().metId == noLink.metId; }));
    EXPECT_EQ(AccessibilityCheck::itemFor(description).name, QStringLiteral("Bring the printed plan."));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(description)->text(QAccessible::Description).isEmpty());

    // A detail without a description leaves no hidden text in the tree.
    MeetEntity none = noLink;
    none.metId = QUuid::createUuid();
    none.metDescription.clear();
    // A separate view for a meeting with no description: the description is absent both from the
    // skip list and from the tab order expected below.
    QQuickView plainView;
    const ShownDetail plainShown = showDetail(plainView, none);
    ASSERT_TRUE(plainShown.model);
    AccessibilityCheck plainCheck(&plainView);
    plainCheck.setScope(plainShown.view);
    for (const char *name : {"meetDetailJoin", "meetDetailLink", "meetDetailEdit", "meetDetailDelete", "meetDetailAlarm"})
        plainCheck.skipPress(item(plainView, name));
    const tollis::test::AccessibilityReport withoutDescription = plainCheck.run();
    EXPECT_TRUE(withoutDescription.isClean()) << withoutDescription.describe();
    EXPECT_EQ(withoutDescription.tabOrderNames(),
              (QStringList{"Edit event", "Delete event", "Meeting alarm", "Join", "https://meet.example/design-review"}));
}

// One language's expectations: its locale, the dialog's name and the names Tab goes through, in
// order.
struct FormNames
{
    const char *language;
    QString locale;
    QString dialogName;
    QStringList tabOrder;
};

// Prints only the language code in gtest messages.
void PrintTo(const FormNames &names, std::ostream *out)
{
    *out << names.language;
}

class EventFormAccessibilityTest : public EventViewsWindowTest, public testing::WithParamInterface<FormNames>
{
};

// The open form as a screen reader reads it, in each language: a named
// dialog, every control named, presses that act as clicks, Tab through
// every control in reading order and round again, nothing covering
// anything.
TEST_P(EventFormAccessibilityTest, theOpenFormIsANamedDialogReadFromTheKeyboard)
{
    const FormNames &names = GetParam();
    LocaleAndTables language(names.locale);
    // The test stops unless accessibility can be turned on, since every check below reads through
    // it.
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    CreateEventViewModel form;
    // Puts the form back to a new 10:00 event titled with Week chosen; run at the start, on each
    // reset and before each keyboard opening, since the checks press controls that change the
    // form.
    const auto prepare = [&] {
        form.startNew(at(10, 0), recordSave);
        form.setTitle(QStringLiteral("Design review"));
        form.setRepeatOption(RepeatOption::Week);
    };
    prepare();
    QQuickView view;
    ASSERT_TRUE(showHost(view, formHostQml, QStringLiteral("FormHost.qml"), {{QStringLiteral("form"), QVariant::fromValue(&form)}}));
    QObject *sheet = view.rootObject()->findChild<QObject *>(QStringLiteral("sheet"));
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool() && isShown(item(view, "createEventDayChip4")); }));
    // The dialog is the parent of the sheet's content item and is expected to carry the Dialog
    // role and the language's name.
    auto *dialog = sheet->property("contentItem").value<QQuickItem *>()->parentItem();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(dialog).role, QAccessible::Dialog);
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(dialog).name, names.dialogName);
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(&view));
    // After layout settles, no control in the dialog may overlap another.
    EXPECT_EQ(tollis::test::overlappingControls(dialog), QStringList());
    saveArtifact(&view, QStringLiteral("event-form-weekly-") + names.language);

    tollis::test::AccessibilityCheck check(&view);
    check.setScope(dialog);
    // Runs between checked presses: closes the repeat picker if a press opened it, restores the
    // form, clears saves and reopens the sheet if a press closed it.
    check.setReset([&] {
        // A closed sheet's items are out of the window: look in the sheet.
        if (auto *popup = findItem(dialog, QStringLiteral("createEventRepeat"))->property("popup").value<QObject *>())
            QMetaObject::invokeMethod(popup, "close");
        prepare();
        saves.clear();
        if (!sheet->property("opened").toBool())
            QMetaObject::invokeMethod(sheet, "open");
        waitUntil([&] { return sheet->property("opened").toBool() && isShown(item(view, "createEventDayChip4")); });
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();

    // From the keyboard: the title has the focus when it opens, Tab goes
    // through every control in reading order and round, Escape closes it
    // from each without saving, and Return saves after a round.
    tollis::test::OverlayUnderCheck overlay;
    // Opens the sheet from the opener button with Return, so focus should come back there when the
    // sheet closes.
    overlay.open = [&] {
        prepare();
        item(view, "opener")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view, Qt::Key_Return);
    };
    overlay.item = [&] { return dialog; };
    // Counts saves so the check can tell whether a Return saved.
    overlay.confirmations = [&] { return int(saves.size()); };
    const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    EXPECT_EQ(keys.cycleNames(), names.tabOrder);
    // One save in all: Escape from each control saves nothing, and Return after the round saves
    // once.
    EXPECT_EQ(saves.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return item(view, "opener")->hasActiveFocus(); })) << "back where it was opened";
}

// Each language's Tab order runs from the title through the seven day chips, Monday first, to Save
// and Close; the test names come from the language codes.
INSTANTIATE_TEST_SUITE_P(
    Languages, EventFormAccessibilityTest,
    testing::Values(FormNames{"en", QStringLiteral("en_US"), QStringLiteral("New event"),
                              {QStringLiteral("Title"), QStringLiteral("Description"), QStringLiteral("Start"),
                               QStringLiteral("End"), QStringLiteral("Repeat"), QStringLiteral("Monday"),
                               QStringLiteral("Tuesday"), QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                               QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday"),
                               QStringLiteral("Save"), QStringLiteral("Close")}},
                    FormNames{"es", QStringLiteral("es_MX"), QStringLiteral("Nuevo evento"),
                              {QStringLiteral("Título"), QStringLiteral("Descripción"), QStringLiteral("Inicio"),
                               QStringLiteral("Fin"), QStringLiteral("Repetir"), QStringLiteral("lunes"),
                               QStringLiteral("martes"), QStringLiteral("miércoles"), QStringLiteral("jueves"),
                               QStringLiteral("viernes"), QStringLiteral("sábado"), QStringLiteral("domingo"),
                               QStringLiteral("Guardar"), QStringLiteral("Cerrar")}}),
    [](const testing::TestParamInfo<FormNames> &param) { return std::string(param.param.language); });
