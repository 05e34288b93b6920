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

// The longest wait for the desktop to show the window: past it the action runs all the same,
// so that a desktop that tells no exposure never keeps it from running.
constexpr int kLongestWaitMilliseconds = 3000;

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
        // A filter sees the exposure before the window takes it in: judged once it has.
        if (watched == window_.windowHandle() && event->type() == QEvent::Expose)
            QTimer::singleShot(0, this, [this] {
                if (OnScreen(window_))
                    Run();
            });
        return false;
    }

private:
    void WatchWindow()
    {
        if (window_.windowHandle() && !watching_) {
            window_.windowHandle()->installEventFilter(this);
            watching_ = true;
            QTimer::singleShot(kLongestWaitMilliseconds, this, [this] { Run(); });
        }
    }

    void Run()
    {
        if (done_)
            return;
        done_ = true;
        QTimer::singleShot(0, &window_, action_);
        deleteLater();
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
