/*
 * Installs SIGTERM and SIGINT handlers that write the signal number as one byte into one end of a
 * file-static socket pair. A QSocketNotifier on the other end reads that byte in the event loop
 * and emits terminationRequested. A second instance finds the pair already open, logs a warning
 * and stays uninstalled.
 */
#include "TerminationSignalHandler.h"

#include "WidgetLog.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tollis::widget {

namespace {

int s_sockets[2] = {-1, -1};

void onSignal(int signalNumber)
{
    const char byte = char(signalNumber);
    // Nothing to do when the pipe is full: a termination is already queued.
    [[maybe_unused]] const ssize_t written = ::write(s_sockets[0], &byte, 1);
}

} // namespace

TerminationSignalHandler::TerminationSignalHandler(QObject *parent)
    : QObject(parent)
{
    // Either an existing pair or a failed socketpair leaves m_notifier null, so isInstalled()
    // reports false.
    if (s_sockets[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_sockets) != 0) {
        qCWarning(lcWidget) << "termination signals cannot be caught; the widget ends without cleaning up";
        return;
    }
    ::fcntl(s_sockets[0], F_SETFL, ::fcntl(s_sockets[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(s_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalHandler::readSignal);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TerminationSignalHandler::~TerminationSignalHandler()
{
    // Only the instance that installed the handlers restores the defaults and closes the pair.
    if (!m_notifier)
        return;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    ::close(s_sockets[0]);
    ::close(s_sockets[1]);
    // Reset to -1 so a later instance can install again.
    s_sockets[0] = s_sockets[1] = -1;
}

void TerminationSignalHandler::readSignal()
{
    char byte = 0;
    // A failed or empty read emits nothing.
    if (::read(s_sockets[1], &byte, 1) != 1)
        return;
    Q_EMIT terminationRequested(int(byte));
}

} // namespace tollis::widget
