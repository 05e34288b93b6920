#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh folder for the user's state (the history of writes) for as long as it lives: the
// variables that name it point there, and back where they were afterwards.
class StateFolder {
public:
    StateFolder();
    ~StateFolder();
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    // Where the history's files are.
    QString HistoryPath() const;

private:
    QTemporaryDir folder_;
    QByteArray before_;
};
