#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/MessageFramer.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "dsp4-utility/compression/Lz4.h"

namespace linktest {

using Bytes = std::vector<std::uint8_t>;
using Envelope = VelmarMessageBVS;
using Manager = vlx::MessageManager<Envelope>;

inline constexpr std::uint16_t kHidFrameSize = 63;

// One end of the in-memory link: sends on `out`, reads from `in`, a whole message per frame.
inline std::unique_ptr<Manager> pipeEnd(vlx::FrameQueue& out, vlx::FrameQueue& in) {
    return std::make_unique<Manager>(
        std::make_unique<vlx::DemoDeviceSender>(out, 0xFFFF), std::make_unique<vlx::DemoDeviceReceiver>(in, 0xFFFF),
        std::make_unique<vlx::PbEncoder<Envelope>>(), std::make_unique<vlx::PbDecoder<Envelope>>(), 0xFFFF, 1000, 1000,
        vlx::MessageComposer::Streaming);
}

// The 64-byte report that carries `frame` over HID: report number 0, the frame, zero fill.
inline Bytes hidReport(const Bytes& frame) {
    Bytes report(64, 0);
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    return report;
}

// The HID reports of one envelope.
inline std::vector<Bytes> hidReports(const Envelope& envelope) {
    const std::string encoded = envelope.SerializeAsString();
    const Bytes bytes(encoded.begin(), encoded.end());
    const vlx::MessageFramer framer(kHidFrameSize, 0xFFFF, vlx::MessageComposer::Framed);
    std::vector<Bytes> reports;
    for (std::uint16_t index = 0;; ++index) {
        Bytes frame;
        framer.getFrame(bytes, index, frame);
        reports.push_back(hidReport(frame));
        if (frame[0] == 0x35) break;
    }
    return reports;
}

// The envelopes that a sequence of written HID reports carries.
inline std::vector<Envelope> decodeHidReports(const std::vector<Bytes>& reports) {
    vlx::MessageComposer composer(kHidFrameSize, 0xFFFF, vlx::MessageComposer::Framed);
    std::vector<Envelope> envelopes;
    for (const Bytes& report : reports) {
        if (composer.addFrame(Bytes(report.begin() + 1, report.end()))) {
            Bytes message;
            while (composer.popMessage(message)) {
                Envelope envelope;
                envelope.ParseFromArray(message.data(), static_cast<int>(message.size()));
                envelopes.push_back(envelope);
            }
        }
    }
    return envelopes;
}

inline Envelope loopbackEnvelope(const std::string& text, std::int32_t batchStatus = 0) {
    Envelope envelope;
    envelope.mutable_testmessage()->mutable_loopbacktest()->set_data(text);
    envelope.set_batchstatus(batchStatus);
    return envelope;
}

inline Envelope connectionResponse(std::int32_t clientId) {
    Envelope envelope;
    envelope.mutable_connectionmessage()->mutable_connectionresponse()->set_clientid(clientId);
    return envelope;
}

inline Envelope connectionError(std::int32_t errorEnum) {
    Envelope envelope;
    envelope.mutable_connectionmessage()->mutable_connectionerror()->set_errorenum(errorEnum);
    return envelope;
}

// The smallest preset document the preset handler takes as the current preset's data: an
// empty chain, no assignments, every section present.
inline constexpr const char* kEmptyPresetJson =
    R"({"audioGraph":{"presetLevel":1,"template":"gtrMicSeries","spillover":true,)"
    R"("splitMix":{"splitPoints":[],"mixPoints":[]},"guitarNodes":{},"micNodes":{}},)"
    R"("ftsw":[[],[],[],[],[],[],[],[],[],[]],)"
    R"("fxLoop":{"fxLoop1Enabled":false,"fxLoop2Enabled":false,"fxLoop1Bypassed":false,"fxLoop2Bypassed":false},)"
    R"("exp":{"exp1":null,"exp2":null,"midiExp1":null,"midiExp2":null,"toe":null},)"
    R"("ampControl":{"ampControl1":false,"ampControl2":false},)"
    R"("outputMixerSettings":{"instrumentOutput":{"headphones":true,"out1":true,"out2":true},)"
    R"("comboOutput":{"headphones":true,"out1":true,"out2":true},"USB12Input":{"headphones":true,"out1":true,"out2":true}},)"
    R"("inputImpedanceMode":"","onLoadMidiMsgs":[]})";

// `text` as one LZ4 block, the form in which the device sends preset documents.
inline std::string lz4Block(const std::string& text) {
    std::string block(static_cast<std::size_t>(vlx::Lz4::compressBound(static_cast<int>(text.size()))), '\0');
    const int size = vlx::Lz4::compress(text.data(), static_cast<int>(text.size()), block.data(),
                                        static_cast<int>(block.size()));
    block.resize(static_cast<std::size_t>(size));
    return block;
}

// The text of one LZ4 block, or "<not LZ4>" when it does not decompress into `capacity` bytes
// (LZ4 cannot tell an empty text from a failure, so an empty text reads "<not LZ4>" too).
inline std::string lz4Text(const std::string& block, std::size_t capacity = 300000) {
    std::string text(capacity, '\0');
    const int size =
        vlx::Lz4::decompress(block.data(), static_cast<int>(block.size()), text.data(), static_cast<int>(text.size()));
    if (size <= 0) {
        return "<not LZ4>";
    }
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// The device's answers to the start-up data-synchronisation requests, as the device gives
// them: one reply for each preset list, the favourites and the current preset's information
// and data; the product profile, tempo and user-IR list requests go unanswered here.
inline std::vector<Envelope> dataSyncAnswers(const Envelope& request) {
    std::vector<Envelope> answers;
    if (request.type_case() != Envelope::kPresetMessage) return answers;
    const PresetMessage& preset = request.presetmessage();
    Envelope answer;
    PresetMessage* reply = answer.mutable_presetmessage();
    switch (preset.type_case()) {
    case PresetMessage::kPresetListRequest: {
        PresetListResponse* list = reply->mutable_presetlistresponse();
        list->set_listenum(preset.presetlistrequest().listenum());
        for (const char* name : {"Clean", "Crunch"}) {
            PresetListRecord* record = list->add_record();
            record->set_displayname(name);
            record->set_activecolor(3);
            record->set_inactivecolor(4);
        }
        break;
    }
    case PresetMessage::kFavoriteListRequest:
        reply->mutable_favoritelistresponse()->add_record()->set_presetslot(2);
        break;
    case PresetMessage::kCurrentPresetInfoRequest:
        reply->mutable_currentpresetinfochanged()->set_displayname("Clean");
        break;
    case PresetMessage::kCurrentPresetDataRequest:
        reply->mutable_currentpresetdatachanged()->set_presetjson(lz4Block(kEmptyPresetJson));
        break;
    default:
        return answers;
    }
    answers.push_back(answer);
    return answers;
}

// A short name of an envelope's member, for comparing request sequences:
// "<area>.<member>", with the list type for preset list requests ("2.4:1").
inline std::string kindOf(const Envelope& envelope) {
    std::string kind = std::to_string(envelope.type_case());
    switch (envelope.type_case()) {
    case Envelope::kConnectionMessage:
        kind += "." + std::to_string(envelope.connectionmessage().type_case());
        break;
    case Envelope::kPresetMessage:
        kind += "." + std::to_string(envelope.presetmessage().type_case());
        if (envelope.presetmessage().has_presetlistrequest()) {
            kind += ":" + std::to_string(envelope.presetmessage().presetlistrequest().listenum());
        }
        break;
    case Envelope::kSettingsMessage:
        kind += "." + std::to_string(envelope.settingsmessage().type_case());
        break;
    case Envelope::kUserIRMessage:
        kind += "." + std::to_string(envelope.userirmessage().type_case());
        break;
    case Envelope::kTestMessage:
        kind += "." + std::to_string(envelope.testmessage().type_case());
        break;
    default:
        break;
    }
    return kind;
}

} // namespace linktest
