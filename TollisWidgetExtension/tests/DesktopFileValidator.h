#pragma once

// desktop-file-validate (Debian's desktop-file-utils) run over a desktop
// entry, as the launcher and the session's autostart would read it.
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace tollis::test {

inline testing::AssertionResult validDesktopEntry(const QString &path)
{
    QProcess validator;
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished(30000))
        return testing::AssertionFailure() << "desktop-file-validate did not run: " << qPrintable(validator.errorString());
    const QByteArray output = validator.readAllStandardOutput() + validator.readAllStandardError();
    // Hints are advice; errors and warnings are not accepted.
    if (validator.exitCode() != 0 || output.contains("error:") || output.contains("warning:"))
        return testing::AssertionFailure() << output.constData();
    return testing::AssertionSuccess();
}

} // namespace tollis::test
