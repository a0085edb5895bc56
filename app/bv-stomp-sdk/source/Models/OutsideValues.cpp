/*
 * Checks numbers that come from outside against the ranges in the model descriptors, either one
 * wire value at a time or a whole JSON preset edited in place. For a preset the order matters: the
 * full tree is searched for unusable numbers before anything is changed, then node controls are
 * clamped while each node's model is recorded, and only then are pedal ends clamped, because they
 * find their control through that record. Where no descriptor, control or usable range is known, a
 * value is not clamped.
 */
#include "source/Models/OutsideValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-utility/StringFormat.h"

namespace vlx::outsidevalues {
namespace {

using Json = nlohmann::json;

// Keys looked up under "audioGraph"; nodes stored under another key are neither clamped nor
// recorded for the pedal pass.
constexpr const char* kPaths[] = {"guitarNodes", "micNodes"};
// Keys looked up under "exp". The "toe" here is a list of functions, not the "toe" end value
// inside a single function.
constexpr const char* kPedals[] = {"toe", "exp1", "exp2", "midiExp1", "midiExp2"};

// A JSON number is read as a double, so 1e39 is finite there and still too large for a float,
// whose maximum is about 3.4e38.
bool fitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

// The first floating number of `value` that is not finite or does not fit a float, with the key
// path that leads to it; nothing when there is none. Depth is bounded by the parser's nesting
// limit.
std::optional<std::string> firstUnfitNumber(const Json& value, const std::string& path) {
    // Whole numbers are not tested. In {"a": [0, 1e39]} the 0 is passed over and the second
    // element is reported at /a/1, array positions counting from 0.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!fitsFloat(number)) {
            return formatString("Number out of range: %g at %s", number, path.c_str());
        }
        return std::nullopt;
    }
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (auto found = firstUnfitNumber(member, path + "/" + key)) {
                return found;
            }
        }
    } else if (value.is_array()) {
        std::size_t index = 0;
        for (const Json& element : value) {
            if (auto found = firstUnfitNumber(element, path + "/" + std::to_string(index++))) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// The pointer leads into the descriptor's own list and is valid only while that descriptor lives.
const AcdParameter* findParameter(const AcdData& descriptor, const std::string& controlId) {
    const auto found = std::find_if(descriptor.parameters.begin(), descriptor.parameters.end(),
                                    [&](const AcdParameter& p) { return p.controlId == controlId; });
    return found == descriptor.parameters.end() ? nullptr : &*found;
}

// Clamps one JSON number into the control's range; true when it changed.
bool clampNumber(Json& number, const AcdParameter& control) {
    const auto range = controlRange(control);
    if (!range || !number.is_number()) {
        return false;
    }
    const double value = number.get<double>();
    const double clamped = std::clamp(value, static_cast<double>(range->first), static_cast<double>(range->second));
    // An unchanged value is not rewritten or counted, so the totals give the number of values that
    // really moved.
    if (clamped == value) {
        return false;
    }
    // Keeps the JSON kind of the number: with an upper bound of 100, a whole 120 becomes the whole
    // number 100 and 120.5 becomes 100.0.
    if (number.is_number_float()) {
        number = clamped;
    } else {
        number = static_cast<std::int64_t>(std::trunc(clamped));
    }
    return true;
}

// The model descriptors of the document's nodes, by group id and node id.
using NodeModels = std::map<std::pair<std::string, std::string>, std::string>;

// Clamps the control values of every node record that has a descriptor. Records of the wrong
// shape are left to the unit host, which refuses them.
int clampNodeControls(Json& audioGraph, const CddAcdTranslator& translator, NodeModels& models) {
    int clamped = 0;
    for (const char* pathKey : kPaths) {
        const auto path = audioGraph.find(pathKey);
        if (path == audioGraph.end() || !path->is_object()) {
            continue;
        }
        for (auto& [groupId, group] : path->items()) {
            if (!group.is_array()) {
                continue;
            }
            for (Json& record : group) {
                if (!record.is_object()) {
                    continue;
                }
                const auto velmarId = record.find("VelmarId");
                if (velmarId == record.end() || !velmarId->is_string()) {
                    continue;
                }
                const auto nodeId = record.find("nodeId");
                if (nodeId != record.end() && nodeId->is_string()) {
                    // Recorded before the parameters are looked at, so a pedal can be matched to a
                    // node that has no "dspUnitParameters". If the same group and node id occur
                    // twice, the later record wins.
                    models[{groupId, nodeId->get<std::string>()}] = velmarId->get<std::string>();
                }
                const auto parameters = record.find("dspUnitParameters");
                if (parameters == record.end() || !parameters->is_object()) {
                    continue;
                }
                // Held in a local for the whole loop below, because the control pointers lead into
                // it.
                const std::optional<AcdData> descriptor = translator.modelDescriptor(velmarId->get<std::string>());
                if (!descriptor) {
                    continue;
                }
                for (auto& [controlId, value] : parameters->items()) {
                    if (const AcdParameter* control = findParameter(*descriptor, controlId)) {
                        clamped += clampNumber(value, *control) ? 1 : 0;
                    }
                }
            }
        }
    }
    return clamped;
}

// A pedal that moves a unit control sends values of that control: its floating heel and toe
// are held to the control's range like the control's own values.
int clampPedalEnds(Json& preset, const CddAcdTranslator& translator, const NodeModels& models) {
    const auto exp = preset.find("exp");
    if (exp == preset.end() || !exp->is_object()) {
        return 0;
    }
    int clamped = 0;
    for (const char* pedal : kPedals) {
        const auto functions = exp->find(pedal);
        if (functions == exp->end() || !functions->is_array()) {
            continue;
        }
        for (Json& function : *functions) {
            // A missing key yields a null JSON value, which differs from both texts, so incomplete
            // functions are skipped. The object test has to come first, since value() throws on
            // anything that is not an object.
            if (!function.is_object() || function.value("func", Json()) != "param" ||
                function.value("valueType", Json()) != "float") {
                continue;
            }
            const Json groupId = function.value("groupId", Json());
            const Json nodeId = function.value("nodeId", Json());
            const Json paramId = function.value("paramId", Json());
            // Reading a string out of another JSON type would throw, so the kinds are tested
            // before the ids are used as keys.
            if (!groupId.is_string() || !nodeId.is_string() || !paramId.is_string()) {
                continue;
            }
            const auto model = models.find({groupId.get<std::string>(), nodeId.get<std::string>()});
            if (model == models.end()) {
                continue;
            }
            const std::optional<AcdParameter> control =
                      describedControl(translator, model->second, paramId.get<std::string>());
            if (!control) {
                continue;
            }
            // Each end is clamped by itself and the two are not put in order: for a control from 0
            // to 1, heel 1.5 and toe -0.2 become 1 and 0, count as two changes, and the pedal
            // still runs downwards.
            for (const char* end : {"heel", "toe"}) {
                const auto value = function.find(end);
                if (value != function.end()) {
                    clamped += clampNumber(*value, *control) ? 1 : 0;
                }
            }
        }
    }
    return clamped;
}

} // namespace

const char* to_string(Verdict verdict) {
    switch (verdict) {
    case Verdict::Kept:
        return "kept";
    case Verdict::Clamped:
        return "clamped";
    case Verdict::Refused:
        return "refused";
    }
    return "unknown";
}

// Gives a range only when both bounds are present and finite. Bounds stored the wrong way round
// are swapped, so min 10 and max 0 give (0, 10); std::clamp requires the lower bound first.
std::optional<std::pair<float, float>> controlRange(const AcdParameter& control) {
    if (!control.min || !control.max || !std::isfinite(*control.min) || !std::isfinite(*control.max)) {
        return std::nullopt;
    }
    return std::make_pair(std::min(*control.min, *control.max), std::max(*control.min, *control.max));
}

std::optional<AcdParameter> describedControl(const CddAcdTranslator& translator, const std::string& velmarId,
                                             const std::string& controlId) {
    const std::optional<AcdData> descriptor = translator.modelDescriptor(velmarId);
    if (!descriptor) {
        return std::nullopt;
    }
    const AcdParameter* control = findParameter(*descriptor, controlId);
    // Returns a copy, because the descriptor that the pointer leads into ends with this call.
    return control == nullptr ? std::nullopt : std::optional<AcdParameter>(*control);
}

Verdict checkWireValue(const std::optional<AcdParameter>& control, WireValueVariant& value) {
    if (auto* number = std::get_if<float>(&value)) {
        // Tested even when no control is known, and before the range: a NaN compares false with
        // both bounds and would otherwise count as kept.
        if (!std::isfinite(*number)) {
            return Verdict::Refused;
        }
        const auto range = control ? controlRange(*control) : std::nullopt;
        if (range && (*number < range->first || *number > range->second)) {
            *number = std::clamp(*number, range->first, range->second);
            return Verdict::Clamped;
        }
        return Verdict::Kept;
    }
    if (auto* number = std::get_if<int>(&value)) {
        const auto range = control ? controlRange(*control) : std::nullopt;
        if (range) {
            // The bounds are rounded inwards so that the result is whole and still in range: 0.5
            // to 10.7 becomes 1 to 10, turning 0 into 1 and 11 into 10.
            const double low = std::ceil(range->first);
            const double high = std::floor(range->second);
            // A range without a whole number, such as 0.2 to 0.8, gives low 1 and high 0; the
            // value is then kept, as std::clamp must not be called with crossed bounds.
            if (low <= high && (*number < low || *number > high)) {
                *number = static_cast<int>(std::clamp(static_cast<double>(*number), low, high));
                return Verdict::Clamped;
            }
        }
    }
    // Reached by whole numbers that need no change and by text and bool values, which are not
    // compared with the control.
    return Verdict::Kept;
}

// Tests only that the level is finite; no upper or lower limit is applied.
bool isPresetLevel(float level) {
    return std::isfinite(level);
}

std::optional<std::string> checkPresetNumbers(const Json& preset) {
    // A document's level has no bound of its own: a whole number always fits a float, and a
    // floating one that does not is refused here with the rest.
    return firstUnfitNumber(preset, "");
}

// An empty result means the document is accepted, possibly with changed values, and `clamped` says
// how many. On refusal the text names the first bad number, the document is untouched and
// `clamped` is 0.
std::optional<std::string> checkPresetDocument(Json& preset, const CddAcdTranslator& translator, int& clamped) {
    clamped = 0;
    if (auto refusal = checkPresetNumbers(preset)) {
        return refusal;
    }
    // find() returns end() on a value that is not an object, so it may run ahead of the is_object
    // test. Without an audio graph there are no node models, so pedal ends are left alone as well.
    const auto audioGraph = preset.find("audioGraph");
    if (!preset.is_object() || audioGraph == preset.end() || !audioGraph->is_object()) {
        return std::nullopt;
    }
    NodeModels models;
    // Fills `models`, which the pedal pass reads; in the opposite order no pedal would find its
    // control.
    clamped += clampNodeControls(*audioGraph, translator, models);
    clamped += clampPedalEnds(preset, translator, models);
    return std::nullopt;
}

} // namespace vlx::outsidevalues
