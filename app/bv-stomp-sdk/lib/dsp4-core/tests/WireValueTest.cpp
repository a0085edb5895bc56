// Wire values from what the user interface holds, and display positions from wire values.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dsp4-core/CddAcdTranslator/DisplayValueTranslator.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/Exception.h"

namespace {

using vlx::WireValueVariant;
using W = WireValueTranslator;

// Builds a parameter with a fixed id, so the type string, the range and the items are what tell
// cases apart. A bound left out, or given as {}, stays nullopt, which differs from 0: "continuous"
// without bounds must fail to convert, while 0..1 must work.
AcdParameter parameter(const std::string& type, std::optional<float> min = std::nullopt,
                       std::optional<float> max = std::nullopt, std::vector<std::string> items = {}) {
    AcdParameter p;
    p.controlId = "control";
    p.controlType = type;
    p.min = min;
    p.max = max;
    p.listItems = std::move(items);
    return p;
}

// Builds the user interface's side of a control. The position of an entry, map value or cabinet id
// is its meaning: map[i] is the device-side number for display position i. An empty map means
// positions are used as they are, so {} and {0} are different cases.
UiElement element(std::vector<std::string> entries = {}, std::vector<std::int32_t> map = {},
                  std::vector<std::string> cabIds = {}) {
    UiElement e;
    e.controlId = "control";
    for (const std::string& entry : entries) {
        e.displayListItems.push_back({entry, ""});
    }
    e.acdListMap = std::move(map);
    e.cabIds = std::move(cabIds);
    return e;
}

// Either end may be nullopt, so that a half-filled acdMap can be tested: the pair replaces the
// parameter's own range only when both ends are set.
UiElement withAcdMap(std::optional<float> min, std::optional<float> max) {
    UiElement e = element();
    e.acdMap.min = min;
    e.acdMap.max = max;
    return e;
}

// Names the alternative as well as the value, because a failed index comparison is otherwise hard
// to read: bool true and int 1 would look alike. The explicit std::string return type gives
// std::visit the one result type it needs across alternatives, although the bool branch yields a
// char pointer.
std::string describe(const WireValueVariant& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The branches must be if constexpr: each instantiation compiles just the one for its
            // type, and neither joining a number to the text nor std::to_string of a string would
            // compile. The last branch takes whatever alternative is left, so a newly added one
            // must work with std::to_string.
            if constexpr (std::is_same_v<T, std::string>) {
                return "string \"" + v + "\"";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "bool true" : "bool false";
            } else if constexpr (std::is_same_v<T, float>) {
                return "float " + std::to_string(v);
            } else {
                return "int " + std::to_string(v);
            }
        },
        value);
}

// Makes the std::string before the variant sees it. A bare literal is a char pointer, which can
// convert to bool as well, and under older variant rules that alternative wins.
WireValueVariant text(const char* value) {
    return std::string(value);
}

struct Case {
    const char* what;
    // The call is deferred so that an exception arises inside the assertion in check, not while
    // the table is being built.
    std::function<WireValueVariant()> convert;
    // The literal's type is part of the expectation: 2 selects the int alternative, 2.0f the float
    // and true the bool.
    std::optional<WireValueVariant> expected; // nullopt: the conversion throws vlx::Exception
};

// Runs a table of cases. A missing throw or a wrong value is reported and the loop goes on, but an
// ASSERT failure returns from this function, leaving the table's later cases unrun.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.expected) {
            EXPECT_THROW(c.convert(), vlx::Exception);
            continue;
        }
        WireValueVariant result;
        ASSERT_NO_THROW(result = c.convert());
        // Must come before the value comparison: std::get<float> on an expectation of another type
        // would throw instead of reporting a mismatch.
        ASSERT_EQ(result.index(), c.expected->index()) << describe(result);
        if (const auto* number = std::get_if<float>(&result)) {
            // The tolerance is absolute. Near 260 neighbouring floats are about 3e-5 apart, so
            // there it amounts to equality; it gives room only to small values such as 0.75.
            EXPECT_NEAR(*number, std::get<float>(*c.expected), 1e-5f);
        } else {
            EXPECT_EQ(result, *c.expected) << describe(result);
        }
    }
}

const std::vector<std::string> kThree{"off", "low", "mid"};
const std::vector<std::string> kFour{"a", "b", "c", "d"};

// A float is a knob position from 0 to 1, clamped and then scaled: 20 + 0.5 * (500 - 20) = 260. A
// full acdMap takes the range's place and may run downward: 1 + 0.25 * (0 - 1) = 0.75. With one
// end missing, 0..10 applies and gives 2.5.
TEST(WireValues, FromFloat) {
    // NaN needs its own cases because it compares false with both bounds, so clamping doesn't stop
    // it, and it is unequal to 0, so a plain nonzero test would make it true.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // For lists the float is an index cut toward zero, not a fraction: 1.9 gives item 1, and -0.5
    // gives item 0 although it is negative. -1.5 becomes -1 and is refused, as is 1e30, which no
    // int can hold. Unlike knobs, lists aren't clamped.
    check({
        {"knob 20..500 at 0.5", [] { return W::fromFloat(element(), parameter("continuous", 20, 500), 0.5f); }, 260.0f},
        {"clamped above", [] { return W::fromFloat(element(), parameter("continuous", 20, 500), 1.7f); }, 500.0f},
        {"clamped below", [] { return W::fromFloat(element(), parameter("continuous", 20, 500), -0.2f); }, 20.0f},
        {"downward acdMap", [] { return W::fromFloat(withAcdMap(1, 0), parameter("continuous", 0, 1), 0.25f); }, 0.75f},
        {"acdMap with one end is ignored",
         [] { return W::fromFloat(withAcdMap(1, std::nullopt), parameter("continuous", 0, 10), 0.25f); }, 2.5f},
        {"equal bounds", [] { return W::fromFloat(element(), parameter("continuous", 1, 1), 0.3f); }, 1.0f},
        {"no range", [] { return W::fromFloat(element(), parameter("continuous"), 0.3f); }, std::nullopt},
        {"NaN continuous", [&] { return W::fromFloat(element(), parameter("continuous", 0, 1), nan); }, std::nullopt},
        {"bool at 0", [] { return W::fromFloat(element(), parameter("bool"), 0.0f); }, false},
        {"bool at 0.01", [] { return W::fromFloat(element(), parameter("bool"), 0.01f); }, true},
        {"NaN bool", [&] { return W::fromFloat(element(), parameter("bool"), nan); }, std::nullopt},
        {"list 1.9", [] { return W::fromFloat(element(), parameter("list", {}, {}, kThree), 1.9f); }, text("low")},
        {"list -0.5", [] { return W::fromFloat(element(), parameter("list", {}, {}, kThree), -0.5f); }, text("off")},
        {"list -1.5", [] { return W::fromFloat(element(), parameter("list", {}, {}, kThree), -1.5f); }, std::nullopt},
        {"list 3.0", [] { return W::fromFloat(element(), parameter("list", {}, {}, kThree), 3.0f); }, std::nullopt},
        {"list 1e30", [] { return W::fromFloat(element(), parameter("list", {}, {}, kThree), 1e30f); }, std::nullopt},
        {"list without items", [] { return W::fromFloat(element(), parameter("list"), 0.0f); }, std::nullopt},
        {"discrete", [] { return W::fromFloat(element(), parameter("discrete", 0, 2), 1.0f); }, std::nullopt},
        {"string", [] { return W::fromFloat(element(), parameter("string"), 0.0f); }, std::nullopt},
        {"no type", [] { return W::fromFloat(element(), parameter(""), 0.0f); }, std::nullopt},
    });
}

// An int is a display position. It goes through the map if there is one, and the number found
// there is then checked against the items, the range or, for bool, 0 and 1.
TEST(WireValues, FromInt) {
    check({
        {"list 2", [] { return W::fromInt(element(), parameter("list", {}, {}, kThree), 2); }, text("mid")},
        {"list 3", [] { return W::fromInt(element(), parameter("list", {}, {}, kThree), 3); }, std::nullopt},
        {"list -1", [] { return W::fromInt(element(), parameter("list", {}, {}, kThree), -1); }, std::nullopt},
        {"mapped list 2",
         [] {
             // Position 2 holds 3 in the map, and item 3 of kFour is "d"; without the map the
             // result would be "c".
             return W::fromInt(element({}, {0, 1, 3, 2}), parameter("list", {}, {}, kFour), 2);
         },
         text("d")},
        {"mapped list 4",
         [] {
             return W::fromInt(element({}, {0, 1, 3, 2}), parameter("list", {}, {}, kFour), 4);
         },
         std::nullopt},
        {"map naming no item",
         [] {
             // Position 1 is inside the map, but its value 7 is past the four items, so the bounds
             // are checked after mapping too.
             return W::fromInt(element({}, {0, 7}), parameter("list", {}, {}, kFour), 1);
         },
         std::nullopt},
        {"bool 1", [] { return W::fromInt(element(), parameter("bool"), 1); }, true},
        {"bool 0", [] { return W::fromInt(element(), parameter("bool"), 0); }, false},
        {"inverted bool 0",
         [] {
             return W::fromInt(element({}, {1, 0}), parameter("bool"), 0);
         },
         true},
        {"inverted bool 1",
         [] {
             return W::fromInt(element({}, {1, 0}), parameter("bool"), 1);
         },
         false},
        {"bool 5", [] { return W::fromInt(element(), parameter("bool"), 5); }, std::nullopt},
        {"discrete 2", [] { return W::fromInt(element(), parameter("discrete", 0, 2), 2); }, 2},
        {"discrete 3 of 0..2", [] { return W::fromInt(element(), parameter("discrete", 0, 2), 3); }, std::nullopt},
        {"discrete through map",
         [] {
             return W::fromInt(element({}, {2, 1, 0}), parameter("discrete", 0, 2), 0);
         },
         2},
        {"map value outside range", [] { return W::fromInt(element({}, {5}), parameter("discrete", 0, 2), 0); },
         std::nullopt},
        {"continuous", [] { return W::fromInt(element(), parameter("continuous", 0, 1), 0); }, std::nullopt},
    });

    // Position p holds p - 12, giving 25 positions, 0 to 24, for the values -12 to 12.
    std::vector<std::int32_t> semitones;
    for (int v = -12; v <= 12; ++v) {
        semitones.push_back(v);
    }
    const UiElement pitch = element({}, semitones);
    // The range is wider than the map's values, so position 24 giving 12 rather than 24 shows that
    // the map was used.
    EXPECT_EQ(W::fromInt(pitch, parameter("discrete", -24, 24), 0), WireValueVariant(-12));
    EXPECT_EQ(W::fromInt(pitch, parameter("discrete", -24, 24), 24), WireValueVariant(12));
    EXPECT_THROW(W::fromInt(pitch, parameter("discrete", -24, 24), 25), vlx::Exception);
    // Pins the message text, which the table can't check. If nothing were thrown this block would
    // stay silent; the "mapped list 4" case covers that.
    try {
        W::fromInt(element({}, {0, 1, 3, 2}), parameter("list", {}, {}, kFour), 4);
    } catch (const vlx::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Cant set int for controlType: list"), std::string::npos);
    }
}

// A string is matched exactly against the display entries, and its position then takes the same
// road as an int: "C" is entry 2, the map gives 3, and item 3 is "d".
TEST(WireValues, FromString) {
    const UiElement four = element({"A", "B", "C", "D"}, {0, 1, 3, 2});
    // With cabinet ids present the string is an id rather than an entry's text, and it is sent
    // unchanged. The parameter here has no items, so the id list alone decides what is accepted.
    const UiElement cabinets = element({"8x10", "1x15"}, {}, {"Ampeg810E", "FlipTop"});
    check({
        {"mapped entry 2", [&] { return W::fromString(four, parameter("list", {}, {}, kFour), "C"); }, text("d")},
        {"other letter case", [&] { return W::fromString(four, parameter("list", {}, {}, kFour), "c"); }, std::nullopt},
        {"unmapped entry",
         [] {
             return W::fromString(element({"x", "y"}), parameter("list", {}, {}, kThree), "y");
         },
         text("low")},
        {"entry beyond the items",
         [] {
             return W::fromString(element({"x", "y", "z", "w"}), parameter("list", {}, {}, kThree), "w");
         },
         std::nullopt},
        {"entry beyond the map",
         [] {
             // A map that is present but too short is an error. Falling back to the bare position
             // would wrongly give "low".
             return W::fromString(element({"x", "y"}, {0}), parameter("list", {}, {}, kThree), "y");
         },
         std::nullopt},
        {"cabinet id", [&] { return W::fromString(cabinets, parameter("list"), "FlipTop"); }, text("FlipTop")},
        {"cabinet id not offered", [&] { return W::fromString(cabinets, parameter("list"), "Vel57Wrennet"); },
         std::nullopt},
        {"inverted bool entry 0",
         [] {
             return W::fromString(element({"OFF", "ON"}, {1, 0}), parameter("bool"), "OFF");
         },
         true},
        {"plain bool entry 1",
         [] {
             return W::fromString(element({"Off", "On"}), parameter("bool"), "On");
         },
         true},
        {"bool map value 2",
         [] {
             return W::fromString(element({"Off", "On"}, {2, 0}), parameter("bool"), "Off");
         },
         std::nullopt},
        {"discrete through map",
         [] {
             return W::fromString(element({"x", "y"}, {2, 1}), parameter("discrete", 0, 2), "x");
         },
         2},
        {"continuous through map",
         [] {
             // The mapped -3 is the value itself, sent as a float, and not a 0..1 position to be
             // scaled.
             return W::fromString(element({"x", "y"}, {-3, 1}), parameter("continuous", -5, 5), "x");
         },
         -3.0f},
        {"discrete map value outside",
         [] { return W::fromString(element({"x"}, {9}), parameter("discrete", 0, 2), "x"); }, std::nullopt},
        {"string type", [] { return W::fromString(element({"x"}), parameter("string"), "x"); }, std::nullopt},
    });
}

// A bool acts as position 0 or 1, so an inverting map {1, 0} swaps the outcome. For a continuous
// parameter the two states are the ends of the range, which must therefore exist.
TEST(WireValues, FromBool) {
    check({
        {"continuous true", [] { return W::fromBool(element(), parameter("continuous", 0, 10), true); }, 10.0f},
        {"continuous false", [] { return W::fromBool(element(), parameter("continuous", 0, 10), false); }, 0.0f},
        {"inverted continuous",
         [] {
             return W::fromBool(element({}, {1, 0}), parameter("continuous", 0, 10), true);
         },
         0.0f},
        {"continuous without range", [] { return W::fromBool(element(), parameter("continuous"), true); },
         std::nullopt},
        {"inverted bool",
         [] {
             return W::fromBool(element({}, {1, 0}), parameter("bool"), true);
         },
         false},
        {"plain bool", [] { return W::fromBool(element(), parameter("bool"), true); }, true},
        {"discrete", [] { return W::fromBool(element(), parameter("discrete", 0, 2), true); }, 1},
        {"mapped discrete",
         [] {
             return W::fromBool(element({}, {2, 0}), parameter("discrete", 0, 2), false);
         },
         2},
        {"map too short", [] { return W::fromBool(element({}, {2}), parameter("discrete", 0, 2), true); },
         std::nullopt},
        {"Spillover On",
         [] {
             // true is position 1, the map gives 0, and item 0 is "Pre".
             return W::fromBool(element({}, {1, 0}), parameter("list", {}, {}, {"Pre", "Post", "PostNoPreKill"}), true);
         },
         text("Pre")},
        {"list true", [] { return W::fromBool(element(), parameter("list", {}, {}, kThree), true); }, text("low")},
        {"list of one item", [] { return W::fromBool(element(), parameter("list", {}, {}, {"only"}), true); },
         std::nullopt},
        {"string type", [] { return W::fromBool(element(), parameter("string"), true); }, std::nullopt},
    });
}

// The opposite direction: finds the display position whose map value equals the wire value. A
// value that can't be placed gives 0 rather than an exception, so a result of 0 may mean the first
// entry or no match.
TEST(DisplayPositions, FromWireValues) {
    std::vector<std::int32_t> semitones;
    for (int v = -12; v <= 12; ++v) {
        semitones.push_back(v);
    }
    const UiElement pitch = element({}, semitones);
    const AcdParameter range = parameter("discrete", -12, 12);
    EXPECT_EQ(DisplayValueTranslator::indexFromInt(pitch, range, -12), 0);
    EXPECT_EQ(DisplayValueTranslator::indexFromInt(pitch, range, 12), 24);
    EXPECT_EQ(DisplayValueTranslator::indexFromInt(pitch, range, 13), 0);
    // Without a map the wire value is itself the position; the minimum of -12 is not subtracted.
    EXPECT_EQ(DisplayValueTranslator::indexFromInt(element(), range, 5), 5);
    EXPECT_EQ(DisplayValueTranslator::indexFromInt(element({}, {2, 1}), range, 0), 0); // no entry maps to 0
    // A missing range surfaces as the standard library's exception, not vlx::Exception, so a
    // handler for the latter alone won't catch it.
    EXPECT_THROW(DisplayValueTranslator::indexFromInt(element(), parameter("discrete"), 1), std::bad_optional_access);

    const AcdParameter bypassType = parameter("list", {}, {}, {"Pre", "Post", "PostNoPreKill"});
    const UiElement spillover = element({"Off", "On"}, {1, 0});
    // "Pre" is item 0, and 0 stands at position 1 of the map. "PostNoPreKill" is item 2, which the
    // map lacks, so it falls back to 0.
    EXPECT_EQ(DisplayValueTranslator::indexFromListItem(spillover, bypassType, "Pre"), 1);
    EXPECT_EQ(DisplayValueTranslator::indexFromListItem(spillover, bypassType, "Post"), 0);
    EXPECT_EQ(DisplayValueTranslator::indexFromListItem(spillover, bypassType, "PostNoPreKill"), 0);
    EXPECT_EQ(DisplayValueTranslator::indexFromListItem(spillover, bypassType, "pre"), 0);
    EXPECT_EQ(DisplayValueTranslator::indexFromListItem(element(), bypassType, "PostNoPreKill"), 2);

    const AcdParameter cabinets = parameter("list", {}, {}, {"Ampeg810E", "Vel57Wrennet", "FlipTop"});
    const UiElement selector = element({"8x10", "1x15"}, {}, {"Ampeg810E", "FlipTop"});
    // The position comes from the selector's own ids, where "FlipTop" is 1, and not from the
    // parameter's items, where it is 2.
    EXPECT_EQ(DisplayValueTranslator::indexFromCabId(selector, cabinets, "FlipTop"), 1);
    EXPECT_EQ(DisplayValueTranslator::indexFromCabId(selector, cabinets, "Vel57Wrennet"), 0); // no entry
    // The id must also be among the parameter's items: with none, the result is 0 although the
    // selector offers "FlipTop".
    EXPECT_EQ(DisplayValueTranslator::indexFromCabId(selector, parameter("list"), "FlipTop"), 0);
    EXPECT_EQ(DisplayValueTranslator::indexFromCabId(element(), cabinets, "FlipTop"), 2);
}

} // namespace
