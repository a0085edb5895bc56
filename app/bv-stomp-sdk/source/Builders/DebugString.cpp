#include "source/Builders/DebugString.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/VelmarLoggerKeeps.h"

namespace vlx {
namespace {

namespace pb = google::protobuf;

// Renders any value of a secret field as a mask, keeping the field's name so that the log still
// shows that the field was sent.
class MaskedValuePrinter final : public pb::TextFormat::FastFieldValuePrinter {
public:
    void PrintString(const std::string&, pb::TextFormat::BaseTextGenerator* generator) const override {
        generator->PrintLiteral("\"***\"");
    }
    void PrintBytes(const std::string&, pb::TextFormat::BaseTextGenerator* generator) const override {
        generator->PrintLiteral("\"***\"");
    }
    void PrintInt32(int32_t, pb::TextFormat::BaseTextGenerator* generator) const override { mask(generator); }
    void PrintUInt32(uint32_t, pb::TextFormat::BaseTextGenerator* generator) const override { mask(generator); }
    void PrintInt64(int64_t, pb::TextFormat::BaseTextGenerator* generator) const override { mask(generator); }
    void PrintUInt64(uint64_t, pb::TextFormat::BaseTextGenerator* generator) const override { mask(generator); }

private:
    static void mask(pb::TextFormat::BaseTextGenerator* generator) { generator->PrintLiteral("***"); }
};

// Full names of the fields whose values must never reach a log line.
constexpr const char* kSecretFields[] = {
    "WifiConnect.passphrase",
    "BluetoothPairRequest.pin",
};

// Built once; Printer::PrintToString is const and so safe to share between threads.
pb::TextFormat::Printer makeShortPrinter() {
    pb::TextFormat::Printer printer;
    printer.SetSingleLineMode(true);
    printer.SetExpandAny(true);
    for (const char* name : kSecretFields) {
        const pb::FieldDescriptor* field = pb::DescriptorPool::generated_pool()->FindFieldByName(name);
        if (field != nullptr) {
            printer.RegisterFieldValuePrinter(field, new MaskedValuePrinter());
        }
    }
    return printer;
}

} // namespace

std::string truncatedDebugString(const google::protobuf::Message& message, unsigned int maxLength) {
    static const pb::TextFormat::Printer printer = makeShortPrinter();
    std::string text;
    printer.PrintToString(message, &text);
    // Single-line mode leaves a blank after the last field.
    if (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    if (text.size() <= maxLength) {
        return text;
    }
    if (maxLength < 3) {
        return text.substr(0, maxLength);
    }
    text.resize(maxLength - 3);
    text += "...";
    return text;
}

void logSendingText(const char* tag, const google::protobuf::Message& message, unsigned int maxLength) {
    if (VelmarLogger::willKeep("Debug", tag)) {
        VelmarLogger::log(tag, "Sending %s", truncatedDebugString(message, maxLength).c_str());
    }
}

void logReceivedText(const char* tag, const google::protobuf::Message& message, unsigned int maxLength) {
    if (VelmarLogger::willKeep("Debug", tag)) {
        VelmarLogger::log(tag, "Received %s", truncatedDebugString(message, maxLength).c_str());
    }
}

} // namespace vlx
