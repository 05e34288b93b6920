#include "TypeToFind.h"

#include <QApplication>

#include "ListBox.h"
#include "TypingRun.h"

void TypeToFindList::keyboardSearch(const QString& search)
{
    NoteTypedKey();
    if (!finder_) {
        QListWidget::keyboardSearch(search);
        return;
    }
    // A pause as long as the system's own for type-to-find starts a new search.
    if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceLastKey_.start();
    typed_ += search;
    const int row = finder_(typed_, ListIndex(this));
    if (row >= 0) {
        setCurrentRow(row);
        scrollToItem(item(row));
    }
}
