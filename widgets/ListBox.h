#pragma once

class QListWidget;

// A list box's selected index: 0 for the first item, -1 when none is selected.
int ListIndex(const QListWidget* list);

// Selects the item at index, or clears the selection for -1.
void SetListIndex(QListWidget* list, int index);

// Draws the selection as the system's plain list boxes do, in the highlight colours whether or
// not the list has the focus: some styles draw it without the focus in a faint grey.
void KeepSelectionReadable(QListWidget* list);
