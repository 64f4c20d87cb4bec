#pragma once

#include <QByteArray>
#include <QString>

namespace tollis::test {

// Writes a fixture file, creating its folder; false when it could not.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &contents);

// A file's contents, or empty when it cannot be read.
[[nodiscard]] QByteArray readFile(const QString &path);

} // namespace tollis::test
