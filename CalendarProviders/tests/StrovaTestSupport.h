#pragma once

// What the encrypted-store tests share: a small store of items in the
// test's data folder, its helpers, and helper processes.

#include "StrovaDatabaseOpener.h"
#include "StrovaPageCrafting.h"

#include "Paths/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tollis::calendarproviders::test {

using platform::Paths;

// Keyring items outlive a test case (one daemon serves the whole run), so
// cases that need a service without a key take a fresh name.
inline QString freshService()
{
    return QStringLiteral("Test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

inline QByteArray keyOf(char fill)
{
    return QByteArray(64, fill);
}

inline StrovaConfiguration configurationFor(const QString &name, const QByteArray &key, quint64 version = 1)
{
    StrovaConfiguration c;
    c.filePath = Paths::applicationSupportDirectory() + QLatin1Char('/') + name + QStringLiteral(".strova");
    c.encryptionKey = key;
    c.schemaVersion = version;
    c.objectSchema = {projectTable};
    return c;
}

inline StrovaDatabase openOrFail(const StrovaConfiguration &c)
{
    const ResultEntity opened = StrovaDatabaseOpener::open(c);
    EXPECT_TRUE(opened.result) << opened.failureText().toStdString();
    return opened.dataAs<StrovaDatabase>().value_or(StrovaDatabase());
}

inline void insertItem(StrovaDatabase &db, const QString &id, const QString &name)
{
    const auto error = db.writeTransaction([&](StrovaDatabase &tx) {
        return tx.insertOrUpdate(QStringLiteral("UPDATE Item SET name = ?2 WHERE id = ?1"),
                                 QStringLiteral("INSERT INTO Item (id, name) VALUES (?1, ?2)"), {id, name});
    });
    ASSERT_FALSE(error) << error->description.toStdString();
}

inline QStringList itemNames(StrovaDatabase &db)
{
    QStringList names;
    StrovaStatement s = db.prepare(QStringLiteral("SELECT name FROM Item ORDER BY rowid"));
    while (s.step() == StrovaStatement::Row)
        names << s.columnText(0);
    EXPECT_FALSE(s.failed()) << s.error().description.toStdString();
    return names;
}

// The set-aside store files (their WAL and shared-memory files go with them).
inline QStringList unreadableCopies(const QString &storePath)
{
    const QFileInfo info(storePath);
    QStringList copies = QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
    copies.removeIf([](const QString &name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"))
            || name.endsWith(QLatin1String("-journal"));
    });
    return copies;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts this test program again as a helper process running the one test
// `filter`, with `environment` added to the test's own.
inline std::unique_ptr<QProcess> startHelper(const QString &filter, const QList<QPair<QString, QString>> &environment)
{
    auto helper = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    helper->setProcessEnvironment(env);
    helper->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    return helper;
}

// Waits for a helper to end and gives its standard output.
inline QByteArray finishHelper(QProcess &helper)
{
    EXPECT_TRUE(helper.waitForFinished(60000)) << "helper did not end";
    const QByteArray out = helper.readAllStandardOutput();
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << out.toStdString() << helper.readAllStandardError().toStdString();
    return out;
}

} // namespace tollis::calendarproviders::test
