#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "LinkTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "source/Core/SimulatedDevice.h"

// What the scripted peers of one test do, and what they saw. Shared by the test thread and
// every peer the connection manager starts (one per connect); all access is under `mutex`.
struct PeerScript {
    // How a peer answers the connection request: with this client id, with a connection
    // error of this number, or not at all.
    enum class Connection { Accept, Refuse, Ignore };
    Connection connection = Connection::Accept;
    std::int32_t clientId = 0;
    std::int32_t errorEnum = 5;
    // Whether the data-synchronisation requests are answered (linktest::dataSyncAnswers).
    bool answerDataSync = true;

    std::mutex mutex;
    std::condition_variable changed;
    int peersStarted = 0;
    int peersRunning = 0;
    std::vector<std::vector<linktest::Envelope>> receivedByPeer;
    std::deque<linktest::Envelope> injected; // sent by the running peer

    std::vector<linktest::Envelope> received(int peer) {
        std::lock_guard<std::mutex> lock(mutex);
        return peer < static_cast<int>(receivedByPeer.size()) ? receivedByPeer[peer] : std::vector<linktest::Envelope>{};
    }
    void inject(linktest::Envelope envelope) {
        std::lock_guard<std::mutex> lock(mutex);
        injected.push_back(std::move(envelope));
    }
    // Blocks until `ready` holds (checked under the lock whenever a peer records something),
    // failing after a generous real-time limit instead of hanging the test run.
    template <typename Predicate> bool waitFor(Predicate ready) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), ready);
    }
};

// A simulated device that answers from PeerScript over the in-memory pipes: the connection
// request once, loopback tests with their echo, and the data-synchronisation requests; it
// records every envelope it receives and sends what the test injects.
class ScriptedPeer : public vlx::ISimulatedDevice {
public:
    ScriptedPeer(std::shared_ptr<PeerScript> script, vlx::FrameQueue& toDevice, vlx::FrameQueue& fromDevice,
                 const std::atomic<bool>* stopFlag)
        : script_(std::move(script)), stopFlag_(stopFlag) {
        manager_ = std::make_unique<Manager>(std::make_unique<vlx::DemoDeviceSender>(fromDevice, 0xFFFF),
                                             std::make_unique<vlx::DemoDeviceReceiver>(toDevice, 0xFFFF),
                                             std::make_unique<vlx::PbEncoder<linktest::Envelope>>(),
                                             std::make_unique<vlx::PbDecoder<linktest::Envelope>>(), 0xFFFF, 1000,
                                             1000, vlx::MessageComposer::Streaming);
        std::lock_guard<std::mutex> lock(script_->mutex);
        index_ = script_->peersStarted++;
        ++script_->peersRunning;
        script_->receivedByPeer.emplace_back();
        script_->changed.notify_all();
    }

    ~ScriptedPeer() override {
        std::lock_guard<std::mutex> lock(script_->mutex);
        --script_->peersRunning;
        script_->changed.notify_all();
    }

    static vlx::SimulatedDeviceFactory factory(std::shared_ptr<PeerScript> script) {
        return [script](vlx::FrameQueue& toDevice, vlx::FrameQueue& fromDevice, const std::atomic<bool>* stopFlag) {
            return std::make_unique<ScriptedPeer>(script, toDevice, fromDevice, stopFlag);
        };
    }

    void run() override {
        while (!stopFlag_->load()) {
            sendInjected();
            if (manager_->sendNextFrame() != Manager::kSendFailed) {
                while (manager_->pollForFrames() == vlx::IReceiver::kPollReportRead) manager_->receive();
            }
            while (manager_->isMessageWaiting()) handle(*manager_->popMessage());
            std::this_thread::yield();
        }
    }

private:
    using Manager = vlx::MessageManager<linktest::Envelope>;

    void sendInjected() {
        std::deque<linktest::Envelope> pending;
        {
            std::lock_guard<std::mutex> lock(script_->mutex);
            pending.swap(script_->injected);
        }
        for (auto& envelope : pending) send(envelope);
    }

    void send(const linktest::Envelope& envelope) {
        manager_->send(std::make_unique<linktest::Envelope>(envelope));
    }

    void handle(const linktest::Envelope& envelope) {
        PeerScript::Connection connection;
        bool answerDataSync;
        std::int32_t clientId;
        std::int32_t errorEnum;
        {
            std::lock_guard<std::mutex> lock(script_->mutex);
            script_->receivedByPeer[index_].push_back(envelope);
            script_->changed.notify_all();
            connection = script_->connection;
            answerDataSync = script_->answerDataSync;
            clientId = script_->clientId;
            errorEnum = script_->errorEnum;
        }
        if (envelope.has_connectionmessage() && envelope.connectionmessage().has_connectionrequest()) {
            if (answeredConnection_) return;
            answeredConnection_ = true;
            if (connection == PeerScript::Connection::Accept) send(linktest::connectionResponse(clientId));
            if (connection == PeerScript::Connection::Refuse) send(linktest::connectionError(errorEnum));
            return;
        }
        if (envelope.has_testmessage() && envelope.testmessage().has_loopbacktest()) {
            send(linktest::loopbackEnvelope(envelope.testmessage().loopbacktest().data()));
            return;
        }
        if (answerDataSync) {
            for (const auto& answer : linktest::dataSyncAnswers(envelope)) send(answer);
        }
    }

    std::shared_ptr<PeerScript> script_;
    const std::atomic<bool>* stopFlag_;
    std::unique_ptr<Manager> manager_;
    int index_ = 0;
    bool answeredConnection_ = false;
};
