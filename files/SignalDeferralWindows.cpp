#include "SignalDeferral.h"

#include <atomic>

#include <windows.h>

namespace {

std::atomic<int> depth{0};
std::atomic<bool> waiting{false};

// Runs on a thread of its own when the console sends Ctrl-C, Ctrl-Break or a close.
BOOL WINAPI HoldWhileWriting(DWORD)
{
    if (depth.load() == 0)
        return FALSE;  // the system's own handling: the program ends
    waiting = true;
    return TRUE;
}

} // namespace

SignalDeferral::SignalDeferral()
{
    if (depth++ == 0)
        SetConsoleCtrlHandler(HoldWhileWriting, TRUE);
}

SignalDeferral::~SignalDeferral()
{
    if (--depth == 0) {
        SetConsoleCtrlHandler(HoldWhileWriting, FALSE);
        if (waiting.exchange(false))
            ExitProcess(STATUS_CONTROL_C_EXIT);
    }
}

bool SignalDeferral::InterruptWaiting()
{
    return waiting.load();
}
