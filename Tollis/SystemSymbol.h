#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The application's icons, named after the symbol names the screens use
// ("calendar", "trash", ...). Monochrome images, tinted where shown.
class SystemSymbol : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SystemSymbol(QObject *parent = nullptr);

    // The icon of `name`; a neutral symbol when the application has none.
    [[nodiscard]] static QUrl url(const QString &name);

    Q_INVOKABLE [[nodiscard]] QUrl source(const QString &name) const { return url(name); }
};

} // namespace tollis::app
