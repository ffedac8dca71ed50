// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/terminationrequests.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace hx {

#ifdef Q_OS_UNIX
namespace {
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

// The write end of the live object's pair; a handler may do no more than write to it.
volatile sig_atomic_t g_writeFd = -1;

void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    if (g_writeFd >= 0)
        (void)::write(g_writeFd, &byte, 1);
    errno = saved;
}
} // namespace

struct TerminationRequests::Held
{
    int fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    // What the signals did before, and the object made before this one,
    // which gets them back.
    std::array<struct sigaction, kSignals.size()> previous{};
    int previousFd = -1;
};

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent)
{
    auto held = std::make_unique<Held>();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, held->fds) != 0)
        return; // the signals keep what they did
    held->notifier = std::make_unique<QSocketNotifier>(held->fds[1], QSocketNotifier::Read);
    connect(held->notifier.get(), &QSocketNotifier::activated, this, &TerminationRequests::readSignals);
    held->previousFd = g_writeFd;
    g_writeFd = held->fds[0];
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &held->previous[i]);
    m_held = std::move(held);
}

TerminationRequests::~TerminationRequests()
{
    if (!m_held)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_held->previous[i], nullptr);
    g_writeFd = m_held->previousFd;
    m_held->notifier.reset();
    ::close(m_held->fds[0]);
    ::close(m_held->fds[1]);
}

void TerminationRequests::readSignals()
{
    char bytes[64];
    while (::read(m_held->fds[1], bytes, sizeof bytes) > 0) {
    }
    // Told from the event loop, not from inside the notifier: the question a
    // close asks runs a loop of its own, in which later signals are read too.
    if (m_handling || m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &TerminationRequests::handle, Qt::QueuedConnection);
}
#else
struct TerminationRequests::Held
{
};

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent) {}

TerminationRequests::~TerminationRequests() = default;

void TerminationRequests::readSignals() {}
#endif

namespace {
// How soon a request held back by a nested event loop is looked at again.
constexpr int kNestedRetryMs = 100;
} // namespace

void TerminationRequests::handle()
{
    // Inside a loop of its own (a question, a dialog, a compile being
    // watched) a command stands half-way: closing there would let it go on
    // over a closed document once its loop ends. The request waits for it.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(kNestedRetryMs, this, &TerminationRequests::handle);
        return;
    }
    m_queued = false;
    m_handling = true;
    Q_EMIT requested();
    m_handling = false;
}

} // namespace hx
