/*
 * Builds the expected contents of the first-version task store files again on each call, so a test
 * can compare what it reads back after an upgrade against these lists. Ids come from name-based
 * UUIDs and instants from fixed UTC times, so the values never change between calls or runs. The
 * sets are tied together by recomputing ids from the same names: lists, tasks and logbook entries
 * rebuild "project N" ids, and tasks are generated from taskLists(). Records owned by otherUser()
 * sit next to user()'s, so reads that filter by owner can be checked from both sides.
 */
#pragma once

// The records held by the store files in tests/data/stores-v1/: the five task
// stores as the first store version wrote them (schema version 1, rollback
// journal, no indexes), each encrypted with fixtureKey(). The upgrade test
// checks that every one of them reads back after the files are upgraded.

#include "BitacoraEntryEntity.h"
#include "DailyTaskEntity.h"
#include "ProjectEntity.h"
#include "TaskEntity.h"
#include "TaskListEntity.h"

#include <QByteArray>
#include <QList>
#include <QUuid>

namespace tollis::tasks::test::fixture {

// Each byte is 0x40 plus its index, so the 64 bytes run from 0x40 to 0x7F and the same key comes
// back on every call.
inline QByteArray fixtureKey()
{
    QByteArray key(64, '\0');
    for (int i = 0; i < key.size(); ++i)
        key[i] = char(0x40 + i);
    return key;
}

// A name-based version 5 UUID under one fixed namespace, so a given name yields the same id on
// every call and in every run; that is what lets ids built here match the ids already stored in
// the files.
inline QUuid idOf(const QString &name)
{
    static const QUuid space = QUuid::fromString(QStringLiteral("6f1b7c9e-2a0d-4f5e-9a43-1c2d3e4f5a6b"));
    return QUuid::createUuidV5(space, name);
}

inline QUuid user()
{
    return idOf(QStringLiteral("user"));
}

inline QUuid otherUser()
{
    return idOf(QStringLiteral("other user"));
}

inline QDateTime day(int n)
{
    // Day n counts from the first of a fixed month, so day(2) is its third day; the 5 milliseconds
    // make any loss of sub-second precision show up when records are compared.
    return QDateTime(QDate(2026, 3, 1 + n), QTime(23, 0, 0, 5), Qt::UTC);
}

inline QList<ProjectEntity> projects()
{
    QList<ProjectEntity> out;
    // Three projects belong to user(); those with even index, 0 and 2, are shown every day, and
    // each description holds a non-ASCII letter.
    for (int p = 0; p < 3; ++p)
        out << ProjectEntity{idOf(QStringLiteral("project %1").arg(p)), user(), QStringLiteral("Project %1").arg(p),
                             QStringLiteral("About ñ %1").arg(p), p % 2 == 0};
    // This project belongs to the other user and gets no lists in taskLists().
    out << ProjectEntity{idOf(QStringLiteral("foreign project")), otherUser(), QStringLiteral("Theirs"), QString(), false};
    return out;
}

inline QList<TaskListEntity> taskLists()
{
    QList<TaskListEntity> out;
    // Two lists per project, and only the first of each is the default; the "project %1" name
    // rebuilds the owning project's id.
    for (int p = 0; p < 3; ++p) {
        for (int l = 0; l < 2; ++l)
            out << TaskListEntity{idOf(QStringLiteral("list %1.%2").arg(p).arg(l)), idOf(QStringLiteral("project %1").arg(p)),
                                  QStringLiteral("List %1.%2").arg(p).arg(l), QStringLiteral("d"), l == 0};
    }
    return out;
}

inline QList<TaskEntity> tasks()
{
    QList<TaskEntity> out;
    const QList<TaskListEntity> lists = taskLists();
    int n = 0;
    for (const TaskListEntity &list : lists) {
        // n runs from 0 to 29 over the six lists. Tasks with n % 3 == 0 are done, n % 4 == 1 gets
        // due date day(n), and n % 5 != 0 gets quadrant n % 4. So n = 5 is open, due day(5) and
        // has no quadrant, while n = 1 is due day(1) with quadrant value 1.
        for (int t = 0; t < 5; ++t, ++n) {
            TaskEntity task{idOf(QStringLiteral("task %1").arg(n)), list.prjId, list.talId, QStringLiteral("Task %1 ✓").arg(n),
                            n % 3 == 0, std::nullopt, std::nullopt};
            if (n % 4 == 1)
                task.tasDueDate = day(n);
            if (n % 5 != 0)
                task.tasEisenhowerTag = EisenhowerTagEnum(n % 4);
            out << task;
        }
    }
    return out;
}

inline QList<DailyTaskEntity> dailyTasks()
{
    QList<DailyTaskEntity> out;
    // n / 2 puts two tasks on each of days 0, 1 and 2, and the odd one of each pair is done.
    for (int n = 0; n < 6; ++n)
        out << DailyTaskEntity{idOf(QStringLiteral("daily %1").arg(n)), user(), day(n / 2), QStringLiteral("Daily %1").arg(n),
                               n % 2 == 1};
    out << DailyTaskEntity{idOf(QStringLiteral("foreign daily")), otherUser(), day(0), QStringLiteral("Theirs"), false};
    return out;
}

inline QList<BitacoraEntryEntity> bitacoraEntries()
{
    QList<BitacoraEntryEntity> out;
    // n % 3 spreads the entries over the projects, so project 0 holds entries 0 and 3.
    for (int n = 0; n < 4; ++n)
        out << BitacoraEntryEntity{idOf(QStringLiteral("entry %1").arg(n)), user(), idOf(QStringLiteral("project %1").arg(n % 3)),
                                   day(n), QStringLiteral("Entry %1\nwith two lines").arg(n)};
    out << BitacoraEntryEntity{idOf(QStringLiteral("foreign entry")), otherUser(), idOf(QStringLiteral("project 0")), day(1),
                               QStringLiteral("Theirs")};
    return out;
}

} // namespace tollis::tasks::test::fixture
