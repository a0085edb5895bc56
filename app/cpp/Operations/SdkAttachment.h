#pragma once

// What every operations adapter shares: the core object's preset interface it is attached to,
// its requests, the scoped subscriptions to that interface's notifications, and the hand-over of
// each notification from the SDK worker to the GUI thread. Included by the adapters' sources only
// (it pulls in the SDK's signal type).
//
// Threading contract. attach, requests and the destructor run on the GUI thread. A subscribed
// handler never runs on the worker: the worker-side callback only copies the notification's
// arguments into a task posted to the GUI thread, and touches nothing of the adapter. There the
// task runs the handler only while the attachment it was made for is still the current one, so a
// notification of a core object that has been detached (or replaced, or whose adapter has been
// destroyed) reaches no handler, even when the worker raised it just before the detach. Every
// field of adapter state is therefore read and written on the GUI thread alone.
//
// Lifetime of the core object. The connection manager detaches its adapters before it hands the
// core object to the SDK's release thread, and every request runs on the GUI thread through
// requests(), which is null from the detach on: no request reaches a released core object.

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Operations/PresetRequests.h"
#include "dsp4-utility/Signal.h"
#include "source/Interfaces/PresetInterface.h"

#include "Core/Application.h"

namespace vlx {
class BrevikStomp;
}

class SdkAttachment {
public:
    SdkAttachment() = default;
    ~SdkAttachment() { attach(nullptr, nullptr); }

    SdkAttachment(const SdkAttachment&) = delete;
    SdkAttachment& operator=(const SdkAttachment&) = delete;

    // Attaches to `notifications` with `requests` (owned by the caller, or handed over in
    // `ownedRequests`), or detaches with null. False, and nothing changes, when `notifications` is
    // the one already held; otherwise every subscription of the earlier attachment is dropped, and
    // so is every notification of it still on its way to the GUI thread.
    bool attach(vlx::PresetInterface* notifications, PresetRequests* requests,
                std::unique_ptr<PresetRequests> ownedRequests = {}) {
        if (notifications == notifications_) {
            return false;
        }
        connections_.clear();
        token_->live = false;
        token_ = std::make_shared<Token>();
        notifications_ = notifications;
        ownedRequests_ = std::move(ownedRequests);
        requests_ = notifications == nullptr ? nullptr : (ownedRequests_ ? ownedRequests_.get() : requests);
        return true;
    }

    // attach() on the core object's preset interface with its real requests, or detach with null.
    bool attachCore(vlx::BrevikStomp* stomp);

    vlx::PresetInterface* notifications() const { return notifications_; }
    // Null while detached.
    PresetRequests* requests() const { return requests_; }
    std::size_t subscriptionCount() const { return connections_.size(); }

    // Runs `handler` on the GUI thread with copies of each notification of `signal`, while this
    // attachment lasts. An exception from the handler is logged on the Backend logger and ends
    // there. Call while attached.
    template <typename Signature, typename Handler>
    void subscribe(vlx::Signal<Signature>& signal, Handler handler) {
        std::shared_ptr<const Token> token = token_;
        connections_.emplace_back(signal.connect([token, handler](const auto&... args) {
            // Worker thread: copy and hand over, nothing else.
            handOverSequence().fetch_add(1, std::memory_order_release);
            Application::postToGuiThread([token, handler, values = std::make_tuple(args...)]() mutable {
                // Pairs with the release above: Qt's posted-event hand-over orders this already,
                // through locks a thread sanitizer cannot see.
                handOverSequence().load(std::memory_order_acquire);
                if (!token->live) {
                    return;
                }
                try {
                    std::apply(handler, values);
                } catch (const std::exception& error) {
                    logFailure(error.what());
                } catch (...) {
                    logFailure("unknown exception");
                }
            });
        }));
    }

private:
    // Read and written on the GUI thread only; the worker only copies the pointer.
    struct Token {
        bool live = true;
    };

    static std::atomic<unsigned long long>& handOverSequence() {
        static std::atomic<unsigned long long> sequence{0};
        return sequence;
    }
    static void logFailure(const std::string& what);

    std::shared_ptr<Token> token_ = std::make_shared<Token>();
    vlx::PresetInterface* notifications_ = nullptr;
    PresetRequests* requests_ = nullptr;
    std::unique_ptr<PresetRequests> ownedRequests_;
    std::vector<vlx::ScopedConnection> connections_;
};
