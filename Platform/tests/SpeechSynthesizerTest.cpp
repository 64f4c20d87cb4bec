/*
 * Runs SpeechSynthesizer::renderToWav against the installed speech program and checks the results
 * in the per-test home folder: an owner-only WAV file, option-like text spoken rather than obeyed,
 * and failures that leave the earlier file and no stray files behind.
 */
#include "Speech/SpeechSynthesizer.h"

#include "Paths/AtomicFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using tollis::platform::AtomicFile;
using tollis::platform::SpeechSynthesizer;

namespace {

// Lists only regular files, so a temporary file left behind by a write would show up in the
// comparisons.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files);
}

TEST(SpeechSynthesizer, RendersASentenceToANonEmptyOwnerOnlyWav)
{
    // Without an installed speech program the remaining checks would mean nothing, so the test
    // stops here.
    ASSERT_FALSE(SpeechSynthesizer::program().isEmpty());
    const QString path = tollis::test::testHome() + "/meet-alarm-A.wav";
    ASSERT_TRUE(SpeechSynthesizer::renderToWav("You have a Team sync.", "en-us", path));
    const auto wav = AtomicFile::read(path);
    ASSERT_TRUE(wav.has_value());
    EXPECT_GT(wav->size(), 44); // more than a bare WAV header
    EXPECT_TRUE(wav->startsWith("RIFF"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(filesIn(tollis::test::testHome()), QStringList{"meet-alarm-A.wav"});
}

TEST(SpeechSynthesizer, TextThatLooksLikeOptionsIsSpokenNotObeyed)
{
    const QString home = tollis::test::testHome();
    const QString hijack = home + "/hijacked.wav";
    // If the text were read as options, the program would write to hijack instead of the requested
    // path.
    ASSERT_TRUE(SpeechSynthesizer::renderToWav("-w " + hijack + " --stdout", "es-419", home + "/spoken.wav"));
    EXPECT_GT(QFileInfo(home + "/spoken.wav").size(), 44);
    EXPECT_FALSE(QFile::exists(hijack));
}

TEST(SpeechSynthesizer, ARunThatDoesNotFinishInTimeFailsAndKeepsTheEarlierFile)
{
    const QString path = tollis::test::testHome() + "/meet-alarm-B.wav";
    ASSERT_TRUE(AtomicFile::write(path, "earlier"));
    // A one millisecond limit cannot be met for two hundred sentences, so the run fails and the
    // earlier contents must stay untouched.
    EXPECT_FALSE(SpeechSynthesizer::renderToWav(QString("You have a Team sync. ").repeated(200), "en-us", path,
                                                std::chrono::milliseconds(1)));
    EXPECT_EQ(AtomicFile::read(path).value_or(""), QByteArray("earlier"));
    EXPECT_EQ(filesIn(tollis::test::testHome()), QStringList{"meet-alarm-B.wav"});
}

TEST(SpeechSynthesizer, AFolderThatDoesNotExistFails)
{
    EXPECT_FALSE(SpeechSynthesizer::renderToWav("Hola", "es-419", tollis::test::testHome() + "/missing/x.wav"));
}

} // namespace
