// Wire forms of the mixer area. Float values of -0.0 are stored as +0.0 here: this runtime
// writes a negative zero, while the device's runtime leaves both zeros out; the +0.0 cases
// carry the byte form the device expects.

#include "GoldenWireTable.h"

#include "ChannelDisplayData.pb.h"
#include "ChannelDisplayState.pb.h"
#include "ChannelDisplayStateChanged.pb.h"
#include "GlobalEqDisplayInfoChanged.pb.h"
#include "MixerMessage.pb.h"
#include "SaveUserEq.pb.h"
#include "SetGlobalEqBandLevel.pb.h"
#include "SetUserEq.pb.h"
#include "UserEqNamesChanged.pb.h"
#include "UserEqSaved.pb.h"
#include "UserEqSet.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;
using goldenwire::Direction;
using goldenwire::empty;

// Pairs mixer messages with their hex bytes in three tables: mixer-wide messages, channel messages
// and the equaliser messages. Each table goes to the shared checkCases. Several messages appear
// both in MixerMessage and inside VelmarMessageBVS, where the envelope adds 2A and a length in
// front of the same bytes. Rows marked Direction::ParseOnly hold input that a sender may produce
// but that the built message would not encode to.
TEST(GoldenBytesMixer, MixerWideMessages) {
    // Member numbers up to 15 fit a one-byte tag, so 7A is member 15. From 16 on the tag takes
    // two: 25*8+2 = 202 gives CA 01 for mixerError. A value of 0 empties the body but keeps the
    // tag, so CA 01 00 still tells the reader which member was sent.
    goldenwire::checkCases({
        {"ClearMutes", build<MixerMessage>([](auto& m) { m.mutable_clearmutes()->set_dummy(true); }), "5A 02 08 01"},
        {"ClearMutes in the envelope",
         build<VelmarMessageBVS>([](auto& m) { m.mutable_mixermessage()->mutable_clearmutes()->set_dummy(true); }),
         "2A 04 5A 02 08 01"},
        {"ClearSolos", build<MixerMessage>([](auto& m) { m.mutable_clearsolos()->set_dummy(true); }), "62 02 08 01"},
        {"ReAmpModeRequest", build<MixerMessage>([](auto& m) { m.mutable_reampmoderequest()->set_dummy(true); }),
         "22 02 08 01"},
        {"MasterLevelInfoRequest",
         build<MixerMessage>([](auto& m) { m.mutable_masterlevelinforequest()->set_dummy(true); }), "2A 02 08 01"},
        {"MasterLevelInfoRequest in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // 2A occurs twice with different meanings: first member 5 of the envelope, then
             // member 5 of MixerMessage. The 04 between them is the length of the whole inner
             // message.
             m.mutable_mixermessage()->mutable_masterlevelinforequest()->set_dummy(true);
         }),
         "2A 04 2A 02 08 01"},
        {"SetMasterLevel 0.5 takes a two-byte member tag",
         build<MixerMessage>([](auto& m) { m.mutable_setmasterlevel()->set_masterlevel(0.5f); }),
         "82 01 05 0D 00 00 00 3F"},
        {"SetMasterLevel 0.5 in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The envelope length is 8: two bytes for the tag 82 01, one for the length 05, and
             // five for the float field. 0.5 is 0x3F000000, sent low byte first after the tag 0D.
             m.mutable_mixermessage()->mutable_setmasterlevel()->set_masterlevel(0.5f);
         }),
         "2A 08 82 01 05 0D 00 00 00 3F"},
        {"SetMasterLevel 0.0 is the member with an empty body",
         build<MixerMessage>([](auto& m) { m.mutable_setmasterlevel()->set_masterlevel(0.0f); }), "82 01 00"},
        {"MasterLevelInfoChanged 1.0",
         build<MixerMessage>([](auto& m) { m.mutable_masterlevelinfochanged()->set_masterlevel(1.0f); }),
         "52 05 0D 00 00 80 3F"},
        {"SetReAmpMode false", build<MixerMessage>([](auto& m) { m.mutable_setreampmode(); }), "7A 00"},
        {"SetReAmpMode true", build<MixerMessage>([](auto& m) { m.mutable_setreampmode()->set_isactive(true); }),
         "7A 02 08 01"},
        {"ReAmpModeChanged without its field reports off",
         build<MixerMessage>([](auto& m) { m.mutable_reampmodechanged(); }), "4A 00"},
        {"mixerError 12", build<MixerMessage>([](auto& m) { m.mutable_mixererror()->set_error(12); }),
         "CA 01 02 08 0C"},
        {"mixerError 17", build<MixerMessage>([](auto& m) { m.mutable_mixererror()->set_error(17); }),
         "CA 01 02 08 11"},
        {"mixerError 0", build<MixerMessage>([](auto& m) { m.mutable_mixererror(); }), "CA 01 00"},
    });
}

// In the ParseOnly row, key 2 arrives twice, first true and then false. The map keeps one entry
// per key and the later value replaces the earlier one, so the expected message holds only false.
// Encoding that message would give a single six-byte entry, which is why the row can't be checked
// in the writing direction.
TEST(GoldenBytesMixer, ChannelMessages) {
    goldenwire::checkCases({
        {"AllChannelsDisplayDataRequest in the container",
         build<MixerMessage>([](auto& m) { m.mutable_allchannelsdisplaydatarequest()->set_dummy(true); }),
         "0A 02 08 01"},
        {"AllChannelsDisplayDataRequest in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The second tag is 0A, member 1 of MixerMessage. The display state request below
             // differs only in this byte, 12 for member 2.
             m.mutable_mixermessage()->mutable_allchannelsdisplaydatarequest()->set_dummy(true);
         }),
         "2A 04 0A 02 08 01"},
        {"AllChannelsDisplayStateRequest in the envelope", build<VelmarMessageBVS>([](auto& m) {
             m.mutable_mixermessage()->mutable_allchannelsdisplaystaterequest()->set_dummy(true);
         }),
         "2A 04 12 02 08 01"},
        {"SetChannelFaderLevel for channel 1 at 0.5", build<MixerMessage>([](auto& m) {
             // Both calls of the mutable accessor return the same submessage, so the two setters
             // fill one body: 08 01 for the channel and 15 with four bytes for the level, seven
             // bytes in all.
             m.mutable_setchannelfaderlevel()->set_idenum(1);
             m.mutable_setchannelfaderlevel()->set_level(0.5f);
         }),
         "92 01 07 08 01 15 00 00 00 3F"},
        {"SetChannelFaderLevel for channel 0 at 0.0 is empty",
         build<MixerMessage>([](auto& m) { m.mutable_setchannelfaderlevel()->set_level(0.0f); }), "92 01 00"},
        {"SetChannelMuteState muting channel 2", build<MixerMessage>([](auto& m) {
             // 9A 01 is member 19 (19*8+2 = 154). The body is 08 02 for the channel and 10 01 for
             // the mute flag.
             m.mutable_setchannelmutestate()->set_idenum(2);
             m.mutable_setchannelmutestate()->set_mute(true);
         }),
         "9A 01 04 08 02 10 01"},
        {"ResetChannelClipping for channel 0", build<MixerMessage>([](auto& m) { m.mutable_resetchannelclipping(); }),
         "8A 01 00"},
        {"SetChannelSourceState switching source 3 on for channel 0", build<MixerMessage>([](auto& m) {
             // Channel 0 is never set, so field 1 is missing and the body starts at field 2. A
             // reader takes the missing channel as 0.
             m.mutable_setchannelsourcestate()->set_sourceenum(3);
             m.mutable_setchannelsourcestate()->set_isactive(true);
         }),
         "BA 01 04 10 03 18 01"},
        {"SetChannelPreEnabled switching channel 5 off",
         build<MixerMessage>([](auto& m) { m.mutable_setchannelpreenabled()->set_idenum(5); }), "F2 01 02 08 05"},
        {"a sourceActive entry switched off is written in full",
         build<ChannelDisplayState>([](auto& m) { (*m.mutable_sourceactive())[2] = false; }), "4A 04 08 02 10 00"},
        {"a sourceActive entry for key 0",
         build<ChannelDisplayState>([](auto& m) { (*m.mutable_sourceactive())[0] = true; }), "4A 04 08 00 10 01"},
        {"cutActive follows the map entries on the wire", build<ChannelDisplayState>([](auto& m) {
             // Fields are written by number, not in the order of the setters: field 6 (30), the
             // map in field 9 (4A), then field 10 (50). The expected bytes put key 2 before key 3;
             // protobuf itself promises no map order unless deterministic output is asked for.
             m.set_linktomasterlvl(true);
             m.set_cutactive(true);
             (*m.mutable_sourceactive())[2] = true;
             (*m.mutable_sourceactive())[3] = true;
         }),
         "30 01 4A 04 08 02 10 01 4A 04 08 03 10 01 50 01"},
        {"of two entries with one key the last counts",
         build<ChannelDisplayState>([](auto& m) { (*m.mutable_sourceactive())[2] = false; }),
         "4A 04 08 02 10 01 4A 04 08 02 10 00", Direction::ParseOnly},
        {"the state event with one empty record", build<ChannelDisplayStateChanged>([](auto& m) {
             // An added record counts even when it holds nothing: it is written as 12 00, between
             // the flag in field 1 and the originator in field 3.
             m.set_dummy(true);
             m.add_record();
             m.set_originatorid(1);
         }),
         "08 01 12 00 18 01"},
        {"a meter reading of channel 3", build<ChannelDisplayData>([](auto& m) {
             // The timestamp 1000 needs two varint bytes: 1000 = 7*128 + 104, so the low part is
             // 104 + 128 = E8 and the high part 07. 2.5 is 0x40200000, sent as 00 00 20 40. Field
             // 4 stays at its default and is skipped, so 1D is followed by 28.
             m.set_idenum(3);
             m.set_numblocktimestamp(1000);
             m.set_sumsquaresl(2.5f);
             m.set_clipstatusl(true);
         }),
         "08 03 10 E8 07 1D 00 00 20 40 28 01"},
    });
}

TEST(GoldenBytesMixer, GlobalEqAndUserEq) {
    goldenwire::checkCases({
        {"GlobalEqDisplayInfoRequest in the envelope", build<VelmarMessageBVS>([](auto& m) {
             m.mutable_mixermessage()->mutable_globaleqdisplayinforequest()->set_dummy(true);
         }),
         "2A 04 1A 02 08 01"},
        {"SetGlobalEqBandLevel for band 3 at 0.75", build<SetGlobalEqBandLevel>([](auto& m) {
             // 08 03 is the band and 15 the tag of a four-byte value in field 2. 0.75 is
             // 0x3F400000, so its bytes are 00 00 40 3F.
             m.set_bandenum(3);
             m.set_level(0.75f);
         }),
         "08 03 15 00 00 40 3F"},
        {"SetGlobalEqBandLevel for band 0 at 0.0 is empty", empty<SetGlobalEqBandLevel>(), ""},
        {"a band at 0.0 is still written, in a 9-byte entry; gain 0 and originator 0 are not",
         build<GlobalEqDisplayInfoChanged>([](auto& m) { (*m.mutable_bandlevels())[0] = 0.0f; }),
         "0A 07 08 00 15 00 00 00 00"},
        {"two bands, the overall gain and the originator", build<GlobalEqDisplayInfoChanged>([](auto& m) {
             (*m.mutable_bandlevels())[3] = 0.75f;
             (*m.mutable_bandlevels())[7] = 0.5f;
             // The tag 15 appears both inside each map entry, for the band's level, and after the
             // entries, for this gain. Only the entry length 07 tells a reader where one ends and
             // the other begins.
             m.set_overallgain(0.5f);
             m.set_originatorid(1);
         }),
         "0A 07 08 03 15 00 00 40 3F 0A 07 08 07 15 00 00 00 3F 15 00 00 00 3F 18 01"},
        {"of two entries for band 5 the later one wins",
         build<GlobalEqDisplayInfoChanged>([](auto& m) { (*m.mutable_bandlevels())[5] = 0.6f; }),
         "0A 07 08 05 15 CD CC 4C 3E 0A 07 08 05 15 9A 99 19 3F", Direction::ParseOnly},
        {"SaveUserEq for slot 0 is empty", empty<SaveUserEq>(), ""},
        {"SetUserEq for slot 0 is empty", empty<SetUserEq>(), ""},
        {"UserEqSet for slot 0 is empty", empty<UserEqSet>(), ""},
        {"UserEqSaved for slot 0 is empty", empty<UserEqSaved>(), ""},
        {"empty user EQ names are absent", build<UserEqNamesChanged>([](auto& m) { m.set_usereq2name("B"); }),
         "12 01 42"},
    });
}

} // namespace
