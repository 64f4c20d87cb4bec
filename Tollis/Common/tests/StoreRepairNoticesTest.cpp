// The notices of damaged stores: told one after the other, each until it is
// dismissed, with what the store holds in words and what is unknown said so.
#include "StoreRepairNotices.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

using tollis::app::StoreRepairNotices;
using tollis::calendarproviders::StrovaRepairNotice;

// Uses the process-wide singleton, so the test first asserts that nothing is pending and ends with
// nothing pending; it installs the English translation because the expected texts are the English
// ones.
TEST(StoreRepairNoticesTest, noticesAreToldInTurnUntilEachIsDismissed)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/tollis_en.qm")));
    QCoreApplication::installTranslator(&english);
    StoreRepairNotices *notices = StoreRepairNotices::instance();
    // Counts currentChanged emissions across the whole sequence of adds and dismisses.
    QSignalSpy changed(notices, &StoreRepairNotices::currentChanged);
    ASSERT_FALSE(notices->hasNotice());

    StrovaRepairNotice tasks;
    tasks.outcome = StrovaRepairNotice::Outcome::Refused;
    tasks.storePath = QStringLiteral("/data/Tollis/Tasks.Tasks.strova");
    // With held 9 and kept 7, the text reports 9 − 7 = 2 records that could not be read.
    tasks.kept = 7;
    tasks.held = 9;
    // This notice leaves held unset, and the text reports the unreadable count as unknown. It sets
    // damagedCopyPath, and the text quotes that path; the first notice sets none and reports that
    // no copy could be made.
    StrovaRepairNotice other;
    other.outcome = StrovaRepairNotice::Outcome::Refused;
    other.storePath = QStringLiteral("/data/Tollis/Other.strova");
    other.kept = 3;
    other.damagedCopyPath = QStringLiteral("/data/Tollis/Other.strova.unreadable-20260302T093000Z");

    notices->add(tasks);
    notices->add(other);
    // Only the first add makes a notice current, so one emission follows two adds.
    EXPECT_EQ(changed.count(), 1) << "the second waits behind the first";
    EXPECT_EQ(notices->title(), QStringLiteral("Damaged data not repaired"));
    EXPECT_EQ(notices->text(), QStringLiteral("The file that holds your tasks is damaged. A repair would lose records, so the "
                                              "file was left as it is and nothing was removed.\n\n"
                                              "Records that can be read: 7\nRecords that could not be read: 2\n\n"
                                              "A copy of the damaged file could not be made."));

    // Dismissing the current notice brings the queued one forward, which is the second emission.
    notices->dismiss();
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(notices->hasNotice());
    EXPECT_TRUE(notices->text().startsWith(QStringLiteral("The file that holds your Other.strova is damaged. It could not be "
                                                          "confirmed that a repair would keep every record, so the file was "
                                                          "left as it is and nothing was removed.\n\n")))
        << "a store without words is named by its file; what it held is unknown, so no loss is claimed";
    EXPECT_TRUE(notices->text().contains(QStringLiteral("Records that could not be read: unknown")));
    EXPECT_TRUE(notices->text().contains(other.damagedCopyPath));

    // The queue is now empty, so text() is empty.
    notices->dismiss();
    EXPECT_FALSE(notices->hasNotice());
    EXPECT_TRUE(notices->text().isEmpty());
    // Dismissing with nothing pending emits nothing, so the count stays at 3.
    notices->dismiss();
    EXPECT_EQ(changed.count(), 3);
    // The translator lives on this test's stack, so it is removed before it goes out of scope.
    QCoreApplication::removeTranslator(&english);
}
