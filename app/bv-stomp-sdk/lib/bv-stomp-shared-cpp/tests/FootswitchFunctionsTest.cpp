/*
 * Pins down the JSON form of the footswitch function variant: which alternative a "func" string
 * selects, what absent keys default to, how numbers convert and which objects are refused. Most
 * tests go through read(), which fills a default variant with from_json, and then look at the
 * alternative by index or std::get, or write it out again and compare the JSON. The alternatives'
 * positions are spelled out as numbers, so reordering the variant breaks these tests. Where the
 * earlier content of the target matters, as with unknown kinds, repeated reads and errors, the
 * tests call from_json on a target of their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchFunctions.h"
#include "dsp4-utility/Exception.h"

namespace vlx {
namespace {

using nlohmann::json;

// Starts from a default-constructed variant, so an object whose kind is not recognised comes back
// as index 0, the ampcontrol1 function. Exceptions from from_json pass through to the caller.
FootswitchFunction read(const json& object) {
    FootswitchFunction function;
    from_json(object, function);
    return function;
}

TEST(FootswitchFunctionsTest, DefaultFunctionIsAmpControl1) {
    // nlohmann::json keeps object keys sorted, so the expected text is in alphabetical order,
    // whatever order the fields are written in.
    EXPECT_EQ(
        json(FootswitchFunction{}).dump(),
        R"({"colorA":3,"colorB":0,"customLabel":"","func":"ampcontrol1","isActive":true,"linkGroup":0,"switchType":0})");
}

// Reads an object holding nothing but "func", so each other value checked here is a default. The
// parameter change kind cannot join the table, because its reader refuses an object without keys
// such as customLabel.
TEST(FootswitchFunctionsTest, EveryKindReadsWithItsDefaultsFromFuncAlone) {
    struct Case {
        const char* func;
        // Position of the alternative in the variant.
        std::size_t index;
    };
    const Case cases[] = {{"ampcontrol1", 0}, {"ampcontrol2", 1}, {"midi", 2}, {"midiPC", 3}, {"on-off", 4}, {"tap", 6},
                          {"tap-tuner", 7},   {"tuner", 8},       {"mode", 9}, {"scene", 10}, {"looper", 11}};
    for (const auto& c : cases) {
        const auto function = read({{"func", c.func}});
        // A wrong alternative ends the whole test here, as the defaults below depend on the kind.
        ASSERT_EQ(function.index(), c.index) << c.func;
        const json written = function;
        EXPECT_EQ(written["func"], c.func);
        // The looper is the one kind in the table with defaults of its own: colour 15 instead of
        // 3, and inactive instead of active.
        const bool looper = c.index == 11;
        EXPECT_EQ(written["colorA"], looper ? 15 : 3) << c.func;
        EXPECT_EQ(written["colorB"], 0) << c.func;
        EXPECT_EQ(written["customLabel"], "") << c.func;
        EXPECT_EQ(written["switchType"], 0) << c.func;
        EXPECT_EQ(written["isActive"], !looper) << c.func;
        EXPECT_EQ(written["linkGroup"], 0) << c.func;
    }

    // The scene and looper kinds have fields beyond the shared ones, and these too must come from
    // the defaults when their keys are absent.
    const auto scene = std::get<FtswSceneFunction>(read({{"func", "scene"}}));
    EXPECT_EQ(scene.sceneSlot, SceneSlot{0});
    EXPECT_TRUE(scene.spillover);
    EXPECT_FALSE(scene.ampControl1);
    EXPECT_FALSE(scene.ampControl2);
    EXPECT_TRUE(scene.midiData.empty());
    EXPECT_EQ(std::get<FtswLooperFunction>(read({{"func", "looper"}})).looperType, LooperFunctionType::Single);
}

// Writes, reads and writes again, then compares the two JSON values. A field added here needs a
// value other than its default, since a default would come back even if from_json skipped the key.
TEST(FootswitchFunctionsTest, FullRecordsRoundTrip) {
    FtswMidiFunction midi;
    midi.channel = 3;
    midi.cc = 64;
    midi.valueA = 127;
    // Above 2147483647, the largest int32, so the value survives only if it stays unsigned all the
    // way.
    midi.valueB = 4000000000u;
    midi.customLabel = "Sustain";
    FtswMidiPCFunction pc;
    pc.pc = 9;
    pc.linkGroup = LinkGroup{4};
    FtswOnOffFunction onOff;
    onOff.nodes = {{"G1", "drive"}, {"M2", "reverb"}};
    onOff.colorA = RgbColor::NotSet;
    FtswSceneFunction scene;
    scene.sceneSlot = SceneSlot{8};
    scene.ampControl2 = true;
    scene.spillover = false;
    scene.midiData = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    FtswLooperFunction looper;
    looper.looperType = LooperFunctionType::Reverse;
    looper.switchType = SwitchType::Momentary;
    FtswParameterChangeFunction param;
    // Both values are floats because the writer refuses a pair of different types. 1.5 and 2.5 are
    // exact in binary, so the comparison needs no tolerance.
    param.valueA = 1.5f;
    param.valueB = 2.5f;

    for (const FootswitchFunction& function : std::vector<FootswitchFunction>{midi, pc, onOff, scene, looper, param}) {
        const json written = function;
        const auto back = read(written);
        EXPECT_EQ(back.index(), function.index()) << written.dump();
        EXPECT_EQ(json(back), written) << written.dump();
    }
    // NotSet is written as an ordinary number and not left out of the object.
    EXPECT_EQ(json(FootswitchFunction{onOff})["colorA"], 20);
    // No colour has the number 99: it is written and read back as it is held, unvalidated.
    onOff.colorA = RgbColor{99};
    EXPECT_EQ(json(FootswitchFunction{onOff})["colorA"], 99);
    EXPECT_EQ(json(read(json(FootswitchFunction{onOff})))["colorA"], 99);
}

TEST(FootswitchFunctionsTest, ModeFunctionLosesOnlyItsReservedValue) {
    FtswModeFunction mode;
    // Any value but 0 would do: reading back 0 then shows that the JSON did not carry it.
    mode.reserved = 7;
    mode.customLabel = "Mode";
    mode.colorB = RgbColor::Dim;
    const auto back = std::get<FtswModeFunction>(read(json(FootswitchFunction{mode})));
    EXPECT_EQ(back.reserved, 0u);
    EXPECT_EQ(back.customLabel, "Mode");
    EXPECT_EQ(back.colorB, RgbColor::Dim);
}

// Fractions are cut, so 12.9 becomes 12, and booleans count as 1 and 0. The largest accepted value
// is 4294967295, which is 2^32 - 1.
TEST(FootswitchFunctionsTest, NumbersConvertLikeTheJsonLibraryWithinTheirRange) {
    struct Case {
        const char* name;
        json valueA;
        uint32_t expected;
    };
    const Case cases[] = {{"integer", 12, 12},
                          {"float cut", 12.9, 12},
                          {"largest", 4294967295u, 4294967295u},
                          {"true", true, 1},
                          {"false", false, 0}};
    for (const auto& c : cases) {
        // A braced list of pairs that each begin with a string becomes a JSON object, so this
        // reads {"func":"midi","valueA":...}.
        const auto midi = std::get<FtswMidiFunction>(read({{"func", "midi"}, {"valueA", c.valueA}}));
        EXPECT_EQ(midi.valueA, c.expected) << c.name;
    }
    // Every unsigned field of both MIDI kinds, and the scene function's MIDI messages, alike.
    const auto cc = std::get<FtswMidiFunction>(
        read(json::parse(R"({"func":"midi","channel":true,"cc":true,"valueA":false,"valueB":true})")));
    EXPECT_EQ(std::vector<uint32_t>({cc.channel, cc.cc, cc.valueA, cc.valueB}), std::vector<uint32_t>({1, 1, 0, 1}));
    const auto pc = std::get<FtswMidiPCFunction>(read(json::parse(R"({"func":"midiPC","channel":true,"pc":true})")));
    EXPECT_EQ(pc.channel, 1u);
    EXPECT_EQ(pc.pc, 1u);
    const auto scene = std::get<FtswSceneFunction>(read(
        json::parse(R"({"func":"scene","midiData":[{"channel":true,"pcValue":false,"ccNumber":7,"ccValue":true}]})")));
    ASSERT_EQ(scene.midiData.size(), 1u);
    EXPECT_EQ(scene.midiData[0].channel, 1u);
    EXPECT_EQ(scene.midiData[0].pcValue, 0u);
    EXPECT_EQ(scene.midiData[0].ccValue, 1u);
    // A node may lack both ids, which then read as empty. MIDI messages are stricter: one without
    // ccValue is refused.
    const auto nodes = std::get<FtswOnOffFunction>(read(json::parse(R"({"func":"on-off","nodes":[{}]})")));
    ASSERT_EQ(nodes.nodes.size(), 1u);
    EXPECT_TRUE(nodes.nodes[0].groupId.empty());
    EXPECT_TRUE(nodes.nodes[0].nodeId.empty());
}

// Any whole number that fits the enumeration's 32 bits becomes its value, named or not.
TEST(FootswitchFunctionsTest, EnumerationNumbersAreTakenUnvalidated) {
    const auto tap = std::get<FtswTapFunction>(read(json::parse(
        R"({"func": "tap", "colorA": 1000000000, "colorB": 21, "switchType": -1, "linkGroup": 2147483647})")));
    // Compared as int32_t because the held number need not belong to any enumerator.
    EXPECT_EQ(static_cast<int32_t>(tap.colorA), 1000000000);
    EXPECT_EQ(static_cast<int32_t>(tap.colorB), 21);
    EXPECT_EQ(static_cast<int32_t>(tap.switchType), -1);
    EXPECT_EQ(static_cast<int32_t>(tap.linkGroup), 2147483647);
    const auto scene = std::get<FtswSceneFunction>(read(json::parse(R"({"func": "scene", "sceneSlot": 9})")));
    EXPECT_EQ(static_cast<int32_t>(scene.sceneSlot), 9);
    // A fraction is cut for enumerations too, so 7.9 is taken as 7.
    const auto looper = std::get<FtswLooperFunction>(read(json::parse(R"({"func": "looper", "looperType": 7.9})")));
    EXPECT_EQ(static_cast<int32_t>(looper.looperType), 7);
}

// The kind is matched with case, so "Looper" is not "looper". An unknown kind raises no error: the
// call returns and the target keeps its tap function at index 6, while read() shows its own
// starting value, index 0.
TEST(FootswitchFunctionsTest, UnknownKindLeavesTheTargetAsItWas) {
    FootswitchFunction target = FtswTapFunction{};
    from_json(json{{"func", "Looper"}}, target);
    EXPECT_EQ(target.index(), 6u);
    EXPECT_EQ(read({{"func", "Looper"}}).index(), 0u);
}

// Reading replaces the whole function instead of merging into it. The old channel 5 goes back to 0
// although the target already held a MIDI function, so callers cannot use from_json to patch
// single fields.
TEST(FootswitchFunctionsTest, ReadingTheSameKindResetsMissingKeysToDefaults) {
    FtswMidiFunction old;
    old.channel = 5;
    old.customLabel = "old";
    old.isActive = false;
    FootswitchFunction target = old;
    from_json(json{{"func", "midi"}, {"cc", 3}}, target);
    const auto& midi = std::get<FtswMidiFunction>(target);
    EXPECT_EQ(midi.cc, 3u);
    EXPECT_EQ(midi.channel, 0u);
    EXPECT_TRUE(midi.customLabel.empty());
    EXPECT_TRUE(midi.isActive);
}

TEST(FootswitchFunctionsTest, MalformedFunctionsAreRefusedAndTheTargetKept) {
    struct Case {
        const char* name;
        const char* object;
        // Compared with the beginning of the message only, so whatever follows it is free to
        // differ.
        const char* errorStart;
    };
    // The integer limits are passed by a little: 2147483648 is one more than the largest int32,
    // and 4294967297 is 2^32 + 1, which a plain cast to 32 bits would turn into channel 1.
    // Booleans are refused for colours and switch types although the MIDI numbers accept them, and
    // -1 is refused for the unsigned program number although a switch type takes it.
    const Case cases[] = {
        {"no func", R"({"colorA": 1})", "[json.exception.out_of_range.403] key 'func' not found"},
        {"func a number", R"({"func": 5})", "[json.exception.type_error.302] type must be string, but is number"},
        {"not an object", R"([1])", "[json.exception.type_error.304] cannot use at() with array"},
        {"midi valueA text", R"({"func": "midi", "valueA": "12"})",
         "[json.exception.type_error.302] type must be number, but is string"},
        {"scene isActive number", R"({"func": "scene", "isActive": 1})",
         "[json.exception.type_error.302] type must be boolean, but is number"},
        {"midiData without ccValue", R"({"func": "scene", "midiData": [{"channel":1,"pcValue":1,"ccNumber":1}]})",
         "[json.exception.out_of_range.403] key 'ccValue' not found"},
        {"nodes not an array", R"({"func": "on-off", "nodes": {}})",
         "[json.exception.type_error.302] type must be array, but is object"},
        {"node not an object", R"({"func": "on-off", "nodes": [3]})",
         "[json.exception.type_error.306] cannot use value() with number"},
        {"colour beyond int32", R"({"func": "tap", "colorA": 1e40})", ""},
        {"colour a boolean", R"({"func": "tap", "colorB": true})",
         "[json.exception.type_error.302] type must be number, but is boolean"},
        {"switch type a boolean", R"({"func": "on-off", "switchType": false})",
         "[json.exception.type_error.302] type must be number, but is boolean"},
        {"scene slot beyond int32", R"({"func": "scene", "sceneSlot": 2147483648})", ""},
        {"midi channel beyond 32 bits", R"({"func": "midi", "channel": 4294967297})", ""},
        {"program below zero", R"({"func": "midiPC", "pc": -1})", ""},
        {"label a number", R"({"func": "tuner", "customLabel": 1})",
         "[json.exception.type_error.302] type must be string, but is number"},
    };
    for (const auto& c : cases) {
        // The tuner kind, index 8, differs from the midi, midiPC, on-off, scene and tap kinds
        // named in the cases, so a target overwritten before the error would show up below.
        FootswitchFunction target = FtswTunerFunction{};
        try {
            from_json(json::parse(c.object), target);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::exception& error) {
            // rfind with position 0 looks at the start of the text only, which makes it a prefix
            // test.
            EXPECT_EQ(std::string(error.what()).rfind(c.errorStart, 0), 0u) << c.name << ": " << error.what();
        }
        EXPECT_EQ(target.index(), 8u) << c.name;
    }
}

} // namespace
} // namespace vlx
