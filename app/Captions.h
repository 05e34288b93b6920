#pragma once

#include <array>

class QObject;
class QString;

#include "InterfaceLanguage.h"

// One row of the caption tables: the control's object name and its two captions.
struct CaptionRow {
    const char* control;
    const char* english;
    const char* french;
};

extern const std::array<CaptionRow, 16> kCaptionTable;

const char* CaptionFor(const CaptionRow& row, InterfaceLanguage language);

// The caption a control shows, whatever its kind, as plain text.
QString CaptionOf(const QObject* control);

// Sets the caption of every control of the table found below window, row by row.
void ApplyCaptions(QObject* window, InterfaceLanguage language);
