/*
 * Runs the built widget program as a child process and checks it from the outside: the log lines
 * it writes as it draws, how it rebuilds when a reload is asked for, how it ends on SIGTERM, and
 * what it links against. The fixture gives the child the X11 platform and stderr logging. It
 * merges the child's output channels and collects every byte into one buffer, which the waiting
 * helper searches. Cases that start the program rely on the teardown to kill any child still
 * running.
 */
#include <AccountProviderEnum.h>
#include <CalendarFolders.h>
#include <EnabledCalendarAccountsStore.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <WidgetCenter/WidgetCenter.h>

#include <QDirIterator>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

using tollis::calendarproviders::AccountProviderEnum;
using tollis::calendarproviders::EnabledCalendarAccountsStore;
using tollis::platform::WidgetCenter;

namespace {

const QString program = QStringLiteral(TOLLIS_WIDGET_PROGRAM);

// The shipped program, started as a user's session starts it, on this
// test's own display and folders.
class ScheduleWidgetProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program runs under the xcb platform plugin, so it needs the test's X display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Log lines on the standard error, even where a journal exists.
        environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        widget.setProcessEnvironment(environment);
        // Merged channels put stderr log lines in the same buffer as stdout, which logged()
        // searches.
        widget.setProcessChannelMode(QProcess::MergedChannels);
        // Appending on every readyRead keeps output complete across reads.
        QObject::connect(&widget, &QProcess::readyRead, &widget, [this] { output += widget.readAll(); });
    }

    void TearDown() override
    {
        if (widget.state() != QProcess::NotRunning) {
            widget.kill();
            // A child still running after a failed case is killed and waited for, so it does not
            // outlast the test.
            widget.waitForFinished(5000);
        }
    }

    void event(const QString &calendar, const QString &name, const QTime &start)
    {
        // The event falls on today's date with a time but no zone, so under iCalendar rules it is
        // a local wall-clock time. It lasts 30 minutes, and each event gets a fresh UID.
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        tollis::test::writeEvent(calendar, name,
                                 "UID:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "\nSUMMARY:" + name.toUtf8()
                                     + "\nDTSTART:" + (day + start.toString(QStringLiteral("'T'HHmmss"))).toLatin1()
                                     + "\nDURATION:PT30M");
    }

    bool logged(const QString &line, int timeoutMs = 20000)
    {
        return tollis::test::waitUntil([&] { return QString::fromUtf8(output).contains(line); }, timeoutMs);
    }

    static QStringList storeFiles()
    {
        QStringList found;
        // Looks through the whole test home, hidden files included, for any file whose name
        // contains ".strova".
        QDirIterator files(tollis::test::testHome(), {QStringLiteral("*.strova*")}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            found << files.next();
        return found;
    }

    QProcess widget;
    QByteArray output;
};

TEST_F(ScheduleWidgetProcessTest, DrawsTheDayRebuildsOnRequestAndEndsCleanlyOnSigterm)
{
    ASSERT_TRUE(EnabledCalendarAccountsStore::save({AccountProviderEnum::eventKit}));
    const QString calendar = tollis::test::makeCalendar(QStringLiteral("local/work"), QStringLiteral("Work"));
    event(calendar, QStringLiteral("Standup"), QTime(9, 0));

    widget.start(program, {QStringLiteral("--family"), QStringLiteral("large")});
    ASSERT_TRUE(widget.waitForStarted(10000)) << qPrintable(widget.errorString());
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    // The placeholder entry is drawn first with no meetings, then the timeline entry with the one
    // event.
    EXPECT_TRUE(logged(QStringLiteral("placeholder entry drawn: family=large day=%1 offset=0 meetings=0 accessError=false").arg(day)))
        << output.constData();
    EXPECT_TRUE(logged(QStringLiteral("timeline entry drawn: family=large day=%1 offset=0 meetings=1 accessError=false").arg(day)))
        << output.constData();

    // The application saved an event and asked every widget to rebuild.
    event(calendar, QStringLiteral("Dentist"), QTime(16, 0));
    // The reload request alone makes the running program read the day again and draw two meetings.
    ASSERT_TRUE(WidgetCenter::reloadAllTimelines());
    EXPECT_TRUE(logged(QStringLiteral("timeline entry drawn: family=large day=%1 offset=0 meetings=2 accessError=false").arg(day),
                       10000))
        << output.constData();
    EXPECT_FALSE(output.contains("Standup") || output.contains("Dentist")) << "titles are never logged";

    // SIGTERM must end the program with exit code 0 and a log line naming signal 15.
    widget.terminate(); // SIGTERM
    ASSERT_TRUE(widget.waitForFinished(10000));
    EXPECT_EQ(widget.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(widget.exitCode(), 0);
    // Reads what was still buffered when the process ended.
    output += widget.readAll();
    EXPECT_TRUE(output.contains("stopping on signal 15")) << output.constData();
    EXPECT_EQ(storeFiles(), QStringList()) << "the widget opens no encrypted store";
}

TEST_F(ScheduleWidgetProcessTest, TheProgramCannotReachTheKeychainOrAnEncryptedStore)
{
    // Neither libsecret nor SQLCipher is linked, and no function of theirs
    // is imported: no keychain item or store can come from this program.
    QProcess inspect;
    // nm -D --undefined-only lists the dynamic symbols the program imports; any secret_ or
    // sqlite3_ name would show it calls those libraries.
    inspect.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--undefined-only"), program});
    ASSERT_TRUE(inspect.waitForFinished(30000));
    const QByteArray imported = inspect.readAllStandardOutput();
    ASSERT_FALSE(imported.isEmpty());
    EXPECT_FALSE(imported.contains(" secret_")) << "libsecret";
    EXPECT_FALSE(imported.contains(" sqlite3_")) << "SQLCipher";

    // readelf -d lists the libraries the program needs at load time.
    inspect.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    ASSERT_TRUE(inspect.waitForFinished(30000));
    const QByteArray needed = inspect.readAllStandardOutput();
    EXPECT_FALSE(needed.contains("libsecret"));
    EXPECT_FALSE(needed.contains("libsqlcipher"));
}

TEST_F(ScheduleWidgetProcessTest, AnUnknownFamilyGivesTheUsageAndExitCodeTwo)
{
    // An unknown family, an unknown option and a stray argument each end the program with code 2
    // and the usage line.
    for (const QStringList &arguments : {QStringList{QStringLiteral("--family"), QStringLiteral("huge")},
                                         QStringList{QStringLiteral("--colour")}, QStringList{QStringLiteral("extra")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        output.clear();
        widget.start(program, arguments);
        ASSERT_TRUE(widget.waitForFinished(20000));
        output += widget.readAll();
        EXPECT_EQ(widget.exitCode(), 2);
        EXPECT_TRUE(output.contains("--family <family>")) << output.constData();
    }
}

} // namespace
