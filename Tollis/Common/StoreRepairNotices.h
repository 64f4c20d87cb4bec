#pragma once

#include <StrovaRepairNotices.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tollis::app {

// The repairs of damaged stores that the user has not yet been told about,
// shown one at a time over whichever screen is showing (StoreRepairNoticeView
// in the main window). The application hands every notice of the stores'
// sink to the one instance, on the main thread; each is shown until the
// user dismisses it, then the next.
class StoreRepairNotices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool hasNotice READ hasNotice NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)

public:
    // The process's instance; lives until the process ends.
    [[nodiscard]] static StoreRepairNotices *instance();
    static StoreRepairNotices *create(QQmlEngine *, QJSEngine *);

    // Queues a notice; main thread.
    void add(const calendarproviders::StrovaRepairNotice &notice);

    [[nodiscard]] bool hasNotice() const { return !m_pending.isEmpty(); }
    // The shown notice's title and text, in the application's language;
    // empty without one.
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString text() const;

    // The user has read the shown notice: the next one, if any, shows.
    Q_INVOKABLE void dismiss();

    // The words for the store a file holds ("tasks", "calendar accounts"…),
    // or the file's name for a store without any.
    [[nodiscard]] static QString storeName(const QString &storePath);

Q_SIGNALS:
    void currentChanged();

private:
    explicit StoreRepairNotices(QObject *parent = nullptr);

    QList<calendarproviders::StrovaRepairNotice> m_pending;
};

} // namespace tollis::app
