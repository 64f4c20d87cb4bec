// The encrypted stores under faults: a key item that is gone, processes
// creating or moving one store at once, damaged pages, a killed writer, a
// failed rename during recovery. Real store files, the real keyring, and
// helper processes (this program run again) where a fault needs them.
#include "StrovaEncryptedConfigurationFactory.h"
#include "StrovaEncryptionKeyStore.h"
#include "StrovaRepairNotices.h"
#include "StrovaSalvage_p.h"
#include "StrovaTestSupport.h"

#include "Keychain/Keychain.h"
#include "QtPrinting.h"
#include "StoreDamage.h"
#include "TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace tollis::calendarproviders;
using namespace tollis::calendarproviders::test;
using tollis::platform::Keychain;

namespace {

const QString keyAccount = QStringLiteral("StrovaEncryptionKey");

StrovaConfiguration madeConfiguration(const QString &service)
{
    const ResultEntity made = StrovaEncryptedConfigurationFactory::make(service, 1, {}, {projectTable});
    EXPECT_TRUE(made.result) << made.failureText().toStdString();
    return made.dataAs<StrovaConfiguration>().value_or(StrovaConfiguration{});
}

ResultEntity saveItem(const StrovaConfiguration &c, const QString &id, const QString &name)
{
    return StrovaDatabaseOpener::run(c, [&](StrovaDatabase &db) {
        const auto error = db.writeTransaction([&](StrovaDatabase &tx) {
            return tx.insertOrUpdate(QStringLiteral("UPDATE Item SET name = ?2 WHERE id = ?1"),
                                     QStringLiteral("INSERT INTO Item (id, name) VALUES (?1, ?2)"), {id, name});
        });
        return error ? ResultEntity::databaseFailure(error->description) : ResultEntity::success();
    });
}

QStringList namesIn(const StrovaConfiguration &c)
{
    StrovaDatabase db = openOrFail(c);
    return itemNames(db);
}

StrovaConfiguration atPath(StrovaConfiguration c, const QString &path)
{
    c.filePath = path;
    return c;
}

QString siblingOf(const QString &storePath, const QString &name)
{
    return QFileInfo(storePath).absolutePath() + QLatin1Char('/') + name;
}

// A raw SQLCipher connection with the store's key, bypassing the opener.
struct RawStore
{
    RawStore(const QString &path, const QByteArray &key, int flags = SQLITE_OPEN_READWRITE)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        const QByteArray pragma = "PRAGMA key = \"x'" + key.left(32).toHex() + "'\";";
        sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    ~RawStore() { sqlite3_close(db); }
    // The statement's single integer, or nothing when it fails.
    std::optional<qint64> integer(const QByteArray &sql, qint64 parameter = 0)
    {
        sqlite3_stmt *s = nullptr;
        std::optional<qint64> out;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(s, 1, parameter);
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_ROW)
                out = sqlite3_column_int64(s, 0);
            else if (rc == SQLITE_DONE)
                out = -1;
        }
        sqlite3_finalize(s);
        return out;
    }
    sqlite3 *db = nullptr;
};

bool overwrite(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek(offset) && f.write(bytes) == bytes.size();
}

} // namespace

// ---- a key item that is gone --------------------------------------------------

TEST(StrovaEncryptionKeyStore, AStoreWhoseKeyItemIsGoneFailsNamingItAndReadsAgainWhenItComesBack)
{
    const QString service = freshService();
    const StrovaConfiguration c = madeConfiguration(service);
    ASSERT_TRUE(saveItem(c, QStringLiteral("a"), QStringLiteral("first")).result);
    ASSERT_TRUE(saveItem(c, QStringLiteral("b"), QStringLiteral("second")).result);
    StrovaDatabaseOpener::closeKeptConnections(); // the session ends
    const QByteArray key = Keychain::read(service, keyAccount).data;
    const QByteArray stored = fileBytes(c.filePath);
    ASSERT_TRUE(Keychain::remove(service, keyAccount).ok); // a reset keyring

    for (int attempt = 0; attempt < 2; ++attempt) {
        const ResultEntity made = StrovaEncryptedConfigurationFactory::make(service, 1, {}, {projectTable});
        EXPECT_FALSE(made.result);
        const QString text = made.infrastructureMessage.value_or(QString());
        EXPECT_TRUE(text.contains(QStringLiteral("missing from the keychain")) && text.contains(service)
                    && text.contains(keyAccount) && text.contains(c.filePath))
            << text.toStdString();
    }
    EXPECT_TRUE(Keychain::read(service, keyAccount).notFound()) << "no key was made";
    EXPECT_EQ(fileBytes(c.filePath), stored);
    EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());

    ASSERT_TRUE(Keychain::save(service, keyAccount, key).ok); // the keyring is restored
    EXPECT_EQ(namesIn(madeConfiguration(service)), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST(StrovaEncryptionKeyStore, AnEmptyStoreFileStillGetsAKey)
{
    const QString service = freshService();
    const QString path = *StrovaEncryptedConfigurationFactory::fileURL(service);
    ASSERT_TRUE(tollis::platform::Paths::ensureDirectory(QFileInfo(path).absolutePath()));
    QFile(path).open(QIODevice::WriteOnly);
    const StrovaConfiguration c = madeConfiguration(service);
    EXPECT_EQ(c.encryptionKey.size(), 64);
    EXPECT_TRUE(saveItem(c, QStringLiteral("a"), QStringLiteral("new")).result);
}

TEST(StrovaEncryptedConfigurationFactory, SettingAStoreWithoutItsKeyAsideStartsANewOneAndKeepsTheOld)
{
    const QString service = freshService();
    const StrovaConfiguration old = madeConfiguration(service);
    ASSERT_TRUE(saveItem(old, QStringLiteral("a"), QStringLiteral("old record")).result);
    StrovaDatabaseOpener::closeKeptConnections();
    const QByteArray stored = fileBytes(old.filePath);
    ASSERT_TRUE(Keychain::remove(service, keyAccount).ok);
    ASSERT_FALSE(StrovaEncryptedConfigurationFactory::make(service, 1, {}, {projectTable}).result);

    const ResultEntity setAside = StrovaEncryptedConfigurationFactory::setStoreAside(service);
    ASSERT_TRUE(setAside.result) << setAside.failureText().toStdString();
    const QString movedTo = setAside.dataAs<QString>().value_or(QString());
    EXPECT_EQ(unreadableCopies(old.filePath), QStringList{QFileInfo(movedTo).fileName()});
    EXPECT_EQ(fileBytes(movedTo), stored);

    const StrovaConfiguration fresh = madeConfiguration(service);
    EXPECT_NE(fresh.encryptionKey, old.encryptionKey);
    EXPECT_TRUE(namesIn(fresh).isEmpty());
    ASSERT_TRUE(saveItem(fresh, QStringLiteral("b"), QStringLiteral("new record")).result);
    EXPECT_EQ(namesIn(atPath(old, movedTo)), QStringList{QStringLiteral("old record")}) << "the old store, with its own key";
    EXPECT_TRUE(StrovaEncryptedConfigurationFactory::setStoreAside(freshService()).result) << "no store: nothing to do";
}

// ---- several processes --------------------------------------------------------

// Run by the next test in several processes at once: waits at the barrier
// (a file the parent holds locked), then saves ten items into the store and
// prints each acknowledged one.
TEST(StrovaStoreHelper, SaveItemsAfterTheBarrier)
{
    const QString path = qEnvironmentVariable("TOLLIS_HELPER_STORE");
    if (path.isEmpty())
        GTEST_SKIP() << "only run as a helper process";
    // The key: filled with TOLLIS_HELPER_KEY, or the keyring's for TOLLIS_HELPER_SERVICE.
    const QString fill = qEnvironmentVariable("TOLLIS_HELPER_KEY");
    StrovaConfiguration c = configurationFor(
        QStringLiteral("unused"),
        fill.isEmpty() ? StrovaEncryptionKeyStore::loadOrCreateKey(qEnvironmentVariable("TOLLIS_HELPER_SERVICE")).dataAs<QByteArray>().value_or(QByteArray())
                       : keyOf(fill.at(0).toLatin1()));
    c.filePath = path;
    const int barrier = ::open(qgetenv("TOLLIS_HELPER_BARRIER").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(barrier, 0);
    printf("READY\n");
    fflush(stdout);
    ASSERT_EQ(::flock(barrier, LOCK_SH), 0);
    const QString writer = qEnvironmentVariable("TOLLIS_HELPER_WRITER");
    for (int i = 0; i < 10; ++i) {
        const QString id = writer + QLatin1Char('-') + QString::number(i);
        const ResultEntity saved = saveItem(c, id, id);
        if (saved.result)
            printf("ACK %s\n", qPrintable(id));
        else
            printf("FAILED %s: %s\n", qPrintable(id), qPrintable(saved.failureText()));
        fflush(stdout);
    }
    ::close(barrier);
}

// Four helper processes save ten items each into the store at `path` (with
// the key `keyEnvironment` names), all at once, while `alongside` runs here;
// gives the ids they acknowledged, and fails on any save they could not make.
QStringList fourWritersAtOnce(const QString &path, const QPair<QString, QString> &keyEnvironment,
                              const std::function<void()> &alongside = {})
{
    static int barriers = 0;
    const QString barrierPath = tollis::test::testHome() + QStringLiteral("/barrier-%1").arg(++barriers);
    const int barrier = ::open(QFile::encodeName(barrierPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(barrier, 0);
    EXPECT_EQ(::flock(barrier, LOCK_EX), 0);

    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < 4; ++w) {
        writers.push_back(startHelper(QStringLiteral("StrovaStoreHelper.SaveItemsAfterTheBarrier"),
                                      {{QStringLiteral("TOLLIS_HELPER_STORE"), path},
                                       keyEnvironment,
                                       {QStringLiteral("TOLLIS_HELPER_BARRIER"), barrierPath},
                                       {QStringLiteral("TOLLIS_HELPER_WRITER"), QStringLiteral("w%1").arg(w)}}));
    }
    QByteArray output[4];
    for (int w = 0; w < 4; ++w) {
        while (!output[w].contains("READY") && writers[w]->waitForReadyRead(30000))
            output[w] += writers[w]->readAllStandardOutput();
        EXPECT_TRUE(output[w].contains("READY"));
    }
    ::close(barrier); // all four go at once
    if (alongside)
        alongside();

    QStringList acknowledged;
    for (int w = 0; w < 4; ++w) {
        output[w] += finishHelper(*writers[w]);
        for (const QByteArray &line : output[w].split('\n')) {
            if (line.startsWith("ACK "))
                acknowledged << QString::fromUtf8(line.mid(4));
            EXPECT_FALSE(line.startsWith("FAILED")) << line.toStdString();
        }
    }
    return acknowledged;
}

TEST(StrovaDatabaseOpener, ProcessesCreatingOneNewStoreAtOnceLoseNoAcknowledgedSave)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString service = freshService();
        const StrovaConfiguration c = madeConfiguration(service);
        const QStringList acknowledged = fourWritersAtOnce(c.filePath, {QStringLiteral("TOLLIS_HELPER_SERVICE"), service});
        EXPECT_EQ(acknowledged.size(), 40);
        const QStringList stored = namesIn(c);
        for (const QString &id : std::as_const(acknowledged))
            EXPECT_TRUE(stored.contains(id)) << id.toStdString() << " was acknowledged but is not in the store";
        EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());
    }
}

// Sets the store of TOLLIS_HELPER_STORE aside, as another process would.
TEST(StrovaStoreHelper, SetTheStoreAside)
{
    const QString path = qEnvironmentVariable("TOLLIS_HELPER_STORE");
    if (path.isEmpty())
        GTEST_SKIP() << "only run as a helper process";
    const ResultEntity moved = StrovaDatabaseOpener::setAside(path);
    ASSERT_TRUE(moved.result) << moved.failureText().toStdString();
    printf("MOVED %s\n", qPrintable(moved.dataAs<QString>().value_or(QString())));
}

// Sets the store aside in a helper process; where it went, or empty.
QString setAsideByAnotherProcess(const QString &path)
{
    auto helper = startHelper(QStringLiteral("StrovaStoreHelper.SetTheStoreAside"), {{QStringLiteral("TOLLIS_HELPER_STORE"), path}});
    const QByteArray out = finishHelper(*helper);
    const qsizetype at = out.indexOf("MOVED ");
    EXPECT_GE(at, 0) << out.toStdString();
    return at < 0 ? QString() : QString::fromUtf8(out.mid(at + 6, out.indexOf('\n', at) - at - 6));
}

TEST(StrovaDatabaseOpener, AKeptConnectionFollowsItsStoreWhenAnotherProcessMovesItAside)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("Followed"), keyOf('f'));
    ASSERT_TRUE(saveItem(c, QStringLiteral("1"), QStringLiteral("before")).result); // the connection is kept

    const QString movedTo = setAsideByAnotherProcess(c.filePath);
    ASSERT_FALSE(movedTo.isEmpty());

    ASSERT_TRUE(saveItem(c, QStringLiteral("2"), QStringLiteral("after")).result);
    EXPECT_EQ(namesIn(c), QStringList{QStringLiteral("after")}) << "the save went to the new store";
    StrovaDatabaseOpener::closeKeptConnections();
    EXPECT_EQ(namesIn(c), QStringList{QStringLiteral("after")});
    EXPECT_EQ(namesIn(atPath(c, movedTo)), QStringList{QStringLiteral("before")}) << "and never into the moved one";
}

TEST(StrovaDatabaseOpener, AWriteThatFindsItsStoreMovedAsideByAnotherProcessRunsAgainOnTheNewStore)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("MovedMidway"), keyOf('m'));
    ASSERT_TRUE(saveItem(c, QStringLiteral("1"), QStringLiteral("before")).result);
    QString movedTo;
    int runs = 0;
    const ResultEntity saved = StrovaDatabaseOpener::run(c, [&](StrovaDatabase &db) {
        if (++runs == 1) {
            // Read, then the other process sets the store aside before this one writes.
            EXPECT_EQ(itemNames(db), QStringList{QStringLiteral("before")});
            movedTo = setAsideByAnotherProcess(c.filePath);
        }
        const auto error = db.execute(QStringLiteral("INSERT INTO Item (id, name) VALUES (?1, ?2)"),
                                      {QStringLiteral("2"), QStringLiteral("after")});
        return error ? ResultEntity::databaseFailure(error->description) : ResultEntity::success();
    });
    EXPECT_TRUE(saved.result) << saved.failureText().toStdString();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(namesIn(c), QStringList{QStringLiteral("after")});
    ASSERT_FALSE(movedTo.isEmpty());
    EXPECT_EQ(namesIn(atPath(c, movedTo)), QStringList{QStringLiteral("before")}) << "nothing written to the moved store";
}

// Saves items into the store of TOLLIS_HELPER_STORE with the key filled
// with TOLLIS_HELPER_KEY, printing each acknowledged one, and is killed
// right after the last save returns.
TEST(StrovaStoreHelper, SaveItemsThenDie)
{
    const QString path = qEnvironmentVariable("TOLLIS_HELPER_STORE");
    if (path.isEmpty())
        GTEST_SKIP() << "only run as a helper process";
    const StrovaConfiguration c = atPath(configurationFor(QStringLiteral("unused"), keyOf(qEnvironmentVariable("TOLLIS_HELPER_KEY").at(0).toLatin1())), path);
    for (int i = 0; i < 5; ++i) {
        if (saveItem(c, QString::number(i), QStringLiteral("saved %1").arg(i)).result)
            printf("ACK saved %d\n", i);
        fflush(stdout);
    }
    ::raise(SIGKILL);
}

QStringList acknowledgedBy(QProcess &helper)
{
    EXPECT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit) << "killed";
    QStringList names;
    for (const QByteArray &line : helper.readAllStandardOutput().split('\n')) {
        if (line.startsWith("ACK "))
            names << QString::fromUtf8(line.mid(4));
    }
    return names;
}

TEST(StrovaDatabaseOpener, SavesAcknowledgedBeforeAProcessIsKilledAreThereAfterwards)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("Killed"), keyOf('k'));
    auto helper = startHelper(QStringLiteral("StrovaStoreHelper.SaveItemsThenDie"),
                              {{QStringLiteral("TOLLIS_HELPER_STORE"), c.filePath}, {QStringLiteral("TOLLIS_HELPER_KEY"), QStringLiteral("k")}});
    const QStringList acknowledged = acknowledgedBy(*helper);
    ASSERT_EQ(acknowledged.size(), 5);
    EXPECT_GT(QFileInfo(c.filePath + QStringLiteral("-wal")).size(), 0) << "the saves are in the WAL, not yet in the file";
    EXPECT_EQ(namesIn(c), acknowledged);
}

TEST(StrovaDatabaseOpener, AnUnreadableStoreGoesAsideTogetherWithItsWAL)
{
    const StrovaConfiguration written = configurationFor(QStringLiteral("KilledOther"), keyOf('k'));
    auto helper = startHelper(QStringLiteral("StrovaStoreHelper.SaveItemsThenDie"),
                              {{QStringLiteral("TOLLIS_HELPER_STORE"), written.filePath}, {QStringLiteral("TOLLIS_HELPER_KEY"), QStringLiteral("k")}});
    const QStringList acknowledged = acknowledgedBy(*helper);
    ASSERT_EQ(acknowledged.size(), 5);

    // Opened with another key: the store (with the saves only in its WAL) goes aside.
    const StrovaConfiguration other = configurationFor(QStringLiteral("KilledOther"), keyOf('o'));
    ASSERT_TRUE(saveItem(other, QStringLiteral("n"), QStringLiteral("new store")).result);
    EXPECT_EQ(namesIn(other), QStringList{QStringLiteral("new store")});
    const QStringList moved = unreadableCopies(written.filePath);
    ASSERT_EQ(moved.size(), 1);
    const QString movedTo = siblingOf(written.filePath, moved.first());
    EXPECT_TRUE(QFileInfo::exists(movedTo + QStringLiteral("-wal")));
    EXPECT_EQ(namesIn(atPath(written, movedTo)), acknowledged) << "the set-aside store opens with its WAL";
}

// ---- damage ---------------------------------------------------------------------

// Collects what the stores post to the repair sink while it lives.
class NoticeRecorder
{
public:
    NoticeRecorder()
    {
        StrovaRepairNotices::setListener([this](const StrovaRepairNotice &notice) {
            std::lock_guard guard(m_mutex);
            m_notices << notice;
        });
    }
    ~NoticeRecorder() { StrovaRepairNotices::setListener({}); }
    NoticeRecorder(const NoticeRecorder &) = delete;
    NoticeRecorder &operator=(const NoticeRecorder &) = delete;

    QList<StrovaRepairNotice> notices()
    {
        std::lock_guard guard(m_mutex);
        return m_notices;
    }

private:
    std::mutex m_mutex;
    QList<StrovaRepairNotice> m_notices;
};

// (rowid, name) of every readable record, in rowid order; nothing when the
// table cannot be read to its end. Read-only, so that a WAL stays as it is.
std::optional<QList<QPair<qint64, QString>>> rowsOf(const QString &path, const QByteArray &key)
{
    RawStore store(path, key, SQLITE_OPEN_READONLY);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(store.db, "SELECT rowid, name FROM Item ORDER BY rowid", -1, &s, nullptr);
    QList<QPair<qint64, QString>> rows;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        rows.append({sqlite3_column_int64(s, 0), QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)))});
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

// Run by the damage tests below in a helper process, so that a crash or a
// repair that never ends fails the test instead of taking the test program
// down: one operation on the store of TOLLIS_HELPER_STORE (key filled with
// TOLLIS_HELPER_KEY) that reads every record, or saves the record
// TOLLIS_HELPER_SAVE names. Prints its outcome and the repair notices.
TEST(StrovaStoreHelper, MeetTheDamage)
{
    const QString path = qEnvironmentVariable("TOLLIS_HELPER_STORE");
    if (path.isEmpty())
        GTEST_SKIP() << "only run as a helper process";
    const StrovaConfiguration c = atPath(configurationFor(QStringLiteral("unused"), keyOf(qEnvironmentVariable("TOLLIS_HELPER_KEY").at(0).toLatin1())), path);
    NoticeRecorder recorder;
    const QString save = qEnvironmentVariable("TOLLIS_HELPER_SAVE");
    const ResultEntity met = !save.isEmpty() ? saveItem(c, save, QStringLiteral("saved again"))
                                             : StrovaDatabaseOpener::run(c, [](StrovaDatabase &db) {
                                                   StrovaStatement s = db.prepare(QStringLiteral("SELECT name FROM Item ORDER BY rowid"));
                                                   qint64 rows = 0;
                                                   while (s.step() == StrovaStatement::Row)
                                                       ++rows;
                                                   return s.failed() ? ResultEntity::databaseFailure(s.error().description)
                                                                     : ResultEntity::success(rows);
                                               });
    printf("RESULT %s %lld\n", met.result ? "ok" : "failed", met.dataAs<qint64>().value_or(-1));
    printf("TEXT %s\n", qPrintable(met.result ? met.message : met.failureText()));
    for (const StrovaRepairNotice &notice : recorder.notices()) {
        printf("NOTICE %s %lld %s %s\n", notice.outcome == StrovaRepairNotice::Outcome::Repaired ? "repaired" : "refused",
               notice.kept, notice.held ? qPrintable(QString::number(*notice.held)) : "unknown",
               qPrintable(notice.damagedCopyPath));
    }
}

// What a helper process met on the store.
struct Met
{
    bool ok = false;
    qint64 rows = -1;
    QString text;
    // "repaired"/"refused", kept, held or "unknown", the damaged file aside.
    QList<QStringList> notices;
};

// Meets the damage in a helper process (see MeetTheDamage), which must end
// by itself within the helper's deadline.
Met meetInAnotherProcess(const StrovaConfiguration &c, char keyFill, const QString &save = QString())
{
    auto helper = startHelper(QStringLiteral("StrovaStoreHelper.MeetTheDamage"),
                              {{QStringLiteral("TOLLIS_HELPER_STORE"), c.filePath},
                               {QStringLiteral("TOLLIS_HELPER_KEY"), QString(QLatin1Char(keyFill))},
                               {QStringLiteral("TOLLIS_HELPER_SAVE"), save}});
    Met met;
    for (const QByteArray &line : finishHelper(*helper).split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QLatin1String("RESULT "))) {
            const QStringList words = text.split(QLatin1Char(' '));
            met.ok = words.value(1) == QLatin1String("ok");
            met.rows = words.value(2).toLongLong();
        } else if (text.startsWith(QLatin1String("TEXT "))) {
            met.text = text.mid(5);
        } else if (text.startsWith(QLatin1String("NOTICE "))) {
            met.notices << text.mid(7).split(QLatin1Char(' '));
        }
    }
    return met;
}

// A store of `count` records of longName(), made and closed.
void storeOfLongRecords(const StrovaConfiguration &c, int count)
{
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(saveItem(c, QStringLiteral("r%1").arg(i), longName(i)).result);
    StrovaDatabaseOpener::closeKeptConnections();
}

// The page number of the table's index (its one index, on the id), from
// the store's schema on page 1.
quint32 indexRootOf(const StrovaConfiguration &c)
{
    RawStore raw(c.filePath, c.encryptionKey, SQLITE_OPEN_READONLY);
    return quint32(raw.integer("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Item'").value_or(0));
}

TEST(StrovaDatabaseOpener, ARepairReadingThroughSQLEndsWhenADamagedTableGivesRowsOutOfOrder)
{
    // SQLite reads this store but our page reader does not (its first page
    // names another reserve than SQLCipher's): the table is read through SQL.
    const StrovaConfiguration c = configurationFor(QStringLiteral("OutOfOrder"), keyOf('o'));
    constexpr int records = 24;
    storeOfLongRecords(c, records);
    if (HasFatalFailure())
        return;
    const QList<quint32> leaves = childPages(storePage(c.filePath, c.encryptionKey, 2));
    ASSERT_GE(leaves.size(), 5);
    const auto cellsOn = [&](quint32 leaf) { return pageInt16(storePage(c.filePath, c.encryptionKey, leaf), 3); };
    const int lost = cellsOn(leaves[1]) + cellsOn(leaves[3]) + 1;

    // The third leaf's last row claims rowid 1: a read started again past
    // the damaged second leaf gives it after higher rowids, and then meets
    // the damaged fourth leaf.
    ASSERT_TRUE(rewriteStorePage(c.filePath, c.encryptionKey, leaves[2], [](QByteArray &page) {
        const int last = pageInt16(page, 8 + 2 * (pageInt16(page, 3) - 1));
        const int sizeBytes = (page[last] & 0x80) ? 2 : 1; // records of a few hundred bytes
        page[last + sizeBytes] = 1;
    }));
    ASSERT_TRUE(tollis::test::damageStorePage(c.filePath, leaves[1]));
    ASSERT_TRUE(tollis::test::damageStorePage(c.filePath, leaves[3]));
    ASSERT_TRUE(rewriteStorePage(c.filePath, c.encryptionKey, 1, [](QByteArray &page) { page[20] = 32; }));
    const QByteArray damaged = fileBytes(c.filePath);

    // Refused, having read the table once past each damaged page.
    const Met met = meetInAnotherProcess(c, 'o');
    EXPECT_FALSE(met.ok);
    EXPECT_TRUE(met.text.contains(QStringLiteral("a repair would keep only %1 of its %2 records").arg(records - lost).arg(records)))
        << met.text.toStdString();
    ASSERT_EQ(met.notices.size(), 1);
    EXPECT_EQ(met.notices[0].mid(0, 3), (QStringList{QStringLiteral("refused"), QString::number(records - lost), QString::number(records)}));
    EXPECT_EQ(fileBytes(c.filePath), damaged);
}

// A first page that verifies with the key but names another page size:
// 512 bytes, which SQLCipher 3.4 over-reads at the first statement, and
// 64 KiB, which SQLite calls malformed (and the store used to be set aside
// empty for).
class StrovaPageSizeFieldTest : public testing::TestWithParam<int>
{
};

TEST_P(StrovaPageSizeFieldTest, TheStoreIsRepairedFromItsPagesBeforeSQLiteReadsIt)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("PageSize"), keyOf('p'));
    constexpr int records = 12;
    storeOfLongRecords(c, records);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(rewriteStorePage(c.filePath, c.encryptionKey, 1, [](QByteArray &page) {
        setPageInt16(page, 16, GetParam() == 65536 ? 1 : GetParam());
    }));
    const QByteArray damaged = fileBytes(c.filePath);

    const Met met = meetInAnotherProcess(c, 'p');
    EXPECT_TRUE(met.ok) << met.text.toStdString();
    EXPECT_EQ(met.rows, records);
    ASSERT_EQ(met.notices.size(), 1);
    EXPECT_EQ(met.notices[0].mid(0, 3), (QStringList{QStringLiteral("repaired"), QString::number(records), QString::number(records)}));
    EXPECT_EQ(fileBytes(met.notices[0].value(3)), damaged) << "the damaged file is kept as it was";

    QList<QPair<qint64, QString>> expected;
    for (int i = 0; i < records; ++i)
        expected.append({i + 1, longName(i)});
    EXPECT_EQ(rowsOf(c.filePath, c.encryptionKey), expected) << "every record, with its rowid";
}

INSTANTIATE_TEST_SUITE_P(PageSizes, StrovaPageSizeFieldTest, testing::Values(512, 65536));

TEST(StrovaDatabaseOpener, AMalformedIndexPageIsCountedFromThePagesNotScannedBySQLite)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("MalformedIndex"), keyOf('i'));
    constexpr int records = 40;
    storeOfLongRecords(c, records);
    if (HasFatalFailure())
        return;
    const quint32 index = indexRootOf(c);
    ASSERT_EQ(storePage(c.filePath, c.encryptionKey, index).at(0), 0x0a) << "the index is one leaf";
    const QList<quint32> leaves = childPages(storePage(c.filePath, c.encryptionKey, 2));
    ASSERT_GE(leaves.size(), 3);
    const quint32 looping = leaves[1];
    const int lost = pageInt16(storePage(c.filePath, c.encryptionKey, looping), 3);

    // The second table leaf becomes an overflow page that names itself (the
    // table's read fails there, which starts the repair), and the index's
    // first entry claims 4 GiB with its overflow on that page: SQLCipher
    // 3.4's scan of the index writes past its buffer on it.
    ASSERT_TRUE(rewriteStorePage(c.filePath, c.encryptionKey, looping, [&](QByteArray &page) {
        page.fill('\0');
        setPageInt32(page, 0, looping);
    }));
    ASSERT_TRUE(rewriteStorePage(c.filePath, c.encryptionKey, index, [&](QByteArray &page) {
        constexpr int at = 120; // between the cell pointers and the cells
        ASSERT_LT(8 + 2 * pageInt16(page, 3), at);
        const QByteArray size("\x8f\xff\xff\xff\x7f", 5); // 2^32 - 1: kept on the page is SQLite's least, 97 bytes
        page.replace(at, size.size(), size);
        setPageInt32(page, at + size.size() + 97, looping);
        setPageInt16(page, 8, at);
    }));

    const Met met = meetInAnotherProcess(c, 'i');
    EXPECT_FALSE(met.ok);
    EXPECT_TRUE(met.text.contains(QStringLiteral("it cannot be confirmed that a repair would keep every record")))
        << met.text.toStdString();
    ASSERT_EQ(met.notices.size(), 1);
    EXPECT_EQ(met.notices[0].mid(0, 3), (QStringList{QStringLiteral("refused"), QString::number(records - lost), QStringLiteral("unknown")}));
}

TEST(StrovaSalvage, LeavesWhosePointersAllNameOneLongCellAreReadOnce)
{
    // No tree reaches the leaves (the table's root is damaged), and in each
    // leaf every cell pointer names one cell whose overflow chain holds a
    // long record, the same chain for every leaf: see makeSharedCellStore.
    const StrovaConfiguration c = configurationFor(QStringLiteral("SharedCell"), keyOf('s'));
    ASSERT_TRUE(makeSharedCellStore(c, 40));

    // The salvage the opener runs, on the damaged file's pages.
    const auto pages = detail::StrovaPageReader::open(c.filePath, c.encryptionKey, int(tollis::test::storePageSize));
    ASSERT_TRUE(pages);
    RawStore source(c.filePath, c.encryptionKey, SQLITE_OPEN_READONLY);
    const StrovaConfiguration fresh = configurationFor(QStringLiteral("SharedCellNew"), keyOf('s'));
    RawStore target(fresh.filePath, fresh.encryptionKey, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_EQ(sqlite3_exec(target.db, projectTable.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    const detail::SalvageReport report = detail::salvageRecords(source.db, pages.get(), target.db, fileBytes(c.filePath).size());

    // Each page is read a few times at most (its tree, its cells, as an
    // orphan's), never once per pointer and chain.
    EXPECT_LE(pages->pagesRead(), 4 * quint64(pages->pageCount()));
    EXPECT_EQ(report.copied, 0) << "no pointer can be told to be the cell's";
    EXPECT_EQ(report.held, 41) << "the index, read from its pages";
}

TEST(StrovaDatabaseOpener, ADamagedRootPageIsRepairedWithEveryRecordAndItsRowidTheWALsToo)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("DamagedRoot"), keyOf('k'));
    QList<QPair<qint64, QString>> expected;
    for (int i = 0; i < 35; ++i) {
        ASSERT_TRUE(saveItem(c, QStringLiteral("r%1").arg(i), longName(i)).result);
        expected.append({i + 1, longName(i)});
    }
    StrovaDatabaseOpener::closeKeptConnections(); // into the store file itself
    // Five more saved by another process that is then killed: they are in
    // the WAL only, on a leaf page newer than the file's.
    auto helper = startHelper(QStringLiteral("StrovaStoreHelper.SaveItemsThenDie"),
                              {{QStringLiteral("TOLLIS_HELPER_STORE"), c.filePath}, {QStringLiteral("TOLLIS_HELPER_KEY"), QStringLiteral("k")}});
    ASSERT_EQ(acknowledgedBy(*helper).size(), 5);
    for (int i = 0; i < 5; ++i)
        expected.append({36 + i, QStringLiteral("saved %1").arg(i)});
    ASSERT_EQ(rowsOf(c.filePath, c.encryptionKey), expected);

    // The table's root page is damaged: no record can be reached through it.
    ASSERT_TRUE(tollis::test::damageStorePage(c.filePath, 2));
    ASSERT_FALSE(rowsOf(c.filePath, c.encryptionKey)) << "the damage hides the records";
    const QByteArray damaged = fileBytes(c.filePath);
    const QByteArray damagedWal = fileBytes(c.filePath + QStringLiteral("-wal"));
    ASSERT_FALSE(damagedWal.isEmpty());

    NoticeRecorder recorder;
    const ResultEntity saved = saveItem(c, QStringLiteral("new"), QStringLiteral("saved after the repair"));
    ASSERT_TRUE(saved.result) << saved.failureText().toStdString();
    EXPECT_TRUE(saved.message.contains(QStringLiteral("all 40 records were kept"))) << saved.message.toStdString();

    expected.append({41, QStringLiteral("saved after the repair")});
    EXPECT_EQ(rowsOf(c.filePath, c.encryptionKey), expected) << "every record, with its rowid, in its order";
    const QStringList moved = unreadableCopies(c.filePath);
    ASSERT_EQ(moved.size(), 1);
    const QString movedTo = siblingOf(c.filePath, moved.first());
    EXPECT_TRUE(saved.message.contains(movedTo)) << saved.message.toStdString();
    EXPECT_EQ(fileBytes(movedTo), damaged) << "the damaged files are kept as they were";
    EXPECT_EQ(fileBytes(movedTo + QStringLiteral("-wal")), damagedWal);
    EXPECT_FALSE(QFileInfo::exists(c.filePath + QStringLiteral(".repairing")));

    const QList<StrovaRepairNotice> notices = recorder.notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].outcome, StrovaRepairNotice::Outcome::Repaired);
    EXPECT_EQ(notices[0].storePath, c.filePath);
    EXPECT_EQ(notices[0].kept, 40);
    EXPECT_EQ(notices[0].held, 40);
    EXPECT_EQ(notices[0].damagedCopyPath, movedTo);

    const ResultEntity later = saveItem(c, QStringLiteral("later"), QStringLiteral("later"));
    EXPECT_TRUE(later.result && later.message.isEmpty()) << "repaired once";
}

TEST(StrovaDatabaseOpener, ARepairThatWouldLoseRecordsIsRefusedLoudlyAndTheStoreStaysInPlace)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("DamagedLeaf"), keyOf('d'));
    constexpr int records = 40;
    for (int i = 0; i < records; ++i)
        ASSERT_TRUE(saveItem(c, QStringLiteral("r%1").arg(i), longName(i)).result);
    StrovaDatabaseOpener::closeKeptConnections(); // damage found by a later session

    // A leaf page amid others: damaging it in a copy leaves some records
    // unreadable, with readable ones before and after them.
    const auto unreadableRows = [&](const QString &path) {
        RawStore raw(path, c.encryptionKey);
        QList<int> rows;
        for (int row = 1; row <= records; ++row) {
            if (!raw.integer("SELECT length(name) FROM Item WHERE rowid = ?1", row))
                rows << row;
        }
        return rows;
    };
    const qint64 pages = RawStore(c.filePath, c.encryptionKey).integer("PRAGMA page_count").value_or(0);
    const QString probe = c.filePath + QStringLiteral(".probe");
    qint64 damagedPage = 0;
    QList<int> lost;
    for (qint64 page = 4; page <= pages && !damagedPage; ++page) {
        QFile::remove(probe);
        ASSERT_TRUE(QFile::copy(c.filePath, probe));
        ASSERT_TRUE(tollis::test::damageStorePage(probe, page));
        lost = unreadableRows(probe);
        if (!lost.isEmpty() && !lost.contains(1) && !lost.contains(records))
            damagedPage = page;
    }
    QFile::remove(probe);
    ASSERT_NE(damagedPage, 0);
    ASSERT_TRUE(tollis::test::damageStorePage(c.filePath, damagedPage));
    const QByteArray damaged = fileBytes(c.filePath);

    // The next save updates a record on the damaged page.
    NoticeRecorder recorder;
    const QString onDamagedPage = QStringLiteral("r%1").arg(lost.first() - 1);
    const ResultEntity saved = saveItem(c, onDamagedPage, QStringLiteral("saved again"));
    EXPECT_FALSE(saved.result);
    const QString text = saved.databaseMessage.value_or(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("a repair would keep only %1 of its %2 records").arg(records - lost.size()).arg(records)))
        << text.toStdString();

    // The damaged store is where it was, as it was, and a copy lies aside.
    EXPECT_EQ(fileBytes(c.filePath), damaged);
    const QStringList copies = unreadableCopies(c.filePath);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = siblingOf(c.filePath, copies.first());
    EXPECT_TRUE(text.contains(copy)) << text.toStdString();
    EXPECT_EQ(fileBytes(copy), damaged);
    EXPECT_FALSE(QFileInfo::exists(c.filePath + QStringLiteral(".repairing")));

    const QList<StrovaRepairNotice> notices = recorder.notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].outcome, StrovaRepairNotice::Outcome::Refused);
    EXPECT_EQ(notices[0].kept, records - lost.size());
    EXPECT_EQ(notices[0].held, records);
    EXPECT_EQ(notices[0].damagedCopyPath, copy);

    // Met again, it fails the same way, without another attempt, copy or
    // notice; records away from the damage are still saved.
    const ResultEntity again = saveItem(c, onDamagedPage, QStringLiteral("saved again"));
    EXPECT_FALSE(again.result);
    EXPECT_EQ(again.databaseMessage, saved.databaseMessage);
    EXPECT_EQ(unreadableCopies(c.filePath).size(), 1);
    EXPECT_EQ(recorder.notices().size(), 1);
    EXPECT_TRUE(saveItem(c, QStringLiteral("r0"), QStringLiteral("first, changed")).result);

    // A later start meets the damage again, now that that save has changed
    // the store's files: it refuses the same way and keeps to the one copy.
    StrovaDatabaseOpener::closeKeptConnections();
    const Met later = meetInAnotherProcess(c, 'd', onDamagedPage);
    EXPECT_FALSE(later.ok);
    EXPECT_TRUE(later.text.contains(QStringLiteral("a copy of the damaged store is kept as ") + copy)) << later.text.toStdString();
    EXPECT_EQ(unreadableCopies(c.filePath), copies);
}

// ---- the lock file ------------------------------------------------------------

// A store that holds `name`, made and closed, whose lock file this process
// has never opened: a copy of a store made under another name.
StrovaConfiguration storeUnseenByThisProcess(const QString &name, const QByteArray &key)
{
    const StrovaConfiguration made = configurationFor(name + QStringLiteral("Made"), key);
    EXPECT_TRUE(saveItem(made, QStringLiteral("first"), QStringLiteral("first")).result);
    StrovaDatabaseOpener::closeKeptConnections();
    const StrovaConfiguration c = configurationFor(name, key);
    EXPECT_TRUE(QFile::copy(made.filePath, c.filePath));
    return c;
}

struct BrokenLock
{
    const char *name;
    // Puts something that cannot be opened for writing at `lockPath`.
    std::function<bool(const QString &lockPath)> make;
};

void PrintTo(const BrokenLock &lock, std::ostream *out)
{
    *out << lock.name;
}

class StrovaBrokenLockTest : public testing::TestWithParam<BrokenLock>
{
};

// Whatever stands at the lock file's name: no process may create, repair or
// set the store aside (each failure names the lock file), and processes
// writing to the store it has lose nothing.
TEST_P(StrovaBrokenLockTest, NothingIsCreatedRepairedOrSetAsideAndNoSaveIsLost)
{
    const QByteArray key = keyOf('l');
    const StrovaConfiguration c = storeUnseenByThisProcess(QStringLiteral("Locked"), key);
    const StrovaConfiguration fresh = configurationFor(QStringLiteral("LockedNew"), key);
    for (const StrovaConfiguration *store : {&c, &fresh})
        ASSERT_TRUE(GetParam().make(store->filePath + QStringLiteral(".lock")));
    const QString lockNamed = c.filePath + QStringLiteral(".lock");

    // Creation.
    const ResultEntity created = saveItem(fresh, QStringLiteral("x"), QStringLiteral("x"));
    EXPECT_FALSE(created.result);
    EXPECT_TRUE(created.infrastructureMessage.value_or(QString()).contains(fresh.filePath + QStringLiteral(".lock")))
        << created.failureText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(fresh.filePath));

    // Four processes and this one write to the store at once.
    QStringList here;
    QStringList acknowledged = fourWritersAtOnce(c.filePath, {QStringLiteral("TOLLIS_HELPER_KEY"), QStringLiteral("l")}, [&] {
        for (int i = 0; i < 10; ++i) {
            const QString id = QStringLiteral("here-%1").arg(i);
            if (saveItem(c, id, id).result)
                here << id;
        }
    });
    acknowledged << here;
    EXPECT_EQ(acknowledged.size(), 50);
    StrovaDatabaseOpener::closeKeptConnections();
    const QStringList stored = namesIn(c);
    for (const QString &id : std::as_const(acknowledged))
        EXPECT_TRUE(stored.contains(id)) << id.toStdString() << " was acknowledged but is not in the store";

    // Repair: the damaged store stays as it is.
    StrovaDatabaseOpener::closeKeptConnections();
    ASSERT_TRUE(tollis::test::damageStorePage(c.filePath, 2));
    ASSERT_FALSE(rowsOf(c.filePath, c.encryptionKey)) << "the damage hides the records";
    const QByteArray damaged = fileBytes(c.filePath);
    const ResultEntity repaired = saveItem(c, QStringLiteral("after"), QStringLiteral("after"));
    EXPECT_FALSE(repaired.result);
    EXPECT_TRUE(repaired.failureText().contains(lockNamed)) << repaired.failureText().toStdString();
    EXPECT_EQ(fileBytes(c.filePath), damaged);
    EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());

    // Setting aside.
    const ResultEntity setAside = StrovaDatabaseOpener::setAside(c.filePath);
    EXPECT_FALSE(setAside.result);
    EXPECT_TRUE(setAside.failureText().contains(lockNamed)) << setAside.failureText().toStdString();
    EXPECT_EQ(fileBytes(c.filePath), damaged);
    EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());
}

// Tests may run as root, whom no file mode keeps from writing: what stands
// at the name is something no one can open for writing.
INSTANTIATE_TEST_SUITE_P(
    LockFiles, StrovaBrokenLockTest,
    testing::Values(BrokenLock{"DanglingLink",
                               [](const QString &lock) {
                                   return QFile::link(tollis::test::testHome() + QStringLiteral("/gone/lock"), lock);
                               }},
                    BrokenLock{"Directory", [](const QString &lock) { return QDir().mkpath(lock); }}),
    [](const testing::TestParamInfo<BrokenLock> &param) { return std::string(param.param.name); });

TEST(StrovaDatabaseOpener, ALockFileCutShortUnderARunningProcessLeavesItWorkingAndFollowingMoves)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("CutShort"), keyOf('c'));
    const QByteArray lock = QFile::encodeName(c.filePath + QStringLiteral(".lock"));
    ASSERT_TRUE(saveItem(c, QStringLiteral("1"), QStringLiteral("before")).result); // connection and lock file kept

    // A restore or a clean-up empties the lock file.
    ASSERT_EQ(::truncate(lock.constData(), 0), 0);
    ASSERT_TRUE(saveItem(c, QStringLiteral("2"), QStringLiteral("again")).result);

    // Emptied again, then another process sets the store aside: the
    // counter was lost meanwhile, so this process cannot trust its
    // connection and follows the store.
    ASSERT_EQ(::truncate(lock.constData(), 0), 0);
    const QString movedTo = setAsideByAnotherProcess(c.filePath);
    ASSERT_FALSE(movedTo.isEmpty());

    ASSERT_TRUE(saveItem(c, QStringLiteral("3"), QStringLiteral("after")).result);
    EXPECT_EQ(namesIn(c), QStringList{QStringLiteral("after")});
    StrovaDatabaseOpener::closeKeptConnections();
    EXPECT_EQ(namesIn(atPath(c, movedTo)), (QStringList{QStringLiteral("before"), QStringLiteral("again")}));
}

// ---- recovery order -------------------------------------------------------------

TEST(StrovaDatabaseOpener, ARecoveryWhoseJournalMoveFailsLeavesEveryFileInPlace)
{
    // A store name that leaves room for the set-aside name of its WAL and
    // shared-memory files, but not for that of its journal.
    const QString name = QStringLiteral("J").repeated(214);
    const StrovaConfiguration c = configurationFor(name, keyOf('a'));
    ASSERT_TRUE(saveItem(c, QStringLiteral("x"), QStringLiteral("kept")).result);
    StrovaDatabaseOpener::closeKeptConnections();
    // A journal left beside it (SQLite leaves one starting with a zero alone).
    const QString journal = c.filePath + QStringLiteral("-journal");
    ASSERT_TRUE(overwrite(journal, 0, QByteArray(1, '\0') + QByteArray("left by a crash")));
    const QStringList companions = {c.filePath, c.filePath + QStringLiteral("-wal"), journal};
    QList<QByteArray> before;
    for (const QString &file : companions)
        before << fileBytes(file);

    const ResultEntity opened = StrovaDatabaseOpener::open(configurationFor(name, keyOf('b')));
    EXPECT_FALSE(opened.result);
    const QString text = opened.databaseMessage.value_or(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("moving the unreadable store aside also failed")) && text.contains(QStringLiteral("-journal")))
        << text.toStdString();
    for (int i = 0; i < companions.size(); ++i)
        EXPECT_EQ(fileBytes(companions[i]), before[i]) << companions[i].toStdString();
    EXPECT_TRUE(QFileInfo::exists(c.filePath + QStringLiteral("-shm")));
    EXPECT_TRUE(QDir(QFileInfo(c.filePath).absolutePath()).entryList({QStringLiteral("*.unreadable-*")}).isEmpty());
    EXPECT_EQ(namesIn(c), QStringList{QStringLiteral("kept")});
}

// ---- one connection, many threads -------------------------------------------------

TEST(StrovaDatabaseOpener, OneKeptConnectionServesEveryThreadInTurn)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("Threads"), keyOf('t'));
    // A temporary table lives as long as its connection: seen from every
    // later operation and thread, it shows the connection is the same one.
    ASSERT_TRUE(StrovaDatabaseOpener::run(c, [](StrovaDatabase &db) {
                    const auto error = db.exec(QStringLiteral("CREATE TEMP TABLE Kept (x)"));
                    return error ? ResultEntity::databaseFailure(error->description) : ResultEntity::success();
                }).result);

    constexpr int threads = 6;
    constexpr int rounds = 20;
    std::barrier start(threads);
    std::atomic<int> failures = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int r = 0; r < rounds; ++r) {
                const ResultEntity done = StrovaDatabaseOpener::run(c, [&](StrovaDatabase &db) -> ResultEntity {
                    const auto error = db.writeTransaction([&](StrovaDatabase &tx) -> std::optional<StrovaError> {
                        for (int k = 0; k < 2; ++k) {
                            if (auto e = tx.execute(QStringLiteral("INSERT INTO Item (id, name) VALUES (?1, ?2)"),
                                                    {QStringLiteral("%1-%2-%3").arg(t).arg(r).arg(k), QString::number(t)}))
                                return e;
                        }
                        // Nobody else's statements run inside this transaction.
                        StrovaStatement mine = tx.prepare(QStringLiteral("SELECT count(*) FROM Item WHERE name = ?1"));
                        mine.bindText(1, QString::number(t));
                        if (mine.step() != StrovaStatement::Row || mine.columnInt64(0) != 2 * (r + 1))
                            return StrovaError{SQLITE_ERROR, QStringLiteral("another thread's rows")};
                        return std::nullopt;
                    });
                    if (error)
                        return ResultEntity::databaseFailure(error->description);
                    StrovaStatement kept = db.prepare(QStringLiteral("SELECT count(*) FROM temp.Kept"));
                    return kept.step() == StrovaStatement::Row ? ResultEntity::success()
                                                               : ResultEntity::databaseFailure(kept.error().description);
                });
                if (!done.result) {
                    ++failures;
                    ADD_FAILURE() << done.failureText().toStdString();
                }
            }
        });
    }
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(namesIn(c).size(), threads * rounds * 2);
}
