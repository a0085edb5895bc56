// SignalChainOperationsAdapter: the chain request, the product profile and the chain filter.

#include "Operations/SdkAttachment.h"
#include "source/Interfaces/PresetInterface.h"

#include "Operations/SignalChainOperationsAdapter.h"

#include <algorithm>

#include "Constants/SpecialBlockIds.h"
#include "Logging/AppLogger.h"
#include "Operations/LoopSwitch.h"

namespace {

// A loop's block with the loop's bypass state on its switch.
vlx::NodeData loopBlock(const vlx::NodeData& block, bool bypassed) {
    // The loop node data are shared templates, so the bypass state is set on a copy.
    vlx::NodeData copy = block;
    setLoopBypass(copy, bypassed);
    return copy;
}

} // namespace

SignalChainOperationsAdapter::SignalChainOperationsAdapter(QObject* parent)
    : QObject(parent), attachment_(std::make_unique<SdkAttachment>()) {
    // Its signals reach the connection manager through queued connections.
    registerConnectionMetaTypes();
}

SignalChainOperationsAdapter::~SignalChainOperationsAdapter() = default;

void SignalChainOperationsAdapter::setStomp(vlx::BrevikStomp* stomp) {
    // Subscribes only when the attachment really changed, so repeated calls with one core object
    // never double the chain signal.
    if (attachment_->attachCore(stomp)) {
        subscribe();
    }
}

void SignalChainOperationsAdapter::attach(vlx::PresetInterface* notifications, PresetRequests* requests) {
    if (attachment_->attach(notifications, requests)) {
        subscribe();
    }
}

std::size_t SignalChainOperationsAdapter::subscriptionCount() const {
    return attachment_->subscriptionCount();
}

void SignalChainOperationsAdapter::subscribe() {
    if (vlx::PresetInterface* preset = attachment_->notifications()) {
        // adjustedChain takes its argument by value, so the edits stay out of the notification's
        // own chain. The scene flag passes through unchanged.
        attachment_->subscribe(preset->signalChainUpdated, [this](const vlx::SignalChain& chain, bool sceneLoaded) {
            Q_EMIT currSignalChainChanged(adjustedChain(chain), sceneLoaded);
        });
    }
}

// There is no return value to wait for: chains reach listeners through the signalChainUpdated
// handler. While detached nothing is sent.
void SignalChainOperationsAdapter::requestCurrentSignalChain() {
    if (PresetRequests* requests = attachment_->requests()) {
        requests->getCurrentSignalChain();
    }
}

void SignalChainOperationsAdapter::setProductProfile(const vlx::ProductProfile& profile) {
    // The new profile replaces the old ids instead of adding to them, so models of an earlier
    // product do not stay allowed.
    productProfileModelIds_.clear();
    for (const vlx::EffectCategory& category : profile.effectCategories) {
        productProfileModelIds_.insert(category.dspUnits.begin(), category.dspUnits.end());
    }
    // Has to follow the filling of the id set: the chain shown so far was filtered with the old
    // ids, and a fresh one is filtered with the new.
    requestCurrentSignalChain();
}

// Adds the loop blocks first and filters afterwards, so they pass the same product check as the
// device's own blocks.
vlx::SignalChain SignalChainOperationsAdapter::adjustedChain(vlx::SignalChain chain) const {
    // front() needs at least one guitar group; a chain without one gets no loop blocks, even with
    // a loop enabled.
    if (!chain.guitarGroups.empty()) {
        std::vector<vlx::NodeData> loops;
        if (chain.fxLoop1Enabled) {
            loops.push_back(loopBlock(FX_LOOP_1_NODE_DATA, chain.fxLoop1Bypassed));
        }
        if (chain.fxLoop2Enabled) {
            loops.push_back(loopBlock(FX_LOOP_2_NODE_DATA, chain.fxLoop2Bypassed));
        }
        std::vector<vlx::NodeData>& g1 = chain.guitarGroups.front();
        // Inserting both at once keeps loop 1 ahead of loop 2: a first group of A, B becomes loop
        // 1, loop 2, A, B.
        g1.insert(g1.begin(), loops.begin(), loops.end());
    }
    // The unknown and cab sim ids are kept whatever the profile says. Before a profile has
    // supplied ids the set is empty, and blocks with other ids are removed.
    const auto missing = [this](const vlx::NodeData& node) {
        if (node.velmarId == UNKNOWN_VELMAR_ID || node.velmarId == CAB_SIM_VELMAR_ID ||
            productProfileModelIds_.count(node.velmarId) > 0) {
            return false;
        }
        AppLogger::instance().log(
            LogCategory::Generic, spdlog::level::info,
            node.velmarId + " has been removed from the current signal chain because it's missing in the Product Profile");
        return true;
    };
    for (auto* groups : {&chain.guitarGroups, &chain.micGroups}) {
        for (std::vector<vlx::NodeData>& group : *groups) {
            // remove_if tests each block once, so each removal is logged once. A group that loses
            // all its blocks stays as an empty group, which keeps the indexes of the others.
            group.erase(std::remove_if(group.begin(), group.end(), missing), group.end());
        }
    }
    return chain;
}
