#include "SignalDeferral.h"

#include <csignal>
#include <initializer_list>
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
    // A blocked signal stays pending even where the caller ignores it (nohup, a script's
    // background job): that one is dropped at the unblock and must stop nothing.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (sigismember(&waiting, signal) == 1 && sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
            return true;
    }
    return false;
}
