#include "ListBox.h"

#include <QListWidget>
#include <QStyledItemDelegate>

namespace {

// A selected item drawn as a plain one on the highlight colour, in the highlighted text colour:
// the styles' own selection changes with the focus (the Windows style's turns a pale grey).
class HighlightedSelectionDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        const QPalette::ColorGroup group = (option->state & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled;
        option->backgroundBrush = option->palette.brush(group, QPalette::Highlight);
        option->palette.setBrush(QPalette::Text, option->palette.brush(group, QPalette::HighlightedText));
        option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

int ListIndex(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void SetListIndex(QListWidget* list, int index)
{
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtCenter);
}

void KeepSelectionReadable(QListWidget* list)
{
    list->setItemDelegate(new HighlightedSelectionDelegate(list));
}
