/*
 * Checks that FailureLogger::log writes each message it is given to the given stream as its own
 * line when enabled, and never calls the message-building lambda when disabled.
 */
#include "FailureLogger.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>

using tollis::app::FailureLogger;

namespace {

QByteArray logged(bool enabled, int &built)
{
    std::FILE *out = std::tmpfile();
    FailureLogger::log([&built] { ++built; return QStringLiteral("UserSettingsController.save failed: sin conexión"); }, enabled, out);
    FailureLogger::log([&built] { ++built; return QStringLiteral("second"); }, enabled, out);
    std::rewind(out);
    QByteArray text(256, '\0');
    // The 256-byte buffer is cut down to the count fread returned, so the comparison sees only the
    // bytes written; any output past 256 bytes would be lost.
    text.resize(qsizetype(std::fread(text.data(), 1, size_t(text.size()), out)));
    std::fclose(out);
    return text;
}

TEST(FailureLoggerTest, writesEachMessageOnceWhenOnAndNeverBuildsItWhenOff)
{
    int built = 0;
    EXPECT_EQ(logged(true, built), QByteArray("UserSettingsController.save failed: sin conexión\nsecond\n"));
    EXPECT_EQ(built, 2);

    built = 0;
    EXPECT_TRUE(logged(false, built).isEmpty());
    EXPECT_EQ(built, 0);
}

} // namespace
