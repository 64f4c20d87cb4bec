#pragma once

#include <QString>

namespace tollis::platform {

// Asks every running desktop widget to rebuild its timeline. The widget
// process watches a small request file in the container both deliverables
// share; replacing it is the request.
class WidgetCenter
{
public:
    WidgetCenter() = delete;

    static inline const QString appGroupIdentifier = QStringLiteral("group.tollis");
    static inline const QString reloadRequestFileName = QStringLiteral("widgetReloadRequest");

    // Atomically replaces the request file with a new text. False (and
    // logged) when it cannot be written; the widget then rebuilds at its own
    // next moment.
    static bool reloadAllTimelines();

    // The request file's path; empty when there is no container.
    [[nodiscard]] static QString reloadRequestPath();
};

} // namespace tollis::platform
