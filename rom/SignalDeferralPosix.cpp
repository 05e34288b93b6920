#include "SignalDeferral.h"

#include <csignal>
#include <pthread.h>

namespace {

sigset_t DeferredSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

// Nested deferrals (a copy inside a command) unblock only at the outermost.
thread_local int depth = 0;
thread_local sigset_t before;

} // namespace

SignalDeferral::SignalDeferral()
{
    if (depth++ == 0) {
        const sigset_t signals = DeferredSignals();
        pthread_sigmask(SIG_BLOCK, &signals, &before);
    }
}

SignalDeferral::~SignalDeferral()
{
    if (--depth == 0)
        pthread_sigmask(SIG_SETMASK, &before, nullptr);  // a waiting signal is delivered here
}

bool SignalDeferral::InterruptWaiting()
{
    sigset_t waiting;
    if (sigpending(&waiting) != 0)
        return false;
    return sigismember(&waiting, SIGINT) == 1 || sigismember(&waiting, SIGTERM) == 1
        || sigismember(&waiting, SIGHUP) == 1;
}
