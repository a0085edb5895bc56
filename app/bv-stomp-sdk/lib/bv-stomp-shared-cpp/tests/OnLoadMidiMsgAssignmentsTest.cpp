/*
 * Checks the list of on-load MIDI messages from two sides: editing it through its methods, and
 * converting it to and from JSON. Most tests start from lists built by the two helpers, whose
 * predictable numbers let an expectation tell which message and which field it is looking at. The
 * two sides differ on length, since adding stops at five messages while reading accepts more. The
 * later tests fix which documents are refused, what the list holds after a refusal, and how floats
 * and booleans become unsigned integers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"
#include "dsp4-utility/Exception.h"

namespace vlx {
namespace {

using nlohmann::json;

// Four consecutive values make a swapped field visible: message(10) has channel 10, pcValue 11,
// ccNumber 12 and ccValue 13.
OnLoadMidiMessageFunction message(uint32_t n) {
    return {n, n + 1, n + 2, n + 3};
}

// Channels run 0, 10, 20 and so on, so the channel alone identifies a message. Keep count at five
// or less, because add refuses a sixth and the expectation in the loop would then fail.
OnLoadMidiMsgAssignments listOf(unsigned int count) {
    OnLoadMidiMsgAssignments list;
    for (unsigned int i = 0; i < count; ++i) {
        EXPECT_TRUE(list.add(message(i * 10)));
    }
    return list;
}

TEST(OnLoadMidiMsgAssignmentsTest, AddKeepsAtMostFiveMessages) {
    auto list = listOf(4);
    EXPECT_TRUE(list.add(message(40)));
    EXPECT_EQ(list.size(), 5u);
    EXPECT_FALSE(list.add(message(50)));
    EXPECT_EQ(list.size(), 5u);
    // The refused message had channel 50, so finding 40 at the back shows that nothing was
    // overwritten.
    EXPECT_EQ(list.messages().back().channel, 40u);
}

TEST(OnLoadMidiMsgAssignmentsTest, ChangeAndRemoveRefuseIndicesPastTheEnd) {
    auto list = listOf(2);
    // Index 2 equals the size of the list, which makes it the first index out of range.
    EXPECT_FALSE(list.change(2, message(99)));
    EXPECT_FALSE(list.remove(2));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.change(1, message(99)));
    // ccValue is the last of the four values, hence 99 + 3.
    EXPECT_EQ(list.messages()[1].ccValue, 102u);

    auto three = listOf(3);
    EXPECT_TRUE(three.remove(0));
    ASSERT_EQ(three.size(), 2u);
    // Removing the front message moves the others down one place and keeps their order.
    EXPECT_EQ(three.messages()[0].channel, 10u);
    EXPECT_EQ(three.messages()[1].channel, 20u);
    EXPECT_TRUE(three.clear());
    EXPECT_EQ(three.size(), 0u);
}

TEST(OnLoadMidiMsgAssignmentsTest, WritesAndReadsItsDocument) {
    // An empty list is written as null, not as an empty array.
    EXPECT_TRUE(json(OnLoadMidiMsgAssignments{}).is_null());

    const auto list = listOf(3);
    const json document = list;
    ASSERT_TRUE(document.is_array());
    // The default json object type sorts its keys, so the text is alphabetical and not in the
    // field order of the struct.
    EXPECT_EQ(document[1].dump(), R"({"ccNumber":12,"ccValue":13,"channel":10,"pcValue":11})");
    EXPECT_TRUE(document[1]["channel"].is_number_unsigned());
    const auto read = document.get<OnLoadMidiMsgAssignments>();
    EXPECT_EQ(json(read), document);
}

TEST(OnLoadMidiMsgAssignmentsTest, ReadingSkipsEmptyElementsAndKeepsLongLists) {
    // Empty objects, nulls and empty arrays are passed over without an error, so only the fourth
    // element becomes a message.
    auto one = json::parse(R"([{}, null, [], {"channel": 1, "pcValue": 5, "ccNumber": 7, "ccValue": 100}])")
                   .get<OnLoadMidiMsgAssignments>();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.messages()[0].channel, 1u);
    EXPECT_EQ(one.messages()[0].pcValue, 5u);
    EXPECT_EQ(one.messages()[0].ccNumber, 7u);
    EXPECT_EQ(one.messages()[0].ccValue, 100u);

    json six = json::array();
    for (int i = 0; i < 6; ++i) {
        six.push_back({{"channel", i}, {"pcValue", 0}, {"ccNumber", 0}, {"ccValue", 0}});
    }
    // The limit of five belongs to add; reading keeps all six messages.
    EXPECT_EQ(six.get<OnLoadMidiMsgAssignments>().size(), 6u);
    EXPECT_EQ(json(nullptr).get<OnLoadMidiMsgAssignments>().size(), 0u);
}

TEST(OnLoadMidiMsgAssignmentsTest, MalformedDocumentsAreRefused) {
    struct Case {
        const char* name;
        const char* document;
        const char* errorStart;
    };
    const Case cases[] = {
        {"missing ccValue", R"([{"channel": 1, "pcValue": 5, "ccNumber": 7}])", "[json.exception.out_of_range.403]"},
        {"element not an object", R"([5])", "[json.exception.type_error.304]"},
        {"text number", R"([{"channel": "1", "pcValue": 5, "ccNumber": 7, "ccValue": 1}])",
         "[json.exception.type_error.302] type must be number, but is string"},
        {"float beyond the range", R"([{"channel": 1e30, "pcValue": 5, "ccNumber": 7, "ccValue": 1}])", ""},
        {"negative float", R"([{"channel": -3.5, "pcValue": 5, "ccNumber": 7, "ccValue": 1}])", ""},
        {"object instead of array", R"({"a": {"channel": 1, "pcValue": 5, "ccNumber": 7, "ccValue": 1}})", ""},
        {"integer beyond 32 bits", R"([{"channel": 4294967297, "pcValue": 5, "ccNumber": 7, "ccValue": 1}])", ""},
        {"negative integer", R"([{"channel": 1, "pcValue": 5, "ccNumber": 7, "ccValue": -1}])", ""},
    };
    for (const auto& c : cases) {
        OnLoadMidiMsgAssignments list;
        try {
            // Calling from_json directly, rather than get, leaves the list in reach after the
            // exception so that its size can be checked.
            from_json(json::parse(c.document), list);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::exception& error) {
            // rfind with position 0 can only match at the start, which makes this a prefix test.
            EXPECT_EQ(std::string(error.what()).rfind(c.errorStart, 0), 0u) << c.name << ": " << error.what();
        }
        EXPECT_EQ(list.size(), 0u) << c.name;
    }

    // The messages read before the bad element stay.
    OnLoadMidiMsgAssignments list;
    // The second element lacks pcValue, ccNumber and ccValue, so reading throws after the first
    // has been stored. A failed read is therefore not rolled back.
    EXPECT_THROW(
        from_json(json::parse(R"([{"channel": 1, "pcValue": 5, "ccNumber": 7, "ccValue": 1}, {"channel": 2}])"), list),
        json::out_of_range);
    EXPECT_EQ(list.size(), 1u);
}

TEST(OnLoadMidiMsgAssignmentsTest, FloatsAreCutTowardZeroAndBooleansAreZeroOrOne) {
    // The fraction is dropped before the sign matters: -0.5 becomes 0 and is accepted, whereas the
    // -3.5 of the malformed cases is refused. 4294967295 is the largest value 32 unsigned bits can
    // hold.
    const auto list = json::parse(R"([{"channel": 12.9, "pcValue": 1.99, "ccNumber": -0.5, "ccValue": 4294967295},
                                      {"channel": true, "pcValue": false, "ccNumber": true, "ccValue": 3}])")
                          .get<OnLoadMidiMsgAssignments>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.messages()[0].channel, 12u);
    EXPECT_EQ(list.messages()[0].pcValue, 1u);
    EXPECT_EQ(list.messages()[0].ccNumber, 0u);
    EXPECT_EQ(list.messages()[0].ccValue, 4294967295u);
    EXPECT_EQ(list.messages()[1].channel, 1u);
    EXPECT_EQ(list.messages()[1].pcValue, 0u);
    EXPECT_EQ(list.messages()[1].ccNumber, 1u);
    EXPECT_EQ(list.messages()[1].ccValue, 3u);
}

} // namespace
} // namespace vlx
