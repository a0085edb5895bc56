/*
 * Checks how a parameter change function travels through JSON, where the number in valueType
 * decides how valueA and valueB are read. The same number is the index of the value variant: 0
 * holds nothing, 1 an int, 2 a float, 3 a bool and 4 a string. document() supplies a complete
 * object, and the reading tests vary its type and values, or erase and replace single keys, before
 * converting it with get. The writing tests start from the struct instead and cover matching,
 * mismatched and unset values.
 */
#include <gtest/gtest.h>

#include <utility>

#include <nlohmann/json.hpp>

#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FtswParameterChangeFunction.h"
#include "dsp4-utility/Exception.h"

namespace vlx {
namespace {

using nlohmann::json;

// Builds an object with all keys present. valueType is passed as JSON text so that callers can
// choose its JSON type as well: 1 gives a number, "1" in quotes a string and true a boolean.
json document(const char* valueType, json valueA, json valueB) {
    return {{"func", "param"},
            {"groupId", "G1"},
            {"nodeId", "amp"},
            {"parameterId", "gain"},
            {"valueType", json::parse(valueType)},
            {"valueA", valueA},
            {"valueB", valueB},
            {"colorA", 5},
            {"colorB", 6},
            {"customLabel", "L"},
            {"switchType", 1},
            {"isActive", false},
            {"linkGroup", 2}};
}

TEST(FtswParameterChangeFunctionTest, TypedValuesRoundTrip) {
    // Both values of a row share a type, as the writer demands, and the rows run through the
    // variant indexes 1 to 4. The strings are built explicitly because under older std::variant
    // rules a bare literal could select the bool alternative.
    const FtswParameterValue values[][2] = {{3, 7}, {0.5f, 0.25f}, {true, false}, {std::string("a"), std::string("b")}};
    for (const auto& pair : values) {
        FtswParameterChangeFunction function;
        function.groupId = "G2";
        function.nodeId = "n";
        function.parameterId = "p";
        function.valueA = pair[0];
        function.valueB = pair[1];
        // Not part of the JSON, so it must come back as 0 below.
        function.reserved = 42;
        function.colorA = RgbColor::CyanDimmed;
        function.customLabel = "Boost";
        function.switchType = SwitchType::Momentary;
        function.isActive = false;
        function.linkGroup = LinkGroup{3};
        const json written = function;
        EXPECT_EQ(written["valueType"], pair[0].index());
        const auto read = written.get<FtswParameterChangeFunction>();
        EXPECT_EQ(read.valueA, function.valueA);
        EXPECT_EQ(read.valueB, function.valueB);
        EXPECT_EQ(read.reserved, 0u);
        // Comparing the JSON covers the ids, colours, label, switch type and link group in one
        // step.
        EXPECT_EQ(json(read), written) << written.dump();
    }
}

// The two values must hold the same alternative; here one is a float and the other an int.
TEST(FtswParameterChangeFunctionTest, ValuesOfDifferentTypesAreNotWritten) {
    FtswParameterChangeFunction function;
    function.valueA = 0.5f;
    function.valueB = 1;
    json written;
    try {
        // Called directly, not through a json conversion, so that the partly filled object can
        // still be examined after the exception.
        to_json(written, function);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Parameter assignment types are not matching."), std::string::npos);
    }
    // The error comes in the middle of writing: valueA is already in the object and valueType is
    // not. A caller that catches the exception must not use the object as a complete record.
    EXPECT_TRUE(written.contains("valueA"));
    EXPECT_FALSE(written.contains("valueType"));
}

// Two unset values count as matching types, so a default function can be written. Type 0 then
// makes the reader leave both values empty again.
TEST(FtswParameterChangeFunctionTest, UnsetValuesWriteNullAndReadBackEmpty) {
    const json written = FtswParameterChangeFunction{};
    EXPECT_TRUE(written["valueA"].is_null());
    EXPECT_TRUE(written["valueB"].is_null());
    EXPECT_EQ(written["valueType"], 0);
    const auto read = written.get<FtswParameterChangeFunction>();
    EXPECT_EQ(read.valueA.index(), 0u);
    EXPECT_EQ(read.valueB.index(), 0u);
    EXPECT_EQ(json(read), written);
}

TEST(FtswParameterChangeFunctionTest, ValuesAreReadAsTheValueTypeSays) {
    struct Case {
        const char* name;
        const char* valueType;
        json valueA;
        FtswParameterValue expected;
    };
    const Case cases[] = {
        {"float from integer", "2", 3, 3.0f},
        {"float from true", "2", true, 1.0f},
        {"float from false", "2", false, 0.0f},
        {"int from true", "1", true, 1},
        {"int from false", "1", false, 0},
        {"int cut toward zero", "1", -2.75, -2},
        {"bool", "3", true, true},
        {"string", "4", "x", std::string("x")},
        {"unknown type", "9", "ignored", std::monostate{}},
        {"uninitialised type", "0", "ignored", std::monostate{}},
    };
    for (const auto& c : cases) {
        // The same input goes into both values, so the two must convert alike.
        const auto read = document(c.valueType, c.valueA, c.valueA).get<FtswParameterChangeFunction>();
        EXPECT_EQ(read.valueA, c.expected) << c.name;
        EXPECT_EQ(read.valueB, c.expected) << c.name;
        // The other fields must be read even when the value type is unknown. Colour 5 in the
        // document is OrangeFull.
        EXPECT_EQ(read.colorA, RgbColor::OrangeFull) << c.name;
        EXPECT_EQ(read.customLabel, "L") << c.name;
        EXPECT_EQ(read.linkGroup, LinkGroup{2}) << c.name;
    }
}

// The colours, the switch type and the link group take any number their 32 bits hold.
TEST(FtswParameterChangeFunctionTest, EnumerationNumbersAreTakenUnvalidated) {
    auto object = document("1", 1, 1);
    object["colorA"] = 1000000000;
    object["colorB"] = -1;
    object["switchType"] = 2;
    object["linkGroup"] = 5;
    const auto read = object.get<FtswParameterChangeFunction>();
    EXPECT_EQ(static_cast<int32_t>(read.colorA), 1000000000);
    EXPECT_EQ(static_cast<int32_t>(read.colorB), -1);
    EXPECT_EQ(static_cast<int32_t>(read.switchType), 2);
    EXPECT_EQ(static_cast<int32_t>(read.linkGroup), 5);
    // The unnamed number is also written out again unchanged.
    EXPECT_EQ(json(read)["colorA"], 1000000000);
}

TEST(FtswParameterChangeFunctionTest, MalformedObjectsAreRefused) {
    // Each call builds a fresh document, so one case cannot affect another.
    auto withoutKey = [](const char* valueType, const char* key) {
        auto object = document(valueType, 1, 1);
        object.erase(key);
        return object;
    };
    // Assigning through operator[] replaces the value document() put there; the rest of the object
    // stays valid, so the error can only come from this field.
    auto withField = [](const char* key, json value) {
        auto object = document("1", 1, 1);
        object[key] = std::move(value);
        return object;
    };
    struct Case {
        const char* name;
        json object;
        const char* error;
    };
    // For the int type both kinds of overflow are refused: 1e12 as a floating-point number and
    // 4294967297 as a whole number, which would wrap to 1 if it were merely cast to 32 bits.
    const Case cases[] = {
        {"float type, text value", document("2", "x", "x"),
         "[json.exception.type_error.302] type must be number, but is string"},
        {"bool type, number value", document("3", 1, 1),
         "[json.exception.type_error.302] type must be boolean, but is number"},
        {"no customLabel", withoutKey("1", "customLabel"),
         "[json.exception.out_of_range.403] key 'customLabel' not found"},
        {"no valueA", withoutKey("1", "valueA"), "[json.exception.out_of_range.403] key 'valueA' not found"},
        {"valueType text", document("\"1\"", 1, 1),
         "[json.exception.type_error.302] type must be number, but is string"},
        {"valueType a boolean", document("true", 1, 1),
         "[json.exception.type_error.302] type must be number, but is boolean"},
        {"not an object", json::array(), "[json.exception.type_error.304] cannot use at() with array"},
        {"int beyond the range", document("1", 1e12, 1e12), ""},
        {"whole number beyond int", document("1", 4294967297LL, 4294967297LL), ""},
        {"colour beyond int32", withField("colorA", 2147483648LL), ""},
        // The colours and the switch type take numbers only, where the values take a boolean.
        {"colour a boolean", withField("colorB", true),
         "[json.exception.type_error.302] type must be number, but is boolean"},
        {"switch type a boolean", withField("switchType", false),
         "[json.exception.type_error.302] type must be number, but is boolean"},
    };
    for (const auto& c : cases) {
        try {
            (void)c.object.get<FtswParameterChangeFunction>();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::exception& error) {
            // The expected text may stand anywhere in the message, not just at its start.
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

// linkGroup is the one key outside the values that this test shows to be optional; customLabel,
// for example, is required.
TEST(FtswParameterChangeFunctionTest, OptionalLinkGroupAndValuesOfUnusableTypes) {
    auto object = document("1", 1, 1);
    object.erase("linkGroup");
    EXPECT_EQ(object.get<FtswParameterChangeFunction>().linkGroup, LinkGroup::Off);

    // With types 0 and 9 the reader does not ask for valueA and valueB, so objects without them
    // are accepted. Under type 1 a missing valueA is an error.
    for (const char* valueType : {"0", "9"}) {
        auto noValues = document(valueType, 1, 1);
        noValues.erase("valueA");
        noValues.erase("valueB");
        EXPECT_NO_THROW((void)noValues.get<FtswParameterChangeFunction>()) << valueType;
    }
}

} // namespace
} // namespace vlx
