/*
 * Tests NetworkLogger, which prints each request entry to standard output and, when enabled,
 * appends it to the file at logFilePath with owner-only permissions. An entry is a date line
 * followed by endpoint, request and response lines, and the request shows "-" when it is absent or
 * not UTF-8. A disabled logger prints nothing and creates no file but still creates the folder. An
 * entry that cannot be written to the file is still printed. The first test and the
 * disabled-logger test both require that no log file exists when they start.
 */
#include "NetworkLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tollis::networking;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing log compares as empty.
QByteArray logFile()
{
    QFile file(NetworkLogger::logFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entry with its date line replaced by "[date]".
QByteArray withoutDates(QByteArray text)
{
    // Matches a line consisting only of a bracketed "yyyy-MM-dd hh:mm:ss" stamp; MultilineOption
    // makes ^ and $ match at every line, not just the ends of the text.
    static const QRegularExpression date(QStringLiteral(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\]$)"),
                                         QRegularExpression::MultilineOption);
    return QString::fromUtf8(text).replace(date, QStringLiteral("[date]")).toUtf8();
}

TEST(NetworkLoggerTest, EntriesArePrintedAndAppendedForTheOwnerOnly)
{
    ASSERT_FALSE(QFile::exists(NetworkLogger::logFilePath()));
    testing::internal::CaptureStdout();
    // No request body is given, so the entry's request line reads "-".
    NetworkLogger(true).log(QStringLiteral("GET https://api.example/v0/events?a=1"), std::nullopt, QStringLiteral("200 []"));
    const std::string printed = testing::internal::GetCapturedStdout();

    const QByteArray first = "[date]\nendpoint: GET https://api.example/v0/events?a=1\nrequest: -\nresponse: 200 []\n";
    EXPECT_EQ(withoutDates(logFile()), first);
    // The console shows an empty line after each entry.
    EXPECT_EQ(withoutDates(QByteArray::fromStdString(printed)), first + "\n");

    // The path is checked with stat; masking with 0777 keeps only the permission bits, which must
    // be read and write for the owner alone.
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(NetworkLogger::logFilePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A later logger (a later launch) appends; bodies that are not UTF-8 show
    // as "-".
    NetworkLogger later(true);
    // The response text is kept verbatim, including its trailing space.
    later.log(QStringLiteral("POST https://api.example/v0/events"), QByteArray(R"({"a":"ñ"})"), QStringLiteral("201 "));
    later.log(QStringLiteral("PUT https://api.example/v0/events/1"), QByteArray("\xc3\x28"), QStringLiteral("auth timeout"));
    EXPECT_EQ(withoutDates(logFile()),
              first + "[date]\nendpoint: POST https://api.example/v0/events\nrequest: {\"a\":\"ñ\"}\nresponse: 201 \n"
                      "[date]\nendpoint: PUT https://api.example/v0/events/1\nrequest: -\nresponse: auth timeout\n");
}

TEST(NetworkLoggerTest, DisabledLoggerOnlyMakesTheFolder)
{
    testing::internal::CaptureStdout();
    NetworkLogger(false).log(QStringLiteral("GET https://api.example/"), std::nullopt, QStringLiteral("200 "));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(QDir(QFileInfo(NetworkLogger::logFilePath()).absolutePath()).exists());
    EXPECT_FALSE(QFile::exists(NetworkLogger::logFilePath()));
}

TEST(NetworkLoggerTest, AnUnwritableFileLosesTheEntrySilently)
{
    // A folder where the file should be: it cannot be opened for writing.
    NetworkLogger logger(true);
    // The folder is made after the logger is constructed and takes the log file's own path, so
    // opening that path for appending fails.
    ASSERT_TRUE(QDir().mkpath(NetworkLogger::logFilePath()));
    testing::internal::CaptureStdout();
    logger.log(QStringLiteral("GET https://api.example/"), std::nullopt, QStringLiteral("200 "));
    // The failed file write does not stop the entry from reaching standard output.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("endpoint: GET https://api.example/"), std::string::npos);
    EXPECT_TRUE(QFileInfo(NetworkLogger::logFilePath()).isDir());
}

} // namespace
