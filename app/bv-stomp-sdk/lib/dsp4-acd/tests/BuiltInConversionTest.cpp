// Every shown control of the built-in models converts from wire value to display data and back
// to the same wire value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"

namespace {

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
            EXPECT_EQ(catalogue.getParameterWireValue(model->modelId, element.controlId, display),
                      control->defaultValue);
        }
    }
}

} // namespace
