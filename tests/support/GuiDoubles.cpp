/*
 * Stands in for modal windows and the desktop launcher: each call is recorded and answered at once
 * from values the test set. Scripted answers are used up front to back, and an empty list answers
 * as a user who cancels or declines.
 */
#include "GuiDoubles.h"

#include <QWidget>
#include <QWindow>

ScriptedModalUi::ScriptedModalUi() : ScopedInstall<ModalUi>(this) {}

QString ScriptedModalUi::ChooseFileToOpen(const OpenFileRequest& request)
{
    openRequests.append(request);
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedModalUi::ChooseFileToSave(const OpenFileRequest& request)
{
    saveRequests.append(request);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

void ScriptedModalUi::ShowMessage(QWidget* owner, const QString& text, const QString& title)
{
    const QWindow* window = owner ? owner->window()->windowHandle() : nullptr;
    // Records whether the owner was on screen at that moment; no owner, or one without a native
    // window yet, counts as not exposed.
    messages.append({text, title, window && window->isExposed()});
}

bool ScriptedModalUi::AskYesNo(QWidget*, const QString& text, const QString& title)
{
    questions.append({text, title});
    // The emptiness test comes first because takeFirst needs a non-empty list.
    return !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
}

ModalUi::Answer ScriptedModalUi::AskYesNoCancel(QWidget*, const QString& text, const QString& title)
{
    // Shares questions with AskYesNo, so the order across both kinds is kept.
    questions.append({text, title});
    return yesNoCancelAnswers.isEmpty() ? Answer::Cancel : yesNoCancelAnswers.takeFirst();
}

RecordingLauncher::RecordingLauncher() : ScopedInstall<DesktopLauncher>(this) {}

bool RecordingLauncher::StartTextViewer(const QString& filePath)
{
    viewedFiles.append(filePath);
    return viewerFound;
}

int RecordingLauncher::OpenWithShell(const QString& target, int showCommand)
{
    shellOpens.append({target, showCommand});
    return shellResult;
}

QList<ShownMessage> ScriptedModalUi::MessagesBesidesSaveNotes() const
{
    QList<ShownMessage> others;
    // Both parts must match, so a message with just one of them is kept.
    for (const ShownMessage& message : messages)
        if (!(message.text.startsWith(QLatin1String("The numbers of ")) && message.text.contains(QLatin1String(" were saved. "))))
            others.append(message);
    return others;
}
