/*
 * Tests the expression pedal assignments: one function list for each of five pedals, edited by
 * index and converted to and from JSON. The helpers build a MIDI function marked by its cc number,
 * an empty document and a complete parameter object, which the tests then alter one detail at a
 * time. Edits are checked through counts and cc numbers, documents by comparing JSON or by
 * searching the error text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"
#include "dsp4-utility/Exception.h"

namespace vlx {
namespace {

using nlohmann::json;

ExpMidiFunction midiWithCc(int cc) {
    ExpMidiFunction function;
    function.cc = cc;
    return function;
}

// The caller must know that a function is present, since dereferencing an empty optional is
// undefined. A function of another kind raises std::bad_variant_access.
int ccOf(const std::optional<ExpressionPedalFunction>& function) {
    return std::get<ExpMidiFunction>(*function).cc;
}

// All five keys are present with null lists, which is what a model without functions writes. Tests
// start from it so that only the key they change can cause a failure.
json emptyDocument() {
    return {{"exp1", nullptr}, {"exp2", nullptr}, {"midiExp1", nullptr}, {"midiExp2", nullptr}, {"toe", nullptr}};
}

// heel and toe are plain JSON so that a test can pass values that do not suit valueType. The last
// three fields differ from their defaults of 0, true and false, so a reader that ignored them
// would be noticed.
json paramObject(const char* valueType, json heel, json toe) {
    return {{"func", "param"},        {"nodeId", "n"},       {"paramId", "p"},  {"taper", "t10"},
            {"valueType", valueType}, {"groupId", "G3"},     {"heel", heel},    {"toe", toe},
            {"expAutoOn", 2},         {"expAutoOff", false}, {"liveMode", true}};
}

TEST(ExpPedalAssignmentsTest, ListsAreKeptPerPedal) {
    const ExpPedalType pedals[] = {ExpPedalType::Exp1, ExpPedalType::Exp2, ExpPedalType::ExpMidi1,
                                   ExpPedalType::ExpMidi2, ExpPedalType::ToeSwitch};
    ExpPedalAssignments assignments;
    for (int i = 0; i < 5; ++i) {
        // Pedal i receives i + 1 functions numbered from 10 * i; the third gets 20, 21 and 22.
        // Different lengths and numbers reveal any list shared or swapped between pedals.
        for (int n = 0; n <= i; ++n) {
            ASSERT_TRUE(assignments.addFunction(pedals[i], midiWithCc(10 * i + n)));
        }
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(assignments.getFunctionCount(pedals[i]), static_cast<std::size_t>(i + 1)) << i;
        EXPECT_EQ(ccOf(assignments.getFunction(pedals[i], 0)), 10 * i) << i;
    }
}

TEST(ExpPedalAssignmentsTest, IndexedOperationsRefuseIndicesPastTheEnd) {
    ExpPedalAssignments assignments;
    EXPECT_FALSE(assignments.changeFunction(ExpPedalType::Exp1, 0, midiWithCc(1)));
    ASSERT_TRUE(assignments.addFunction(ExpPedalType::Exp1, ExpOnOffFunction{}));
    // Changing may also replace the kind: the on-off function gives way to a MIDI one, and the
    // count stays at one.
    ASSERT_TRUE(assignments.changeFunction(ExpPedalType::Exp1, 0, midiWithCc(1)));
    EXPECT_EQ(ccOf(assignments.getFunction(ExpPedalType::Exp1, 0)), 1);
    EXPECT_EQ(assignments.getFunctionCount(ExpPedalType::Exp1), 1u);

    assignments.addFunction(ExpPedalType::Exp2, midiWithCc(2));
    EXPECT_FALSE(assignments.getFunction(ExpPedalType::Exp2, 1).has_value());
    EXPECT_FALSE(assignments.removeFunction(ExpPedalType::Exp2, 1));

    // Removes first from the end and then from the front. After 4 goes, 3 is left; 5 is added
    // behind it, and removing place 0 must move 5 to the front.
    assignments.addFunction(ExpPedalType::ToeSwitch, midiWithCc(3));
    assignments.addFunction(ExpPedalType::ToeSwitch, midiWithCc(4));
    ASSERT_TRUE(assignments.removeFunction(ExpPedalType::ToeSwitch, 1));
    ASSERT_EQ(assignments.getFunctionCount(ExpPedalType::ToeSwitch), 1u);
    EXPECT_EQ(ccOf(assignments.getFunction(ExpPedalType::ToeSwitch, 0)), 3);
    ASSERT_TRUE(assignments.addFunction(ExpPedalType::ToeSwitch, midiWithCc(5)));
    ASSERT_TRUE(assignments.removeFunction(ExpPedalType::ToeSwitch, 0));
    EXPECT_EQ(ccOf(assignments.getFunction(ExpPedalType::ToeSwitch, 0)), 5);
}

TEST(ExpPedalAssignmentsTest, UnknownPedalTypesAreRefused) {
    // None of these numbers is a pedal. Every operation must refuse them without throwing, and the
    // final comparison shows that no real pedal's list was touched.
    for (int32_t value : {5, -1, 1000}) {
        const auto type = ExpPedalType{value};
        ExpPedalAssignments assignments;
        EXPECT_FALSE(assignments.addFunction(type, midiWithCc(1))) << value;
        EXPECT_EQ(assignments.getFunctionCount(type), 0u) << value;
        EXPECT_FALSE(assignments.changeFunction(type, 0, midiWithCc(1))) << value;
        EXPECT_FALSE(assignments.removeFunction(type, 0)) << value;
        EXPECT_FALSE(assignments.getFunction(type, 0).has_value()) << value;
        EXPECT_EQ(json(assignments), emptyDocument()) << value;
    }
}

TEST(ExpPedalAssignmentsTest, EmptyModelWritesNullLists) {
    // The exact text can be compared because the library keeps object keys sorted by name.
    EXPECT_EQ(json(ExpPedalAssignments{}).dump(),
              R"({"exp1":null,"exp2":null,"midiExp1":null,"midiExp2":null,"toe":null})");
}

TEST(ExpPedalAssignmentsTest, ReadingSkipsEmptyElementsAndFillsDefaults) {
    // Every pedal key is present, as the reader requires; only the contents are empty, in the
    // forms null, [] and [{}]. The single MIDI function names nothing but its kind, so all its
    // other fields must come from defaults.
    const auto document =
        json::parse(R"({"exp1": [{"func": "midi"}], "exp2": null, "midiExp1": [], "midiExp2": [{}], "toe": []})");
    const auto assignments = document.get<ExpPedalAssignments>();
    ASSERT_EQ(assignments.getFunctionCount(ExpPedalType::Exp1), 1u);
    for (auto type : {ExpPedalType::Exp2, ExpPedalType::ExpMidi1, ExpPedalType::ExpMidi2, ExpPedalType::ToeSwitch}) {
        EXPECT_EQ(assignments.getFunctionCount(type), 0u);
    }
    const auto midi = std::get<ExpMidiFunction>(*assignments.getFunction(ExpPedalType::Exp1, 0));
    EXPECT_EQ(midi.channel, 0);
    EXPECT_EQ(midi.cc, 0);
    EXPECT_EQ(midi.heel, 0);
    EXPECT_EQ(midi.toe, 127);
    EXPECT_EQ(midi.taper, "t50");
    EXPECT_FALSE(midi.liveMode);

    // A function can also be read on its own, and its missing groupId takes the default.
    const auto onOff = json{{"func", "on-off"}, {"nodeId", "x"}}.get<ExpOnOffFunction>();
    EXPECT_EQ(onOff.nodeId, "x");
    EXPECT_EQ(onOff.groupId, "M1");
}

TEST(ExpPedalAssignmentsTest, FilledModelRoundTrips) {
    ExpPedalAssignments assignments;
    ExpMidiFunction midi;
    midi.channel = 2;
    midi.cc = 11;
    midi.liveMode = true;
    ExpOnOffFunction onOff;
    onOff.nodeId = "drive";
    onOff.groupId = "G1";
    // One parameter function for each value type. The fractions 0.25 and 0.75 are exact in binary,
    // so passing through float does not change them.
    const ExpressionPedalFunction params[] = {paramObject("int", 1, 9).get<ExpParamFunction>(),
                                              paramObject("float", 0.25, 0.75).get<ExpParamFunction>(),
                                              paramObject("string", "a", "b").get<ExpParamFunction>(),
                                              paramObject("bool", true, false).get<ExpParamFunction>()};
    assignments.addFunction(ExpPedalType::Exp1, midi);
    assignments.addFunction(ExpPedalType::Exp1, onOff);
    for (const auto& param : params) {
        assignments.addFunction(ExpPedalType::ToeSwitch, param);
    }
    const json written = assignments;
    EXPECT_TRUE(written["exp2"].is_null());
    EXPECT_EQ(written["toe"].size(), 4u);
    // Equality with the source object also proves that the writer emits all eleven keys and no
    // others.
    EXPECT_EQ(written["toe"][0], paramObject("int", 1, 9));
    // The models are compared through their JSON, so this covers just the fields that are written.
    EXPECT_EQ(json(written.get<ExpPedalAssignments>()), written);
}

TEST(ExpPedalAssignmentsTest, ParameterValuesFollowTheValueType) {
    struct Case {
        const char* name;
        const char* valueType;
        json heel;
        FtswParameterValue expected;
    };
    // Variants are equal only if they hold the same type, so the int 0 expected from 0.75 would
    // not match a float 0. The fraction is cut toward zero. The string is spelled out as
    // std::string because a bare literal could select the bool alternative under the earlier C++17
    // rules.
    const Case cases[] = {
        {"float", "float", 0.25, 0.25f},     {"int from float", "int", 0.75, 0},
        {"int from integer", "int", -3, -3}, {"string", "string", "s", std::string("s")},
        {"bool", "bool", false, false},
    };
    for (const auto& c : cases) {
        // The same value goes to both ends, so heel and toe are each checked for every type.
        const auto param = paramObject(c.valueType, c.heel, c.heel).get<ExpParamFunction>();
        EXPECT_EQ(param.heel, c.expected) << c.name;
        EXPECT_EQ(param.toe, c.expected) << c.name;
        EXPECT_EQ(param.expAutoOn, 2) << c.name;
        EXPECT_FALSE(param.expAutoOff) << c.name;
        EXPECT_TRUE(param.liveMode) << c.name;
    }

    // These three keys may be missing. An absent expAutoOff means true, not false.
    auto withoutOptional = paramObject("int", 1, 2);
    withoutOptional.erase("expAutoOn");
    withoutOptional.erase("expAutoOff");
    withoutOptional.erase("liveMode");
    const auto param = withoutOptional.get<ExpParamFunction>();
    EXPECT_EQ(param.expAutoOn, 0);
    EXPECT_TRUE(param.expAutoOff);
    EXPECT_FALSE(param.liveMode);
}

TEST(ExpPedalAssignmentsTest, UnsetParameterValuesAreLeftOut) {
    // A default function holds unset values, and their keys are omitted here; the footswitch
    // writer stores null for them instead.
    const json written = ExpressionPedalFunction{ExpParamFunction{}};
    EXPECT_FALSE(written.contains("heel"));
    EXPECT_FALSE(written.contains("toe"));
    EXPECT_EQ(written["func"], "param");
}

TEST(ExpPedalAssignmentsTest, MalformedDocumentsAreRefused) {
    // Replaces one list in an otherwise valid document, so the error can come only from that list.
    auto withList = [](const char* key, json list) {
        auto document = emptyDocument();
        document[key] = std::move(list);
        return document;
    };
    auto withoutToe = emptyDocument();
    withoutToe.erase("toe");
    auto paramWithNodeNumber = paramObject("int", 1, 2);
    paramWithNodeNumber["nodeId"] = 4;
    auto paramWithout = [](const char* key) {
        auto object = paramObject("int", 1, 2);
        object.erase(key);
        return object;
    };
    struct Case {
        const char* name;
        json document;
        const char* text;
    };
    // Each text is a fragment of the expected message. The large integers are chosen to look
    // harmless if narrowed: 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, and its
    // negative to -1. Likewise 1e300 is far above the largest float, about 3.4e38, and 1e20 above
    // any int. They must be refused, not converted.
    const Case cases[] = {
        {"no toe key", withoutToe, "key 'toe' not found"},
        {"unknown func", withList("exp1", json::array({json{{"func", "wah"}}})),
         "Unknown function type found in json. wah"},
        {"func missing", withList("exp1", json::array({json{{"cc", 1}}})), "key 'func' not found"},
        {"bad value type", withList("exp2", json::array({paramObject("double", 1, 2)})),
         "Incompatible type received while parsing exp json data."},
        {"param without heel", withList("exp2", json::array({paramWithout("heel")})), "key 'heel' not found"},
        {"param without taper", withList("exp2", json::array({paramWithout("taper")})), "key 'taper' not found"},
        {"param nodeId number", withList("exp2", json::array({paramWithNodeNumber})),
         "type must be string, but is number"},
        {"bool from number", withList("exp2", json::array({paramObject("bool", 1, 0)})),
         "type must be boolean, but is number"},
        {"midi cc text", withList("midiExp1", json::array({json{{"func", "midi"}, {"cc", "7"}}})),
         "type must be number, but is string"},
        {"int beyond the range", withList("midiExp2", json::array({json{{"func", "midi"}, {"cc", 1e20}}})),
         "Number out of range"},
        {"float beyond the range", withList("toe", json::array({paramObject("float", 1e300, 0)})),
         "Number out of range"},
        {"int from boolean", withList("exp2", json::array({paramObject("int", true, 0)})), "Number expected: boolean"},
        {"midi channel beyond int",
         withList("midiExp1", json::array({json{{"func", "midi"}, {"channel", 4294967297LL}}})), "Number out of range"},
        {"int value beyond int", withList("exp1", json::array({paramObject("int", 0, -4294967297LL)})),
         "Number out of range"},
        {"list an object", withList("exp1", json{{"a", {{"func", "midi"}}}}), "not an array"},
        {"document an array", json::array(), "cannot use at() with array"},
    };
    for (const auto& c : cases) {
        // A new model for each case, since a failed read may leave functions behind.
        ExpPedalAssignments assignments;
        try {
            from_json(c.document, assignments);
            // Without this line a document that is wrongly accepted would pass unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << c.name << ": " << error.what();
        }
    }

    // Functions read before the failure stay, and reading appends to what the model held.
    ExpPedalAssignments assignments;
    // One function is held beforehand and one is read before "wah" fails, which gives the two
    // expected below.
    assignments.addFunction(ExpPedalType::Exp1, midiWithCc(1));
    auto document = withList("exp1", json::array({json{{"func", "midi"}}, json{{"func", "wah"}}}));
    EXPECT_THROW(from_json(document, assignments), Exception);
    EXPECT_EQ(assignments.getFunctionCount(ExpPedalType::Exp1), 2u);
}

} // namespace
} // namespace vlx
