#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "source/Shared/BuiltInModels.h"

namespace {

TEST(BuiltInModels, EveryTextReadsAndEveryControlDescriptionHasItsDescriptor) {
    const CddAcdTranslator translator(vlx::builtInControlDescriptions(), vlx::builtInModelDescriptors());
    EXPECT_EQ(translator.controlDescriptionCount(), vlx::builtInControlDescriptions().size());
    EXPECT_EQ(translator.modelDescriptorCount(), vlx::builtInModelDescriptors().size());
    EXPECT_TRUE(translator.hasModelDescriptor("ACD_AC30Brilliant"));
    for (const char* text : vlx::builtInControlDescriptions()) {
        const std::string id = nlohmann::json::parse(text).at("velmarId").get<std::string>();
        EXPECT_TRUE(translator.hasModelDescriptor(id)) << id;
    }
}

TEST(BuiltInModels, NodeControlDescriptionsAreTheCompactTexts) {
    struct Case {
        const std::string& text;
        const char* id;
        std::size_t length;
    };
    const Case cases[] = {
        {vlx::split1Cdd, "split1", 1026}, {vlx::split2Cdd, "split2", 1026}, {vlx::split3Cdd, "split3", 1026},
        {vlx::mix1Cdd, "mix1", 940},      {vlx::mix2Cdd, "mix2", 940},      {vlx::mix3Cdd, "mix3", 940},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.text.size(), c.length);
        const nlohmann::ordered_json document = nlohmann::ordered_json::parse(c.text);
        EXPECT_EQ(document.at("velmarId"), c.id);
        EXPECT_EQ(document.dump(), c.text) << "not compact, or keys out of order";
    }
}

} // namespace
