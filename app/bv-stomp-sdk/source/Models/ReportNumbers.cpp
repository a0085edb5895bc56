// The range of every floating field a device report carries, and the one walk that holds a
// decoded report to them (declared in OutsideValues.h).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "dsp4-utility/StringFormat.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Models/OutsideValues.h"

namespace vlx::outsidevalues {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kMaxSumOfSquares = 1e14f;
constexpr float kMaxSongBpm = 1000.0f;

enum class Owner {
    Table,   // clamped into [low, high] here
    Handler, // range known only to the handler (checked there, with its own log line)
};

struct NumberRule {
    const char* message; // full name of the message type
    const char* field;
    float low;
    float high;
    Owner owner = Owner::Table;
};

// A floating field of a report without a row must only be finite; an unsigned field without a
// row is left to its handler (enumerations, slots). Rows whose range is not the device's own
// stated one say where it comes from.
constexpr NumberRule kNumberRules[] = {
    // Normalised levels, 0 the minimum and 1 the maximum.
    {"MasterLevelInfoChanged", "masterLevel", 0.0f, 1.0f},
    {"GlobalEqDisplayInfoChanged.BandLevelsEntry", "value", 0.0f, 1.0f},
    {"GlobalEqDisplayInfoChanged", "overallGain", 0.0f, 1.0f},
    // The fader's scale is the device's own: a bound that holds for a normalised level, a
    // percentage and a level in dB alike.
    {"ChannelDisplayState", "faderLevel", -100.0f, 100.0f},
    // Running sums of squared samples: 2^32 blocks (the block counter's whole range) of 32
    // samples at 24 dB over full scale stay below the sanity bound.
    {"ChannelDisplayData", "sumSquaresL", 0.0f, kMaxSumOfSquares},
    {"ChannelDisplayData", "sumSquaresR", 0.0f, kMaxSumOfSquares},
    // The tap tempo, wherever it travels (its own member and the footswitch settings group).
    {"GlobalSettingsMessage.TapTempoBpm", "value", kMinTempoBpm, kMaxTempoBpm},
    {"CurrentBPMResponse", "bpm", kMinTempoBpm, kMaxTempoBpm},
    // A song's tempo (0 is what an absent one reads as); the ceiling is a sanity bound. The song
    // records carry it as a whole number.
    {"SongBpmResponse", "songBpm", 0.0f, kMaxSongBpm},
    {"SongListRecord", "songBpm", 0.0f, kMaxSongBpm},
    {"SongChangedRecord", "songBpm", 0.0f, kMaxSongBpm},
    // A fraction of full brightness.
    {"GlobalSettingsMessage.DisplayBrightnessLevel", "value", 0.0f, 1.0f},
    // Milliseconds; an hour is a sanity bound.
    {"ExpAutoOffTimeSet", "expAutoOffTimeMS", 0.0f, 3600000.0f},
    // The deviation from the detected note, in cents: past a semitone it is another note.
    {"TunerNoteStatus", "midiCents", -100.0f, 100.0f},
    // A control's range comes from its unit's descriptor; a preset level has its own rule.
    {"ParameterChanged", "floatVal", 0.0f, 0.0f, Owner::Handler},
    {"PresetLevelChanged", "presetLevel", 0.0f, 0.0f, Owner::Handler},
};

const NumberRule* ruleOf(const FieldDescriptor* field) {
    static const auto rules = [] {
        std::unordered_map<const FieldDescriptor*, const NumberRule*> byField;
        const auto* pool = google::protobuf::DescriptorPool::generated_pool();
        for (const NumberRule& rule : kNumberRules) {
            const Descriptor* type = pool->FindMessageTypeByName(rule.message);
            const FieldDescriptor* found = type != nullptr ? type->FindFieldByName(rule.field) : nullptr;
            if (found == nullptr) {
                VLX_LOG_ERROR("Report number rule names no field: %s.%s", rule.message, rule.field);
                continue;
            }
            byField.emplace(found, &rule);
        }
        return byField;
    }();
    const auto found = rules.find(field);
    return found == rules.end() ? nullptr : found->second;
}

bool isFloating(const FieldDescriptor* field) {
    return field->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT || field->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE;
}

// Whether a message left unset would be read with a default outside its field's range.
bool defaultNeedsCheck(const Descriptor* type) {
    for (int index = 0; index < type->field_count(); ++index) {
        const FieldDescriptor* field = type->field(index);
        if (!isFloating(field) || field->is_repeated()) {
            continue;
        }
        const NumberRule* rule = ruleOf(field);
        if (rule != nullptr && rule->owner == Owner::Table && (rule->low > 0.0f || rule->high < 0.0f)) {
            return true;
        }
    }
    return false;
}

// Where a number sits in the report, for the log, as
// "mixerMessage.channelDisplayStateChanged.record[1].faderLevel".
struct Step {
    const FieldDescriptor* field;
    int index; // -1 for a singular field
};

std::string describe(const std::vector<Step>& path) {
    std::string text;
    for (const Step& step : path) {
        if (!text.empty()) {
            text += '.';
        }
        text += step.field->name();
        if (step.index >= 0) {
            text += '[' + std::to_string(step.index) + ']';
        }
    }
    return text;
}

class Walk {
public:
    Verdict message(Message& message) {
        const Descriptor* type = message.GetDescriptor();
        const Reflection* reflection = message.GetReflection();
        Verdict verdict = Verdict::Kept;
        for (int index = 0; index < type->field_count(); ++index) {
            const FieldDescriptor* field = type->field(index);
            Verdict fieldVerdict = Verdict::Kept;
            if (isFloating(field)) {
                fieldVerdict = numbers(message, *reflection, field);
            } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_UINT32 && !field->is_repeated()) {
                fieldVerdict = wholeNumber(message, *reflection, field);
            } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                fieldVerdict = members(message, *reflection, field);
            }
            if (fieldVerdict == Verdict::Refused) {
                return Verdict::Refused;
            }
            if (fieldVerdict == Verdict::Clamped) {
                verdict = Verdict::Clamped;
            }
        }
        return verdict;
    }

    // The refusal that ended the walk, for the caller's log line.
    const std::string& refusal() const { return refusal_; }

private:
    Verdict numbers(Message& message, const Reflection& reflection, const FieldDescriptor* field) {
        const bool isFloat = field->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT;
        if (field->is_repeated()) {
            const int count = reflection.FieldSize(message, field);
            Verdict verdict = Verdict::Kept;
            for (int element = 0; element < count; ++element) {
                double value = isFloat ? reflection.GetRepeatedFloat(message, field, element)
                                       : reflection.GetRepeatedDouble(message, field, element);
                const Verdict checked = number(field, element, value);
                if (checked == Verdict::Refused) {
                    return checked;
                }
                if (checked == Verdict::Clamped) {
                    if (isFloat) {
                        reflection.SetRepeatedFloat(&message, field, element, static_cast<float>(value));
                    } else {
                        reflection.SetRepeatedDouble(&message, field, element, value);
                    }
                    verdict = checked;
                }
            }
            return verdict;
        }
        if (field->real_containing_oneof() != nullptr && !reflection.HasField(message, field)) {
            return Verdict::Kept;
        }
        double value = isFloat ? reflection.GetFloat(message, field) : reflection.GetDouble(message, field);
        const Verdict checked = number(field, -1, value);
        if (checked == Verdict::Clamped) {
            if (isFloat) {
                reflection.SetFloat(&message, field, static_cast<float>(value));
            } else {
                reflection.SetDouble(&message, field, value);
            }
        }
        return checked;
    }

    Verdict number(const FieldDescriptor* field, int element, double& value) {
        const NumberRule* rule = ruleOf(field);
        if (rule != nullptr && rule->owner == Owner::Handler) {
            return Verdict::Kept;
        }
        path_.push_back({field, element});
        Verdict verdict = Verdict::Kept;
        const bool fits = std::isfinite(value) &&
                          (field->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE || std::fabs(value) <= kFloatMax);
        if (!fits) {
            refusal_ = formatString("not a finite number: %s = %g", describe(path_).c_str(), value);
            verdict = Verdict::Refused;
        } else if (rule != nullptr && (value < rule->low || value > rule->high)) {
            const double clamped = value < rule->low ? rule->low : rule->high;
            VLX_LOG_WARN("Reported number outside its range, clamped: %s = %g, kept as %g", describe(path_).c_str(),
                         value, clamped);
            value = clamped;
            verdict = Verdict::Clamped;
        }
        path_.pop_back();
        return verdict;
    }

    // A whole number cannot be a non-number: only its range is held.
    Verdict wholeNumber(Message& message, const Reflection& reflection, const FieldDescriptor* field) {
        const NumberRule* rule = ruleOf(field);
        if (rule == nullptr || rule->owner != Owner::Table ||
            (field->real_containing_oneof() != nullptr && !reflection.HasField(message, field))) {
            return Verdict::Kept;
        }
        const std::uint32_t value = reflection.GetUInt32(message, field);
        const double clamped =
            std::clamp(static_cast<double>(value), static_cast<double>(rule->low), static_cast<double>(rule->high));
        if (clamped == static_cast<double>(value)) {
            return Verdict::Kept;
        }
        path_.push_back({field, -1});
        VLX_LOG_WARN("Reported number outside its range, clamped: %s = %u, kept as %g", describe(path_).c_str(),
                     static_cast<unsigned>(value), clamped);
        path_.pop_back();
        reflection.SetUInt32(&message, field, static_cast<std::uint32_t>(clamped));
        return Verdict::Clamped;
    }

    Verdict members(Message& message, const Reflection& reflection, const FieldDescriptor* field) {
        if (!field->is_repeated()) {
            const bool set = reflection.HasField(message, field);
            if (!set && (field->real_containing_oneof() != nullptr || !defaultNeedsCheck(field->message_type()))) {
                return Verdict::Kept;
            }
            path_.push_back({field, -1});
            const Verdict verdict = this->message(*reflection.MutableMessage(&message, field));
            path_.pop_back();
            return verdict;
        }
        Verdict verdict = Verdict::Kept;
        int element = 0;
        int shown = 0; // the element's place in the report as received, for the log
        while (element < reflection.FieldSize(message, field)) {
            path_.push_back({field, shown});
            const Verdict checked = this->message(*reflection.MutableRepeatedMessage(&message, field, element));
            path_.pop_back();
            ++shown;
            if (checked == Verdict::Refused && field->is_map()) {
                // A map entry is part of its message: a band level map without one band would
                // read that band as 0.
                return checked;
            }
            if (checked == Verdict::Refused) {
                VLX_LOG_ERROR("Reported number refused, %s; the record is dropped.", refusal_.c_str());
                const int last = reflection.FieldSize(message, field) - 1;
                for (int later = element; later < last; ++later) {
                    reflection.SwapElements(&message, field, later, later + 1);
                }
                reflection.RemoveLast(&message, field);
                verdict = Verdict::Clamped;
                continue;
            }
            if (checked == Verdict::Clamped) {
                verdict = checked;
            }
            ++element;
        }
        return verdict;
    }

    std::vector<Step> path_;
    std::string refusal_;
};

} // namespace

Verdict checkReportNumbers(Message& report) {
    Walk walk;
    const Verdict verdict = walk.message(report);
    if (verdict == Verdict::Refused) {
        VLX_LOG_ERROR("Reported number refused, %s; the report is dropped.", walk.refusal().c_str());
    }
    return verdict;
}

} // namespace vlx::outsidevalues
