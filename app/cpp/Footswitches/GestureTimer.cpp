#include "Footswitches/GestureTimer.h"

#include <utility>

#include <QTimer>

namespace {

class QtGestureTimer : public GestureTimer {
public:
    QtGestureTimer(bool repeating, std::function<void()> fired) {
        timer_.setSingleShot(!repeating);
        QObject::connect(&timer_, &QTimer::timeout, std::move(fired));
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

GestureTiming GestureTiming::real() {
    GestureTiming timing;
    timing.makeTimer = [](bool repeating, std::function<void()> fired) -> std::unique_ptr<GestureTimer> {
        return std::make_unique<QtGestureTimer>(repeating, std::move(fired));
    };
    timing.now = [] { return Clock::now(); };
    return timing;
}
