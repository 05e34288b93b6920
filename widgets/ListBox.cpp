#include "ListBox.h"

#include <QListWidget>
#include <QStyledItemDelegate>

namespace {

// Every item drawn as in the active list: the styles pick their selection colour by that state.
class ActiveSelectionDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state |= QStyle::State_Active;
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
    list->setItemDelegate(new ActiveSelectionDelegate(list));
}
