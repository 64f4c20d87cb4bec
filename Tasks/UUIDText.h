#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace tollis::tasks {

// How identifiers travel to and from the backend.
class UUIDText
{
public:
    UUIDText() = delete;

    // The standard 36-character text in lower case; every identifier sent
    // (path, query value, request record) is written this way.
    [[nodiscard]] static QString lowercaseUUIDString(const QUuid &id);
    // Strictly the hyphenated 8-4-4-4-12 form, hexadecimal digits of either
    // case; anything else (braces, spaces, another length) gives nothing.
    [[nodiscard]] static std::optional<QUuid> parse(const QString &text);
    // `collection` + "/" + the id percent-encoded as one path segment.
    [[nodiscard]] static QString itemPath(const QString &collection, const QUuid &id);
};

} // namespace tollis::tasks
