// The user-IR area: the handler's copy of the device's list, and additions from audio files the
// test writes, converted on the import thread into the device's WAV format.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "LogCapture.h"
#include "UserIRMessage.pb.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "source/Handlers/UserIRHandler.h"
#include "source/Interfaces/UserIRInterface.h"
#include "source/Shared/TaskQueue.h"
#include "utility/UserIRPreProcessor/UserIRPreProcessor.h"

namespace vlx {
// A trailing "?" marks an entry whose `exists` is false, so a list of A and a missing C reads [A,
// C?] in the expectations.
inline std::string toText(const UserIRListEntry& e) {
    return e.name + (e.exists ? "" : "?");
}
} // namespace vlx

namespace {

using areatest::Envelope;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Appends the lowest `bytes` bytes of `value`, least significant first: 44100 (0xAC44) over 4
// bytes becomes 44 AC 00 00. Bits above the requested width are dropped.
void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// The same bytes in the opposite order, for AIFF: 44100 over 4 bytes becomes 00 00 AC 44.
void putBe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// Builds the value from the highest byte down, so `at + 3` must still lie inside the string.
// Callers also read two neighbouring 16-bit fields in one call: the first is the low half, the
// second the high half.
std::uint32_t getLe(const std::string& in, std::size_t at) {
    std::uint32_t value = 0;
    // Without the unsigned cast, a byte of 0x80 or more could widen as a negative number and
    // overwrite the higher bits.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(in[at + i]);
    return value;
}

// A decaying tone as 16-bit samples; `amplitude` 0 gives silence.
std::vector<std::int16_t> decay(std::size_t count, double amplitude) {
    std::vector<std::int16_t> samples(count);
    // The envelope shrinks by a factor of e every 800 samples and the scale is 20000, so an
    // amplitude up to 1.0 stays well inside the 16-bit range.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(amplitude * 20000.0 * std::exp(-double(i) / 800.0) *
                                               std::sin(0.05 * double(i)));
    return samples;
}

// Writes a 44-byte header followed by the samples. `samples` holds the values of all channels
// interleaved, so its size counts values, not frames.
std::string wav16(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36, plus two bytes a sample.
    putLe(out, 36 + 2 * samples.size(), 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, channels, 2);
    putLe(out, rate, 4);
    // Bytes per second: 48000 Hz in mono gives 96000.
    putLe(out, rate * channels * 2, 4);
    putLe(out, channels * 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, 2 * samples.size(), 4);
    // Negative samples go out as their two's complement bits, so -2 is written as FE FF.
    for (std::int16_t s : samples)
        putLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// Builds the COMM and SSND chunks first, because each is preceded by its length. Both lengths are
// even with 16-bit samples, so no pad byte is needed between chunks.
std::string aiff16(std::uint16_t channels, const std::vector<std::int16_t>& samples) {
    // 44,100 Hz as an 80-bit extended float.
    const unsigned char rate[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    std::string comm;
    putBe(comm, channels, 2);
    // AIFF counts frames, not values: 8000 interleaved stereo values are 4000 frames.
    putBe(comm, samples.size() / channels, 4);
    putBe(comm, 16, 2);
    comm.append(reinterpret_cast<const char*>(rate), 10);
    std::string ssnd;
    // The two zero words are the offset and block size that precede the samples in an SSND chunk;
    // they count towards its length.
    putBe(ssnd, 0, 4);
    putBe(ssnd, 0, 4);
    for (std::int16_t s : samples)
        putBe(ssnd, static_cast<std::uint16_t>(s), 2);
    std::string body = "AIFFCOMM";
    putBe(body, comm.size(), 4);
    body += comm + "SSND";
    putBe(body, ssnd.size(), 4);
    body += ssnd;
    std::string out = "FORM";
    // The FORM size covers "AIFF" and both chunks, but not the 8 bytes of the FORM header itself.
    putBe(out, body.size(), 4);
    return out + body;
}

// Handler and interface over a scratch directory of their own, with the watched signals written to
// `log`. The tests build one per case inside their loops, so neither list nor log carries over
// from one case to the next.
struct UserIRArea : areatest::AreaFixture<vlx::UserIRInterface, vlx::UserIRHandler> {
    UserIRArea() {
// One name serves as both the member and the logged text, so the two cannot drift apart.
#define WATCH(name) log.watch(interface.name, #name)
        WATCH(userIRListReceived);
        WATCH(userIRAdded);
        WATCH(userIRMoved);
        WATCH(userIRRemoved);
        WATCH(addUserIRFailed);
        WATCH(userIRLimitReached);
        WATCH(moveUserIRFailed);
        WATCH(removeUserIRFailed);
#undef WATCH
        // The process id and test name keep parallel runs apart. current_test_info() is null
        // outside a running test, so this struct can only be built within a test body.
        scratchParent = fs::temp_directory_path() / ("userir-test-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left, so that
        // scratchEmpty() starts out true.
        fs::remove_all(scratchParent);
        fs::create_directories(scratchParent);
        interface.setAppDataPath(scratchParent.string());
    }
    ~UserIRArea() { fs::remove_all(scratchParent); }

    // The queued tasks, then the audio-file imports they started on the import thread.
    void runTasks() {
        // The order matters: an import does not exist until its queued task has run, so waiting
        // first would find nothing to wait for.
        AreaFixture::runTasks();
        handler.waitForImport();
    }
    // Any entry counts, even an empty subdirectory. The directory itself must still exist, or
    // is_empty throws.
    bool scratchEmpty() const { return fs::is_empty(scratchParent); }

    fs::path scratchParent;
};

// Follows an import from raw file bytes to the envelope, then takes the uploaded WAV apart field
// by field.
TEST(UserIRArea, AudioFileBecomesOneUploadOfTheDeviceFormat) {
    struct Case {
        const char* name;
        std::string file;
    };
    // The inputs differ in each respect the conversion must level out. 6000 samples at 48 kHz last
    // about 5512 samples at 44.1 kHz and must be cut to 4096, while the 4000 stereo frames fall
    // short and must be filled up. Their amplitudes differ too, yet the same peak is expected.
    const std::vector<Case> cases = {
        {"mono WAV at 48 kHz", wav16(48000, 1, decay(6000, 1.0))},
        {"stereo AIFF at 44.1 kHz", aiff16(2, decay(8000, 0.5))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserIRArea area;
        area.interface.addUserIR("Room", c.file);
        area.runTasks();
        // Kept in a named vector because `add` and `wav` below are references into it.
        const std::vector<Envelope> sent = area.sent();
        ASSERT_EQ(sent.size(), 1u);
        const AddUserIR& add = sent[0].userirmessage().adduserir();
        EXPECT_EQ(add.name(), "Room");
        const std::string& wav = add.irdata();
        // Guards the fixed-offset reads that follow, the last of which ends at byte 35.
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        // The word at offset 20 holds the format tag in its low half and the channel count in its
        // high half, so mono float reads as 0x00010003.
        EXPECT_EQ(getLe(wav, 20) & 0xFFFF, 3u) << "IEEE float";
        EXPECT_EQ(getLe(wav, 20) >> 16, 1u) << "one channel";
        EXPECT_EQ(getLe(wav, 24), 44100u);
        EXPECT_EQ(getLe(wav, 32) >> 16, 32u) << "bits per sample";
        // Searched for rather than assumed at offset 36, since other chunks may stand between the
        // format and the data.
        const std::size_t data = wav.find("data");
        ASSERT_NE(data, std::string::npos);
        ASSERT_EQ(getLe(wav, data + 4), 4096u * 4u);
        // The data must end the file: nothing may follow the 16384 sample bytes.
        ASSERT_EQ(wav.size(), data + 8 + 4096u * 4u);
        float peak = 0;
        for (std::size_t i = 0; i < 4096; ++i) {
            float sample;
            // Copied byte by byte because the position inside the string need not be aligned for a
            // float.
            std::memcpy(&sample, wav.data() + data + 8 + 4 * i, 4);
            peak = std::max(peak, std::fabs(sample));
        }
        EXPECT_NEAR(peak, vlx::UserIRHandler::kNormalizeLevel, 1e-4);
        // A finished upload raises nothing by itself; userIRAdded comes from the device's own
        // message, as ListFollowsTheDeviceEvents shows.
        EXPECT_EQ(area.log.take(), Strings{});
        EXPECT_TRUE(area.scratchEmpty());
    }
}

// Whatever the reason, an unusable file must end in exactly one failure event carrying the
// requested name, with no envelope and no scratch file.
TEST(UserIRArea, UnusableFileFailsSendsNothingAndLeavesNoFile) {
    std::string oversized = wav16(44100, 1, decay(100, 1.0));
    // One byte over the limit. The beginning is still a well-formed short WAV, so the size is what
    // sets this case apart from a usable file.
    oversized.resize(UserIRPreProcessor::kMaxInputFileBytes + 1, '\x01');
    struct Case {
        const char* name;
        std::string file;
    };
    // The long case is 88000 samples at 8000 Hz, which is 11 seconds. The silent one is well
    // formed but has a peak of zero, so there is no level to scale up.
    const std::vector<Case> cases = {
        {"not audio", "this is not a sound file at all"},
        {"empty", ""},
        {"oversized", oversized},
        {"too long", wav16(8000, 1, decay(8000 * 11, 1.0))},
        {"silent", wav16(44100, 1, decay(4000, 0.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserIRArea area;
        area.interface.addUserIR("Bad", c.file);
        area.runTasks();
        EXPECT_TRUE(area.sent().empty());
        EXPECT_EQ(area.log.take(), Strings{"addUserIRFailed(\"Bad\")"});
        EXPECT_TRUE(area.scratchEmpty());
    }
}

// Checks the signal and the handler's copy of the list separately, because a message can change
// one without the other.
TEST(UserIRArea, ListFollowsTheDeviceEvents) {
    struct Case {
        std::string event;
        Strings raised;
        std::string list;
    };
    // Slots count from 1, and a moved entry ends up at `newSlot`: 1 to 3 turns A, B, C into B, C,
    // A. Moves and removals with a slot outside 1 to 3 still raise their signal but leave the list
    // alone. Error codes 0, 1 and 5 raise nothing, and neither does a request member arriving from
    // the device.
    const std::vector<Case> cases = {
        {"moveUserIR { oldSlot: 1 newSlot: 3 }", {"userIRMoved(1, 3)"}, "[B, C?, A]"},
        {"moveUserIR { oldSlot: 3 newSlot: 1 }", {"userIRMoved(3, 1)"}, "[C?, A, B]"},
        {"moveUserIR { oldSlot: 0 newSlot: 2 }", {"userIRMoved(0, 2)"}, "[A, B, C?]"},
        {"moveUserIR { oldSlot: 2 newSlot: 4 }", {"userIRMoved(2, 4)"}, "[A, B, C?]"},
        {"removeUserIR { slot: 2 }", {"userIRRemoved(2)"}, "[A, C?]"},
        {"removeUserIR { slot: 4 }", {"userIRRemoved(4)"}, "[A, B, C?]"},
        {"removeUserIR { }", {"userIRRemoved(0)"}, "[A, B, C?]"},
        {"userIRAdded { name: \"D\" }", {"userIRAdded(\"D\")"}, "[A, B, C?, D]"},
        {"addUserIRFailed { irName: \"E\" }", {"addUserIRFailed(\"E\")"}, "[A, B, C?]"},
        {"userIRError { error: 0 }", {}, "[A, B, C?]"},
        {"userIRError { error: 1 }", {}, "[A, B, C?]"},
        {"userIRError { error: 2 }", {"userIRLimitReached()"}, "[A, B, C?]"},
        {"userIRError { error: 3 }", {"moveUserIRFailed()"}, "[A, B, C?]"},
        {"userIRError { error: 4 }", {"removeUserIRFailed()"}, "[A, B, C?]"},
        {"userIRError { error: 5 }", {}, "[A, B, C?]"},
        {"addUserIR { name: \"x\" }", {}, "[A, B, C?]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        UserIRArea area;
        // C leaves out `exists`, which then reads as false.
        area.receive("userIRListResponse { dummy: true record { name: \"A\" exists: true } record { name: \"B\" "
                     "exists: true } record { name: \"C\" } }");
        // take() also empties the log, so the next check sees just the events of the message under
        // test.
        EXPECT_EQ(area.log.take(), Strings{"userIRListReceived([A, B, C?])"});
        area.receive(c.event);
        EXPECT_EQ(area.log.take(), c.raised);
        EXPECT_EQ(areatest::toText(area.handler.userIRList()), c.list);
    }
}

TEST(UserIRArea, RequestsSendTheirMembers) {
    UserIRArea area;
    area.interface.getUserIRList();
    area.interface.moveUserIR(1, 3);
    area.interface.removeUserIR(2);
    // The requests wait in the queue until here and go out in the order of the calls.
    area.runTasks();
    Strings texts;
    for (const Envelope& envelope : area.sent())
        texts.push_back(envelope.userirmessage().ShortDebugString());
    EXPECT_EQ(texts, (Strings{"userIRListRequest { dummy: true }", "moveUserIR { oldSlot: 1 newSlot: 3 }",
                              "removeUserIR { slot: 2 }"}));
}

// The user-IR cabinet model as the built-in documents give it, with a second "file" entry in
// each document that must stay untouched.
const char* const kUserIRCdd =
    R"({"velmarId":"ACD_UserIRBVS","info":{"comments":"user IR","displayNames":{"name32":"User IR","name8":"UserIR"}},"ui":[)"
    R"({"controlId":"hpf","displayNames":{"name32":"Low Cut","name8":"LoCut"},"displayType":"knob",)"
    R"("displayMap":{"max":500,"min":20,"step":1,"taper":"t50","units":"Hz","precision":0},"acdMap":{"min":0,"max":1}},)"
    R"({"controlId":"file","displayNames":{"name32":"File","name8":"File"},"displayType":"knob","displayListItems":[{"name32":"old","name8":"o"}]},)"
    R"({"controlId":"file","displayNames":{"name32":"Later","name8":"Later"},"displayType":"knob","displayListItems":[{"name32":"keep","name8":"k"}]}]})";
// Its parameters stand in the same order as the description's controls, so index 1 is the
// rewritten "file" entry and index 2 the untouched one in both documents.
const char* const kUserIRAcd =
    R"({"VelmarId":"ACD_UserIRBVS","info":{"tapTempo":"none","tapTempoParam":"none","algoRootFolder":"UserIRBVS","comments":["user IR"]},)"
    R"("io":{"hasBypass":true,"inputs":2,"outputs":2},"parameters":[)"
    R"({"controlId":"hpf","controlType":"continuous","min":0,"max":1},)"
    R"({"controlId":"file","controlType":"string"},)"
    R"({"controlId":"file","controlType":"string","listItems":["keep"]}]})";
// The key of the model in both translator maps, equal to the id inside each document.
constexpr const char* kUserIRModel = "ACD_UserIRBVS";

// A handler over a real translator, so the tests can see what it writes into the catalogue.
// Passing an empty vector leaves out that document.
struct UserIRDescription {
    explicit UserIRDescription(std::vector<const char*> cdds = {kUserIRCdd}, std::vector<const char*> acds = {kUserIRAcd})
        : translator(cdds, acds) {
        log.watch(interface.userIRListReceived, "userIRListReceived");
    }
    // Calls the handler directly, without the queue. A failed parse ends this function but not the
    // calling test.
    void receive(const std::string& text) {
        UserIRMessage message;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
        handler.handleMessage(message);
    }
    // Returns a copy, so a result taken before an event stays as a snapshot. at() throws when the
    // model is absent, which limits both getters to cases with both documents.
    CddData cdd() const { return translator.getCddDataMap().at(kUserIRModel); }
    AcdData acd() const { return translator.getAcdDataMap().at(kUserIRModel); }

    areatest::HandlerLink link;
    CddAcdTranslator translator;
    vlx::TaskQueue queue{15};
    // Members are built in declaration order, so the interface gets the address of a handler that
    // does not exist yet; its constructor must not call through it.
    vlx::UserIRInterface interface{&handler, &queue};
    vlx::UserIRHandler handler{link.comm, translator, interface, link.modelRefs};
    // Declared last so that it is destroyed first, before the signals it watches.
    areatest::EventLog log;
};

// Names are inserted without escaping, so they must not contain quotes or backslashes.
std::string listResponse(const std::vector<std::pair<std::string, bool>>& records) {
    std::string text = "userIRListResponse { dummy: true";
    for (const auto& [name, exists] : records)
        text += " record { name: \"" + name + "\" exists: " + (exists ? "true" : "false") + " }";
    return text + " }";
}

// Constructing the handler is enough to turn the first "file" entry into an empty list control:
// the old item disappears before any message arrives.
TEST(UserIRDescriptionTest, ConstructionMakesTheFileControlAnEmptyList) {
    UserIRDescription area;
    const CddData cdd = area.cdd();
    const AcdData acd = area.acd();
    ASSERT_EQ(cdd.ui.size(), 3u);
    EXPECT_EQ(cdd.ui[1].displayType, "multi");
    EXPECT_TRUE(cdd.ui[1].displayListItems.empty());
    EXPECT_EQ(cdd.ui[2].displayType, "knob");
    ASSERT_EQ(acd.parameters.size(), 3u);
    EXPECT_EQ(acd.parameters[1].controlType, "list");
    EXPECT_TRUE(acd.parameters[1].listItems.empty());
    EXPECT_EQ(acd.parameters[2].controlType, "string");
    // Preparing the catalogue sends the device nothing.
    EXPECT_TRUE(area.link.takeSent().empty());
}

// The control mirrors the handler's list name for name: an entry whose file is missing stays in,
// without a mark, and repeated names are not merged.
TEST(UserIRDescriptionTest, FileControlListsTheIRNamesInListOrder) {
    struct Case {
        const char* name;
        Strings events;
        Strings names;
    };
    const std::string twoRooms = listResponse({{"Room", true}, {"Plate", true}});
    const std::string threeIRs = listResponse({{"A", true}, {"B", true}, {"C", true}});
    const std::vector<Case> cases = {
        {"two entries", {twoRooms}, {"Room", "Plate"}},
        {"missing and repeated names", {listResponse({{"A", true}, {"B", false}, {"A", true}})}, {"A", "B", "A"}},
        {"empty list", {listResponse({})}, {}},
        {"list emptied", {twoRooms, listResponse({})}, {}},
        {"same list twice", {twoRooms, twoRooms}, {"Room", "Plate"}},
        {"added", {twoRooms, "userIRAdded { name: \"Hall\" }"}, {"Room", "Plate", "Hall"}},
        {"moved", {threeIRs, "moveUserIR { oldSlot: 1 newSlot: 3 }"}, {"B", "C", "A"}},
        {"move outside", {threeIRs, "moveUserIR { oldSlot: 0 newSlot: 2 }"}, {"A", "B", "C"}},
        {"removed", {threeIRs, "removeUserIR { slot: 2 }"}, {"A", "C"}},
        {"remove outside", {threeIRs, "removeUserIR { slot: 4 }"}, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserIRDescription area;
        // Everything but the first "file" entry's list stays as prepared.
        CddData expectedCdd = area.cdd();
        AcdData expectedAcd = area.acd();
        // The expectation is the prepared record with just the list replaced, so comparing whole
        // records also catches a change to any other field.
        expectedCdd.ui[1].displayListItems.clear();
        for (const std::string& name : c.names)
            expectedCdd.ui[1].displayListItems.push_back({name, ""});
        expectedAcd.parameters[1].listItems = c.names;

        for (const std::string& event : c.events)
            area.receive(event);
        EXPECT_EQ(area.cdd(), expectedCdd);
        EXPECT_EQ(area.acd(), expectedAcd);
        EXPECT_FALSE(area.cdd().ui[1].acdMap.min.has_value());
        EXPECT_EQ(area.cdd().ui[0].acdMap, (AcdMap{0.0f, 1.0f}));
        // Two entries share the id "file" and this lookup answers with the later one. No case puts
        // exactly one name in the first list, so a size of 1 cannot come from there.
        EXPECT_EQ(area.translator.getDisplayListItems(kUserIRModel, "file").size(), 1u) << "the later entry";
    }
}

// With either document missing, the other must not be updated alone. The list event and the
// handler's copy do not depend on the catalogue and must still work.
TEST(UserIRDescriptionTest, MissingModelLeavesTheCatalogueAndTheListEventAlone) {
    struct Case {
        const char* name;
        std::vector<const char*> cdds;
        std::vector<const char*> acds;
    };
    const std::vector<Case> cases = {
        {"no records", {}, {}},
        {"description only", {kUserIRCdd}, {}},
        {"descriptor only", {}, {kUserIRAcd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserIRDescription area(c.cdds, c.acds);
        // Copies rather than references, taken after construction, so the comparison covers what
        // the list message does.
        const CddAcdTranslator::CddDataMap cddBefore = area.translator.getCddDataMap();
        const CddAcdTranslator::AcdDataMap acdBefore = area.translator.getAcdDataMap();
        // Starts after the handler is built, so the error found below belongs to the list message
        // and not to construction.
        vlx::testing::LogCapture capture;
        area.receive(listResponse({{"Room", true}}));
        EXPECT_TRUE(vlx::testing::holdsRecord(
            capture.records(), "Error", "app/bv-stomp-sdk/source/Handlers/UserIRHandler",
            "Failed to populate user IRs in CDD/ACD database: no record for ACD_UserIRBVS."));
        EXPECT_EQ(area.log.take(), Strings{"userIRListReceived([Room])"});
        EXPECT_EQ(areatest::toText(area.handler.userIRList()), "[Room]");
        EXPECT_EQ(area.translator.getCddDataMap(), cddBefore);
        EXPECT_EQ(area.translator.getAcdDataMap(), acdBefore);
    }
}

} // namespace
