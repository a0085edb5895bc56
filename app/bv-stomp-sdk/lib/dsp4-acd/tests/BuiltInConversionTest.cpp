// Every shown control of the built-in models converts from wire value to display data and back
// to the same wire value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"

namespace {

// Defaults that a tapered display map gives back only within float rounding (a cutoff's t20
// taper, an LFO rate's t50 display from 0.01 Hz, a rate or time whose range starts off zero, the
// tapered rates, times and resonance of the derived layouts).
const std::set<std::string> kRoundedDefaults{"ACD_GuitarSynthLite.lpffc",
                                             "ACD_WaveMorphSynth.lpffc",
                                             "ACD_WaveMorphSynth.ratehz",
                                             "ACD_GuitarSynth.lpffc",
                                             "ACD_CloudReverb.ratehz",
                                             "ACD_DynamicDelay.releaseseconds",
                                             "ACD_ElectricMistress.ratehz",
                                             "ACD_VelmarLargeModulatedHall.ratehz",
                                             "ACD_VelmarSmallModulatedHall.ratehz",
                                             "ACD_AutoSwellDelay.swell",
                                             "ACD_Chorus_CE5Mono.rate",
                                             "ACD_Chorus_CE5Stereo.rate",
                                             "ACD_CompressorSimpleSoftKnee.attacktime",
                                             "ACD_CompressorSimpleSoftKnee.releasetime",
                                             "ACD_KdzFlanger.speed",
                                             "ACD_StepFilter.resonance",
                                             "ACD_VolumeSwell.swelltime"};

const CddAcdTranslator& builtInCatalogue() {
    static const CddAcdTranslator catalogue(acd::cddDocuments(), acd::acdDocuments());
    return catalogue;
}

TEST(BuiltInConversion, EveryDocumentReads) {
    EXPECT_EQ(builtInCatalogue().controlDescriptionCount(), acd::cddDocuments().size());
    EXPECT_EQ(builtInCatalogue().modelDescriptorCount(), acd::acdDocuments().size());
}

// The wire range a display shows: its "acdMap" where it has one (`lo`, `hi` otherwise), which may
// be narrower than the control's range (the harmonic tremolo's speed accepts 1.75 Hz, its display starts at 1.8 Hz), so
// a wire value outside it comes back held at its end.
std::pair<float, float> shownRange(const std::string& modelId, const std::string& controlId, float lo, float hi) {
    const acd::ModelDefinition* model = acd::findModelDefinition(modelId);
    if (model == nullptr) {
        return {lo, hi};
    }
    for (const acd::UiDefinition& element : model->ui) {
        if (element.controlId == controlId && element.acdMap) {
            const auto [from, to] = *element.acdMap; // reversed where the display runs the other way
            return {static_cast<float>(std::min(from, to)), static_cast<float>(std::max(from, to))};
        }
    }
    return {lo, hi};
}

TEST(BuiltInConversion, ContinuousControlsComeBackWithinFloatRounding) {
    const CddAcdTranslator& catalogue = builtInCatalogue();
    int checked = 0;
    for (const auto& [modelId, description] : catalogue.getCddDataMap()) {
        for (const UiElement& element : description.ui) {
            const ParameterPair pair = catalogue.findControl(modelId, element.controlId);
            const auto& kinds = {"knob", "slider", "meter"};
            if (pair.acdParameter.controlType != "continuous" ||
                std::find(kinds.begin(), kinds.end(), element.displayType) == kinds.end()) {
                continue;
            }
            SCOPED_TRACE(modelId + "." + element.controlId);
            const float lo = *pair.acdParameter.min;
            const float hi = *pair.acdParameter.max;
            const auto [shownLo, shownHi] = shownRange(modelId, element.controlId, lo, hi);
            for (int i = 0; i <= 50; ++i) {
                const float wire = lo + (hi - lo) * static_cast<float>(i) / 50.0f;
                const vlx::DisplayDataVariant display =
                    catalogue.getParameterDisplayValue(modelId, element.controlId, wire);
                const float back =
                    std::get<float>(catalogue.getParameterWireValue(modelId, element.controlId, display));
                EXPECT_NEAR(back, std::clamp(wire, shownLo, shownHi), 1e-5f * std::max(1.0f, std::fabs(hi - lo)))
                    << wire;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// The table's default of every shown control survives the way to the screens and back.
TEST(BuiltInConversion, DefaultsComeBackUnchanged) {
    const CddAcdTranslator& catalogue = builtInCatalogue();
    for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
        for (const acd::UiDefinition& element : model->ui) {
            SCOPED_TRACE(model->modelId + "." + element.controlId);
            const auto control =
                std::find_if(model->controls.begin(), model->controls.end(),
                             [&](const acd::ControlDefinition& c) { return c.controlId == element.controlId; });
            ASSERT_NE(control, model->controls.end());
            const vlx::DisplayDataVariant display =
                catalogue.getParameterDisplayValue(model->modelId, element.controlId, control->defaultValue);
            // A text control shown as a list whose items the device fills at run time (the user
            // IR's file) has no item to choose until then: a position from the screens is refused.
            if (control->controlType == "string" && (!element.displayListItems || element.displayListItems->empty())) {
                EXPECT_ANY_THROW(catalogue.getParameterWireValue(model->modelId, element.controlId, display));
                continue;
            }
            // A tempo object's starting time or rate may lie outside its control's range (the
            // unit reads it back until the first change); the screens show it at the range's end.
            vlx::WireValueVariant expected = control->defaultValue;
            if (const float* value = std::get_if<float>(&expected); value != nullptr && model->tempo) {
                expected = std::clamp(*value, static_cast<float>(*control->min), static_cast<float>(*control->max));
            }
            // A default that the display list does not hold (the freeze pitch starts two octaves
            // down, its list ends at one) is shown at the list's nearest end.
            const std::vector<int>& listMap = element.acdListMap;
            if (const int* value = std::get_if<int>(&expected); value != nullptr && !listMap.empty() &&
                std::find(listMap.begin(), listMap.end(), *value) == listMap.end()) {
                const auto [lowest, highest] = std::minmax_element(listMap.begin(), listMap.end());
                expected = std::clamp(*value, *lowest, *highest);
            }
            // A list default that the shortened display list leaves out (the compressor's ratio
            // "none") comes back as one of the items it shows.
            if (const std::string* item = std::get_if<std::string>(&expected); item != nullptr && !listMap.empty()) {
                const std::vector<std::string>& items = control->listItems;
                const auto index = static_cast<int>(std::find(items.begin(), items.end(), *item) - items.begin());
                if (std::find(listMap.begin(), listMap.end(), index) == listMap.end()) {
                    const vlx::WireValueVariant back =
                        catalogue.getParameterWireValue(model->modelId, element.controlId, display);
                    const std::string* shown = std::get_if<std::string>(&back);
                    ASSERT_NE(shown, nullptr);
                    const auto at = static_cast<int>(std::find(items.begin(), items.end(), *shown) - items.begin());
                    EXPECT_NE(std::find(listMap.begin(), listMap.end(), at), listMap.end()) << *shown;
                    continue;
                }
            }
            if (const float* value = std::get_if<float>(&expected); value != nullptr && element.acdMap) {
                const auto [lo, hi] = shownRange(model->modelId, element.controlId, *value, *value);
                expected = std::clamp(*value, lo, hi);
            }
            const vlx::WireValueVariant back = catalogue.getParameterWireValue(model->modelId, element.controlId, display);
            if (kRoundedDefaults.count(model->modelId + "." + element.controlId) != 0) {
                EXPECT_NEAR(std::get<float>(back), std::get<float>(expected), 1e-5f * std::fabs(std::get<float>(expected)));
                continue;
            }
            // A number control shown as a list can show only its items' values: a default between
            // them (the harmonic tremolo's mode 0.5, which the algorithm takes as the "7W5"
            // circuit) comes back as one of them.
            const float* number = std::get_if<float>(&expected);
            const auto& items = element.acdListMap;
            if (number != nullptr && !items.empty() &&
                std::find(items.begin(), items.end(), *number) == items.end()) {
                ASSERT_TRUE(std::holds_alternative<float>(back));
                EXPECT_NE(std::find(items.begin(), items.end(), std::get<float>(back)), items.end())
                    << std::get<float>(back);
                continue;
            }
            EXPECT_EQ(back, expected);
        }
    }
}

// Every position a whole-number control shows, as a switch, a list or a stepped knob, stands for
// one value of the control: the value of its "acdListMap" entry, or its own index without a map,
// and that value comes back from the screens unchanged.
TEST(BuiltInConversion, EveryShownPositionOfAWholeNumberComesBack) {
    const CddAcdTranslator& catalogue = builtInCatalogue();
    int checked = 0;
    for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
        for (const acd::UiDefinition& element : model->ui) {
            const auto control =
                std::find_if(model->controls.begin(), model->controls.end(),
                             [&](const acd::ControlDefinition& c) { return c.controlId == element.controlId; });
            if (control == model->controls.end() || control->controlType != "discrete") {
                continue;
            }
            SCOPED_TRACE(model->modelId + "." + element.controlId + " (" + element.displayType + ")");
            ASSERT_TRUE(element.displayListItems && !element.displayListItems->empty());
            const std::vector<DisplayNames>& entries = *element.displayListItems;
            if (!element.acdListMap.empty()) {
                ASSERT_EQ(element.acdListMap.size(), entries.size());
            }
            for (std::size_t position = 0; position < entries.size(); ++position) {
                const int value =
                    element.acdListMap.empty() ? static_cast<int>(position) : element.acdListMap[position];
                EXPECT_GE(value, *control->min);
                EXPECT_LE(value, *control->max);
                const vlx::DisplayDataVariant display =
                    catalogue.getParameterDisplayValue(model->modelId, element.controlId, value);
                EXPECT_EQ(catalogue.getParameterWireValue(model->modelId, element.controlId, display),
                          vlx::WireValueVariant{value})
                    << entries[position].name32;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// A NaN or infinite number must never become a list index or a display position: from the
// device (a float wire value) every shown control either refuses it or shows a value of its own;
// from the screens (a knob or slider position) it is refused or held within the control's range.
TEST(BuiltInConversion, NonFiniteNumbersNeverBecomeAnIndex) {
    const CddAcdTranslator& catalogue = builtInCatalogue();
    const float nonFinite[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
    int refused = 0;
    for (const auto& [modelId, description] : catalogue.getCddDataMap()) {
        for (const UiElement& element : description.ui) {
            SCOPED_TRACE(modelId + "." + element.controlId);
            const ParameterPair pair = catalogue.findControl(modelId, element.controlId);
            for (const float value : nonFinite) {
                SCOPED_TRACE(value);
                try {
                    catalogue.getParameterDisplayValue(modelId, element.controlId, value);
                } catch (const std::exception&) {
                    ++refused;
                }
                for (const vlx::DisplayDataVariant& shown :
                     {vlx::DisplayDataVariant{vlx::KnobDisplayData{{"", ""}, value, ""}},
                      vlx::DisplayDataVariant{vlx::SliderDisplayData{{"", ""}, value, ""}}}) {
                    vlx::WireValueVariant wire;
                    try {
                        wire = catalogue.getParameterWireValue(modelId, element.controlId, shown);
                    } catch (const std::exception&) {
                        ++refused;
                        continue;
                    }
                    if (const auto* number = std::get_if<float>(&wire)) {
                        EXPECT_TRUE(std::isfinite(*number)) << *number;
                    }
                    if (const auto* item = std::get_if<std::string>(&wire)) {
                        const auto& items = pair.acdParameter.listItems;
                        EXPECT_NE(std::find(items.begin(), items.end(), *item), items.end()) << *item;
                    }
                }
            }
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
