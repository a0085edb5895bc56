/*
 * Pins down the behaviour of a JSON archive, along with checked number readers and depth-limited
 * text parsers. An archive owns a document and a cursor into it: reads, writes and dump act on the
 * node at the cursor, while toString prints the whole document. Enter and begin calls move the
 * cursor down and are paired with a leave or end, but a failed enter stays put and needs none.
 * Failed reads leave the caller's variable untouched, and writes that do not suit the current node
 * are dropped, so the tests look at sentinels or the printed text afterwards.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "dsp4-core/DspUnitSystem/JsonNumbers.h"
#include "dsp4-utility/Exception.h"

namespace {

// ---- Reading ---------------------------------------------------------------------------------

// The checked number readers at the ends of each target type: whole numbers of the JSON's own
// integer types, decimals cut toward zero, and what no target can hold.
TEST(JsonNumbers, EachTargetTakesExactlyTheValuesItCanHold) {
    using nlohmann::json;
    using vlx::jsonnumbers::read;
    struct Case {
        const char* what;
        // Deferred, so that a refusal is thrown inside the check; a double holds the accepted
        // values of this table exactly.
        std::function<double()> reading; // throws for a refused value
        bool refused;
        double expected;
    };
    // The upper end of int64 needs care: 2^63 - 1 rounds up to 2^63 as a double, so comparing a
    // decimal against it with <= would let 2^63 through. Decimals are judged by their cut value,
    // so 2147483647.9 fits int32 as 2147483647 and -0.5 fits uint32 as 0. A float may lose
    // precision but not range: 2^64 - 1 is accepted and becomes 2^64.
    const Case cases[] = {
        {"int32 largest", [] { return read<std::int32_t>(json(2147483647)); }, false, 2147483647.0},
        {"int32 one past", [] { return read<std::int32_t>(json(2147483648LL)); }, true, 0},
        {"int32 one below", [] { return read<std::int32_t>(json(-2147483649LL)); }, true, 0},
        {"int32 decimal just below the end", [] { return read<std::int32_t>(json(2147483647.9)); }, false,
         2147483647.0},
        {"int32 decimal at the end", [] { return read<std::int32_t>(json(2147483648.0)); }, true, 0},
        {"uint32 from 2^32 + 1", [] { return read<std::uint32_t>(json(4294967297ULL)); }, true, 0},
        {"uint32 from -1", [] { return read<std::uint32_t>(json(-1)); }, true, 0},
        {"uint32 from -0.5, cut to 0", [] { return read<std::uint32_t>(json(-0.5)); }, false, 0.0},
        {"int64 smallest as a decimal",
         [] { return static_cast<double>(read<std::int64_t>(json(-9.223372036854775808e18))); }, false,
         -9.223372036854775808e18},
        {"int64 2^63 as a decimal",
         [] { return static_cast<double>(read<std::int64_t>(json(9.223372036854775808e18))); }, true, 0},
        {"int64 from 2^64 - 1", [] { return static_cast<double>(read<std::int64_t>(json(18446744073709551615ULL))); },
         true, 0},
        {"float beyond its range", [] { return read<float>(json(1e39)); }, true, 0},
        {"float from NaN", [] { return read<float>(json(NAN)); }, true, 0},
        {"double from infinity", [] { return read<double>(json(INFINITY)); }, true, 0},
        {"float from a large integer", [] { return read<float>(json(18446744073709551615ULL)); }, false,
         static_cast<double>(18446744073709551615.0f)},
        {"int from a boolean", [] { return read<int>(json(true)); }, true, 0},
    };
    for (const Case& c : cases) {
        if (c.refused) {
            EXPECT_THROW(c.reading(), vlx::Exception) << c.what;
        } else {
            EXPECT_EQ(c.reading(), c.expected) << c.what;
        }
    }
    // A handler for vlx::Exception alone would miss this one, although it catches the refused
    // boolean and the range errors above.
    EXPECT_THROW(read<int>(json("1")), nlohmann::json::type_error); // the library's own error
}

TEST(DspArchiveRead, ConvertsByTheLibraryRulesAndLeavesTheVariableOnFailure) {
    // huge fits neither int nor float; big is 2^32, past int but exact as a float. The boolean t
    // converts to 1 here, whereas the checked int reader above refuses a boolean.
    DspArchive archive(R"({"f":2.75,"neg":-2.75,"t":true,"s":"text","n":null,"huge":1e300,"big":4294967296})");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        bool asBool;
        std::string asString;
    };
    // Sentinels: int 7, float 7.5, bool false, string "keep".
    const Case cases[] = {
        {"f", 2, 2.75f, false, "keep"},
        {"neg", -2, -2.75f, false, "keep"},
        {"t", 1, 1.0f, true, "keep"},
        {"s", 7, 7.5f, false, "text"},
        {"n", 7, 7.5f, false, "keep"},
        {"huge", 7, 7.5f, false, "keep"},
        {"big", 7, 4294967296.0f, false, "keep"},
        {"absent", 7, 7.5f, false, "keep"},
    };
    for (const Case& c : cases) {
        // Set afresh for each key, so a value left by the previous key cannot pass for a result of
        // this one.
        int i = 7;
        float f = 7.5f;
        bool b = false;
        std::string s = "keep";
        archive.get(c.key, i);
        archive.get(c.key, f);
        archive.get(c.key, b);
        archive.get(c.key, s);
        EXPECT_EQ(i, c.asInt) << c.key;
        EXPECT_EQ(f, c.asFloat) << c.key;
        EXPECT_EQ(b, c.asBool) << c.key;
        EXPECT_EQ(s, c.asString) << c.key;
    }
    double d = 0.0;
    archive.get("f", d);
    EXPECT_EQ(d, 2.75);
}

TEST(DspArchiveRead, ByKeyOnAnArrayIsAnAbsentKey) {
    DspArchive archive(R"([{"a":1}])");
    int value = -1;
    // The lookup neither throws nor searches the items of the list, though one of them has an "a".
    archive.get("a", value);
    EXPECT_EQ(value, -1);
}

TEST(DspArchiveRead, ArrayItemsConvertAndRejectBadIndexes) {
    DspArchive archive(R"({"list":[1.5,"x",true]})");
    ASSERT_TRUE(archive.enterObject("list"));
    int i = -1;
    // 1.5 is cut to 1, and i keeps that 1 through the refused reads below.
    EXPECT_TRUE(archive.getArrayItem(0, i));
    EXPECT_EQ(i, 1);
    std::string s;
    EXPECT_TRUE(archive.getArrayItem(1, s));
    EXPECT_EQ(s, "x");
    EXPECT_FALSE(archive.getArrayItem(1, i)); // a string as a number
    EXPECT_FALSE(archive.getArrayItem(-1, i));
    EXPECT_FALSE(archive.getArrayItem(3, i));
    EXPECT_EQ(i, 1);
    archive.leaveObject();
    EXPECT_FALSE(archive.getArrayItem(0, i)); // the cursor is on an object
}

// ---- Writing ---------------------------------------------------------------------------------

TEST(DspArchiveWrite, FirstInsertionFixesTheMemberOrder) {
    DspArchive archive;
    archive.set("a", 1);
    archive.set("b", 2);
    // Overwriting keeps a in first place, so the printed order depends on which key was written
    // first, not last.
    archive.set("a", 3);
    archive.set("text", "literal"); // a string literal is stored as a string, not a bool
    EXPECT_EQ(archive.toString(), R"({"a":3,"b":2,"text":"literal"})");
}

TEST(DspArchiveWrite, EmptyKeyAppendsToArraysOnly) {
    DspArchive list;
    // A new archive holds null; the first append turns it into an array, and the equal second
    // value is kept as well.
    list.set("", 5);
    list.set("", 5);
    EXPECT_EQ(list.toString(), "[5,5]");

    DspArchive object(R"({"k":1})");
    object.set("", 5);
    EXPECT_EQ(object.toString(), R"({"k":1})");

    DspArchive array("[1]");
    array.set("key", 2); // a member on an array
    EXPECT_EQ(array.toString(), "[1]");
}

TEST(DspArchiveWrite, FloatsAreWidenedAndIntsStaySigned) {
    DspArchive archive;
    // 0.5 is exact in binary, so the widening to double does not show; 0.1f would print as
    // 0.10000000149011612.
    archive.set("f", 0.5f);
    archive.set("i", -3);
    archive.set("b", true);
    EXPECT_EQ(archive.toString(), R"({"f":0.5,"i":-3,"b":true})");
}

TEST(DspArchiveWrite, ReplaceByKeyAndByIndex) {
    DspArchive archive(R"({"a":1})");
    archive.replace("b", std::string("x"));
    // Unlike set, replace takes an empty key as an ordinary member name and not as an append.
    archive.replace("", 2); // a member named by the empty string
    EXPECT_EQ(archive.toString(), R"({"a":1,"b":"x","":2})");

    DspArchive element(R"({"v":1})");
    DspArchive list("[0]");
    // Index 2 in a list of one item grows it to three, with null filling the gap.
    list.replace(2, element);
    EXPECT_EQ(list.toString(), R"([0,null,{"v":1}])");
    list.replace(-1, element); // refused: would grow the array to the widened index
    EXPECT_EQ(list.toString(), R"([0,null,{"v":1}])");
    DspArchive scalar("3");
    scalar.replace(0, element);
    EXPECT_EQ(scalar.toString(), "3");
}

TEST(DspArchiveWrite, RemoveByKeyAndIndex) {
    DspArchive archive(R"({"a":1,"b":2})");
    archive.remove("missing");
    archive.remove("a");
    EXPECT_EQ(archive.toString(), R"({"b":2})");
    archive.remove(0); // not an array
    EXPECT_EQ(archive.toString(), R"({"b":2})");

    DspArchive list("[1,2,3]");
    list.remove(1);
    // The list has two items by now, so both -1 and 2 are out of range and change nothing.
    list.remove(-1);
    list.remove(2);
    EXPECT_EQ(list.toString(), "[1,3]");
    DspArchive empty("[]");
    empty.remove(0);
    EXPECT_EQ(empty.toString(), "[]");
}

TEST(DspArchiveWrite, SetFromArchiveCopiesItsCurrentNode) {
    DspArchive source(R"({"inner":{"x":1},"other":2})");
    ASSERT_TRUE(source.enterObject("inner"));
    DspArchive target;
    // The cursor of source is on inner, so that node is copied and other is left out.
    target.set("copy", source);
    // Taking the value first keeps the result finite: self holds the document as it was, without a
    // self of its own.
    target.set("self", target); // its own current node, taken before the write
    EXPECT_EQ(target.toString(), R"({"copy":{"x":1},"self":{"copy":{"x":1}}})");
    // Changes the inner object of source afterwards; the copies own their data and stay as they
    // were.
    source.set("y", 2);
    EXPECT_EQ(target.toString(), R"({"copy":{"x":1},"self":{"copy":{"x":1}}})");
}

// ---- Navigation ------------------------------------------------------------------------------

TEST(DspArchiveNavigation, BeginArrayReplacesAndBeginObjectKeeps) {
    DspArchive archive(R"({"list":[1,2],"obj":{"keep":true}})");
    // The old items 1 and 2 are discarded, so writing a list again does not pile up entries;
    // beginObject on an existing member adds to it instead.
    archive.beginArray("list");
    EXPECT_EQ(archive.getArraySize(), 0);
    archive.beginObject("");
    archive.set("n", 1);
    archive.endObject();
    archive.endArray();
    archive.beginObject("obj");
    archive.set("added", 1);
    archive.endObject();
    // Nothing is written to fresh, so it stays null and does not become an empty object.
    archive.beginObject("fresh");
    archive.endObject();
    EXPECT_EQ(archive.toString(), R"({"list":[{"n":1}],"obj":{"keep":true,"added":1},"fresh":null})");
}

TEST(DspArchiveNavigation, FailedEntersLeaveTheCursor) {
    DspArchive archive(R"({"list":[{"a":1}],"n":4})");
    EXPECT_FALSE(archive.enterObject("absent"));
    EXPECT_FALSE(archive.enterArrayItem(0)); // the cursor is on an object
    ASSERT_TRUE(archive.enterObject("list"));
    EXPECT_FALSE(archive.enterArrayItem(-1));
    EXPECT_FALSE(archive.enterArrayItem(1));
    EXPECT_EQ(archive.dump(), R"([{"a":1}])");
    ASSERT_TRUE(archive.enterArrayItem(0));
    EXPECT_EQ(archive.dump(), R"({"a":1})");
    // Two leaves for the two enters that succeeded since the root; the failed ones must not be
    // matched by a leave.
    archive.leaveObject();
    archive.leaveObject();
    ASSERT_TRUE(archive.enterObject("n"));
    // A number counts as one item and null as none, so a size of 1 does not prove that the node is
    // an array.
    EXPECT_EQ(archive.getArraySize(), 1);
    archive.leaveObject();
    EXPECT_EQ(DspArchive().getArraySize(), 0);
}

TEST(DspArchiveNavigation, LeavingAtTheRootKeepsTheRoot) {
    DspArchive archive(R"({"a":{}})");
    // Surplus leaves do nothing, so writing still works after them: b lands beside a in the root.
    archive.leaveObject();
    archive.endArray();
    archive.set("b", 1);
    EXPECT_EQ(archive.toString(), R"({"a":{},"b":1})");
}

TEST(DspArchiveNavigation, ClearAndRewindReturnToTheRoot) {
    DspArchive archive(R"({"a":{"b":{}}})");
    ASSERT_TRUE(archive.enterObject("a"));
    archive.rewind();
    EXPECT_EQ(archive.dump(), R"({"a":{"b":{}}})");
    ASSERT_TRUE(archive.enterObject("a"));
    // Called from inside a, whose node goes away, so the cursor has to return to the root. The
    // root becomes an empty object, not the null of a new archive.
    archive.clear();
    EXPECT_EQ(archive.toString(), "{}");
    archive.set("c", 1);
    EXPECT_EQ(archive.toString(), R"({"c":1})");
}

// ---- Copies, text and streams ----------------------------------------------------------------

TEST(DspArchiveCopy, CopiesStartAtTheRootAndSelfAssignmentIsHarmless) {
    DspArchive archive(R"({"a":{"b":{"c":{}}}})");
    ASSERT_TRUE(archive.enterObject("a"));
    ASSERT_TRUE(archive.enterObject("b"));
    ASSERT_TRUE(archive.enterObject("c"));
    // The copy has its own document, so the position three levels down in the source does not
    // carry over: dump on the copy prints the whole text because its cursor starts at the root.
    DspArchive copy(archive);
    EXPECT_EQ(copy.dump(), archive.toString());
    DspArchive assigned;
    assigned = archive;
    EXPECT_EQ(assigned.dump(), archive.toString());

    // An assignment that emptied the target before copying would lose the document here.
    DspArchive& same = archive;
    archive = same;
    EXPECT_EQ(archive.toString(), R"({"a":{"b":{"c":{}}}})");
}

TEST(DspArchiveText, WritesPrettyWithTheStreamWidthThenResetsIt) {
    DspArchive archive(R"({"a":{"b":1}})");
    std::ostringstream pretty;
    // The width serves as the indent per level and is used up by the write; left at 4, it would
    // pad the next value sent to the stream.
    pretty.width(4);
    pretty << archive;
    EXPECT_EQ(pretty.str(), "{\n    \"a\": {\n        \"b\": 1\n    }\n}");
    EXPECT_EQ(pretty.width(), 0);

    DspArchive unicode(R"({"name":"Größe"})");
    EXPECT_EQ(unicode.toString(), "{\"name\":\"Größe\"}");
}

TEST(DspArchiveText, StrictStringParseAndLenientStreamParse) {
    const std::string text = R"({"a":1} trailing)";
    // The string form demands that the whole text be one value; the stream form below stops after
    // the first and reads {"a":1} despite what follows.
    EXPECT_THROW(DspArchive{text}, nlohmann::json::parse_error);
    std::istringstream stream(text);
    DspArchive fromStream(stream);
    EXPECT_EQ(fromStream.toString(), R"({"a":1})");
    EXPECT_THROW(DspArchive(std::string(R"({"a":1 /* no comments */})")), nlohmann::json::parse_error);

    DspArchive read(R"({"old":1})");
    std::istringstream next(R"([1,2])");
    next >> read;
    EXPECT_EQ(read.toString(), "[1,2]");
}

// Every text reader shares one nesting limit: at it a document reads, one level past it or
// 100,000 levels deep (which would overflow the stack once printed or copied) it is refused with
// the same exception as malformed text.
TEST(DspArchiveText, EveryTextReaderRefusesNestingPastTheLimit) {
    // Opens depth levels around the number 1 and then closes them: two levels of objects give
    // {"k":{"k":1}}.
    const auto nested = [](std::size_t depth, bool objects) {
        std::string text;
        for (std::size_t level = 0; level < depth; ++level) {
            text += objects ? R"({"k":)" : "[";
        }
        text += "1";
        text.append(depth, objects ? '}' : ']');
        return text;
    };
    using Reader = void (*)(const std::string&);
    const std::pair<const char*, Reader> readers[] = {
        {"archive from text", [](const std::string& text) { DspArchive archive(text); }},
        {"archive from a stream",
         [](const std::string& text) {
             std::istringstream in(text);
             DspArchive archive(in);
         }},
        {"parseJsonInput", [](const std::string& text) { vlx::parseJsonInput(text); }},
        {"parseJsonInput, ordered", [](const std::string& text) { vlx::parseJsonInput<nlohmann::ordered_json>(text); }},
    };
    for (const auto& [name, read] : readers) {
        for (const bool objects : {true, false}) {
            SCOPED_TRACE(std::string(name) + (objects ? ", objects" : ", arrays"));
            // Reading at the limit and refusing at the limit + 1 fix the boundary exactly, for
            // objects and arrays alike.
            EXPECT_NO_THROW(read(nested(vlx::kMaxJsonNesting, objects)));
            EXPECT_THROW(read(nested(vlx::kMaxJsonNesting + 1, objects)), nlohmann::json::parse_error);
            EXPECT_THROW(read(nested(100000, objects)), nlohmann::json::parse_error);
        }
    }
}

// A node record handed over already parsed gives the archive the text round trip used to give:
// members in the value's order, numbers unchanged, the cursor on the root.
TEST(DspArchiveCopy, FromJsonHoldsWhatTheTextRoundTripGave) {
    const std::string text = R"({"zeta":{"b":0.1,"a":[1e300,-0.0,18446744073709551615,-7]},"alpha":"\u00fc\n",)"
                             R"("parameters":{"volume":0.75,"on":true,"none":null}})";
    // This type sorts its keys, so alpha comes before zeta, while the ordered one keeps the order
    // of the text; each is therefore compared with its own round trip.
    const nlohmann::json unordered = nlohmann::json::parse(text);
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(DspArchive::fromJson(unordered).toString(), DspArchive(unordered.dump()).toString());
    EXPECT_EQ(DspArchive::fromJson(ordered).toString(), DspArchive(ordered.dump()).toString());

    DspArchive archive = DspArchive::fromJson(ordered);
    // parameters is a member of the root, so entering it shows that the cursor started there.
    ASSERT_TRUE(archive.enterObject("parameters"));
    float volume = 0.0f;
    archive.get("volume", volume);
    EXPECT_EQ(volume, 0.75f);
}

TEST(DspArchiveText, IsEmptyOnlyForNull) {
    DspArchive archive;
    EXPECT_TRUE(archive.isEmpty());
    archive.set("k", 1);
    EXPECT_FALSE(archive.isEmpty());
    // An object without members does not count as empty here, so an archive reports false after
    // clear, which leaves {}, but true when newly made.
    EXPECT_FALSE(DspArchive("{}").isEmpty());
    EXPECT_TRUE(DspArchive("null").isEmpty());
}

} // namespace
