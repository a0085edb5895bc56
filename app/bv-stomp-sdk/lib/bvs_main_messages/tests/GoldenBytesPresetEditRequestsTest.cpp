// Wire forms of the block-preset, node, export/import, scene and scene-edit requests of the
// preset area.

#include "GoldenWireTable.h"

#include "CurrentSceneDataRequest.pb.h"
#include "DeleteScene.pb.h"
#include "LoadScene.pb.h"
#include "MoveBlockPreset.pb.h"
#include "NodeJsonRequest.pb.h"
#include "PasteBlock.pb.h"
#include "PresetMessage.pb.h"
#include "RequestAllBlockPresets.pb.h"
#include "SceneListRequest.pb.h"
#include "SetFavoriteBlockPreset.pb.h"
#include "SetFxLoop1SceneEdit.pb.h"
#include "SetNodeSceneEdit.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;
using goldenwire::empty;

// Checks the bytes of requests that mostly stand alone, without a container, so an all-default
// request is an empty string here. Two rows wrap their request in PresetMessage to show the
// two-byte member tags. A second test checks the text form of a message instead of its bytes.
TEST(GoldenBytesPresetEditRequests, WorkedExamples) {
    goldenwire::checkCases({
        {"RequestAllBlockPresets is always the two bytes 08 01",
         build<RequestAllBlockPresets>([](auto& m) { m.set_dummy(true); }), "08 01"},
        {"MoveBlockPreset with both indices 0 carries only velmarId",
         build<MoveBlockPreset>([](auto& m) { m.set_velmarid("ACD_CabSimBVS"); }),
         "1A 0D 41 43 44 5F 43 61 62 53 69 6D 42 56 53"},
        {"NodeJsonRequest for group 0 carries SplitMix first", build<NodeJsonRequest>([](auto& m) {
             // The group is field 1 and the node field 2 in this request, so SplitMix comes out
             // first.
             m.set_groupid("SplitMix");
             m.set_nodeid("split1");
         }),
         "0A 08 53 70 6C 69 74 4D 69 78 12 06 73 70 6C 69 74 31"},
        {"LoadScene for slot 0 is an empty body", empty<LoadScene>(), ""},
        {"LoadScene for the base scene", build<LoadScene>([](auto& m) { m.set_sceneslot(8); }), "08 08"},
        {"DeleteScene for slot 0 is an empty body", empty<DeleteScene>(), ""},
        {"SceneListRequest", build<SceneListRequest>([](auto& m) { m.set_dummy(true); }), "08 01"},
        {"CurrentSceneDataRequest", build<CurrentSceneDataRequest>([](auto& m) { m.set_dummy(true); }), "08 01"},
        {"SetFxLoop1SceneEdit false is an empty body", empty<SetFxLoop1SceneEdit>(), ""},
        {"SetNodeSceneEdit false keeps its strings, nodeId first", build<SetNodeSceneEdit>([](auto& m) {
             // Here the numbering is the other way round: nodeId is field 1 and groupId field 2.
             // Both are strings, so swapping the numbers would still parse but exchange the two
             // values.
             m.set_nodeid("mix1");
             m.set_groupid("SplitMix");
         }),
         "0A 04 6D 69 78 31 12 08 53 70 6C 69 74 4D 69 78"},
        {"PasteBlock takes the two-byte member tag of 132 in PresetMessage",
         build<PresetMessage>([](auto& m) { m.mutable_pasteblock()->set_nodeid("a"); }), "A2 08 03 0A 01 61"},
        {"SetFavoriteBlockPreset is member 142, velmarId first", build<PresetMessage>([](auto& m) {
             // Member 142 gives 142*8+2 = 1138 = 8*128 + 114, so the tag is 114 + 128 = F2, then
             // 08. The seven body bytes are 0A 01 58 for X, 10 02 for the index and 18 01 for the
             // flag.
             auto* favorite = m.mutable_setfavoriteblockpreset();
             favorite->set_velmarid("X");
             favorite->set_blockindex(2);
             favorite->set_favorite(true);
         }),
         "F2 08 07 0A 01 58 10 02 18 01"},
    });
}

// The text form that the "Sending %s" log lines show keeps the member's capital letter.
TEST(GoldenBytesPresetEditRequests, TextFormNamesPasteBlockWithItsCapital) {
    PresetMessage message;
    // The generated accessor is all lower case, so the C++ code doesn't show how the field is
    // spelled in the schema.
    message.mutable_pasteblock()->set_nodeid("split1");
    // ShortDebugString prints field names from the schema on one line. Renaming the field would
    // change this text but not the bytes, so the golden byte rows wouldn't notice it.
    EXPECT_EQ(message.ShortDebugString(), "PasteBlock { nodeId: \"split1\" }");
}

} // namespace
