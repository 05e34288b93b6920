/*
 * Shares one clock across the program: each noted key restarts it, and a run lasts while it stays
 * within the keyboard input interval.
 */
#include "TypingRun.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

QElapsedTimer& SinceLastTypedKey()
{
    static QElapsedTimer clock;
    return clock;
}

} // namespace

void NoteTypedKey()
{
    SinceLastTypedKey().start();
}

bool TypingGoesOn()
{
    const QElapsedTimer& clock = SinceLastTypedKey();
    // The clock is invalid until a first key is noted.
    return clock.isValid() && clock.elapsed() <= QApplication::keyboardInputInterval();
}
