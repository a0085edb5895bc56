// Wire forms of the Wi-Fi area.

#include "GoldenWireTable.h"

#include "VelmarMessageBVS.pb.h"
#include "WifiConnect.pb.h"
#include "WifiMessage.pb.h"
#include "WifiNetworkListResponse.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;

// Presence and default values are told apart here: a member that is set but holds only defaults
// still appears as tag and length 00, as in 4A 02 1A 00, where envelope member 9 holds an empty
// member 3.
TEST(GoldenBytesWifi, WorkedExamples) {
    goldenwire::checkCases({
        {"disableWifi is member 3 with an empty body",
         build<VelmarMessageBVS>([](auto& m) { m.mutable_wifimessage()->mutable_wifienable(); }), "4A 02 1A 00"},
        {"enableWifi", build<WifiMessage>([](auto& m) { m.mutable_wifienable()->set_isenabled(true); }), "1A 02 08 01"},
        {"joining a visible network without passphrase writes neither field 3 nor 4", build<WifiConnect>([](auto& m) {
             m.set_ssid("Home");
             // The hidden flag and the passphrase stay at false and empty, so the bytes end with
             // 10 03.
             m.set_security(3);
         }),
         "0A 04 48 6F 6D 65 10 03"},
        {"joining a hidden network with a passphrase", build<WifiConnect>([](auto& m) {
             m.set_ssid("H");
             m.set_security(3);
             m.set_ishidden(true);
             m.set_passphrase("pw");
         }),
         "0A 01 48 10 03 18 01 22 02 70 77"},
        {"wifiError with code 0 is member 11 with an empty body",
         build<WifiMessage>([](auto& m) { m.mutable_wifierror(); }), "5A 00"},
        {"a list record with a security outside 0 to 4 passes unchanged", build<WifiNetworkListResponse>([](auto& m) {
             m.set_dummy(true);
             auto* record = m.add_record();
             record->set_ssid("N");
             record->set_security(7);
             // Fields 3 and 4 of the record stay false and are skipped, so 28 50 (field 5, value
             // 80) directly follows 10 07. The record body is 3 + 2 + 2 = 7 bytes.
             record->set_rss(80);
         }),
         "08 01 12 07 0A 01 4E 10 07 28 50"},
    });
}

} // namespace
