#pragma once

// The one check every number from outside (the device's reports, its preset documents) passes
// before the current-preset model stores it.
//
// - A value that is not finite, or a floating value a float cannot hold, is refused: the model
//   keeps what it had.
// - A control value outside the range its model descriptor gives the control (both ends set,
//   in either order) is clamped to that range, the rule the controls' own display conversion
//   follows.
// - A preset level is a linear gain with no bound: any finite level is stored, negative and
//   large ones included; one that is not finite is refused like any other.
// - Every other number of a device report must be a number; the few fields with a range of
//   their own (the table in ReportNumbers.cpp) are clamped into it.
//
// Free functions over the records they are given; they read the translator under its own lock
// and may run on any thread.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

class CddAcdTranslator;

namespace google {
namespace protobuf {
class Message;
} // namespace protobuf
} // namespace google

namespace vlx::outsidevalues {

enum class Verdict { Kept, Clamped, Refused };

const char* to_string(Verdict verdict);

// The control's [low, high] when its descriptor gives both ends; nothing otherwise.
std::optional<std::pair<float, float>> controlRange(const AcdParameter& control);

// The descriptor record of one control of a model; nothing for an unknown model or control.
std::optional<AcdParameter> describedControl(const CddAcdTranslator& translator, const std::string& velmarId,
                                             const std::string& controlId);

// Checks `value` against `control` (nothing: no range known) and clamps it in place.
Verdict checkWireValue(const std::optional<AcdParameter>& control, WireValueVariant& value);

// Whether a preset level may be stored: whether it is finite (a NaN gain would reach every
// sample of the host's output).
bool isPresetLevel(float level);

// The part of checkPresetDocument that needs no control ranges, for a preset file before it is
// handed to the device: the reason for a refusal, or nothing.
std::optional<std::string> checkPresetNumbers(const nlohmann::json& preset);

// Checks a whole current-preset document (already parsed) in place: every floating number must
// be finite and fit a float (the preset level included), and the unit control values and
// the expression pedals' parameter ends outside their controls' ranges are clamped. Returns the
// reason for a refusal, or nothing when the document may be applied; `clamped` counts the
// values it clamped.
std::optional<std::string> checkPresetDocument(nlohmann::json& preset, const CddAcdTranslator& translator,
                                               int& clamped);

// Where checkReportNumbers writes its lines besides the SDK's log (one line each).
using ReportLog = std::function<void(const std::string&)>;

// Checks every floating number of a device report (an envelope as decoded, or any message in
// it) in place:
// - outside the range its table gives the field: clamped, one warning per value;
// - not finite (for the looper volume, whose conversion reads infinities: a NaN): refused with
//   one error line. Inside a report whose fields are values of their own (a settings group,
//   the looper data, a mixer channel's state) only that value is refused: the number is left in
//   place and the receiver, which passes over a number that is not finite, keeps that value's
//   previous state. Otherwise, inside an element of a list of records (a repeated message
//   field, not a map) only that record is removed, the others stay in their order; anywhere
//   else the whole report is refused.
// Kept: nothing changed; Clamped: a value was clamped or refused alone, or a record removed;
// Refused: the caller drops the report, and whatever the report would have set keeps its
// previous value. Unset fields read as their default (0) and are held to the range like sent
// ones; an unset member of a oneof is left unset. Each line goes to the SDK's log and to `log`.
Verdict checkReportNumbers(google::protobuf::Message& report, const ReportLog& log = {});

} // namespace vlx::outsidevalues
