#pragma once

#include <QObject>

class QSocketNotifier;

namespace tollis::widget {

// Turns SIGTERM and SIGINT into a signal on the main thread, so the widget
// ends its event loop and cleans up instead of dying mid-write. The handler
// only writes one byte to a socket pair (the one safe thing to do there);
// the notifier reads it in the event loop. One per process.
class TerminationSignalHandler : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignalHandler(QObject *parent = nullptr);
    ~TerminationSignalHandler() override;

    // Whether the handlers are in place.
    [[nodiscard]] bool isInstalled() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tollis::widget
