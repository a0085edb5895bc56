#pragma once

// The current signal chain as the application shows it. The device reports its two effects loops
// as flags; this adapter puts each enabled loop in as a block at the head of guitar group G1. It
// also removes every block whose model the connected device's product profile does not list
// (logging each), and asks the SDK for the chain on request.
//
// Threading: GUI thread only. The chain notification is handed to the GUI thread before it is
// filtered, and the profile's model-id set is written (setProductProfile) and read (the filter)
// there alone, so the set needs no lock. A chain that arrives before the first profile would be
// filtered to nothing; each profile received while attached therefore asks for the chain again.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Core/ConnectionTypes.h"

#include <QObject>

namespace vlx {
class BrevikStomp;
class PresetInterface;
} // namespace vlx
class PresetRequests;
class SdkAttachment;

class SignalChainOperationsAdapter : public QObject {
    Q_OBJECT

public:
    explicit SignalChainOperationsAdapter(QObject* parent = nullptr);
    ~SignalChainOperationsAdapter() override;

    void setStomp(vlx::BrevikStomp* stomp);
    // The same, on a preset interface and its requests directly (the tests' seam).
    void attach(vlx::PresetInterface* notifications, PresetRequests* requests);

    // Asks the SDK for the current chain; the answer comes as currSignalChainChanged. Nothing
    // while detached.
    void requestCurrentSignalChain();
    // Replaces the model-id set with every model id of every category of the profile.
    void setProductProfile(const vlx::ProductProfile& profile);

    // The chain as shown: loop blocks put in, then every block the profile lacks taken out
    // (each logged). Exposed for the tests; the notification goes through it.
    vlx::SignalChain adjustedChain(vlx::SignalChain chain) const;

    std::size_t subscriptionCount() const;

Q_SIGNALS:
    void currSignalChainChanged(vlx::SignalChain signalChain, bool sceneLoaded);

private:
    void subscribe();

    std::unique_ptr<SdkAttachment> attachment_;
    std::unordered_set<std::string> productProfileModelIds_;
};
