#pragma once

#include <functional>

class QWidget;

// Runs action once the window is on the screen (exposed, where the desktop placed it), from the
// event loop: a message it shows then stands over the window, not where the window was before
// the desktop placed it (the screen's corner). At once, from the event loop, if it already is.
void WhenOnScreen(QWidget& window, std::function<void()> action);
