#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "widgets/DesktopLauncher.h"
#include "widgets/ModalUi.h"

struct ShownMessage {
    QString text;
    QString title;
    bool ownerOnScreen = false;  // its window shown and exposed, where a message stands over it
};

// Answers the modal windows from a script and records what they were asked, for as long as it lives.
class ScriptedModalUi final : public ModalUi, private ScopedInstall<ModalUi> {
public:
    ScriptedModalUi();

    QString ChooseFileToOpen(const OpenFileRequest& request) override;
    QString ChooseFileToSave(const OpenFileRequest& request) override;
    void ShowMessage(QWidget* owner, const QString& text, const QString& title) override;
    bool AskYesNo(QWidget* owner, const QString& text, const QString& title) override;
    Answer AskYesNoCancel(QWidget* owner, const QString& text, const QString& title) override;

    QStringList openAnswers;  // taken front first; an empty answer cancels
    QStringList saveAnswers;  // the same for the save dialog
    QList<bool> yesNoAnswers; // taken front first; No when none is left, as the default button
    QList<Answer> yesNoCancelAnswers;  // taken front first; Cancel when none is left, as Esc
    QList<OpenFileRequest> openRequests;
    QList<OpenFileRequest> saveRequests;
    QList<ShownMessage> messages;
    QList<ShownMessage> questions;
    // The messages besides the note a Save leaves of the numbers a creature now shares (in
    // English): what went wrong, or what else was said.
    QList<ShownMessage> MessagesBesidesSaveNotes() const;
};

// Records what would be started instead of starting it, for as long as it lives.
class RecordingLauncher final : public DesktopLauncher, private ScopedInstall<DesktopLauncher> {
public:
    RecordingLauncher();

    bool StartTextViewer(const QString& filePath) override;
    int OpenWithShell(const QString& target, int showCommand) override;

    QStringList viewedFiles;
    bool viewerFound = true;  // false: a desktop with no program to open a text file
    int shellResult = 42;     // what the shell answers: 32 or less is a failure
    QList<QPair<QString, int>> shellOpens;
};
