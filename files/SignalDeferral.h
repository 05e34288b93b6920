#pragma once

// While one lives, an interrupt (Ctrl-C), a termination request or a hang-up waits: a write
// in progress finishes or undoes itself and removes its temporary files first. When the last
// one goes, a signal that came meanwhile ends the program as it would have.
class SignalDeferral {
public:
    SignalDeferral();
    ~SignalDeferral();
    SignalDeferral(const SignalDeferral&) = delete;
    SignalDeferral& operator=(const SignalDeferral&) = delete;

    // True once such a signal waits: long work (a copy) stops and cleans up instead of finishing.
    static bool InterruptWaiting();
};
