#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

#include <functional>

// Runs answer on the first modal window of type Dialog as soon as it shows; a modal
// window blocks the test's own code until something closes it. Past the deadline the
// wait ends: a modal window of another type is closed so that the test goes on (and fails
// on what it finds), instead of hanging.
template <typename Dialog>
void WhenModalShows(std::function<void(Dialog*)> answer, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, answer, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        const bool late = clock->hasExpired(deadline.count());
        if (!dialog && !late)
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (dialog) {
            answer(dialog);
            return;
        }
        qWarning("the expected modal window did not show in time");
        if (modal)
            modal->close();
    });
    poll->start(10);
}
