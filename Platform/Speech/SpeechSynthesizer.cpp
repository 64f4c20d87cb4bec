/*
 * Finds espeak-ng on the search path and runs it as a child process that writes a WAV file beside
 * the target. The target is replaced by a rename only after the run exits normally with code 0 and
 * leaves a non-empty file. The partial file is created empty first, owner-only, before the child
 * writes into it. Every failure after that removes it, and failed runs also log the tool's merged
 * output.
 */
#include "SpeechSynthesizer.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <cstdio>

namespace tollis::platform {

namespace {
Q_LOGGING_CATEGORY(lcSpeech, "tollis.speech")
}

QString SpeechSynthesizer::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

bool SpeechSynthesizer::renderToWav(const QString &text, const QString &voice, const QString &wavPath,
                                    std::chrono::milliseconds timeout)
{
    const QString tool = program();
    if (tool.isEmpty()) {
        qCWarning(lcSpeech) << "espeak-ng is not installed";
        return false;
    }
    // Rendered beside the target and renamed into place, so a reader never
    // sees half a file. Made first, owner-only: the sentence names a meeting.
    const QString partial =
        wavPath + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QFile file(partial);
        // NewOnly fails if the name already exists, so the file set to owner-only is one this call
        // created. On failure nothing has been written.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            qCWarning(lcSpeech) << "cannot create" << partial << file.errorString();
            return false;
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QProcess process;
    process.setProgram(tool);
    process.setArguments({QStringLiteral("-v"), voice, QStringLiteral("-w"), partial, QStringLiteral("--"), text});
    // Merged channels let readAll below return espeak-ng's diagnostics and its normal output
    // together for the log.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    bool ok = process.waitForStarted(static_cast<int>(timeout.count()));
    if (ok && !process.waitForFinished(static_cast<int>(timeout.count()))) {
        qCWarning(lcSpeech) << "espeak-ng did not finish in time; stopped it";
        process.kill();
        process.waitForFinished(5000);
        ok = false;
    }
    // When the start failed, ok is already false and the exit status is not consulted. The size
    // check catches a run that exited 0 without writing anything.
    ok = ok && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && QFileInfo(partial).size() > 0;
    if (!ok) {
        qCWarning(lcSpeech) << "espeak-ng could not render speech:" << process.errorString()
                            << process.readAll().left(500);
        QFile::remove(partial);
        return false;
    }
    // On POSIX, rename replaces an existing wavPath in one step, so an earlier file stays whole
    // until the new one takes its place.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(wavPath).constData()) != 0) {
        qCWarning(lcSpeech) << "cannot move the rendered speech to" << wavPath;
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace tollis::platform
