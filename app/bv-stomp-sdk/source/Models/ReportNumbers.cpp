// The floating fields of device reports that have a range or a reading of their own, the
// reports whose fields are values of their own, and the one walk that holds a decoded report to
// them (declared in OutsideValues.h).

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

enum class Owner {
    Table,      // clamped into [low, high] here
    Handler,    // range known only to the handler (checked there, with its own log line)
    Conversion, // the handler's conversion reads every number but a NaN (infinities included)
};

struct NumberRule {
    const char* message; // full name of the message type
    const char* field;
    float low;
    float high;
    Owner owner = Owner::Table;
};

// A floating field of a report without a row must only be finite. A field the device's
// protocol passes on as received (the master and fader levels, the meter sums, the tempos, the
// brightness, the tuner's cents, the pedal auto-off time) has no row: a range here would
// overrule what the receiving side does with the value.
constexpr NumberRule kNumberRules[] = {
    // Normalised levels, 0 the minimum and 1 the maximum.
    {"GlobalEqDisplayInfoChanged.BandLevelsEntry", "value", 0.0f, 1.0f},
    {"GlobalEqDisplayInfoChanged", "overallGain", 0.0f, 1.0f},
    // Decibels into a volume position: -inf is the lowest position, +inf the highest.
    {"LooperDataChanged", "voldB", 0.0f, 0.0f, Owner::Conversion},
    // A control's range comes from its unit's descriptor; a preset level has its own rule.
    {"ParameterChanged", "floatVal", 0.0f, 0.0f, Owner::Handler},
    {"PresetLevelChanged", "presetLevel", 0.0f, 0.0f, Owner::Handler},
};

// Reports whose fields are values of their own: a non-number in one of them costs that value
// only (see checkReportNumbers).
constexpr const char* kSeparateValues[] = {
    "GlobalSettingsMessage.UserPreferences",
    "GlobalSettingsMessage.FootswitchSettings",
    "GlobalSettingsMessage.InputSettings",
    "GlobalSettingsMessage.OutputSettings",
    "GlobalSettingsMessage.ExpressionControlSettings",
    "GlobalSettingsMessage.UsbSettings",
    "GlobalSettingsMessage.MidiSettings",
    "GlobalSettingsMessage.WifiSettings",
    "GlobalSettingsMessage.BluetoothSettings",
    "GlobalSettingsMessage.InternalSettings",
    "LooperDataChanged",
    "ChannelDisplayState",
    // The ten band levels and the overall gain of the global EQ.
    "GlobalEqDisplayInfoChanged",
    "GlobalEqDisplayInfoChanged.BandLevelsEntry",
};

const Descriptor* messageType(const char* name) {
    const Descriptor* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(name);
    if (type == nullptr) {
        VLX_LOG_ERROR("Report number rule names no message: %s", name);
    }
    return type;
}

bool holdsSeparateValues(const Descriptor* type) {
    static const auto types = [] {
        std::unordered_set<const Descriptor*> found;
        for (const char* name : kSeparateValues) {
            if (const Descriptor* type = messageType(name)) {
                found.insert(type);
            }
        }
        return found;
    }();
    return types.count(type) != 0;
}

const NumberRule* ruleOf(const FieldDescriptor* field) {
    static const auto rules = [] {
        std::unordered_map<const FieldDescriptor*, const NumberRule*> byField;
        for (const NumberRule& rule : kNumberRules) {
            const Descriptor* type = messageType(rule.message);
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

enum class Severity { Warning, Error };

class Walk {
public:
    explicit Walk(const ReportLog& log) : log_(log) {}

    Verdict message(Message& message) {
        const Descriptor* type = message.GetDescriptor();
        const Reflection* reflection = message.GetReflection();
        Verdict verdict = Verdict::Kept;
        for (int index = 0; index < type->field_count(); ++index) {
            const FieldDescriptor* field = type->field(index);
            Verdict fieldVerdict = Verdict::Kept;
            if (isFloating(field)) {
                fieldVerdict = numbers(message, *reflection, field);
            } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                fieldVerdict = members(message, *reflection, field);
            }
            if (fieldVerdict == Verdict::Refused && holdsSeparateValues(type)) {
                // The number stays where it is: the receiver of such a report passes over a
                // value that is not finite, and the value keeps its previous state.
                tell(Severity::Error,
                     formatString("Reported number refused, %s; that value is dropped, the rest of the report applies.",
                                  refusal_.c_str()));
                verdict = Verdict::Clamped;
                continue;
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

    // One line to the SDK's log and to the caller's.
    void tell(Severity severity, const std::string& line) const {
        if (severity == Severity::Error) {
            VLX_LOG_ERROR("%s", line.c_str());
        } else {
            VLX_LOG_WARN("%s", line.c_str());
        }
        if (log_) {
            log_(line);
        }
    }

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
        if (rule != nullptr && rule->owner == Owner::Conversion) {
            if (std::isnan(value)) {
                refusal_ = formatString("not a number: %s = %g", describe(path_).c_str(), value);
                verdict = Verdict::Refused;
            }
            path_.pop_back();
            return verdict;
        }
        const bool fits = std::isfinite(value) &&
                          (field->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE || std::fabs(value) <= kFloatMax);
        if (!fits) {
            refusal_ = formatString("not a finite number: %s = %g", describe(path_).c_str(), value);
            verdict = Verdict::Refused;
        } else if (rule != nullptr && (value < rule->low || value > rule->high)) {
            const double clamped = value < rule->low ? rule->low : rule->high;
            tell(Severity::Warning, formatString("Reported number outside its range, clamped: %s = %g, kept as %g",
                                                 describe(path_).c_str(), value, clamped));
            value = clamped;
            verdict = Verdict::Clamped;
        }
        path_.pop_back();
        return verdict;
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
                // A map entry is part of its message: a map without one key would read that key
                // as absent. (The band levels' entries hold separate values and are not refused.)
                return checked;
            }
            if (checked == Verdict::Refused) {
                tell(Severity::Error,
                     formatString("Reported number refused, %s; the record is dropped.", refusal_.c_str()));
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

    const ReportLog& log_;
    std::vector<Step> path_;
    std::string refusal_;
};

} // namespace

Verdict checkReportNumbers(Message& report, const ReportLog& log) {
    Walk walk(log);
    const Verdict verdict = walk.message(report);
    if (verdict == Verdict::Refused) {
        walk.tell(Severity::Error,
                  formatString("Reported number refused, %s; the report is dropped.", walk.refusal().c_str()));
    }
    return verdict;
}

} // namespace vlx::outsidevalues
