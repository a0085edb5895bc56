/*
 * Bounds a wait with one single-shot QTimer, whose timeout hands control once to the callback
 * given to the latest start().
 */
#include "Songs/LoadWaitTimer.h"

#include <QTimer>

namespace {

class QtLoadWaitTimer final : public LoadWaitTimer {
public:
    explicit QtLoadWaitTimer(std::chrono::milliseconds timeout) {
        timer_.setSingleShot(true);
        timer_.setInterval(static_cast<int>(timeout.count()));
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Taken out first: the callback may start the next wait.
            const auto expired = std::move(expired_);
            // A moved-from std::function holds an unspecified value, so it is emptied explicitly.
            // Doing this after the call would erase a callback that the call itself had installed.
            expired_ = nullptr;
            if (expired) {
                expired();
            }
        });
    }

    void start(std::function<void()> expired) override {
        expired_ = std::move(expired);
        timer_.start();
    }

    void stop() override {
        timer_.stop();
        expired_ = nullptr;
    }

private:
    QTimer timer_;
    std::function<void()> expired_;
};

} // namespace

std::unique_ptr<LoadWaitTimer> makeLoadWaitTimer(std::chrono::milliseconds timeout) {
    return std::make_unique<QtLoadWaitTimer>(timeout);
}
