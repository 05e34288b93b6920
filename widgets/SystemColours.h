#pragma once

#include <QColor>

// The colour of the active window's title bar where the platform has one;
// elsewhere the palette's highlight colour, which desktops draw in the same spirit.
QColor ActiveTitleBarColour();
