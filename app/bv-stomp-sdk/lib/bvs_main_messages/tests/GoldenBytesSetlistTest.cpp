// Wire forms of the setlists area.

#include "GoldenWireTable.h"

#include "AddSetlist.pb.h"
#include "MoveSetlist.pb.h"
#include "RemoveSetlist.pb.h"
#include "RenameSetlist.pb.h"
#include "SetlistAdded.pb.h"
#include "SetlistChanged.pb.h"
#include "SetlistChangedRecord.pb.h"
#include "SetlistListRecord.pb.h"
#include "SetlistListRequest.pb.h"
#include "SetlistListResponse.pb.h"
#include "SetlistMessage.pb.h"
#include "SetlistSongChanged.pb.h"
#include "SetlistSongListRequest.pb.h"
#include "SetlistSongListResponse.pb.h"
#include "SetlistSongRemoved.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;

// Pairs setlist messages with their hex bytes in two tables, one for the setlists themselves and
// one for the songs in them, and passes both to the shared checkCases. Messages are shown alone,
// inside SetlistMessage and inside VelmarMessageBVS, so each layer's tag and length can be seen
// being added. The rows also show that list order is kept and that fields missing from the schema
// are still written.
TEST(GoldenBytesSetlist, Setlists) {
    goldenwire::checkCases({
        {"the list request", build<SetlistListRequest>([](auto& m) { m.set_dummy(true); }), "08 01"},
        {"the list request in the container",
         build<SetlistMessage>([](auto& m) { m.mutable_setlistlistrequest()->set_dummy(true); }), "12 02 08 01"},
        {"the list request in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // Read from the outside in: 62 04 is envelope member 12 with four bytes, 12 02 is
             // member 2 of SetlistMessage with two bytes, and 08 01 is the flag.
             m.mutable_setlistmessage()->mutable_setlistlistrequest()->set_dummy(true);
         }),
         "62 04 12 02 08 01"},
        {"RemoveSetlist for slot 3", build<RemoveSetlist>([](auto& m) { m.set_setlistslot(3); }), "08 03"},
        {"RemoveSetlist for slot 3 in the container",
         build<SetlistMessage>([](auto& m) { m.mutable_removesetlist()->set_setlistslot(3); }), "32 02 08 03"},
        {"RemoveSetlist for slot 0 still selects its member",
         build<SetlistMessage>([](auto& m) { m.mutable_removesetlist(); }), "32 00"},
        {"MoveSetlist from 1 to 2", build<MoveSetlist>([](auto& m) {
             // The old slot is field 1 and the new one field 2. The next row swaps the values to
             // show that the direction of the move rests on these numbers alone.
             m.set_oldsetlistslot(1);
             m.set_newsetlistslot(2);
         }),
         "08 01 10 02"},
        {"MoveSetlist from 2 to 1", build<MoveSetlist>([](auto& m) {
             m.set_oldsetlistslot(2);
             m.set_newsetlistslot(1);
         }),
         "08 02 10 01"},
        {"AddSetlist abc", build<AddSetlist>([](auto& m) { m.set_setlistname("abc"); }), "0A 03 61 62 63"},
        {"AddSetlist abc in the container",
         build<SetlistMessage>([](auto& m) { m.mutable_addsetlist()->set_setlistname("abc"); }),
         "22 05 0A 03 61 62 63"},
        {"AddSetlist with an empty name", build<SetlistMessage>([](auto& m) { m.mutable_addsetlist(); }), "22 00"},
        {"RenameSetlist writes the slot first", build<RenameSetlist>([](auto& m) {
             // The slot is field 1 here, so the name moves to field 2 with tag 12, while
             // AddSetlist carries its name in field 1 with tag 0A.
             m.set_setlistslot(2);
             m.set_setlistname("abc");
         }),
         "08 02 12 03 61 62 63"},
        {"an empty list response with dummy false",
         build<SetlistMessage>([](auto& m) { m.mutable_setlistlistresponse(); }), "1A 00"},
        {"a list response with A and B", build<SetlistListResponse>([](auto& m) {
             // Each record becomes its own 12 03 block around 0A 01 and one letter, in the order
             // added. Records carry no slot number here, so a nameless one must still be written,
             // as 12 00, to keep the later ones in place.
             m.set_dummy(true);
             m.add_record()->set_setlistname("A");
             m.add_record()->set_setlistname("B");
         }),
         "08 01 12 03 0A 01 41 12 03 0A 01 42"},
        {"a record with an empty name still holds its slot",
         build<SetlistListResponse>([](auto& m) { m.add_record(); }), "12 00"},
        {"SetlistChanged with dummy true and no records", build<SetlistChanged>([](auto& m) { m.set_dummy(true); }),
         "08 01"},
        {"setlistError 0", build<SetlistMessage>([](auto& m) { m.mutable_setlisterror(); }), "0A 00"},
        {"an unknown field of SetlistAdded is kept", build<SetlistAdded>([](auto& m) {
             m.set_setlistname("A");
             // This adds field 2 as the varint 5, which gives 10 05. Unknown fields are written
             // after the known ones, so the name comes first.
             goldenwire::unknownFields(m).AddVarint(2, 5);
         }),
         "0A 01 41 10 05"},
        {"an unknown field of SetlistListRecord is kept", build<SetlistListRecord>([](auto& m) {
             m.set_setlistname("A");
             // 4A is field 9 with a length (9*8+2 = 74), followed by 01 and 7A for the letter z.
             // Both kinds of unknown field, numbers and byte strings, are thus covered.
             goldenwire::unknownFields(m).AddLengthDelimited(9, "z");
         }),
         "0A 01 41 4A 01 7A"},
        {"an unknown field of SetlistChangedRecord is kept", build<SetlistChangedRecord>([](auto& m) {
             m.set_setlistslot(1);
             // Field 3 as a varint gives 18 01 after the slot.
             goldenwire::unknownFields(m).AddVarint(3, 1);
         }),
         "08 01 18 01"},
    });
}

// SetlistMessage has members above 15, so its last row needs a two-byte tag: 20*8+2 = 162 gives A2
// 01.
TEST(GoldenBytesSetlist, SetlistSongs) {
    goldenwire::checkCases({
        {"SetlistSongListRequest for setlist 1", build<SetlistSongListRequest>([](auto& m) { m.set_setlistslot(1); }),
         "08 01"},
        {"SetlistSongListRequest for setlist 1 in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // 62 stands for member 12 at both levels: the setlist message in the envelope, then
             // the song list request inside it.
             m.mutable_setlistmessage()->mutable_setlistsonglistrequest()->set_setlistslot(1);
         }),
         "62 04 62 02 08 01"},
        {"setlist 3 holding songs 5 and 2", build<SetlistSongListResponse>([](auto& m) {
             m.set_setlistslot(3);
             // Song 5 is added before song 2 and stays first: 12 02 08 05, then 12 02 08 02. The
             // list isn't sorted by slot, as its order is the order of the songs.
             m.add_record()->set_songslot(5);
             m.add_record()->set_songslot(2);
         }),
         "08 03 12 02 08 05 12 02 08 02"},
        {"an empty setlist holds only its slot", build<SetlistSongListResponse>([](auto& m) { m.set_setlistslot(3); }),
         "08 03"},
        {"SetlistSongChanged: setlist 2, place 4, song 7", build<SetlistSongChanged>([](auto& m) {
             m.set_dummy(true);
             // The record holds three numbers that are easy to mix up: field 1 is the setlist,
             // field 2 the place within it and field 3 the song. Distinct values 2, 4 and 7 make a
             // swap show in the bytes.
             auto* record = m.add_record();
             record->set_setlistslot(2);
             record->set_setlistsongslot(4);
             record->set_songslot(7);
         }),
         "08 01 12 06 08 02 10 04 18 07"},
        {"SetlistSongRemoved keeps its records in order", build<SetlistSongRemoved>([](auto& m) {
             m.set_dummy(true);
             // The places go down, 5 and then 2, so a table that sorted or reversed the records
             // would give different bytes.
             auto* first = m.add_record();
             first->set_setlistslot(1);
             first->set_setlistsongslot(5);
             auto* second = m.add_record();
             second->set_setlistslot(1);
             second->set_setlistsongslot(2);
         }),
         "08 01 12 04 08 01 10 05 12 04 08 01 10 02"},
        {"member 20 takes the tag A2 01",
         build<SetlistMessage>([](auto& m) { m.mutable_setlistsongremoved()->set_dummy(true); }), "A2 01 02 08 01"},
    });
}

} // namespace
