#pragma once

class QListWidget;

// A list box's selected index: 0 for the first item, -1 when none is selected.
int ListIndex(const QListWidget* list);

// Selects the item at index, or clears the selection for -1.
void SetListIndex(QListWidget* list, int index);
