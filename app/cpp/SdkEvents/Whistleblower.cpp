#include "SdkEvents/Whistleblower.h"

#include <memory>
#include <mutex>

#include "SdkEvents/EventLine.h"
#include "SdkEvents/WhistleblowerPrivate.h"
#include "dsp4-utility/Signal.h"
#include "source/Core/ConnectionManager.h"

// The core object's notifications are subscribed in the Whistleblower<Area>Events.cpp units.

Whistleblower::Whistleblower(vlx::ConnectionManager& connectionManager)
    : connectionManager_(connectionManager), subscriptions_(std::make_shared<Subscriptions>()) {
    logEvent("__cdecl Whistleblower::Whistleblower(class vlx::ConnectionManager &)");

    auto& manager = subscriptions_->manager;
    // The slot holds the shared subscriptions rather than relying on the logger: an emission that
    // took its slot list before the destructor disconnected it may still call the slot, which
    // then finds the logger detached.
    manager.emplace_back(connectionManager_.deviceConnectionEstablished.connect(
        [this, subscriptions = subscriptions_](vlx::BrevikStomp* core) {
            const std::lock_guard<std::mutex> lock(subscriptions->mutex);
            if (!subscriptions->attached) {
                return;
            }
            try {
                onDeviceConnectionEstablished(core);
            } catch (...) {
                // A failed connect (out of memory) leaves this core partly traced; the SDK's
                // connect thread must not see the exception.
            }
        }));
    manager.emplace_back(connectionManager_.deviceConnectionFailed.connect([] { logEvent("DeviceConnectionFailed"); }));
    manager.emplace_back(
        connectionManager_.deviceCommunicationFailed.connect([] { logEvent("DeviceCommunicationFailed"); }));
    manager.emplace_back(connectionManager_.frontPanelConnectionEstablished.connect(
        [name = "FrontPanelConnectionEstablished"](vlx::FrontPanel*) { logEvent(name); }));
    manager.emplace_back(
        connectionManager_.frontPanelConnectionFailed.connect([] { logEvent("FrontPanelConnectionFailed"); }));
    manager.emplace_back(
        connectionManager_.frontPanelCommunicationFailed.connect([] { logEvent("FrontPanelCommunicationFailed"); }));
}

Whistleblower::~Whistleblower() {
    {
        // Waits for a connection-established slot in progress; any later one finds the logger
        // detached and returns without touching it.
        const std::lock_guard<std::mutex> lock(subscriptions_->mutex);
        subscriptions_->attached = false;
        subscriptions_->core.clear();
    }
    subscriptions_->manager.clear();
    logEvent("__cdecl Whistleblower::~Whistleblower(void)");
}

void Whistleblower::onDeviceConnectionEstablished(vlx::BrevikStomp* core) {
    core_ = core;
    logEvent("DeviceConnectionEstablished");
    // The earlier core object's slots: already gone with it after a disconnection, still
    // connected when the same core object is announced again. Either way one slot per signal.
    subscriptions_->core.clear();
    if (core_ == nullptr) {
        return;
    }
    subscribePresetEvents();
    subscribeSettingsEvents();
    subscribeWifiEvents();
    subscribeTunerEvents();
    subscribeMixerEvents();
    subscribeSongAndSetlistEvents();
    subscribeBackupEvents();
    subscribeUpdateEvents();
    subscribeFailureEvents();
    subscribeUserIREvents();
}
