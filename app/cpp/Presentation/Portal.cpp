#include "Presentation/Portal.h"

#include "Logging/AppLogger.h"

namespace {

void logCall(const char* signature) {
    AppLogger::instance().log(LogCategory::Server, spdlog::level::info, signature);
}

} // namespace

Portal::Portal(QQuickView*) {
    logCall(Q_FUNC_INFO);
}

Portal::~Portal() {
    logCall(Q_FUNC_INFO);
}

void Portal::init() {
    logCall(Q_FUNC_INFO);
}

void Portal::shutdown() {
    logCall(Q_FUNC_INFO);
}

void Portal::start() {
    logCall(Q_FUNC_INFO);
}

void Portal::setRoot(QObject*) {
    logCall(Q_FUNC_INFO);
}

void TestObjectAttached::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Q_EMIT enabledChanged(enabled_);
}
