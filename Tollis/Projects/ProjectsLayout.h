#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The measures of the projects screen: the padding of its content, and the
// width limits of its two panes, worked out from the width the screen is
// given (the full width) or the width left for the split view (the full
// width less the padding).
class ProjectsLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal titleFontSize READ titleFontSize CONSTANT)

public:
    explicit ProjectsLayout(QObject *parent = nullptr);

    [[nodiscard]] static qreal titleFontSize() { return 42; }

    // On each side of the content.
    Q_INVOKABLE [[nodiscard]] qreal horizontalPadding(qreal fullWidth) const { return 0.05 * fullWidth; }
    Q_INVOKABLE [[nodiscard]] qreal splitWidth(qreal fullWidth) const { return fullWidth - 2 * horizontalPadding(fullWidth); }

    Q_INVOKABLE [[nodiscard]] qreal sidebarMinimumWidth(qreal splitWidth) const;
    Q_INVOKABLE [[nodiscard]] qreal sidebarIdealWidth(qreal splitWidth) const { return 0.30 * splitWidth; }
    // Never below the minimum, so a narrow split keeps the sidebar at it.
    Q_INVOKABLE [[nodiscard]] qreal sidebarMaximumWidth(qreal splitWidth) const;
    Q_INVOKABLE [[nodiscard]] qreal detailMinimumWidth(qreal splitWidth) const { return 0.65 * splitWidth; }
    Q_INVOKABLE [[nodiscard]] qreal detailIdealWidth(qreal splitWidth) const { return 0.70 * splitWidth; }
};

} // namespace tollis::app
