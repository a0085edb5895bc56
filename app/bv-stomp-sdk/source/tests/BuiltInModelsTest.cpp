/*
 * Checks that the built-in model texts parse into complete records and that translators can share
 * those records without affecting one another. A translator is built either from the two lists of
 * texts or from the process-wide record set, and the tests compare the second kind with records
 * parsed afresh from the same texts. The last test changes a record in one translator and then
 * looks for the change in another translator, the catalogue and the shared set.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "source/Shared/BuiltInModels.h"

namespace {

TEST(BuiltInModels, EveryTextReadsAndEveryControlDescriptionHasItsDescriptor) {
    const CddAcdTranslator translator(vlx::builtInControlDescriptions(), vlx::builtInModelDescriptors());
    // Equal counts show that no text was dropped on reading.
    EXPECT_EQ(translator.controlDescriptionCount(), vlx::builtInControlDescriptions().size());
    EXPECT_EQ(translator.modelDescriptorCount(), vlx::builtInModelDescriptors().size());
    EXPECT_TRUE(translator.hasModelDescriptor("ACD_AC30Brilliant"));
    for (const char* text : vlx::builtInControlDescriptions()) {
        // at() throws when the key is missing, so a text without an id fails the test too.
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
        // The exact byte length catches an edit to the text that would still be valid, compact
        // JSON.
        EXPECT_EQ(c.text.size(), c.length);
        // ordered_json keeps the keys as the text has them, so dump() can reproduce it byte for
        // byte; plain json would sort them and the comparison below would fail.
        const nlohmann::ordered_json document = nlohmann::ordered_json::parse(c.text);
        EXPECT_EQ(document.at("velmarId"), c.id);
        EXPECT_EQ(document.dump(), c.text) << "not compact, or keys out of order";
    }
}

// A connection's translator shares the process's built-in records instead of reading or
// copying them: every record it sees is the one its built-in text reads, and the reserved nodes
// and FX loops are there too.
TEST(BuiltInModels, ASharingTranslatorHoldsTheRecordsTheTextsRead) {
    const CddAcdTranslator translator(vlx::builtInRecords());
    // One local map serves both find and end, since iterators may be compared only within the same
    // container.
    const CddAcdTranslator::CddDataMap descriptions = translator.getCddDataMap();
    const CddAcdTranslator::AcdDataMap descriptors = translator.getAcdDataMap();
    for (const char* text : vlx::builtInControlDescriptions()) {
        const CddData expected = nlohmann::json::parse(text).get<CddData>();
        const auto found = descriptions.find(expected.velmarId);
        // Has to be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(found, descriptions.end()) << expected.velmarId;
        EXPECT_TRUE(found->second == expected) << expected.velmarId;
    }
    for (const char* text : vlx::builtInModelDescriptors()) {
        const AcdData expected = nlohmann::json::parse(text).get<AcdData>();
        const auto found = descriptors.find(expected.velmarId);
        ASSERT_NE(found, descriptors.end()) << expected.velmarId;
        EXPECT_TRUE(found->second == expected) << expected.velmarId;
    }
    for (const char* id : {"split1", "split3", "mix2", "ACD_FxLoop3", "ACD_FxLoop3_4"}) {
        EXPECT_TRUE(translator.hasControlDescription(id) && translator.hasModelDescriptor(id)) << id;
    }
    // The texts plus the three splits, three mixes and three FX loops, each once.
    EXPECT_EQ(translator.modelDescriptorCount(), vlx::builtInModelDescriptors().size() + 9);
    EXPECT_EQ(translator.controlDescriptionCount(), vlx::builtInControlDescriptions().size() + 9);
}

// A record one connection changes is its own: the shared records and the other connections
// keep theirs.
TEST(BuiltInModels, ARecordChangedByOneSharingTranslatorStaysItsOwn) {
    const std::string model = "ACD_AC30Brilliant";
    CddAcdTranslator changed(vlx::builtInRecords());
    const CddAcdTranslator other(vlx::builtInRecords());
    const std::size_t models = changed.modelDescriptorCount();
    const std::string name = changed.getDisplayNames(model).name32;

    // Converting to JSON makes a separate copy, so the edit below touches no record until
    // addCddAcdPair is called.
    nlohmann::json description = changed.getCddDataMap().at(model);
    description["info"]["displayNames"]["name32"] = "Changed";
    // The id is already known, so this replaces the record instead of adding one; the unchanged
    // model count below confirms it.
    changed.addCddAcdPair(description, nlohmann::json(changed.getAcdDataMap().at(model)));

    EXPECT_EQ(changed.getDisplayNames(model).name32, "Changed");
    EXPECT_EQ(other.getDisplayNames(model).name32, name);
    EXPECT_EQ(vlx::builtInCatalogue().getDisplayNames(model).name32, name);
    EXPECT_EQ(vlx::builtInRecords().controlDescriptions->at(model).info.displayNames.name32, name);
    EXPECT_EQ(changed.modelDescriptorCount(), models);
    EXPECT_EQ(changed.controlDescriptionCount(), other.controlDescriptionCount());
}

} // namespace
