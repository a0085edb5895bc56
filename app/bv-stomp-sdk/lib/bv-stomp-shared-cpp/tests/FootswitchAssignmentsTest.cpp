/*
 * Tests the footswitch assignments: twenty addresses, each with up to five functions in
 * consecutive places. Functions are recognised by their index in the FootswitchFunction variant,
 * so 0 is the default amp-control-1 function, 6 tap, 8 tuner and 11 looper; reordering the variant
 * breaks these checks. The tests cover editing by address and place, then reading and writing
 * whole documents, including what a failed read leaves behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"
#include "dsp4-utility/Exception.h"

namespace vlx {
namespace {

using nlohmann::json;

// Takes any number, so that tests can also form addresses outside 0 to 19.
FootswitchAddress address(int32_t n) {
    return FootswitchAddress{n};
}

// Gives every footswitch its own copy of the same entries; by default each has an empty array.
json footswitches(std::size_t count, json entries = json::array()) {
    json document = json::array();
    for (std::size_t i = 0; i < count; ++i) {
        document.push_back(entries);
    }
    return document;
}

// The smallest usable entry: "func" selects the kind and the other fields keep their defaults.
const json tap = {{"func", "tap"}};

TEST(FootswitchAssignmentsTest, SetFillsEarlierPlacesWithDefaultFunctions) {
    FootswitchAssignments assignments;
    // Place 3 of an empty footswitch needs places 0 to 2 to exist, so three fillers and the tuner
    // make four functions.
    ASSERT_TRUE(assignments.setFunction(address(19), 3, FtswTunerFunction{}));
    ASSERT_EQ(assignments.getFunctionCount(address(19)), 4u);
    for (unsigned int place = 0; place < 3; ++place) {
        EXPECT_EQ(assignments.getFunction(address(19), place)->get().index(), 0u) << place;
    }
    EXPECT_EQ(assignments.getFunction(address(19), 3)->get().index(), 8u);

    // Setting an existing place replaces it.
    ASSERT_TRUE(assignments.setFunction(address(19), 0, FtswTapFunction{}));
    EXPECT_EQ(assignments.getFunctionCount(address(19)), 4u);
    EXPECT_EQ(assignments.getFunction(address(19), 0)->get().index(), 6u);
}

TEST(FootswitchAssignmentsTest, ClearMovesLaterFunctionsUp) {
    FootswitchAssignments assignments;
    assignments.setFunction(address(2), 0, FtswTapFunction{});
    assignments.setFunction(address(2), 1, FtswTunerFunction{});
    assignments.setFunction(address(2), 2, FtswLooperFunction{});
    // Taking out the tuner moves the looper from place 2 to place 1, so place 2 is then past the
    // end and refused.
    ASSERT_TRUE(assignments.clearFunction(address(2), 1));
    ASSERT_EQ(assignments.getFunctionCount(address(2)), 2u);
    EXPECT_EQ(assignments.getFunction(address(2), 0)->get().index(), 6u);
    EXPECT_EQ(assignments.getFunction(address(2), 1)->get().index(), 11u);
    EXPECT_FALSE(assignments.clearFunction(address(2), 2));
    EXPECT_FALSE(assignments.getFunction(address(2), 2).has_value());
}

TEST(FootswitchAssignmentsTest, BadAddressesAndPlacesAreRefused) {
    struct Case {
        const char* name;
        int32_t address;
        unsigned int place;
    };
    // Places run from 0 to 4, so 5 is the first one refused. The huge place would wrap to 0 if a
    // check added one to it in 32 bits.
    const Case cases[] = {
        {"address 20", 20, 0}, {"negative address", -1, 0}, {"place 5", 0, 5}, {"huge place", 0, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        FootswitchAssignments assignments;
        // One function is stored first, so the comparison below would show a refused call that
        // changed or removed it.
        assignments.setFunction(address(0), 0, FtswTapFunction{});
        EXPECT_FALSE(assignments.setFunction(address(c.address), c.place, FtswTunerFunction{})) << c.name;
        EXPECT_FALSE(assignments.clearFunction(address(c.address), c.place)) << c.name;
        EXPECT_FALSE(assignments.getFunction(address(c.address), c.place).has_value()) << c.name;
        EXPECT_EQ(json(assignments), [] {
            FootswitchAssignments expected;
            expected.setFunction(address(0), 0, FtswTapFunction{});
            return json(expected);
        }()) << c.name;
    }
    FootswitchAssignments assignments;
    EXPECT_EQ(assignments.getFunctionCount(address(20)), 0u);
    EXPECT_EQ(assignments.getFunctionCount(address(-5)), 0u);
}

TEST(FootswitchAssignmentsTest, NewModelWritesTwentyEmptyArraysAndReadsBack) {
    // A footswitch without functions is written as an empty array, not as null, and all twenty are
    // present.
    const json written = FootswitchAssignments{};
    EXPECT_EQ(written, footswitches(20));
    const auto read = written.get<FootswitchAssignments>();
    EXPECT_EQ(json(read), written);
}

TEST(FootswitchAssignmentsTest, FilledModelRoundTrips) {
    FootswitchAssignments assignments;
    FtswParameterChangeFunction param;
    // Both values must hold the same type, or writing the model throws.
    param.valueA = std::string("a");
    param.valueB = std::string("b");
    // Place 4 is the last one, so this fills the footswitch: four default functions and the
    // parameter change.
    assignments.setFunction(address(0), 4, param);
    assignments.setFunction(address(13), 0, FtswSceneFunction{});
    const json written = assignments;
    EXPECT_EQ(written[0].size(), 5u);
    EXPECT_EQ(written[13][0]["func"], "scene");
    EXPECT_EQ(json(written.get<FootswitchAssignments>()), written);
}

TEST(FootswitchAssignmentsTest, ReadsTenOrTwentyFootswitches) {
    const auto ten = footswitches(10, json::array({tap})).get<FootswitchAssignments>();
    for (int32_t n = 0; n < 20; ++n) {
        // A document of ten fills addresses 0 to 9 and leaves 10 to 19 without functions.
        EXPECT_EQ(ten.getFunctionCount(address(n)), n < 10 ? 1u : 0u) << n;
    }
    const auto twenty = footswitches(20, json::array({tap, tap})).get<FootswitchAssignments>();
    EXPECT_EQ(twenty.getFunctionCount(address(19)), 2u);

    // Empty entries are skipped; an unknown kind becomes the default function.
    const auto skipped =
        footswitches(10, json::parse(R"([null, {}, [], {"func": "Looper"}])")).get<FootswitchAssignments>();
    ASSERT_EQ(skipped.getFunctionCount(address(0)), 1u);
    EXPECT_EQ(skipped.getFunction(address(0), 0)->get().index(), 0u);
}

TEST(FootswitchAssignmentsTest, MalformedDocumentsAreRefused) {
    // Six entries but five functions: the null is not stored, yet it counts toward the limit of
    // five. The five taps are kept despite the error.
    auto sixWithNull = json::array({tap, tap, nullptr, tap, tap, tap});
    auto firstSix = footswitches(10);
    firstSix[0] = sixWithNull;
    auto badFunction = footswitches(20);
    badFunction[3] = json::array({json{{"func", 4}}});
    auto objectFootswitch = footswitches(10);
    objectFootswitch[1] = json{{"func", "tap"}};
    struct Case {
        const char* name;
        json document;
        const char* text;
        std::size_t firstCount;
    };
    // firstCount is what footswitch 0 holds after the failure. With 15 or 21 footswitches it is 1,
    // because functions are stored before the count is refused. The bad function sits in
    // footswitch 3 and footswitch 0 is empty there, hence 0.
    const Case cases[] = {
        {"fifteen", footswitches(15, json::array({tap})), "Incorrect footswitch count in preset. Count: 15", 1},
        {"none", json::array(), "Incorrect footswitch count in preset. Count: 0", 0},
        {"twenty-one", footswitches(21, json::array({tap})), "Too many footswitches in preset.", 1},
        {"six entries", firstSix, "Too many footswitch assignments in preset.", 5},
        {"bad function", badFunction, "type must be string, but is number", 0},
        {"object footswitch", objectFootswitch, "Footswitch assignments are not an array", 0},
        {"object document", json{{"a", json::array()}}, "Footswitch assignments are not an array", 0},
    };
    for (const auto& c : cases) {
        FootswitchAssignments assignments;
        try {
            from_json(c.document, assignments);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << c.name << ": " << error.what();
        }
        EXPECT_EQ(assignments.getFunctionCount(address(0)), c.firstCount) << c.name;
    }
}

TEST(FootswitchAssignmentsTest, WritingIntoANonArrayFails) {
    // An object cannot be appended to, and the library's type error must reach the caller instead
    // of the object being overwritten.
    json target = json::object();
    EXPECT_THROW(to_json(target, FootswitchAssignments{}), json::type_error);
}

} // namespace
} // namespace vlx
