#pragma once

#include <QObject>

#include <functional>

class QListWidget;
class QWidget;

// A list box's Click: runs whenever the user selects an item with the mouse or the keyboard,
// the one already selected included (a click on it, Space, or an arrow key that cannot move
// further). What the program does to the list with its signals blocked runs nothing.
class ListClick final : public QObject {
    Q_OBJECT
public:
    ListClick(QListWidget* list, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SelectsAgain(int key) const;

    QListWidget* list_;
    QWidget* viewport_;
    std::function<void()> handler_;
    int selectedAtPress_ = -1;
    bool forwarding_ = false;
    bool movedWhileForwarding_ = false;
};
