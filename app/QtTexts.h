#pragma once

#include "document/InterfaceLanguage.h"

// Qt's own texts (the buttons of the questions, the open dialog's labels) in the interface
// language: French from Qt's translation, which Linux has from the system and the Windows
// build carries inside the program. English is Qt's own.
void UseQtTexts(InterfaceLanguage language);
