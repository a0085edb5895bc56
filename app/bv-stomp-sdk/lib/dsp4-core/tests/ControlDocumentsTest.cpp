// Reading and writing the two document formats of the control catalogue, and how the reader puts
// in the cabinet and microphone lists (their content is tested in CabinetListsTest.cpp).

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CabinetLists.h"
#include "dsp4-core/CddAcdTranslator/CddAcdData.h"

namespace {

using nlohmann::json;

// Documents of the format as the built-in set writes them.
const char* const kTubeScreamerCdd =
    R"({"velmarId":"ACD_TubeScreamer","info":{"comments":"","displayNames":{"name32":"Greenbox 8","name8":"Greenbox 8"}},"ui":[)"
    R"({"controlId":"bypass","displayNames":{"name32":"Bypass","name8":"Bypass"},"displayType":"2PositionToggle","displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}]},)"
    R"({"controlId":"overdrive","displayNames":{"name32":"Drive","name8":"Drive"},"displayType":"knob"},)"
    R"({"controlId":"tone","displayNames":{"name32":"Tone","name8":"Tone"},"displayType":"knob"},)"
    R"({"controlId":"level","displayNames":{"name32":"Level","name8":"Level"},"displayType":"knob"},)"
    R"({"controlId":"blend","displayNames":{"name32":"Blend","name8":"Blend"},"displayType":"knob","acdMap":{"min":1,"max":0}}]})";

const char* const kUa1176Cdd =
    R"({"velmarId":"ACD_UA1176","info":{"comments":"","displayNames":{"name32":"Seventy Sixer Compressor","name8":"Seventy Sixer"}},"ui":[)"
    R"({"controlId":"attack","displayNames":{"name32":"Attack","name8":"Attack"},"displayType":"knob","displayMap":{"max":7,"min":1,"step":0.1,"taper":"t50","units":"","precision":1}},)"
    R"({"controlId":"ratio","displayNames":{"name32":"Ratio","name8":"Ratio"},"displayType":"multi","displayListItems":[{"name32":"4:1","name8":""},{"name32":"8:1","name8":""},{"name32":"12:1","name8":""},{"name32":"20:1","name8":""},{"name32":"ALL","name8":""}],"acdListMap":[1,2,3,4,10]},)"
    R"({"controlId":"gainreductionactive","displayNames":{"name32":"GR OFF","name8":"GR OFF"},"displayType":"2PositionToggle","displayListItems":[{"name32":"OFF","name8":""},{"name32":"ON","name8":""}],"acdListMap":[1,0]},)"
    R"({"controlId":"cabsimid","displayNames":{"name32":"Cabinet","name8":"Cabinet"},"displayType":"cab"},)"
    R"({"controlId":"sicid","displayNames":{"name32":"Speaker Impedance Curve","name8":"SIC"},"displayType":"multi"},)"
    R"({"controlId":"micaxis","displayNames":{"name32":"Mic Axis","name8":"Mic Axis"},"displayType":"multi"}]})";

const char* const kDm2Acd =
    R"({"VelmarId":"ACD_DM2","info":{"algoName":"DM2","algoCategory":"delay","acdCategory":"","tapTempo":"time","tapTempoParam":"DelayTime","tapTempoParam2":"none","tapTempoParam3":"none","algoRootFolder":"DM2","seamless":true,"comments":["This file is auto generated"]},)"
    R"("io":{"hasBypass":true,"inputs":2,"outputs":2},"additionalInfo":{"dependentParams":[]},"parameters":[)"
    R"({"name":"DelayTime","controlId":"delaytime","controlType":"continuous","min":0.03,"max":1.5},)"
    R"({"name":"TapTime","controlId":"tapTime","controlType":"continuous","min":0.03,"max":6.666666666666667},)"
    R"({"name":"NoteDivision","controlId":"noteDivision","controlType":"list","listItems":["off","whole","half"]},)"
    R"({"name":"Bypass","controlId":"bypass","controlType":"bool"},)"
    R"({"name":"Steps","controlId":"steps","controlType":"discrete","min":-12,"max":12}]})";

// A document with one change applied at a JSON pointer (or the key removed when `value` is
// discarded).
json edited(const char* text, const std::string& pointer, const json& value = json::value_t::discarded) {
    json document = json::parse(text);
    if (value.is_discarded()) {
        const json::json_pointer path(pointer);
        document.at(path.parent_pointer()).erase(path.back());
    } else {
        document[json::json_pointer(pointer)] = value;
    }
    return document;
}

TEST(ControlDescriptionFormat, MissingRequiredKeysAndWrongTypesRejectTheWholeDocument) {
    struct Case {
        const char* what;
        json document;
    } cases[] = {
        {"displayMap without precision", edited(kUa1176Cdd, "/ui/0/displayMap/precision")},
        {"display entry without name8", edited(kUa1176Cdd, "/ui/1/displayListItems/2/name8")},
        {"acdMap with only min", edited(kTubeScreamerCdd, "/ui/4/acdMap/max")},
        {"comments that is a number", edited(kTubeScreamerCdd, "/info/comments", 3)},
        {"element without displayType", edited(kTubeScreamerCdd, "/ui/2/displayType")},
        {"id written VelmarId", edited(kTubeScreamerCdd, "/velmarId")},
        {"step as a string", edited(kUa1176Cdd, "/ui/0/displayMap/step", "0.1")},
        {"ui that is an object", edited(kTubeScreamerCdd, "/ui", json::object())},
        {"acdListMap entry null", edited(kUa1176Cdd, "/ui/1/acdListMap/0", nullptr)},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.document.get<CddData>(), json::exception) << c.what;
    }
}

TEST(ControlDescriptionFormat, DefaultsNumberRulesAndUnknownKeys) {
    json document = json::parse(kUa1176Cdd);
    document["ui"][0]["displayMap"]["precision"] = 1.9;
    document["ui"][0]["displayMap"]["min"] = true;
    document["ui"][0]["displayNames"]["name3"] = "third";
    const CddData data = document.get<CddData>();

    EXPECT_EQ(data.ui[0].displayMap.precision, 1);
    EXPECT_EQ(data.ui[0].displayMap.min, 1.0f);
    EXPECT_EQ(data.ui[0].displayMap.step, 0.1f);
    EXPECT_EQ(data.info.comments, "");
    EXPECT_FALSE(data.info.graphic.has_value());

    const CddData tube = json::parse(kTubeScreamerCdd).get<CddData>();
    const DisplayMap defaults = tube.ui[1].displayMap;
    EXPECT_EQ(defaults.min, 0.0f);
    EXPECT_EQ(defaults.max, 100.0f);
    EXPECT_EQ(defaults.step, 1.0f);
    EXPECT_EQ(defaults.taper, "t50");
    EXPECT_EQ(defaults.units, "%");
    EXPECT_EQ(defaults.precision, 0);
    EXPECT_EQ(tube.ui[4].acdMap.min, 1.0f);
    EXPECT_EQ(tube.ui[4].acdMap.max, 0.0f);
}

TEST(ControlDescriptionFormat, ReaderPutsInTheCabinetAndMicrophoneLists) {
    const CddData data = json::parse(kUa1176Cdd).get<CddData>();
    const UiElement& cab = data.ui[3];
    ASSERT_EQ(cab.cabIds.size(), 62u);
    ASSERT_EQ(cab.displayListItems.size(), 62u);
    for (std::size_t i = 0; i < cabinetList.size(); ++i) {
        EXPECT_EQ(cab.cabIds[i], cabinetList[i].cabId);
        EXPECT_EQ(cab.displayListItems[i], cabinetList[i].displayNames);
    }

    const UiElement& sic = data.ui[4];
    ASSERT_EQ(sic.cabIds.size(), 64u);
    EXPECT_EQ(sic.cabIds[62], "User");
    EXPECT_EQ(sic.displayListItems[62], (DisplayNames{"User", "User"}));
    EXPECT_EQ(sic.cabIds[63], "None");
    EXPECT_EQ(sic.displayListItems[63], (DisplayNames{"None", "None"}));

    const UiElement& axis = data.ui[5];
    EXPECT_EQ(axis.displayListItems, micAxisDisplayListItems);
    EXPECT_EQ(axis.acdListMap, micAxisAcdListMap);

    // An empty "cabIds" counts as given: no cabinets.
    const CddData given = edited(kUa1176Cdd, "/ui/3/cabIds", json::array()).get<CddData>();
    EXPECT_TRUE(given.ui[3].cabIds.empty());
    EXPECT_TRUE(given.ui[3].displayListItems.empty());
}

TEST(ControlDescriptionFormat, MicrophoneListsGoByControlIdAndWinOverTheDocument) {
    struct Case {
        const char* controlId;
        const char* displayType;
        std::vector<DisplayNames> items;
        std::vector<std::int32_t> map;
    } cases[] = {
        {"mic", "multi", micDisplayListItems, micAcdListMap},
        {"miccab2", "knob", micDisplayListItems, micAcdListMap},
        {"micposition", "multi", micPositionDisplayListItems, {7}},
        {"micdistancecab2", "multi", micDistanceDisplayListItems, {7}},
        {"micaxiscab2", "multi", micAxisDisplayListItems, micAxisAcdListMap},
        {"Mic", "multi", {{"own", ""}}, {7}},
    };
    for (const Case& c : cases) {
        const json element = {{"controlId", c.controlId},
                              {"displayNames", {{"name32", "x"}, {"name8", "x"}}},
                              {"displayType", c.displayType},
                              {"displayListItems", {{{"name32", "own"}, {"name8", ""}}}},
                              {"acdListMap", {7}}};
        const UiElement read = element.get<UiElement>();
        EXPECT_EQ(read.displayListItems, c.items) << c.controlId;
        EXPECT_EQ(read.acdListMap, c.map) << c.controlId;
    }
}

TEST(ControlDescriptionFormat, WrittenBackAndReadAgainIsTheSameRecord) {
    for (const char* text : {kTubeScreamerCdd, kUa1176Cdd}) {
        CddData data = json::parse(text).get<CddData>();
        data.info.graphic = "picture";
        const json written = data;
        EXPECT_EQ(written.get<CddData>(), data) << text;
    }

    // Every element carries its display map and all its lists; acdMap only where it is set.
    const json written = json::parse(kTubeScreamerCdd).get<CddData>();
    for (const json& element : written.at("ui")) {
        EXPECT_EQ(element.at("displayMap").size(), 6u);
        EXPECT_EQ(element.at("acdListMap"), json::array());
        EXPECT_EQ(element.at("cabIds"), json::array());
        EXPECT_EQ(element.contains("acdMap"), element.at("controlId") == "blend");
    }
    EXPECT_EQ(written.at("ui").at(1).at("displayListItems"), json::array());
    EXPECT_FALSE(written.at("info").contains("graphic"));
}

TEST(ModelDescriptorFormat, RequiredKeysAndTypes) {
    struct Case {
        const char* what;
        json document;
        bool reads;
    } cases[] = {
        {"as written", json::parse(kDm2Acd), true},
        {"no comments", edited(kDm2Acd, "/info/comments"), false},
        {"no tapTempoParam", edited(kDm2Acd, "/info/tapTempoParam"), false},
        {"no tapTempoParam2", edited(kDm2Acd, "/info/tapTempoParam2"), true},
        {"no algoName", edited(kDm2Acd, "/info/algoName"), true},
        {"hasBypass 1", edited(kDm2Acd, "/io/hasBypass", 1), false},
        {"inputs true", edited(kDm2Acd, "/io/inputs", true), true},
        {"outputs a string", edited(kDm2Acd, "/io/outputs", "2"), false},
        {"controlType missing", edited(kDm2Acd, "/parameters/1/controlType"), false},
        {"min a string", edited(kDm2Acd, "/parameters/0/min", "0"), false},
        {"listItems with a number", edited(kDm2Acd, "/parameters/2/listItems/1", 3), false},
        {"parameters an object", edited(kDm2Acd, "/parameters", json::object()), false},
        {"io missing", edited(kDm2Acd, "/io"), false},
    };
    for (const Case& c : cases) {
        if (c.reads) {
            EXPECT_NO_THROW(c.document.get<AcdData>()) << c.what;
        } else {
            EXPECT_THROW(c.document.get<AcdData>(), json::exception) << c.what;
        }
    }
}

TEST(ModelDescriptorFormat, ReadsOnlyTheKeysItHoldsAndWritesThemBack) {
    json document = json::parse(kDm2Acd);
    document["io"]["inputs"] = 2.9;
    document["parameters"].push_back({{"controlId", "steps"}, {"controlType", "list"}, {"listItems", json::array()}});
    const AcdData data = document.get<AcdData>();

    EXPECT_EQ(data.velmarId, "ACD_DM2");
    EXPECT_EQ(data.info.tapTempo, "time");
    EXPECT_EQ(data.info.tapTempoParam, "DelayTime");
    EXPECT_TRUE(data.hasBypass);
    EXPECT_EQ(data.inputs, 2);
    ASSERT_EQ(data.parameters.size(), 6u);
    EXPECT_EQ(data.parameters[1].max, 6.666666666666667f);
    EXPECT_FALSE(data.parameters[3].min.has_value()); // a bool has no range
    EXPECT_TRUE(data.parameters[3].listItems.empty());
    EXPECT_EQ(data.parameters[4].min, -12.0f);
    // Two controls with one id are both kept; an empty "listItems" is no "listItems".
    EXPECT_EQ(data.parameters[5].controlId, "steps");
    EXPECT_TRUE(data.parameters[5].listItems.empty());

    const json written = data;
    EXPECT_EQ(written.get<AcdData>(), data);
    EXPECT_FALSE(written.at("info").contains("algoName"));
    EXPECT_FALSE(written.at("parameters").at(0).contains("name"));
    EXPECT_TRUE(written.at("parameters").at(0).at("min").is_number_float());
    EXPECT_FALSE(written.at("parameters").at(3).contains("min"));
    EXPECT_FALSE(written.at("parameters").at(5).contains("listItems"));
}

} // namespace
