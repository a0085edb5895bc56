#pragma once

#include <memory>

namespace vlx {
class BrevikStomp;
class ConnectionManager;
} // namespace vlx

// The SDK event logger: a tracer that watches the SDK from outside and writes one debug line to
// the application log's Generic category for every notification it sees (EventLine.h). It calls
// no SDK operation, keeps no copy of any value it sees and changes nothing but the log.
//
// At construction it subscribes to the SDK connection manager's six connection signals. Each
// established connection hands it the new core object, whose interfaces' notification signals
// it then subscribes: 175 signals of eleven interfaces with a slot each, and 104 parameterless
// failure signals of seven interfaces through name tables. A notification that a core object
// raises before its connection is announced is not logged.
//
// Wiring: the application's connection manager owns exactly one, declared after its SDK
// connection manager (so built after and destroyed before it), and constructs it before it
// connects its own slots to the SDK connection manager's signals, so that for every emission
// the logger's line comes before the owner's handling:
//
//     vlx::ConnectionManager sdkConnectionManager_;
//     Whistleblower whistleblower_{sdkConnectionManager_};
//
// Its subscriptions are spread over several units (WhistleblowerPrivate.h) that compile in
// parallel: each SDK notification type instantiates its own Boost.Signals2 connection code.
//
// Every connection it makes is scoped: destroying the logger disconnects its slots from the
// connection manager and from the current core object, and a connection announced again, or
// the next connection's core object, replaces the earlier subscriptions, so no notification is
// ever logged twice.
//
// Threads: construction and destruction on the GUI thread. The connection-established slot and
// the subscription methods run on the SDK connect thread, while the new core object's worker
// may already emit (the signal's own lock makes connecting then safe; a notification raised
// while its signal is being connected may or may not give a line). The interface slots run on
// the thread that emits: the SDK worker, or the backup handler's timer thread. The
// connection-established slot and the destructor exclude each other through one lock held for
// the whole slot, so that slot never runs into a destroyed logger; interface emissions take no
// lock of the logger's.
class Whistleblower {
public:
    explicit Whistleblower(vlx::ConnectionManager& connectionManager);
    ~Whistleblower();

    Whistleblower(const Whistleblower&) = delete;
    Whistleblower& operator=(const Whistleblower&) = delete;

private:
    struct Subscriptions;
    class Subscriber;

    // Called with the subscriptions' lock held and the logger alive.
    void onDeviceConnectionEstablished(vlx::BrevikStomp* core);

    // Each subscribes its share of the current core object's signals.
    void subscribePresetEvents();
    void subscribeSettingsEvents();
    void subscribeWifiEvents();
    void subscribeTunerEvents();
    void subscribeMixerEvents();
    void subscribeSongAndSetlistEvents();
    void subscribeBackupEvents();
    void subscribeUpdateEvents();
    void subscribeFailureEvents();
    void subscribeUserIREvents();

    // Connects, to each failure signal of `interface` in `table`, a slot that logs the entry's
    // name alone.
    template <typename Interface, typename Table> void connectFailureSignals(Interface& interface, const Table& table);

    vlx::ConnectionManager& connectionManager_;
    // The core object of the latest established connection; written and read on the connect
    // thread only, within one call of the connection-established slot.
    vlx::BrevikStomp* core_ = nullptr;
    // Shared with the connection-established slot, which may still be queued on the signal
    // after the logger has gone.
    std::shared_ptr<Subscriptions> subscriptions_;
};
