// The Wi-Fi area: WifiInterface requests through the task queue into WifiHandler and out as
// envelopes, the device's Wi-Fi messages into signals, and the passphrase kept out of the send
// log. Without threads except where the core object runs over the in-memory pipes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "WifiMessage.pb.h"
#include "source/Builders/WifiBuilders.h"
#include "source/Handlers/WifiHandler.h"
#include "source/Interfaces/WifiInterface.h"

namespace {

using areatest::Envelope;
using vlx::WifiSecurity;

// Lets the tests write security kinds as wire numbers; the cast does not check that the number
// names a kind.
WifiSecurity security(std::uint32_t value) {
    return static_cast<WifiSecurity>(value);
}

// Gives one network as {"Studio", 3, saved true, connected true, rss 87}: strings in quotes, the
// security kind as its number.
std::string networkText(const vlx::WifiNetworkInfo& n) {
    using areatest::toText;
    return "{" + toText(n.ssid) + ", " + toText(n.security) + ", saved " + toText(n.isSaved) + ", connected " +
           toText(n.isConnected) + ", rss " + toText(n.rss) + "}";
}

// Logs the interface's signals as text. The two that carry a structure get their own lambdas,
// which spell out the fields, so a swapped or lost field shows up in the compared line.
struct WifiArea : areatest::AreaFixture<vlx::WifiInterface, vlx::WifiHandler> {
    WifiArea() {
        log.watch(interface.wifiNetworkForgotten, "wifiNetworkForgotten");
        // The lambda reaches the log through `this`, so the fixture must stay at the address where
        // it was built while the connection lives.
        log.connections.emplace_back(
            interface.wifiNetworkListReceived.connect([this](const vlx::WifiNetworkList& list) {
                std::string line = "wifiNetworkListReceived(";
                // The separator is skipped before the first entry, so an empty list reads
                // wifiNetworkListReceived().
                for (std::size_t i = 0; i < list.size(); ++i)
                    line += (i ? ", " : "") + networkText(list[i]);
                log.events.push_back(line + ")");
            }));
        log.connections.emplace_back(interface.wifiStatusChanged.connect([this](const vlx::WifiStatus& s) {
            using areatest::toText;
            log.events.push_back("wifiStatusChanged(enabled " + toText(s.isEnabled) + ", mac " + toText(s.macAddress) +
                                 ", connected " + toText(s.isConnected) + ", ip " + toText(s.ipV4Address) + ", " +
                                 toText(s.ssid) + ", " + toText(s.security) + ")");
        }));
        log.watch(interface.enableWifiFailed, "enableWifiFailed");
        log.watch(interface.disableWifiFailed, "disableWifiFailed");
        log.watch(interface.connectToNetworkFailed, "connectToNetworkFailed");
        log.watch(interface.connectToNetworkFailedInvalidKey, "connectToNetworkFailedInvalidKey");
        log.watch(interface.disconnectFromNetworkFailed, "disconnectFromNetworkFailed");
        log.watch(interface.forgetNetworkFailed, "forgetNetworkFailed");
    }
};

// Each request runs on a fresh fixture and is checked by the message it produces, down to which
// fields are left out.
TEST(WifiArea, EveryRequestSendsOneEnvelopeWithItsMemberAndFields) {
    struct Case {
        const char* name;
        std::function<void(vlx::WifiInterface&)> call;
        int member;
        std::string body;
    };
    // `member` is the field number within the message's oneof, as type_case() returns it. `body`
    // lacks fields holding their default value, which is why switching off gives "wifiEnable { }"
    // and a visible, open network shows neither isHidden nor passphrase.
    const std::vector<Case> cases = {
        {"enableWifi", [](auto& w) { w.enableWifi(); }, 3, "wifiEnable { isEnabled: true }"},
        // The same member, switched off: an empty body on the wire.
        {"disableWifi", [](auto& w) { w.disableWifi(); }, 3, "wifiEnable { }"},
        {"scanNetworks", [](auto& w) { w.scanNetworks(); }, 8, "wifiScanNetworks { dummy: true }"},
        {"requestNetworkList", [](auto& w) { w.requestNetworkList(); }, 6, "wifiNetworkListRequest { dummy: true }"},
        {"requestStatus", [](auto& w) { w.requestStatus(); }, 10, "wifiStatusRequest { dummy: true }"},
        {"connectToNetwork, hidden",
         [](auto& w) {
             // The strings are cleared straight after the call, while the request may still be
             // waiting in the queue. It goes out intact only if the request holds its own copies.
             std::string ssid = "Studio";
             std::string passphrase = "s3cret pass";
             w.connectToNetwork(ssid, security(3), true, passphrase);
             ssid.clear();
             passphrase.clear();
         },
         1, "wifiConnect { ssid: \"Studio\" security: 3 isHidden: true passphrase: \"s3cret pass\" }"},
        {"connectToNetwork, visible and open", [](auto& w) { w.connectToNetwork("Cafe", security(1), false, ""); }, 1,
         "wifiConnect { ssid: \"Cafe\" security: 1 }"},
        {"disconnectFromNetwork", [](auto& w) { w.disconnectFromNetwork("Studio", security(3)); }, 2,
         "wifiDisconnect { ssid: \"Studio\" security: 3 }"},
        {"forgetNetwork", [](auto& w) { w.forgetNetwork("Studio", security(4)); }, 4,
         "wifiForgetNetwork { ssid: \"Studio\" security: 4 }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WifiArea area;
        const WifiMessage sent = area.requestSent(c.call);
        // Checked apart from the text, which shows field names but not numbers: a renumbered
        // member would still print the same.
        EXPECT_EQ(static_cast<int>(sent.type_case()), c.member);
        EXPECT_EQ(sent.ShortDebugString(), c.body);
        // A request reports nothing by itself; outcomes come from the device's messages.
        EXPECT_TRUE(area.log.take().empty());
    }
}

// Calls the log formatter directly on a built envelope, so neither a handler object nor a
// connection is needed.
TEST(WifiArea, SendLogShowsTheJoinRequestWithoutItsPassphrase) {
    const std::unique_ptr<Envelope> join =
        vlx::buildWifiConnect("Studio", security(3), true, "correct horse battery staple");
    const std::string text = vlx::WifiHandler::sendLogText(*join);
    EXPECT_EQ(text, "wifiConnect { ssid: \"Studio\" security: 3 isHidden: true }");
    EXPECT_EQ(text.find("horse"), std::string::npos);
    // The envelope that leaves is unchanged.
    EXPECT_EQ(join->wifimessage().wificonnect().passphrase(), "correct horse battery staple");

    // An envelope of another area logs the empty Wi-Fi message.
    Envelope other;
    // Reading the absent Wi-Fi member gives its default instance, which prints as empty text, so
    // nothing of the tuner message appears.
    other.mutable_tunermessage()->mutable_activatetuner()->set_isactive(true);
    EXPECT_EQ(vlx::WifiHandler::sendLogText(other), "");
}

// Hands the messages straight to the handler, without the queue, and compares the complete list of
// events, so an extra signal fails as well as a missing one.
TEST(WifiArea, DeviceMessagesRaiseTheirSignals) {
    struct Case {
        const char* name;
        std::function<void(WifiMessage&)> fill;
        std::vector<std::string> expected;
    };
    // The last two cases pin down silence: a member meant for the opposite direction and a message
    // with no member set must both be ignored.
    const std::vector<Case> cases = {
        {"network forgotten",
         [](WifiMessage& m) {
             m.mutable_wifinetworkforgotten()->set_ssid("Studio");
             m.mutable_wifinetworkforgotten()->set_security(2);
         },
         {"wifiNetworkForgotten(\"Studio\", 2)"}},
        {"three networks in record order, one of them with an unknown security kind",
         [](WifiMessage& m) {
             WifiNetworkListResponse* list = m.mutable_wifinetworklistresponse();
             WifiNetworkListRecord* first = list->add_record();
             first->set_ssid("Studio");
             first->set_security(3);
             first->set_issaved(true);
             first->set_isconnected(true);
             first->set_rss(87);
             WifiNetworkListRecord* second = list->add_record();
             // The same ssid as the first record but another security kind: both must be reported,
             // not merged.
             second->set_ssid("Studio");
             second->set_security(1);
             second->set_rss(40);
             WifiNetworkListRecord* third = list->add_record();
             third->set_ssid("Lab");
             // An unfamiliar kind passes through as its number instead of dropping the record.
             third->set_security(9);
             third->set_rss(12);
         },
         {"wifiNetworkListReceived({\"Studio\", 3, saved true, connected true, rss 87}, {\"Studio\", 1, saved false, "
          "connected false, rss 40}, {\"Lab\", 9, saved false, connected false, rss 12})"}},
        {"an empty list",
         [](WifiMessage& m) { m.mutable_wifinetworklistresponse()->set_dummy(true); },
         {"wifiNetworkListReceived()"}},
        {"status",
         [](WifiMessage& m) {
             // isConnected is left unset although an ssid and an address are given. The signal
             // must report it as false, so the handler may not infer one field from another.
             WifiStatusChanged* status = m.mutable_wifistatuschanged();
             status->set_isenabled(true);
             status->set_macaddress("00:1B:44:11:3A:B7");
             status->set_ipv4address("192.168.1.20");
             status->set_ssid("Studio");
             status->set_security(3);
         },
         {"wifiStatusChanged(enabled true, mac \"00:1B:44:11:3A:B7\", connected false, ip \"192.168.1.20\", "
          "\"Studio\", 3)"}},
        {"a request from the device", [](WifiMessage& m) { m.mutable_wifiscannetworks()->set_dummy(true); }, {}},
        {"no member", [](WifiMessage&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WifiArea area;
        WifiMessage message;
        c.fill(message);
        area.handler.handleMessage(message);
        EXPECT_EQ(area.log.take(), c.expected);
    }
}

// Beyond the six mapped codes, the loop tries 0, which is also what an unset field reads as, the
// next free code 7, and a distant one.
TEST(WifiArea, ErrorCodesRaiseTheirFailureSignalsAndOtherCodesNothing) {
    const std::map<std::uint32_t, std::string> signals = {
        {1, "enableWifiFailed"},
        {2, "disableWifiFailed"},
        {3, "connectToNetworkFailed"},
        {4, "connectToNetworkFailedInvalidKey"},
        {5, "disconnectFromNetworkFailed"},
        {6, "forgetNetworkFailed"},
    };
    // One fixture serves all codes. take() empties the log after each, so a late or repeated
    // signal would fail the code that follows.
    WifiArea area;
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 100u}) {
        SCOPED_TRACE("code " + std::to_string(code));
        WifiMessage message;
        message.mutable_wifierror()->set_error(code);
        area.handler.handleMessage(message);
        const auto signal = signals.find(code);
        // A code missing from the map expects no event at all; code 4 expects
        // connectToNetworkFailedInvalidKey().
        EXPECT_EQ(area.log.take(), signal == signals.end() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{signal->second + "()"});
    }
}

// Takes one request and its refusal through the whole core, where the tests above exercise the
// handler on its own.
TEST(WifiArea, CoreCarriesRequestsAndReportsOverThePipes) {
    areatest::PipeCore link;
    link.connect();
    areatest::EventLog events;
    // Both join failures are watched, so the test also shows that a refused key does not raise the
    // general failure.
    events.watch(link.core->wifiInterface.connectToNetworkFailedInvalidKey, "connectToNetworkFailedInvalidKey");
    events.watch(link.core->wifiInterface.connectToNetworkFailed, "connectToNetworkFailed");

    link.core->wifiInterface.connectToNetwork("Studio", security(3), false, "wrong key");
    // The core has to take its turns before the envelope can be collected at the far end of the
    // pipe.
    link.turns();
    const std::vector<Envelope> sent = link.takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wifimessage().wificonnect().passphrase(), "wrong key");

    Envelope refusal;
    // Code 4 is the refused key; code 3 would be the general failure.
    refusal.mutable_wifimessage()->mutable_wifierror()->set_error(4);
    link.deliver(refusal);
    link.turns();
    EXPECT_EQ(events.take(), std::vector<std::string>{"connectToNetworkFailedInvalidKey()"});
}

} // namespace
