#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs answer on the first modal window of type Dialog as soon as it shows; a modal
// window blocks the test's own code until something closes it.
template <typename Dialog>
void WhenModalShows(std::function<void(Dialog*)> answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}
