#include "ListClick.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "ListBox.h"

ListClick::ListClick(QListWidget* list, std::function<void()> handler)
    : QObject(list), list_(list), viewport_(list->viewport()), handler_(std::move(handler))
{
    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        // A key moves the selection in steps (the current item, then the selection): the
        // handler runs once the list has taken the whole key, so that what it puts back stays.
        if (forwarding_)
            movedWhileForwarding_ = true;
        else
            handler_();
    });
    list->installEventFilter(this);
    viewport_->installEventFilter(this);
}

bool ListClick::SelectsAgain(int key) const
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool ListClick::eventFilter(QObject* watched, QEvent* event)
{
    // Events also arrive while the list is being destroyed: compare pointers only until the
    // event is known to be a user's.
    if (watched == viewport_) {
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (!press && event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (press)
            selectedAtPress_ = ListIndex(list_);
        // A press on another item has changed the selection, and so run the handler, already.
        else if (selectedAtPress_ >= 0 && mouse->modifiers() == Qt::NoModifier) {
            const QListWidgetItem* item = list_->itemAt(mouse->position().toPoint());
            if (item && list_->row(item) == selectedAtPress_ && ListIndex(list_) == selectedAtPress_)
                handler_();
        }
        return false;
    }
    if (watched != list_ || event->type() != QEvent::KeyPress || forwarding_ || !list_->isEnabled())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!SelectsAgain(key->key()) || key->modifiers() != Qt::NoModifier)
        return false;
    // Let the list move first; if its selection stayed where it was, the user still selected it.
    // One key is one selection: a move, or the same item selected again.
    const int before = ListIndex(list_);
    forwarding_ = true;
    movedWhileForwarding_ = false;
    QCoreApplication::sendEvent(list_, event);
    forwarding_ = false;
    if (movedWhileForwarding_ || (before >= 0 && ListIndex(list_) == before))
        handler_();
    return true;
}
