/*
 * Asks Windows for the active caption colour and splits it into red, green and blue; elsewhere
 * takes the application palette's highlight.
 */
#include "SystemColours.h"

#include <QGuiApplication>
#include <QPalette>

#ifdef _WIN32
#include <windows.h>
#endif

QColor ActiveTitleBarColour()
{
#ifdef _WIN32
    const COLORREF colour = GetSysColor(COLOR_ACTIVECAPTION);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
#else
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
#endif
}
