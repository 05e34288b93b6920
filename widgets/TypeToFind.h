#pragma once

#include <QElapsedTimer>
#include <QListWidget>

#include <functional>

// A list box whose type-to-find follows a rule of the program's: the letters typed in quick
// succession go to the finder, which names the row to select (-1: the selection stays).
class TypeToFindList final : public QListWidget {
    Q_OBJECT
public:
    using Finder = std::function<int(const QString& typed, int current)>;
    explicit TypeToFindList(QWidget* parent = nullptr) : QListWidget(parent) {}
    void SetFinder(Finder finder) { finder_ = std::move(finder); }

    void keyboardSearch(const QString& search) override;

private:
    Finder finder_;
    QString typed_;
    QElapsedTimer sinceLastKey_;
};
