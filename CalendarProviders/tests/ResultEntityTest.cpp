/*
 * Tests ResultEntity: success() gives each result its own upper-case 36-character GUID with zero
 * id, empty message and no data. failureText returns the first message slot that is present, and
 * dataAs<T> yields a value only when the payload holds a T.
 */
#include "ResultEntity.h"

#include <gtest/gtest.h>

using tollis::calendarproviders::ResultEntity;

TEST(ResultEntity, EveryResultHasItsOwnUpperCaseGuidAndNeutralDefaults)
{
    const ResultEntity a = ResultEntity::success();
    const ResultEntity b = ResultEntity::success();
    EXPECT_NE(a.guidId, b.guidId);
    // 36 characters is the hyphenated text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(a.guidId.size(), 36);
    EXPECT_EQ(a.guidId, a.guidId.toUpper());
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(a.message, QString());
    EXPECT_FALSE(a.data.has_value());
}

TEST(ResultEntity, FailureTextTakesTheFirstPresentSlotInReadingOrder)
{
    struct Case
    {
        const char *name;
        ResultEntity result;
        QString expected;
    };
    ResultEntity none;
    ResultEntity emptyDomainWins;
    // The slot is set to an empty string, which still counts as present, so it wins over the
    // database "db" and failureText returns empty.
    emptyDomainWins.domainMessage = QString();
    emptyDomainWins.databaseMessage = QStringLiteral("db");
    ResultEntity infraBeforeApp;
    infraBeforeApp.applicationMessage = QStringLiteral("app");
    infraBeforeApp.infrastructureMessage = QStringLiteral("infra");
    ResultEntity controllerOnly;
    controllerOnly.controllerMessage = QStringLiteral("ctl");

    const Case cases[] = {
        {"no slot reads as the plain message", none, QString()},
        {"an empty domain message wins", emptyDomainWins, QString()},
        {"infrastructure before application", infraBeforeApp, QStringLiteral("infra")},
        {"controller last", controllerOnly, QStringLiteral("ctl")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.failureText(), c.expected);
    }
}

TEST(ResultEntity, PayloadOfAnotherTypeReadsAsAbsent)
{
    const ResultEntity r = ResultEntity::success(QStringLiteral("text"));
    EXPECT_EQ(r.dataAs<QString>().value_or(QString()), QStringLiteral("text"));
    // Asking for an int when the payload is a QString gives nullopt rather than a converted value.
    EXPECT_FALSE(r.dataAs<int>().has_value());
    // success() with no payload reads as absent for any type.
    EXPECT_FALSE(ResultEntity::success().dataAs<QString>().has_value());
}
