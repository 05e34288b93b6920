#pragma once

// A run of typing: letters typed into a list to find an item, each within the system's pause
// for type-to-find of the one before. A question that such a key raises must not take the
// rest of the run as its answer.
void NoteTypedKey();
// Whether the last key typed was typed less than the type-to-find pause ago.
bool TypingGoesOn();
