// SdkAttachment: attaching to a core object, and the log line of a notification handler that failed on the GUI thread.

#include "source/Core/BrevikStomp.h"

#include "Operations/SdkAttachment.h"

#include "Logging/AppLogger.h"

bool SdkAttachment::attachCore(vlx::BrevikStomp* stomp) {
    if (stomp == nullptr) {
        return attach(nullptr, nullptr);
    }
    if (&stomp->presetInterface == notifications_) {
        return false;
    }
    return attach(&stomp->presetInterface, nullptr, makeSdkPresetRequests(stomp->presetInterface));
}

void SdkAttachment::logFailure(const std::string& what) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::err, "Device notification failed: " + what);
}
