#include "WhenOnScreen.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

bool OnScreen(const QWidget& window)
{
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// Watches the window for its first exposure, then runs the action and goes. Its QWindow is made
// when it is first shown: watched from then on.
class ExposureWatch final : public QObject {
public:
    ExposureWatch(QWidget& window, std::function<void()> action) : QObject(&window), window_(window), action_(std::move(action))
    {
        window_.installEventFilter(this);
        WatchWindow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show)
            WatchWindow();
        if (!done_ && watched == window_.windowHandle() && event->type() == QEvent::Expose && OnScreen(window_)) {
            done_ = true;
            QTimer::singleShot(0, &window_, action_);
            deleteLater();
        }
        return false;
    }

private:
    void WatchWindow()
    {
        if (window_.windowHandle() && !watching_) {
            window_.windowHandle()->installEventFilter(this);
            watching_ = true;
        }
    }

    QWidget& window_;
    std::function<void()> action_;
    bool watching_ = false;
    bool done_ = false;
};

} // namespace

void WhenOnScreen(QWidget& window, std::function<void()> action)
{
    if (OnScreen(window)) {
        QTimer::singleShot(0, &window, std::move(action));
        return;
    }
    new ExposureWatch(window, std::move(action));
}
