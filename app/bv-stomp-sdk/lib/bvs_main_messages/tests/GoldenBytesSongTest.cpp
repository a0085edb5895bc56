// Wire forms of the songs area. Float values of -0.0 are stored as +0.0 here: this runtime
// writes a negative zero, while the device's runtime leaves both zeros out; the +0.0 cases
// carry the byte form the device expects.

#include "GoldenWireTable.h"

#include "AssignSongPreset.pb.h"
#include "SongChangedRecord.pb.h"
#include "SongListRecord.pb.h"
#include "SongMessage.pb.h"
#include "SongPresetListRecord.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;
using goldenwire::empty;

// Slots and tempos in the list messages are varints, so their size grows with the value: 120 is
// the single byte 78, but 200 needs C8 01. The last rows walk the tag boundaries of the container.
// Number 15 is the last with one tag byte, 16 gives (16 << 3) | 2 = 130 and so 82 01, and 32 is
// unknown and comes back as the field it was.
TEST(GoldenBytesSong, SongList) {
    goldenwire::checkCases({
        {"the list request", build<SongMessage>([](auto& m) { m.mutable_songlistrequest()->set_dummy(true); }),
         "12 02 08 01"},
        {"the list request with dummy false", build<SongMessage>([](auto& m) { m.mutable_songlistrequest(); }),
         "12 00"},
        {"RemoveSong for slot 3", build<SongMessage>([](auto& m) { m.mutable_removesong()->set_songslot(3); }),
         "32 02 08 03"},
        {"SongRemoved for slot 1", build<SongMessage>([](auto& m) { m.mutable_songremoved()->set_songslot(1); }),
         "5A 02 08 01"},
        {"RenameSong of slot 2 to three letters", build<SongMessage>([](auto& m) {
             // Both calls work on the same submessage. The body is 08 02 for the slot and 12 03
             // plus three letters for the name, seven bytes in all.
             m.mutable_renamesong()->set_songslot(2);
             m.mutable_renamesong()->set_songname("abc");
         }),
         "3A 07 08 02 12 03 61 62 63"},
        {"SongMoved from slot 3 to slot 1", build<SongMessage>([](auto& m) {
             // The old slot is field 1 and the new slot field 2; both are plain integers, so
             // swapping them would still parse and reverse the move.
             m.mutable_songmoved()->set_oldsongslot(3);
             m.mutable_songmoved()->set_newsongslot(1);
         }),
         "52 04 08 03 10 01"},
        {"a list of two songs, the second from an empty record", build<SongMessage>([](auto& m) {
             // The length 0B adds up from the flag (2 bytes), the first record (12 05 and five
             // bytes) and the second record (12 00).
             auto* list = m.mutable_songlistresponse();
             list->set_dummy(true);
             auto* first = list->add_record();
             first->set_songname("A");
             first->set_songbpm(120);
             // An untouched record still takes its place as 12 00. If it were dropped, the records
             // after it would move up, and the position in the list would no longer match.
             list->add_record();
         }),
         "1A 0B 08 01 12 05 0A 01 41 20 78 12 00"},
        {"a list without records", build<SongMessage>([](auto& m) { m.mutable_songlistresponse()->set_dummy(true); }),
         "1A 02 08 01"},
        {"SongChanged: tempo flag and tempo of slot 2, name and notes left out", build<SongMessage>([](auto& m) {
             // The field numbers differ from those of a list record. Here 20 01 is the tempo flag
             // in field 4 and 28 78 the tempo in field 5, whereas in SongListRecord field 4 is the
             // tempo itself. The two record types must not be parsed as each other.
             auto* changed = m.mutable_songchanged();
             changed->set_dummy(true);
             auto* record = changed->add_record();
             record->set_songslot(2);
             record->set_songbpmactive(true);
             record->set_songbpm(120);
         }),
         "4A 0A 08 01 12 06 08 02 20 01 28 78"},
        {"songError 1", build<SongMessage>([](auto& m) { m.mutable_songerror()->set_error(1); }), "0A 02 08 01"},
        {"songError without a value", build<SongMessage>([](auto& m) { m.mutable_songerror(); }), "0A 00"},
        {"a tempo of 200 inside a SongListRecord", build<SongListRecord>([](auto& m) { m.set_songbpm(200); }),
         "20 C8 01"},
        {"slot 200 inside a SongChangedRecord", build<SongChangedRecord>([](auto& m) { m.set_songslot(200); }),
         "08 C8 01"},
        {"member 16 is the first with a two-byte tag", build<SongMessage>([](auto& m) { m.mutable_swapsongpreset(); }),
         "82 01 00"},
        {"member 31 is the last, FA 01",
         build<SongMessage>([](auto& m) { m.mutable_songpresetfootswitchcolorinactivechanged(); }), "FA 01 00"},
        {"a field numbered 32 selects no member and is kept",
         build<SongMessage>([](auto& m) { goldenwire::unknownFields(m).AddVarint(32, 1); }), "80 02 01"},
    });
}

// Places, scenes and colours are integers for which 0 is a valid choice, so a missing field has to
// be read as 0. Scene values count from 0: the row for scene 3 stores 2, and scene 1 is left out
// altogether.
TEST(GoldenBytesSong, PresetPlacesNotesAndTempo) {
    goldenwire::checkCases({
        {"SongPresetListRequest for song 3",
         build<SongMessage>([](auto& m) { m.mutable_songpresetlistrequest()->set_songslot(3); }), "62 02 08 03"},
        {"SongPresetListRequest for song 3 in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The songs container is field 11 of the envelope, (11 << 3) | 2 = 5A, and wraps the
             // same four bytes as the row above.
             m.mutable_songmessage()->mutable_songpresetlistrequest()->set_songslot(3);
         }),
         "5A 04 62 02 08 03"},
        {"AssignSongPreset onto an empty place: no label, colours 20, base scene", build<SongMessage>([](auto& m) {
             // Field 4, the label, is never set, so the tags jump from 18 to 28. Six fields of two
             // bytes each give the length 0C.
             auto* assign = m.mutable_assignsongpreset();
             assign->set_songslot(2);
             assign->set_songpresetslot(1);
             assign->set_userpresetslot(5);
             assign->set_footswitchcolor(20);
             assign->set_presetsceneslot(8);
             assign->set_footswitchcolorinactive(20);
         }),
         "72 0C 08 02 10 01 18 05 28 14 30 08 38 14"},
        {"AssignSongPreset with scene 1 and both colours Off carries neither", build<AssignSongPreset>([](auto& m) {
             // This builds the assignment without a container, so no outer tag or length appears.
             // The scene and both colours are 0 and take no bytes.
             m.set_songslot(2);
             m.set_songpresetslot(1);
             m.set_userpresetslot(5);
         }),
         "08 02 10 01 18 05"},
        {"a SongPresetListRecord with every field at its default", empty<SongPresetListRecord>(), ""},
        {"a SongPresetListResponse for song 2: an empty place and user preset 5 in scene 3",
         build<SongMessage>([](auto& m) {
             // The total 0x16 is 22 bytes: 2 for the song, 4 for the empty place and 16 for the
             // second place with its two header bytes.
             auto* list = m.mutable_songpresetlistresponse();
             list->set_songslot(2);
             list->add_record()->set_isempty(true);
             auto* place = list->add_record();
             place->set_userpresetslot(5);
             place->set_footswitchcolor(3);
             place->set_presetsceneslot(2);
             place->set_presetscenename("Solo");
             place->set_footswitchcolorinactive(4);
         }),
         "6A 16 08 02 12 02 08 01 12 0E 10 05 20 03 28 02 32 04 53 6F 6C 6F 38 04"},
        {"SongBpmResponse for song 1 at 120.0", build<SongMessage>([](auto& m) {
             // In this message the tempo is a float, unlike in the list records. Tag 15 marks
             // field 2 as a fixed 32-bit value, followed by 120.0f in little-endian order.
             m.mutable_songbpmresponse()->set_songslot(1);
             m.mutable_songbpmresponse()->set_songbpm(120.0f);
         }),
         "CA 01 07 08 01 15 00 00 F0 42"},
        {"SongBpmResponse at 0.0 leaves the tempo out", build<SongMessage>([](auto& m) {
             // The float at +0.0 is omitted like any other default, which shortens the body from
             // seven bytes to two. The reader gets 0.0 back from the missing field.
             m.mutable_songbpmresponse()->set_songslot(1);
             m.mutable_songbpmresponse()->set_songbpm(0.0f);
         }),
         "CA 01 02 08 01"},
        {"SetSongBpmActive for song 4, false",
         build<SongMessage>([](auto& m) { m.mutable_setsongbpmactive()->set_songslot(4); }), "BA 01 02 08 04"},
        {"SetSongBpmActive for song 4, true", build<SongMessage>([](auto& m) {
             // Setting the flag adds 10 01. With the flag false just the slot is sent, so 08 04
             // alone means "switch off", not "no change".
             m.mutable_setsongbpmactive()->set_songslot(4);
             m.mutable_setsongbpmactive()->set_active(true);
         }),
         "BA 01 04 08 04 10 01"},
        {"LoadNextSong", build<SongMessage>([](auto& m) { m.mutable_loadnextsong()->set_placeholder(true); }),
         "D2 01 02 08 01"},
        {"LoadPrevSong", build<SongMessage>([](auto& m) { m.mutable_loadprevsong()->set_placeholder(true); }),
         "DA 01 02 08 01"},
        {"LoadNextSong without placeHolder", build<SongMessage>([](auto& m) { m.mutable_loadnextsong(); }), "D2 01 00"},
        {"SongPresetChanged with dummy true and no record",
         build<SongMessage>([](auto& m) { m.mutable_songpresetchanged()->set_dummy(true); }), "9A 01 02 08 01"},
        {"the active colour of song 2, place 4 changed to BlueFull by originator 1", build<SongMessage>([](auto& m) {
             // Four one-byte varints make eight body bytes. The colour 13 is sent as 0D, which
             // here is a value after tag 18, not a float tag.
             auto* changed = m.mutable_songpresetfootswitchcoloractivechanged();
             changed->set_songslot(2);
             changed->set_songpresetslot(4);
             changed->set_value(13);
             changed->set_originatorid(1);
         }),
         "F2 01 08 08 02 10 04 18 0D 20 01"},
        {"SongNotes for song 1: abc", build<SongMessage>([](auto& m) {
             // The text is field 2 and leaves no trace when empty, so a reader sees the same
             // result for empty notes and for notes that were not set.
             m.mutable_songnotes()->set_songslot(1);
             m.mutable_songnotes()->set_songnotes("abc");
         }),
         "B2 01 07 08 01 12 03 61 62 63"},
        {"SongNotes with an empty text writes only the song",
         build<SongMessage>([](auto& m) { m.mutable_songnotes()->set_songslot(1); }), "B2 01 02 08 01"},
    });
}

} // namespace
