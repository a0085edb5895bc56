/*
 * Checks the text that vlx::truncatedDebugString makes of protobuf messages: how long it is and
 * what it hides. The first test compares it with ShortDebugString, then cuts messages of a known
 * rendered length at different limits. The second builds Wi-Fi and pairing envelopes, searches the
 * text for their secrets and confirms that the messages themselves still hold them.
 */
#include "source/Builders/DebugString.h"
#include "source/Builders/MessageBuilders.h"

#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// LoopbackTest renders as `data: "<text>"`, eight characters more than its text.
LoopbackTest loopbackOfLength(std::size_t renderedLength) {
    LoopbackTest message;
    // The length must be at least 8: the subtraction is unsigned and would wrap below that. 150
    // gives 142 characters of text.
    message.set_data(std::string(renderedLength - 8, 'x'));
    return message;
}

TEST(TruncatedDebugString, IsTheShortDebugStringCutToTheLimit) {
    const std::unique_ptr<VelmarMessageBVS> envelope = vlx::buildPresetLoaded(1, 2, 3, 4, 5, 6, true);
    // Plain equality holds here because both renderings fit within 150 characters.
    EXPECT_EQ(vlx::truncatedDebugString(*envelope, 150), envelope->ShortDebugString());
    EXPECT_EQ(vlx::truncatedDebugString(envelope->presetmessage(), 150), envelope->presetmessage().ShortDebugString());

    struct Case {
        std::size_t length;
        unsigned int limit;
        std::string expected;
    };
    const std::string full150 = "data: \"" + std::string(142, 'x') + "\"";
    // The dots count towards the limit: at 150, the 7 opening characters and 140 of the x run
    // stay, plus 3 dots. Below 3 the text is cut without dots.
    const std::vector<Case> cases = {
        {150, 150, full150},
        {151, 150, "data: \"" + std::string(140, 'x') + "..."},
        {400, 150, "data: \"" + std::string(140, 'x') + "..."},
        {10, 150, "data: \"xx\""},
        {10, 3, "..."},
        {10, 2, "da"},
        {10, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " characters, limit " + std::to_string(c.limit));
        const std::string text = vlx::truncatedDebugString(loopbackOfLength(c.length), c.limit);
        EXPECT_EQ(text, c.expected);
        EXPECT_LE(text.size(), c.limit);
    }
}

TEST(TruncatedDebugString, NeverShowsAWifiPassphraseOrPairingPin) {
    const std::string passphrase = "correct-horse-battery";
    const std::unique_ptr<VelmarMessageBVS> connect =
        vlx::buildWifiConnect("HomeNet", vlx::WifiSecurity{3}, false, passphrase);
    const std::unique_ptr<VelmarMessageBVS> pairing = vlx::buildBluetoothPairRequest(424242);

    struct Case {
        const char* what;
        // A reference into the envelopes above, which must outlive the table.
        const google::protobuf::Message& message;
        // For the passphrase this is just its beginning, so a text cut part way through it is
        // still caught.
        const char* secret;
        const char* shown; // what remains visible
    };
    const std::vector<Case> cases = {
        {"Wi-Fi envelope", *connect, "correct-horse", "passphrase: \"***\""},
        {"Wi-Fi container", connect->wifimessage(), "correct-horse", "ssid: \"HomeNet\""},
        {"Wi-Fi member", connect->wifimessage().wificonnect(), "correct-horse", "passphrase: \"***\""},
        {"pairing envelope", *pairing, "424242", "pin: ***"},
        {"pairing member", pairing->settingsmessage().bluetoothpairrequest(), "424242", "pin: ***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned int limit : {150u, 1000u, 40u}) {
            const std::string text = vlx::truncatedDebugString(c.message, limit);
            EXPECT_EQ(text.find(c.secret), std::string::npos) << text;
            // Smaller limits may cut the masked field off.
            if (limit == 1000u) {
                EXPECT_NE(text.find(c.shown), std::string::npos) << text;
            }
        }
    }
    // The mask is in the text only; the message still carries the secret to the device.
    EXPECT_EQ(connect->wifimessage().wificonnect().passphrase(), passphrase);
    EXPECT_EQ(pairing->settingsmessage().bluetoothpairrequest().pin(), 424242u);
}

} // namespace
