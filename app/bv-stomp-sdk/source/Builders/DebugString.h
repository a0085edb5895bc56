#pragma once

#include <string>

namespace google {
namespace protobuf {
class Message;
} // namespace protobuf
} // namespace google

namespace vlx {

// The one-line text form of a protocol message for the SDK's "Sending %s" / "Received %s" log
// lines, cut to maxLength characters (the last three being "..." when cut). Secret fields (the
// Wi-Fi passphrase, the Bluetooth pairing PIN) are rendered as "***" wherever they occur, so a
// log line never carries them. Safe to call from any thread.
std::string truncatedDebugString(const google::protobuf::Message& message, unsigned int maxLength);

// The "Sending %s" and "Received %s" records under `tag` with the message's text form cut to
// maxLength. The text is built only when a log sink will keep the record (the text form costs
// more than the rest of a small message's road); when none will, nothing is recorded.
void logSendingText(const char* tag, const google::protobuf::Message& message, unsigned int maxLength);
void logReceivedText(const char* tag, const google::protobuf::Message& message, unsigned int maxLength);

} // namespace vlx
