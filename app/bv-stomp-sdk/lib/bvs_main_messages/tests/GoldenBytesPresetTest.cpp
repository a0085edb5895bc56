// Golden bytes of the preset area: every golden byte
// sequence of the area, and the wire rules that they show of single messages.

#include "GoldenBytesSupport.h"

#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

namespace {

using golden::as;
using golden::Golden;
using golden::Reading;

// Holds the golden bytes of the preset area in tables that three tests walk through at the end. A
// Golden row has a lambda that builds a message, and the bytes it stands for; a Reading row starts
// from bytes and checks what parsing them yields. Lambdas get their messages from make for a
// single message, or from preset for one inside the PresetMessage container. The difference
// matters for defaults: a single message with only default values is empty, while a container
// still writes the tag of its member.
template <typename T>
std::unique_ptr<T> make() {
    return std::make_unique<T>();
}

// Gives a fresh container with no member chosen. The first mutable accessor called on it selects
// the member, and selecting another one later would drop the first.
std::unique_ptr<PresetMessage> preset() { return std::make_unique<PresetMessage>(); }

// The container.
const std::vector<Golden> kContainerGolden = {
    {"an expAutoOffTimeSet whose value is 0 travels as its two-byte tag and a zero length",
     [] {
         // The accessor selects member 90 before the value is stored, so 0.0 removes the inner
         // field but not the member: tag D2 05, length 00.
         auto p = preset();
         p->mutable_expautoofftimeset()->set_expautoofftimems(0.0f);
         return p;
     },
     "D2 05 00"},
    {"member 16 begins with the bytes 0x82 0x01",
     [] {
         // The returned pointer isn't needed; the call alone selects the member. 16*8+2 = 130 no
         // longer fits in seven bits, hence two tag bytes.
         auto p = preset();
         p->mutable_moveuserpreset();
         return p;
     },
     "82 01 00"},
    {"members 1 to 15 have a one-byte tag",
     [] {
         // 15*8+2 = 122 = 7A, the largest member number whose tag fits in one byte.
         auto p = preset();
         p->mutable_clearuserpreset();
         return p;
     },
     "7A 00"},
    {"member 142, the last, has a two-byte tag",
     [] {
         auto p = preset();
         p->mutable_setfavoriteblockpreset();
         return p;
     },
     "F2 08 00"},
    {"a container with no member encodes to zero bytes", [] { return preset(); }, ""},
};

// Each row gives a message type, the input, whether parsing must succeed, checks on the result
// and, where given, the bytes expected on writing it again. Two rows have no checks to explain
// them. In 08 01, the tag names field 1 as a varint, but member 1 is a submessage with tag 0A, so
// the member isn't set. In B2 01 03 0A 01 FF, the byte FF can't occur in UTF-8, and a proto3
// string field rejects it, failing the whole container.
const std::vector<Reading> kContainerReading = {
    {"a container with only field 24 parses with no member and keeps the field", PresetMessage::default_instance(),
     "C2 01 00", true,
     [](const google::protobuf::Message& m) {
         // C2 01 is 194 = 24*8+2, a number with no member in this container, so the parse succeeds
         // with nothing selected.
         EXPECT_EQ(as<PresetMessage>(m).type_case(), PresetMessage::TYPE_NOT_SET);
         // The field isn't dropped: it is held as an unknown field, so a message from a sender
         // with a newer schema survives being passed on.
         EXPECT_EQ(m.GetReflection()->GetUnknownFields(m).field_count(), 1);
     },
     nullptr},
    {"a container with only a field above 142 parses with no member and keeps the field",
     PresetMessage::default_instance(), "FA 08 00", true,
     [](const google::protobuf::Message& m) {
         EXPECT_EQ(as<PresetMessage>(m).type_case(), PresetMessage::TYPE_NOT_SET);
         // FA 08 decodes to 8*128 + 122 = 1146 = 143*8+2, which is field 143 with a length.
         EXPECT_EQ(m.GetReflection()->GetUnknownFields(m).field(0).number(), 143);
     },
     nullptr},
    {"two different members are read as the one that came last", PresetMessage::default_instance(),
     "0A 02 08 01 12 02 08 01", true,
     [](const google::protobuf::Message& m) {
         // The members share one oneof. Parsing 12 clears what 0A had set, so writing the message
         // again gives only the second member.
         EXPECT_EQ(as<PresetMessage>(m).type_case(), PresetMessage::kCurrentPresetDataRequest);
     },
     "12 02 08 01"},
    {"the same member twice is read as the two merged", PresetMessage::default_instance(), "5A 02 08 01 5A 02 30 05", true,
     [](const google::protobuf::Message& m) {
         // 5A is member 11, given twice. Because the same member is already selected, the second
         // body is merged into the first: 08 01 sets tabEnum, 30 05 adds presetSlot, and both are
         // written back under one tag with length 4.
         const PresetLoaded& l = as<PresetMessage>(m).presetloaded();
         EXPECT_EQ(l.tabenum(), 1u);
         EXPECT_EQ(l.presetslot(), 5u);
     },
     "5A 04 08 01 30 05"},
    {"a member number whose tag carries another wire type is kept as an unknown field", PresetMessage::default_instance(),
     "08 01", true,
     [](const google::protobuf::Message& m) { EXPECT_EQ(as<PresetMessage>(m).type_case(), PresetMessage::TYPE_NOT_SET); },
     nullptr},
    {"an invalid UTF-8 string anywhere in a member fails the parse", PresetMessage::default_instance(), "B2 01 03 0A 01 FF",
     false, nullptr, nullptr},
};

// The events and answers.
const std::vector<Golden> kAnswersGolden = {
    {"4.102: a presetError member with an empty body (error 0)",
     [] {
         auto p = preset();
         p->mutable_preseterror()->set_error(0);
         return p;
     },
     "AA 03 00"},
    {"4.103: a NextEmptyPresetSlotResponse with presetSlot 0 travels as an empty message",
     [] {
         auto p = preset();
         p->mutable_nextemptypresetslotresponse()->set_presetslot(0);
         return p;
     },
     "92 05 00"},
    {"4.103: a negative presetSlot travels as that negative value",
     [] {
         auto m = make<NextEmptyPresetSlotResponse>();
         // A negative int32 is widened to 64 bits before it is written as a varint, so -1 takes
         // ten bytes: nine FF and a final 01. A reader that allows only five bytes would cut it
         // short.
         m->set_presetslot(-1);
         return m;
     },
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"4.105: PresetLoaded with tabEnum 3 and presetSlot 5 and nothing else",
     [] {
         auto m = make<PresetLoaded>();
         // presetSlot is field 6, so its tag is 30 (6*8), and the fields between are absent.
         m->set_tabenum(3);
         m->set_presetslot(5);
         return m;
     },
     "08 03 30 05"},
    {"4.107: a ParameterChanged whose floatVal is 0.0 still carries the member",
     [] {
         auto m = make<ParameterChanged>();
         // The value fields track whether they were set, so 0.0 is still written: 35 is field 6
         // with a four-byte value. Without that, a reader couldn't tell a value of 0.0 from no
         // value.
         m->set_floatval(0.0f);
         return m;
     },
     "35 00 00 00 00"},
    {"4.110: AmpControl2Changed false as the PresetMessage bytes 8A 04 00",
     [] {
         auto p = preset();
         p->mutable_ampcontrol2changed()->set_ison(false);
         return p;
     },
     "8A 04 00"},
    {"4.110: FxLoop1BypassChanged true as the PresetMessage bytes 9A 03 02 08 01",
     [] {
         auto p = preset();
         p->mutable_fxloop1bypasschanged()->set_bypass(true);
         return p;
     },
     "9A 03 02 08 01"},
    {"4.112: an event with enable false and output 0 carries no fields",
     [] { return make<HeadphoneOutputStateChanged>(); }, ""},
    {"4.113: a colour field holding 0 is not transmitted",
     [] {
         auto m = make<PresetListRecord>();
         // Plain numeric fields have no such tracking, so setting 0 leaves the same bytes as not
         // setting the field.
         m->set_activecolor(0);
         m->set_inactivecolor(0);
         return m;
     },
     ""},
    {"4.114: ExpAutoOffTimeSet 250.5, tag byte 0x0D",
     [] {
         auto m = make<ExpAutoOffTimeSet>();
         // 250.5 is 0x437A8000 as a float, sent low byte first as 00 80 7A 43.
         m->set_expautoofftimems(250.5f);
         return m;
     },
     "0D 00 80 7A 43"},
    {"4.115: a default-valued field is absent on the wire",
     [] { return make<FootswitchLinkGroupSet>(); }, ""},
    {"4.115: FootswitchLinkGroupSet has the link group as field 1 and the address as field 2",
     [] {
         auto m = make<FootswitchLinkGroupSet>();
         m->set_linkgroup(2);
         m->set_footswitchaddress(13);
         return m;
     },
     "08 02 10 0D"},
    {"4.116: the two bool lists of BlockPresetUpdated are written packed, tags 34 and 58",
     [] {
         auto m = make<BlockPresetUpdated>();
         m->set_dummy(true);
         // A packed list is one tag, one length and the elements in order. False entries are
         // written too, since leaving one out would shift the positions of those after it: true,
         // false gives 22 02 01 00.
         m->add_dualcabsenabled(true);
         m->add_dualcabsenabled(false);
         m->add_favoriteblocks(false);
         m->add_favoriteblocks(true);
         return m;
     },
     "08 01 22 02 01 00 3A 02 00 01"},
};

// These rows cover input that differs from what is normally written, and missing or bad fields. In
// 0A 01 61 only the node is given; the absent flag reads as false, so a reader must take absence
// as off and not as unchanged.
const std::vector<Reading> kAnswersReading = {
    {"4.116: the bool lists sent unpacked (tags 32 and 56) are read like packed ones", BlockPresetUpdated::default_instance(),
     "20 01 20 00 38 00 38 01", true,
     [](const google::protobuf::Message& m) {
         // 20 and 38 are the tags 32 and 56, one per element instead of one per list. The parser
         // accepts both forms and appends in order of arrival, but the message is written back
         // packed.
         const auto& b = as<BlockPresetUpdated>(m);
         // The sizes use ASSERT because the checks below index into the lists; a short list must
         // stop here and not be read past its end.
         ASSERT_EQ(b.dualcabsenabled_size(), 2);
         ASSERT_EQ(b.favoriteblocks_size(), 2);
         EXPECT_TRUE(b.dualcabsenabled(0));
         EXPECT_FALSE(b.dualcabsenabled(1));
         EXPECT_FALSE(b.favoriteblocks(0));
         EXPECT_TRUE(b.favoriteblocks(1));
     },
     "22 02 01 00 3A 02 00 01"},
    {"4.118: a NodeSceneEditSet without field 3 switches the node off", NodeSceneEditSet::default_instance(), "0A 01 61", true,
     [](const google::protobuf::Message& m) { EXPECT_FALSE(as<NodeSceneEditSet>(m).sceneeditenable()); }, nullptr},
    {"4.105: a displayName that is not valid UTF-8 fails the parse", CurrentPresetInfoChanged::default_instance(), "0A 01 FF",
     false, nullptr, nullptr},
};

// The requests and records.
const std::vector<Golden> kRequestsGolden = {
    {"5.101: a request for list 0 is an empty PresetListRequest", [] { return make<PresetListRequest>(); }, ""},
    {"5.101: a PresetListRecord at its defaults travels as an empty record and still counts as one slot",
     [] {
         auto m = make<PresetListResponse>();
         m->set_listenum(1);
         // The empty record still goes out as 12 00. Its place in the list is its slot, so
         // dropping it would move the record named Empty from the second place to the first.
         m->add_record();
         m->add_record()->set_displayname("Empty");
         return m;
     },
     "08 01 12 00 12 07 0A 05 45 6D 70 74 79"},
    {"5.101: an afterSlot of 0 is not transmitted", [] { return make<RequestNextEmptyPresetSlot>(); }, ""},
    {"5.102: FavoriteListRequest with dummy false is an empty message", [] { return make<FavoriteListRequest>(); }, ""},
    {"5.102: AddFavorite for user slot 0 is an empty message", [] { return make<AddFavorite>(); }, ""},
    {"5.103: loadUserPreset for slot 3 gives the LoadPreset body 08 01 30 03, member 10",
     [] {
         auto p = preset();
         // Repeated calls return the same submessage, so both fields land in one LoadPreset body.
         p->mutable_loadpreset()->set_tabenum(1);
         p->mutable_loadpreset()->set_presetslot(3);
         return p;
     },
     "52 04 08 01 30 03"},
    {"5.103: the body of CurrentPresetInfoRequest is 08 01",
     [] {
         auto m = make<CurrentPresetInfoRequest>();
         m->set_dummy(true);
         return m;
     },
     "08 01"},
    {"5.103: the body of CurrentPresetDataRequest is 08 01",
     [] {
         auto m = make<CurrentPresetDataRequest>();
         m->set_dummy(true);
         return m;
     },
     "08 01"},
    {"5.103: the body of CurrentPresetDataJsonRequest is 08 01",
     [] {
         auto m = make<CurrentPresetDataJsonRequest>();
         m->set_dummy(true);
         return m;
     },
     "08 01"},
    {"5.103: a location whose presetSlot is 0 is sent without field 6",
     [] {
         // Fields 1, 4 and 5 are written and field 6 is missing, which the reader takes as
         // presetSlot 0.
         auto m = make<LoadPreset>();
         m->set_tabenum(5);
         m->set_songslot(2);
         m->set_songpresetslot(1);
         return m;
     },
     "08 05 20 02 28 01"},
    {"5.103: loadCloudPresetDetached with an empty text sends a one-byte block (0x00)",
     [] {
         auto m = make<LoadPresetDetached>();
         m->set_tabenum(3);
         // The count and character form is needed: a plain string literal holding only a zero byte
         // would be read as an empty text, and the field would vanish. Here it is written as 2A 01
         // 00, one byte of content.
         m->set_presetjson(std::string(1, '\0'));
         return m;
     },
     "08 03 2A 01 00"},
    {"5.104: saveCurrentPreset for slot 2 gives the body 08 02, member 14",
     [] {
         auto p = preset();
         p->mutable_savecurrentpreset()->set_userslot(2);
         return p;
     },
     "72 02 08 02"},
    {"5.104: RenameCurrentPreset with an empty name sends an empty body",
     [] {
         auto p = preset();
         p->mutable_renamecurrentpreset();
         return p;
     },
     "6A 00"},
    {"5.105: a float control set to 0.0 still carries the value member",
     [] {
         // The value fields of ChangeParameter belong to a choice that remembers which one was
         // set. Each of the next rows therefore writes its default value: 2D for the float, 20 for
         // the integer, 38 for the switch and 32 for the text. The tag also tells the reader the
         // kind of control value.
         auto m = make<ChangeParameter>();
         m->set_floatval(0.0f);
         return m;
     },
     "2D 00 00 00 00"},
    {"5.105: an integer control set to 0 still carries the value member",
     [] {
         auto m = make<ChangeParameter>();
         m->set_intval(0);
         return m;
     },
     "20 00"},
    {"5.105: a switch set to false still carries the value member",
     [] {
         auto m = make<ChangeParameter>();
         m->set_boolval(false);
         return m;
     },
     "38 00"},
    {"5.105: a text control set to the empty text still carries the value member",
     [] {
         auto m = make<ChangeParameter>();
         m->set_stringval("");
         return m;
     },
     "32 00"},
    {"5.106: InsertNode with an empty nodeIdInsertLocation carries only fields 1 and 3",
     [] {
         // Field 2, the insert location, is never set, so the bytes go from 0A straight to 1A.
         auto m = make<InsertNode>();
         m->set_groupid("G1");
         m->set_velmarid("ACD_X");
         return m;
     },
     "0A 02 47 31 1A 05 41 43 44 5F 58"},
    {"5.106: InsertNodeAtBlockIndex with index 0 carries no field 4",
     [] {
         auto m = make<InsertNodeAtBlockIndex>();
         m->set_groupid("M4");
         // Setting 0 leaves no trace on the wire, so index 0 and no index look the same to the
         // reader.
         m->set_index(0);
         return m;
     },
     "0A 02 4D 34"},
    {"5.107: ProductProfileRequest as the SDK sends it",
     [] {
         auto p = preset();
         p->mutable_productprofilerequest()->set_request(true);
         return p;
     },
     "CA 02 02 08 01"},
    {"5.107: in the envelope, member 2, it also carries batchStatus 2",
     [] {
         auto e = make<VelmarMessageBVS>();
         // The inner length is 5: the two-byte tag CA 02, the length 02 and the body 08 01.
         e->mutable_presetmessage()->mutable_productprofilerequest()->set_request(true);
         // batchStatus is a field of the envelope itself, so 50 02 follows the preset message and
         // isn't counted in its length.
         e->set_batchstatus(2);
         return e;
     },
     "12 05 CA 02 02 08 01 50 02"},
    {"5.107: a ProductProfileRequest with request false travels as the empty member",
     [] {
         auto p = preset();
         p->mutable_productprofilerequest();
         return p;
     },
     "CA 02 00"},
    {"5.107: switchTemplate with value 10 sends SwitchTemplate with \"gtrSplit\"",
     [] {
         auto p = preset();
         // 0A appears twice in a row: first as the body length 10, then as the tag of field 1. The
         // text adds its length 08 and eight characters.
         p->mutable_switchtemplate()->set_templatetype("gtrSplit");
         return p;
     },
     "DA 02 0A 0A 08 67 74 72 53 70 6C 69 74"},
    {"5.107: a value outside 0 to 11 sends a SwitchTemplate without content",
     [] {
         auto p = preset();
         // An empty text is a default value, so the body is empty and only DA 02 00 remains.
         p->mutable_switchtemplate()->set_templatetype("");
         return p;
     },
     "DA 02 00"},
    {"5.108: enableFxLoop1 with true",
     [] {
         auto p = preset();
         p->mutable_enablefxloop1()->set_enable(true);
         return p;
     },
     "EA 02 02 08 01"},
    {"5.108: enableFxLoop1 with false sends the member with an empty body",
     [] {
         auto p = preset();
         // Off and on differ only in the body: false gives length 00, true gives 02 08 01. The
         // member has to be selected in both cases, or the container would be empty and no request
         // would be sent.
         p->mutable_enablefxloop1()->set_enable(false);
         return p;
     },
     "EA 02 00"},
    {"5.108: setFxLoop2Bypass with true",
     [] {
         auto p = preset();
         p->mutable_setfxloop2bypass()->set_bypass(true);
         return p;
     },
     "92 03 02 08 01"},
    {"5.108: setAmpControl1 with true",
     [] {
         auto p = preset();
         p->mutable_setampcontrol1()->set_isactive(true);
         return p;
     },
     "F2 03 02 08 01"},
    {"5.109: setPresetSpillover with false sends no fields", [] { return make<SetPresetSpillover>(); }, ""},
    {"5.109: setPresetLevel with 0.0 sends an empty SetPresetLevel",
     [] {
         auto m = make<SetPresetLevel>();
         // Unlike the float value of ChangeParameter, this field doesn't record that it was set,
         // so 0.0 gives no bytes.
         m->set_presetlevel(0.0f);
         return m;
     },
     ""},
    {"5.109: SetPresetFootswitchColorActive with value 0 (Off) is empty",
     [] { return make<SetPresetFootswitchColorActive>(); }, ""},
    {"5.109: 20 (NotSet) is sent as 20",
     [] {
         auto m = make<SetPresetFootswitchColorActive>();
         // 20 is 0x14. It is an ordinary non-zero value on the wire, distinct from 0, which is
         // sent as an empty body.
         m->set_value(20);
         return m;
     },
     "08 14"},
    {"5.110: switching off the headphone output of InstrumentOutput sends no fields",
     [] { return make<EnableHeadphoneOutput>(); }, ""},
    {"5.111: removeExpPedalAssignment for Exp1, index 0, has both fields absent",
     [] { return make<RemoveExpPedalAssignment>(); }, ""},
    {"5.111: setExpAutoOffTime with 0 sends an empty body",
     [] {
         auto m = make<SetExpAutoOffTime>();
         m->set_expautoofftimems(0.0f);
         return m;
     },
     ""},
    {"5.112: an empty blockDisplayName or velmarId is absent from the encoded message",
     [] { return make<RenameBlockPreset>(); }, ""},
};

// Runs both directions for the container: built messages against their bytes, then given bytes
// against the parsed result. The reading rows are separate because their input, such as a repeated
// member, is not what writing would produce.
TEST(GoldenBytesPreset, ContainerExamples) {
    for (const Golden& g : kContainerGolden) golden::expectGolden(g);
    for (const Reading& r : kContainerReading) golden::expectReading(r);
}

// Covers the messages that report state, again with written rows first and then input in unpacked,
// incomplete or invalid form.
TEST(GoldenBytesPreset, AnswerAndEventExamples) {
    for (const Golden& g : kAnswersGolden) golden::expectGolden(g);
    for (const Reading& r : kAnswersReading) golden::expectReading(r);
}

// Requests have only Golden rows. A new row that starts from bytes would need a Reading table and
// a second loop, as in the tests above.
TEST(GoldenBytesPreset, RequestAndRecordExamples) {
    for (const Golden& g : kRequestsGolden) golden::expectGolden(g);
}

}  // namespace
