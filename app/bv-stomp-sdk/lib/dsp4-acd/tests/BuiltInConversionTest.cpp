// Every shown control of the built-in models converts from wire value to display data and back
// to the same wire value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"

namespace {

// Defaults that a tapered display map gives back only within float rounding (a cutoff's t20
// taper, an LFO rate's t50 display from 0.01 Hz).
const std::set<std::string> kRoundedDefaults{"ACD_GuitarSynthLite.lpffc", "ACD_WaveMorphSynth.lpffc",
                                             "ACD_WaveMorphSynth.ratehz"};

const CddAcdTranslator& builtInCatalogue() {
    static const CddAcdTranslator catalogue(acd::cddDocuments(), acd::acdDocuments());
    return catalogue;
}

TEST(BuiltInConversion, EveryDocumentReads) {
    EXPECT_EQ(builtInCatalogue().controlDescriptionCount(), acd::cddDocuments().size());
    EXPECT_EQ(builtInCatalogue().modelDescriptorCount(), acd::acdDocuments().size());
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
            for (int i = 0; i <= 50; ++i) {
                const float wire = lo + (hi - lo) * static_cast<float>(i) / 50.0f;
                const vlx::DisplayDataVariant display =
                    catalogue.getParameterDisplayValue(modelId, element.controlId, wire);
                const float back =
                    std::get<float>(catalogue.getParameterWireValue(modelId, element.controlId, display));
                EXPECT_NEAR(back, wire, 1e-5f * std::max(1.0f, std::fabs(hi - lo))) << wire;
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
            const vlx::WireValueVariant back = catalogue.getParameterWireValue(model->modelId, element.controlId, display);
            if (kRoundedDefaults.count(model->modelId + "." + element.controlId) != 0) {
                EXPECT_NEAR(std::get<float>(back), std::get<float>(expected), 1e-5f * std::fabs(std::get<float>(expected)));
                continue;
            }
            EXPECT_EQ(back, expected);
        }
    }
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
