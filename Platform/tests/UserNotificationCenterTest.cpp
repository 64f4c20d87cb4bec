/*
 * Tests UserNotificationCenter, which keeps pending notification requests in a JSON store file and
 * asks a notification service on the session bus for authorisation. Each fixture test switches to
 * a private session bus in SetUp and builds centers through makeCenter, whose clock returns
 * clockNow, so interval triggers resolve against 08:00 UTC. Building a second center on the
 * default store path stands for a restart, and child processes running the helper test stand for
 * another program changing the same file. The cases cover replacement by identifier, invalid
 * requests, persistence, concurrent changes, damaged files, files of a newer version, unreadable
 * entries carried through rewrites, and calendar triggers in another time zone.
 */
#include "UserNotifications/UserNotificationCenter.h"

#include "NotificationTestBus.h"
#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace tollis::platform;
using tollis::test::RecordingNotificationService;

namespace {

// Builds times on one fixed day in UTC, so each expected date can be written as an hour, minute
// and second.
QDateTime utc(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2030, 1, 7), QTime(hour, minute, second), QTimeZone::utc());
}

// Passes the identifier through as given, so tests can also build requests that add must reject.
NotificationRequest calendarRequest(const QString &identifier, const QDateTime &moment, const QString &title = "Team sync")
{
    NotificationContent content{title, "Starting now", NotificationSound::defaultSound(), {}};
    return {identifier, content, CalendarNotificationTrigger::matching(moment)};
}

class UserNotificationCenterTest : public testing::Test
{
protected:
    // With no service registered on the private bus, authorisation is refused until a test
    // registers one.
    void SetUp() override { ASSERT_TRUE(tollis::test::usePrivateSessionBus()); }

    std::unique_ptr<UserNotificationCenter> makeCenter()
    {
        UserNotificationCenter::Options options;
        // The lambda captures this, so every center built here reads the current clockNow; add
        // uses it to place interval triggers, as the 08:01:30 expectation below shows.
        options.clock = [this] { return clockNow; };
        return std::make_unique<UserNotificationCenter>(options);
    }

    QDateTime clockNow = utc(8, 0);
};

TEST_F(UserNotificationCenterTest, SameIdentifierReplacesAndPendingRequestsCanBeListedAndRemoved)
{
    auto center = makeCenter();
    // add returns std::nullopt on success and an error value otherwise, which the has_value checks
    // below rely on.
    ASSERT_EQ(center->add(calendarRequest("A", utc(9, 0))), std::nullopt);
    ASSERT_EQ(center->add({"B", {"Later", "", std::nullopt, {}}, TimeIntervalNotificationTrigger{90, {}}}), std::nullopt);
    // The same identifier replaces the earlier request instead of adding a third, so the list
    // stays at two entries with the new title and time.
    ASSERT_EQ(center->add(calendarRequest("A", utc(9, 30), "Moved")), std::nullopt);

    auto pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending.at(0).request.identifier, "A");
    EXPECT_EQ(pending.at(0).request.content.title, "Moved");
    EXPECT_EQ(pending.at(0).nextTriggerDate, utc(9, 30));
    EXPECT_EQ(pending.at(1).nextTriggerDate, utc(8, 1, 30)); // added at 08:00:00, 90 s ahead

    // These three are rejected: an empty identifier, a sound name that climbs out of its folder,
    // and a zero-second interval. The count after the removal shows none of them was stored.
    EXPECT_TRUE(center->add(calendarRequest("", utc(9, 0))).has_value());
    NotificationRequest escaping = calendarRequest("C", utc(9, 0));
    escaping.content.sound = NotificationSound::named("../../elsewhere.wav");
    EXPECT_TRUE(center->add(escaping).has_value());
    EXPECT_TRUE(center->add({"D", {}, TimeIntervalNotificationTrigger{0, {}}}).has_value());

    // An identifier with no pending request is ignored, and the removal of A still happens.
    center->removePendingNotificationRequests({"A", "unknown"});
    pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.at(0).request.identifier, "B");

    center->removeAllPendingNotificationRequests();
    // The center is destroyed before a fresh one is built, so the empty result comes from the
    // store file, not from memory.
    center.reset();
    EXPECT_TRUE(makeCenter()->pendingNotificationRequests().isEmpty());
}

TEST_F(UserNotificationCenterTest, PendingRequestsSurviveARestartInAnOwnerOnlyFile)
{
    {
        auto center = makeCenter();
        NotificationRequest late = calendarRequest("LATE", utc(11, 0));
        late.content.sound = NotificationSound::named("tollis-alarm-sound-hero.oga");
        // userInfo holds a string and a fractional number; both must come back from the file with
        // their types and the fraction intact.
        late.content.userInfo = {{"metName", "Review"}, {"metDate", 1893927600.25}};
        ASSERT_EQ(center->add(late), std::nullopt);
    }
    // The center above is already destroyed, so everything read from here on comes from the file
    // at the default store path.
    const QFileInfo file(UserNotificationCenter::defaultStorePath());
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    const auto pending = makeCenter()->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    const NotificationRequest &late = pending.at(0).request;
    EXPECT_EQ(late.identifier, "LATE");
    EXPECT_EQ(pending.at(0).nextTriggerDate, utc(11, 0));
    EXPECT_EQ(late.content.sound, NotificationSound::named("tollis-alarm-sound-hero.oga"));
    EXPECT_TRUE(late.content.userInfo.value("metName").isString());
    EXPECT_DOUBLE_EQ(late.content.userInfo.value("metDate").toDouble(), 1893927600.25);
}

// Run by the next test in several processes at once: adds requests of its
// own to the file it is given.
TEST(UserNotificationCenterHelper, AddRequests)
{
    // The variable is set only by the parent test; in an ordinary run the helper skips and adds
    // nothing.
    const QString prefix = qEnvironmentVariable("TOLLIS_CENTER_HELPER_PREFIX");
    if (prefix.isEmpty())
        GTEST_SKIP() << "only run as a helper process";
    UserNotificationCenter::Options options;
    // The store path comes from the parent, so all helpers and the parent share one file.
    options.storePath = qEnvironmentVariable("TOLLIS_CENTER_HELPER_STORE");
    UserNotificationCenter center(options);
    // Adds ten requests, prefix0 to prefix9, at 09:00 to 09:09; each add must succeed while other
    // processes change the same file.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(center.add(calendarRequest(prefix + QString::number(i), utc(9, i))), std::nullopt);
}

// The application and the agent both change the file; without one lock
// between processes, one's write would drop the other's change.
TEST_F(UserNotificationCenterTest, ProcessesChangingTheFileAtOnceLoseNothing)
{
    // Four helpers with prefixes P0- to P3- are started without waiting, so their adds overlap
    // with each other and with the removals below.
    QList<QProcess *> helpers;
    for (int i = 0; i < 4; ++i) {
        auto *helper = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLLIS_CENTER_HELPER_PREFIX"), QStringLiteral("P%1-").arg(i));
        env.insert(QStringLiteral("TOLLIS_CENTER_HELPER_STORE"), UserNotificationCenter::defaultStorePath());
        helper->setProcessEnvironment(env);
        helper->setProcessChannelMode(QProcess::ForwardedChannels);
        // Reruns this same test binary, restricted by the filter to the helper test.
        helper->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=UserNotificationCenterHelper.AddRequests")});
        helpers << helper;
    }
    // Meanwhile this process removes what it finds of the first helper's.
    auto center = makeCenter();
    // Twenty removals cycle twice through P0-0 to P0-9. Whether each one finds its request depends
    // on timing, which is why only the other helpers' entries are checked at the end.
    for (int i = 0; i < 20; ++i)
        center->removePendingNotificationRequests({QStringLiteral("P0-%1").arg(i % 10)});
    for (QProcess *helper : helpers) {
        // Each helper gets up to sixty seconds; a nonzero exit code means one of its assertions
        // failed.
        EXPECT_TRUE(helper->waitForFinished(60000));
        EXPECT_EQ(helper->exitCode(), 0);
        delete helper;
    }
    QSet<QString> identifiers;
    for (const auto &pending : center->pendingNotificationRequests())
        identifiers << pending.request.identifier;
    // Every request from helpers P1 to P3 must be present; a lost write would drop some of them
    // even though each helper reported success.
    for (int p = 1; p < 4; ++p) {
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(identifiers.contains(QStringLiteral("P%1-%2").arg(p).arg(i))) << p << " " << i;
    }
}
TEST_F(UserNotificationCenterTest, DamagedFileStartsEmptyAndIsKeptAside)
{
    const QString path = UserNotificationCenter::defaultStorePath();
    // A truncated JSON text that cannot be parsed as a store.
    ASSERT_TRUE(AtomicFile::write(path, "{\"version\":1,\"pending\":[{\"identifier\":"));
    auto center = makeCenter();
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());

    // The unreadable text is kept next to the store under a .damaged- name; exactly one such file
    // must exist, and it must hold the original bytes.
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({"pending-notifications.json.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(AtomicFile::read(QFileInfo(path).path() + "/" + aside.at(0)).value_or(""),
              QByteArray("{\"version\":1,\"pending\":[{\"identifier\":"));

    // Once the damaged text is set aside, add writes a new store, which the next center reads
    // back.
    ASSERT_EQ(center->add(calendarRequest("A", utc(9, 0))), std::nullopt);
    EXPECT_EQ(makeCenter()->pendingNotificationRequests().size(), 1);
}

// Entries a newer version wrote, or that are damaged in one place: this
// version lists the requests it can read and carries the others through
// each of its rewrites exactly as they were, until one is cancelled by its
// identifier.
TEST_F(UserNotificationCenterTest, EntriesItCannotReadSurviveItsRewritesUntilCancelled)
{
    // The readable calendar trigger shared by SOUND, DEEP and GOOD, so those three entries differ
    // only in their content.
    const QByteArray trigger =
        R"("trigger":{"type":"calendar","year":2030,"month":1,"day":7,"hour":9,"minute":0,"second":0})";
    // Brackets and an escaped quote inside a text must not end the entry.
    const QByteArray unknownSound =
        R"({"identifier":"SOUND","content":{"title":"Chime \"]}[{\" \\","body":"","userInfo":{},)"
        R"("sound":{"kind":"chime"}},)" + trigger + "}";
    // Past the nesting Qt's JSON parser takes (1024), which once made the
    // whole file unreadable.
    const QByteArray deep = R"({"identifier":"DEEP","content":{"title":"Deep","body":"","userInfo":{"nested":)"
        + QByteArray(1100, '[') + QByteArray(1100, ']') + "}}," + trigger + "}";
    // A trigger type this version does not know.
    const QByteArray unknownTrigger =
        R"({"identifier":"PLACE","content":{"title":"Place","body":"","userInfo":{}},"trigger":{"type":"location"}})";
    // An element of the pending array that is not an object at all, and so has no identifier.
    const QByteArray notARequest = R"("not a request")";
    // The one entry this version can read; its fractional metDate checks that numbers are not
    // rounded on the way in.
    const QByteArray readable = R"({"identifier":"GOOD","content":{"title":"Team sync","body":"Starting now",)"
                                R"("userInfo":{"metName":"Team sync","metDate":1893920400.7}},)" + trigger + "}";
    const QString path = UserNotificationCenter::defaultStorePath();
    // Odd spacing, tabs and an extra authorizationRequested field make this text unlike anything
    // the center writes itself. Finding the kept entries byte for byte later therefore shows they
    // were copied, not re-serialised.
    ASSERT_TRUE(AtomicFile::write(path, "{ \"version\" : 1,\n  \"authorizationRequested\":true , \"pending\" : [\n"
                                            + unknownSound + " ,\n" + readable + "," + deep + ",\t" + unknownTrigger
                                            + "," + notARequest + "\n] }\n"));
    // Reads the file again on every call, so each check sees the latest rewrite.
    const auto file = [&path] { return AtomicFile::read(path).value_or(QByteArray()); };
    const auto identifiers = [](const QList<PendingNotificationRequest> &pending) {
        QStringList result;
        for (const auto &entry : pending)
            result << entry.request.identifier;
        return result;
    };

    auto center = makeCenter();
    const auto pending = center->pendingNotificationRequests();
    // Only GOOD is listed; the four unreadable entries are not reported as pending.
    ASSERT_EQ(identifiers(pending), QStringList{"GOOD"});
    EXPECT_DOUBLE_EQ(pending.at(0).request.content.userInfo.value("metDate").toDouble(), 1893920400.7);

    // This add forces a rewrite of the file, after which each unreadable entry must still appear
    // exactly as written.
    ASSERT_EQ(center->add(calendarRequest("NEW", utc(10, 0))), std::nullopt);
    EXPECT_EQ(identifiers(center->pendingNotificationRequests()), (QStringList{"GOOD", "NEW"}));
    for (const QByteArray &kept : {unknownSound, deep, unknownTrigger, notARequest})
        EXPECT_TRUE(file().contains(kept)) << kept.left(60).constData();

    // Armed again by this version, it replaces the one it could not read.
    ASSERT_EQ(center->add(calendarRequest("SOUND", utc(11, 0))), std::nullopt);
    EXPECT_FALSE(file().contains(unknownSound));
    EXPECT_EQ(identifiers(center->pendingNotificationRequests()), (QStringList{"GOOD", "NEW", "SOUND"}));

    // An entry that cannot be read can still be cancelled by its identifier, while the other
    // unreadable ones stay.
    center->removePendingNotificationRequests({"DEEP"});
    EXPECT_FALSE(file().contains(deep));
    EXPECT_TRUE(file().contains(unknownTrigger));

    // Removing all also drops the unreadable entries, including the one with no identifier.
    center->removeAllPendingNotificationRequests();
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
    EXPECT_FALSE(file().contains(unknownTrigger));
    EXPECT_FALSE(file().contains(notARequest));
    // None of this counts as a damaged file, so nothing was set aside.
    EXPECT_TRUE(QDir(QFileInfo(path).path()).entryList({"*.damaged-*"}).isEmpty());
}

// An application older than the file it finds (the newer one armed its
// alarms) neither reads nor writes it.
TEST_F(UserNotificationCenterTest, AFileOfANewerVersionIsNeverWrittenOver)
{
    const QString path = UserNotificationCenter::defaultStorePath();
    const QByteArray newer = R"({"version": 2, "requests": [{"id": "A", "fires": "2030-01-07T09:00:00Z"}]})";
    ASSERT_TRUE(AtomicFile::write(path, newer));

    // With a version 2 file, no pending requests are listed, add reports an error, and the
    // removals and authorisation request must leave the bytes exactly as written.
    auto center = makeCenter();
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
    EXPECT_TRUE(center->add(calendarRequest("B", utc(9, 0))).has_value());
    center->removePendingNotificationRequests({"A"});
    center->removeAllPendingNotificationRequests();
    (void)center->requestAuthorization();

    EXPECT_EQ(AtomicFile::read(path), newer);
    // The newer file is not treated as damaged either, so nothing is set aside.
    EXPECT_TRUE(QDir(QFileInfo(path).path()).entryList({"*.damaged-*"}).isEmpty());
}

TEST_F(UserNotificationCenterTest, AuthorisationAndAlertStyleFollowTheNotificationService)
{
    // A center that has never asked reports NotDetermined and no alert style.
    auto center = makeCenter();
    auto settings = center->notificationSettings();
    EXPECT_EQ(settings.authorizationStatus, NotificationAuthorizationStatus::NotDetermined);
    EXPECT_EQ(settings.alertStyle, NotificationAlertStyle::None);

    // No service on the bus: asking is refused.
    EXPECT_FALSE(center->requestAuthorization());
    settings = center->notificationSettings();
    // The refusal is recorded as Denied, and still gives no alert style.
    EXPECT_EQ(settings.authorizationStatus, NotificationAuthorizationStatus::Denied);
    EXPECT_EQ(settings.alertStyle, NotificationAlertStyle::None);

    struct Case
    {
        const char *name;
        QStringList capabilities;
        NotificationAlertStyle style;
    };
    // Persistence gives Alert; without it, a service that can show notifications gives Banner,
    // with or without actions.
    const Case cases[] = {
        {"actions and persistence", {"actions", "body", "persistence"}, NotificationAlertStyle::Alert},
        {"actions only", {"actions", "body"}, NotificationAlertStyle::Banner},
        {"shows only", {"body"}, NotificationAlertStyle::Banner},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Registers a service with these capabilities on the private bus for this case.
        RecordingNotificationService service(c.capabilities);
        ASSERT_TRUE(service.isRegistered());
        EXPECT_TRUE(center->requestAuthorization());
        // The answer was recorded: a restarted center need not ask again.
        settings = makeCenter()->notificationSettings();
        EXPECT_EQ(settings.authorizationStatus, NotificationAuthorizationStatus::Authorized);
        EXPECT_EQ(settings.alertStyle, c.style);
    }
}

TEST(CalendarNotificationTrigger, FollowsTheWallClockOfTheCurrentTimeZone)
{
    // TZ is saved here and restored at the end, so later tests see the original zone again.
    const QByteArray previous = qgetenv("TZ");
    const auto trigger = CalendarNotificationTrigger::matching(utc(9, 0, 30).addMSecs(700));
    EXPECT_EQ(trigger.time, QTime(9, 0, 30)); // the fraction is dropped
    EXPECT_EQ(trigger.nextTriggerDate(), utc(9, 0, 30));

    // The user moves to New York: 09:00:30 on their wall clock is now 14:00:30 UTC.
    qputenv("TZ", "America/New_York");
    // tzset makes the C library reread TZ, so the new zone applies at once.
    tzset();
    // The stored wall-clock time stays 09:00:30; only its conversion to UTC moves by New York's
    // January offset.
    EXPECT_EQ(trigger.nextTriggerDate(), utc(14, 0, 30));
    qputenv("TZ", previous);
    tzset();
}

} // namespace
