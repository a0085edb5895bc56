// The control catalogue: filling it, its lookups, the user impulse-response preparation and its
// lock under concurrent readers and a writer.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-utility/Exception.h"

namespace {

using nlohmann::json;

// Each element serves a case: "gain" has a full display map, "dup" comes twice, "onlyShown" has no
// parameter in the descriptor, one element has an empty id, and "file" has a list with an old
// entry. Tests rely on there being six elements and on "gain" being the first.
const char* const kTestCdd =
    R"({"velmarId":"ACD_Test","info":{"comments":"","graphic":"test.png","displayNames":{"name32":"Test Unit","name8":"Test"}},"ui":[)"
    R"({"controlId":"gain","displayNames":{"name32":"Gain","name8":"Gain"},"displayType":"knob","displayMap":{"max":10,"min":0,"step":0.1,"taper":"t50","units":"dB","precision":1}},)"
    R"({"controlId":"dup","displayNames":{"name32":"First","name8":"First"},"displayType":"knob"},)"
    R"({"controlId":"dup","displayNames":{"name32":"Second","name8":"Second"},"displayType":"knob"},)"
    R"({"controlId":"onlyShown","displayNames":{"name32":"Shown","name8":"Shown"},"displayType":"knob"},)"
    R"({"controlId":"","displayNames":{"name32":"Nameless","name8":""},"displayType":"knob"},)"
    R"({"controlId":"file","displayNames":{"name32":"File","name8":"File"},"displayType":"multi","displayListItems":[{"name32":"old","name8":""}]}]})";

// The id key is spelled "VelmarId" here and "velmarId" in the description. The two "dup"
// parameters differ in their maximum, 2 and 3, so a test can tell which one was taken.
const char* const kTestAcd =
    R"({"VelmarId":"ACD_Test","info":{"tapTempo":"none","tapTempoParam":"none","algoRootFolder":"Test","comments":[]},)"
    R"("io":{"hasBypass":true,"inputs":2,"outputs":2},"parameters":[)"
    R"({"controlId":"gain","controlType":"continuous","min":0,"max":1},)"
    R"({"controlId":"dup","controlType":"continuous","min":0,"max":2},)"
    R"({"controlId":"dup","controlType":"continuous","min":0,"max":3},)"
    R"({"controlId":"file","controlType":"string"}]})";

// A model with a description but no descriptor; kAcdOnly is the reverse. Together they show which
// half a lookup needs and which it misses first.
const char* const kCddOnly =
    R"({"velmarId":"ACD_CddOnly","info":{"displayNames":{"name32":"Shown Only","name8":"Shown"}},"ui":[)"
    R"({"controlId":"level","displayNames":{"name32":"Level","name8":"Level"},"displayType":"knob"}]})";

const char* const kAcdOnly =
    R"({"VelmarId":"ACD_AcdOnly","info":{"tapTempo":"none","tapTempoParam":"none","algoRootFolder":"X","comments":[]},)"
    R"("io":{"hasBypass":true,"inputs":2,"outputs":2},"parameters":[{"controlId":"level","controlType":"continuous","min":0,"max":1}]})";

// Mixes readable documents with ones that must be skipped: missing members, text that is not JSON,
// a null pointer, a number where a boolean belongs, and an empty text. Two of each kind remain.
// The object is built directly in the caller's variable, so no copy or move is made.
CddAcdTranslator makeCatalogue() {
    return CddAcdTranslator({kTestCdd, kCddOnly, R"({"velmarId":"ACD_Broken","info":{}})", "not json", nullptr},
                            {kTestAcd, kAcdOnly, R"({"VelmarId":"ACD_Broken2","io":{"hasBypass":1}})", ""});
}

// The message of the vlx::Exception that `call` throws, or "" when it throws none.
template <typename Call> std::string failureOf(Call&& call) {
    // Catches vlx::Exception alone. Any other exception passes through and fails the test, so an
    // error of the wrong type is not taken for the expected one.
    try {
        call();
    } catch (const vlx::Exception& error) {
        return error.what();
    }
    return "";
}

// Used in place of equality because the messages begin with the file and line that threw.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ControlCatalogue, ConstructionSkipsDocumentsThatDoNotRead) {
    const CddAcdTranslator catalogue = makeCatalogue();
    EXPECT_EQ(catalogue.controlDescriptionCount(), 2u);
    EXPECT_EQ(catalogue.modelDescriptorCount(), 2u);
    EXPECT_TRUE(catalogue.hasControlDescription("ACD_CddOnly"));
    EXPECT_FALSE(catalogue.hasModelDescriptor("ACD_CddOnly"));
    EXPECT_TRUE(catalogue.hasModelDescriptor("ACD_AcdOnly"));
    EXPECT_FALSE(catalogue.hasControlDescription("ACD_Broken"));

    // A later document of the same id replaces the earlier one whole.
    json second = json::parse(kTestCdd);
    // Taking the graphic out and emptying the element list tells replacing from merging: in a
    // merge, "test.png" or the six old elements would remain.
    second["info"].erase("graphic");
    second["ui"] = json::array();
    // The constructor takes char pointers, so the text needs a named string that lives until the
    // call has finished.
    const std::string secondText = second.dump();
    const CddAcdTranslator replaced({kTestCdd, secondText.c_str()}, {kTestAcd});
    EXPECT_TRUE(replaced.getUiElements("ACD_Test").empty());
    EXPECT_EQ(replaced.getGraphic("ACD_Test"), "");
}

TEST(ControlCatalogue, LookupFailures) {
    const CddAcdTranslator catalogue = makeCatalogue();
    const std::string notInCdd = "Wire value control id not found in cdd file";
    const std::string noParameters = "Velmar ID not found while looking for parameters.";
    // The cases show the order of the checks. The element is looked for first: "gain" in
    // ACD_CddOnly fails as not in the description, although the descriptor is missing too. "level"
    // passes that step and fails on the parameters. An empty control id is refused even though
    // ACD_Test has an element with that id.
    struct Case {
        const char* model;
        const char* control;
        const std::string& failure;
    } cases[] = {
        {"ACD_AcdOnly", "level", notInCdd}, {"ACD_CddOnly", "level", noParameters}, {"ACD_CddOnly", "gain", notInCdd},
        {"ACD_Test", "", notInCdd},         {"ACD_Test", "Gain", notInCdd},         {"ACD_Test", "gain ", notInCdd},
        {"acd_test", "gain", notInCdd},     {"ACD_Missing", "gain", notInCdd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + "." + c.control);
        // When nothing is thrown, failureOf gives "", which does not contain the expected text, so
        // a call that wrongly succeeds fails here as well. The three lookups must report the same
        // reason.
        EXPECT_TRUE(contains(failureOf([&] { catalogue.findControl(c.model, c.control); }), c.failure));
        EXPECT_TRUE(contains(failureOf([&] { catalogue.getDisplayRange(c.model, c.control); }), c.failure));
        EXPECT_TRUE(contains(failureOf([&] { catalogue.getCabIds(c.model, c.control); }), c.failure));
    }
    EXPECT_TRUE(contains(failureOf([&] { catalogue.getUiElements("ACD_AcdOnly"); }),
                         "Failed to get UI elements from CDD for Velmar ID ACD_AcdOnly."));
    EXPECT_TRUE(contains(failureOf([&] { catalogue.getDisplayNames("ACD_AcdOnly"); }),
                         "Failed to get display names from CDD for Velmar ID ACD_AcdOnly"));
    // An unknown graphic is not an error: the result is an empty text, where the two lookups above
    // throw.
    EXPECT_EQ(catalogue.getGraphic("ACD_AcdOnly"), "");
    EXPECT_EQ(catalogue.getDisplayNames("ACD_CddOnly").name32, "Shown Only");
}

TEST(ControlCatalogue, FindControlPairsTheLastElementWithTheFirstParameter) {
    const CddAcdTranslator catalogue = makeCatalogue();
    const ParameterPair dup = catalogue.findControl("ACD_Test", "dup");
    // With a repeated id the last element wins but the first parameter does, so "Second" comes
    // with a maximum of 2, not 3. Swapping either search direction changes the pair.
    EXPECT_EQ(dup.uiElement.displayNames.name32, "Second");
    EXPECT_EQ(dup.acdParameter.max, 2.0f);
    // The full list keeps both "dup" elements and the nameless one; a repeated id matters just
    // when a single control is looked up.
    EXPECT_EQ(catalogue.getUiElements("ACD_Test").size(), 6u);

    // Shown but not in the descriptor: an empty parameter, no error.
    const ParameterPair shown = catalogue.findControl("ACD_Test", "onlyShown");
    EXPECT_EQ(shown.acdParameter.controlType, "");
    EXPECT_FALSE(shown.acdParameter.min.has_value());

    // Minimum, maximum and step, taken from the display map and not from the descriptor, whose
    // range for this control is 0 to 1.
    EXPECT_EQ(catalogue.getDisplayRange("ACD_Test", "gain"), (DisplayRange{0.0f, 10.0f, 0.1f}));
    // This element has no display map, so the default range applies: 0 to 100 in steps of 1.
    EXPECT_EQ(catalogue.getDisplayRange("ACD_Test", "onlyShown"), (DisplayRange{0.0f, 100.0f, 1.0f}));
    EXPECT_EQ(catalogue.getDisplayType("ACD_Test", "file"), "multi");
    EXPECT_EQ(catalogue.getControlDisplayNames("ACD_Test", "gain").name32, "Gain");
    EXPECT_EQ(catalogue.getGraphic("ACD_Test"), "test.png");
}

// The parameter road's one translation gives what its two halves give one by one, fails where
// the way to the wire fails, and keeps the wire value when only the way back fails.
TEST(ControlCatalogue, WireAndDisplayValueMatchTheTwoConversions) {
    CddAcdTranslator catalogue = makeCatalogue();
    // Both ends and a point between them. The results are compared exactly, without a tolerance,
    // so the combined call has to give the very same numbers as the separate calls.
    for (const float position : {0.0f, 0.3f, 1.0f}) {
        const vlx::KnobDisplayData knob({"", ""}, position, "");
        const auto values = catalogue.getParameterWireAndDisplayValue("ACD_Test", "gain", knob);
        const vlx::WireValueVariant wire = catalogue.getParameterWireValue("ACD_Test", "gain", knob);
        EXPECT_EQ(values.wireValue, wire) << position;
        // Must hold before the optional is read in the next step.
        ASSERT_TRUE(values.displayValue.has_value()) << position;
        const auto& shown = std::get<vlx::KnobDisplayData>(*values.displayValue);
        const vlx::DisplayDataVariant back = catalogue.getParameterDisplayValue("ACD_Test", "gain", wire);
        const auto& expected = std::get<vlx::KnobDisplayData>(back);
        EXPECT_EQ(shown.position, expected.position) << position;
        EXPECT_EQ(shown.displayValue, expected.displayValue) << position;
        EXPECT_EQ(shown.units, expected.units) << position;
    }
    const vlx::KnobDisplayData half({"", ""}, 0.5f, "");
    // Four ways to fail: unknown model, no descriptor, wrong case in the control id, and a shown
    // control without a parameter. The last is no error for findControl, which returns an empty
    // parameter, but it cannot be converted to a wire value.
    for (const auto& [model, control] : {std::pair{"ACD_Missing", "gain"}, std::pair{"ACD_CddOnly", "level"},
                                         std::pair{"ACD_Test", "Gain"}, std::pair{"ACD_Test", "onlyShown"}}) {
        // The texts without their "<file>: <line>: " prefix, which names the throwing line.
        const auto reason = [](const std::string& text) {
            // Cuts after the second ": ". In "a.cpp: 12: Text" the first is at 5, the search goes
            // on from 7 and finds the next at 9, and the rest from 11 is "Text". A text without ":
            // " is returned as it is.
            const std::size_t line = text.find(": ");
            return line == std::string::npos ? text : text.substr(text.find(": ", line + 2) + 2);
        };
        const std::string viaWire = failureOf([&] { catalogue.getParameterWireValue(model, control, half); });
        // Without this check two calls that both succeed would give "" twice and count as equal.
        ASSERT_NE(viaWire, "") << model << "." << control;
        EXPECT_EQ(reason(failureOf([&] { catalogue.getParameterWireAndDisplayValue(model, control, half); })),
                  reason(viaWire))
            << model << "." << control;
    }

    json description = json::parse(kTestCdd);
    // Changes "gain", the first element. The way to the wire still works for this type, so the
    // wire value is given and the display value stays empty.
    description["ui"][0]["displayType"] = "dial"; // no conversion back to the screens
    catalogue.addCddAcdPair(description, json::parse(kTestAcd));
    const auto values = catalogue.getParameterWireAndDisplayValue("ACD_Test", "gain", half);
    EXPECT_EQ(values.wireValue, catalogue.getParameterWireValue("ACD_Test", "gain", half));
    EXPECT_FALSE(values.displayValue.has_value());
}

TEST(ControlCatalogue, AddedPairsReplaceWholeRecordsAndFailuresStoreNothing) {
    CddAcdTranslator catalogue = makeCatalogue();
    json cdd = json::parse(kTestCdd);
    // The stored record had a comments text, if an empty one. Once replaced it must have no value
    // at all, which a merge of the two documents would not give.
    cdd["info"].erase("comments");
    cdd["info"].erase("graphic");
    json acd = json::parse(kTestAcd);
    acd["parameters"] = json::array();
    catalogue.addCddAcdText(cdd.dump(), acd.dump());
    EXPECT_FALSE(catalogue.getCddDataMap().at("ACD_Test").info.comments.has_value());
    EXPECT_EQ(catalogue.getGraphic("ACD_Test"), "");
    EXPECT_TRUE(catalogue.getAcdDataMap().at("ACD_Test").parameters.empty());

    // Either document failing stores neither.
    json renamed = json::parse(kTestCdd);
    renamed["velmarId"] = "ACD_New";
    // The description is valid and the descriptor is cut short. Storing the first before reading
    // the second would leave ACD_New behind, which the last check would find. The error is the
    // JSON library's own, not a vlx::Exception.
    EXPECT_THROW(catalogue.addCddAcdText(renamed.dump(), "{"), json::exception);
    // Here both documents are well-formed JSON but the descriptor lacks its members, so the
    // failure comes from reading the fields and not from parsing.
    EXPECT_THROW(catalogue.addCddAcdPair(renamed, json::object()), json::exception);
    EXPECT_FALSE(catalogue.hasControlDescription("ACD_New"));
}

TEST(ControlCatalogue, UserImpulseResponseModelGetsAnEmptyFileList) {
    CddAcdTranslator catalogue = makeCatalogue();
    // Prepares the "file" control for a list filled later: the parameter type goes from "string"
    // to "list", and the old entry in the element's list is removed.
    catalogue.loadUserIrCddAcd("ACD_Test");
    const ParameterPair file = catalogue.findControl("ACD_Test", "file");
    EXPECT_EQ(file.uiElement.displayType, "multi");
    EXPECT_TRUE(file.uiElement.displayListItems.empty());
    EXPECT_EQ(file.acdParameter.controlType, "list");
    EXPECT_TRUE(file.acdParameter.listItems.empty());
    // The rest is unchanged by the way through the documents.
    EXPECT_EQ(catalogue.findControl("ACD_Test", "gain").uiElement.displayMap.units, "dB");

    // A model without a descriptor only logs.
    const auto before = catalogue.getCddDataMap();
    EXPECT_NO_THROW(catalogue.loadUserIrCddAcd("ACD_CddOnly"));
    EXPECT_NO_THROW(catalogue.loadUserIrCddAcd("ACD_Missing"));
    EXPECT_EQ(catalogue.getCddDataMap(), before);
}

// Readers on two threads convert values while a writer keeps replacing the pair; each reader
// must see one whole version of the records, never a mix or a freed one.
TEST(ControlCatalogue, ConcurrentReadersAndWriterSeeWholeRecords) {
    CddAcdTranslator catalogue = makeCatalogue();
    json narrow = json::parse(kTestAcd);
    json wide = narrow;
    // Changes the range of "gain", the first parameter, from 0..1 to 0..2. The versions are alike
    // in everything else, so each reader result below shows which one it came from.
    wide["parameters"][0]["max"] = 2;
    const json cdd = json::parse(kTestCdd);

    std::atomic<bool> done{false};
    // Readers just count what does not fit; the test looks at the number after both threads have
    // ended.
    std::atomic<int> mixed{0};
    auto reader = [&] {
        int rounds = 0;
        // Runs until the writer is done, and for at least 200 rounds even if the writer finishes
        // before this thread gets going.
        while (!done.load() || rounds < 200) {
            ++rounds;
            const vlx::WireValueVariant wire =
                catalogue.getParameterWireValue("ACD_Test", "gain", vlx::KnobDisplayData({"", ""}, 1.0f, ""));
            // The top position gives the maximum of the version read, 1 or 2. A variant of another
            // type would throw here, and an exception that leaves a thread's function ends the
            // program.
            const float top = std::get<float>(wire);
            if (top != 1.0f && top != 2.0f) {
                ++mixed;
            }
            const auto display = catalogue.getParameterDisplayValue("ACD_Test", "gain", 0.5f);
            // The wire value 0.5 lies halfway in 0..1 and a quarter of the way in 0..2, so just
            // these two positions are possible.
            const float position = std::get<vlx::KnobDisplayData>(display).position;
            if (position != 0.5f && position != 0.25f) {
                ++mixed;
            }
            // Both directions in one call must use the same version, so the top position comes
            // back as 1. If the record changed in between, a wire value of 1 read against 0..2
            // would come back as 0.5.
            const auto both =
                catalogue.getParameterWireAndDisplayValue("ACD_Test", "gain", vlx::KnobDisplayData({"", ""}, 1.0f, ""));
            if (!both.displayValue || std::get<vlx::KnobDisplayData>(*both.displayValue).position != 1.0f) {
                ++mixed;
            }
            // Replacing a record must not pass through a state with fewer elements or models: six
            // elements and two descriptions at any moment.
            if (catalogue.getUiElements("ACD_Test").size() != 6u || catalogue.getCddDataMap().size() != 2u) {
                ++mixed;
            }
        }
    };
    // Each thread gets its own copy of the lambda, but the captures are references, so both share
    // the catalogue, the flag and the counter. These must outlive the threads, which the joins
    // below ensure.
    std::thread first(reader);
    std::thread second(reader);
    for (int i = 0; i < 300; ++i) {
        // Even rounds store the wide range and odd ones the narrow, so the records keep changing
        // under the readers.
        catalogue.addCddAcdPair(cdd, i % 2 == 0 ? wide : narrow);
        // A second kind of write, which reads the stored pair and puts it back changed. It leaves
        // the six elements and the range of "gain" alone, so the readers' checks still hold.
        catalogue.loadUserIrCddAcd("ACD_Test");
    }
    // Must come before the joins: the readers loop until they see it, and join would otherwise
    // wait for ever.
    done = true;
    first.join();
    second.join();
    EXPECT_EQ(mixed.load(), 0);
}

} // namespace
