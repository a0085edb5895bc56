/*
 * Receives preset messages from the device and hands each one to the part that owns its area, and
 * forwards the preset interface's parameter requests to the parameters part. An inbound message
 * enters handleMessage, which looks up a step in a compile-time table; the step reads the set
 * member with its getter and calls one method on one part. The parts are members built here around
 * shared state: one set of pending echoes and one decompression buffer, lent to those that need
 * them. Outbound envelopes go through a single sender, which the parameters part also uses. Group
 * ids are translated between enum and wire text, with G1 as the answer for text that is not known.
 */
#include "source/Handlers/PresetHandler.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include <cstddef>
#include <iterator>
#include <utility>

#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Handlers/HandlerFrame.h"

namespace vlx {
namespace {

constexpr const char* kTag = "PresetHandler";

} // namespace

// Members are built in the order the class declares them, whatever the order of this list. The
// sender, the echoes and the decompression buffer are declared ahead of the parts, so they exist
// before a part receives a reference to them and are destroyed after the last part is gone. Keep
// that order when adding a part. The echoes and the buffer are missing from the list because they
// are default-constructed. As parts refer to members of this very object, a copied handler would
// have parts pointing into the old one, hence the deleted copy operations.
PresetHandler::PresetHandler(ServerComm& serverComm, CddAcdTranslator& translator, PresetInterface& presetInterface,
                             ModelRefs modelRefs)
    : presetInterface_(presetInterface),
      modelRefs_(modelRefs),
      sender_(serverComm),
      lists_(presetInterface, modelRefs, echoes_),
      currentPreset_(presetInterface, modelRefs, translator, decompressionBuffer_, echoes_),
      parameters_(sender_, presetInterface, modelRefs, translator, echoes_),
      nodes_(presetInterface, modelRefs, translator),
      scenes_(presetInterface, modelRefs, decompressionBuffer_),
      blockPresets_(presetInterface, decompressionBuffer_),
      transfers_(presetInterface, decompressionBuffer_) {}

// Logs first and looks up second, so a message that no part takes still leaves its received record
// ahead of the error. The step runs to its end before this returns, on the caller's thread and on
// the caller's message object.
void PresetHandler::handleMessage(const PresetMessage& message) {
    logReceived(kTag, message);
    // The lookup gives null for a member without a row. That includes a message with no member
    // set: protobuf reports case 0 for it, and no field can have the number 0.
    if (const ReceiveStep step = receiveStepFor(message.type_case())) {
        // A step is a plain function pointer without an object of its own, so the handler is
        // passed in explicitly.
        step(*this, message);
        return;
    }
    // Reached for request members and for an empty message. The message is dropped after the
    // record; no part sees it and no state changes.
    VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
}

// part() has no general body, only these specializations, one per part type. They have to stand
// before the table in receiveStepFor, whose rows instantiate receive and through it part(); a
// specialization declared after that use is ill-formed. A new part type without one here would
// compile and then fail at link time.
template <> PresetListsPart& PresetHandler::part<PresetListsPart>() {
    return lists_;
}
template <> CurrentPresetPart& PresetHandler::part<CurrentPresetPart>() {
    return currentPreset_;
}
template <> PresetParametersPart& PresetHandler::part<PresetParametersPart>() {
    return parameters_;
}
template <> PresetNodesPart& PresetHandler::part<PresetNodesPart>() {
    return nodes_;
}
template <> PresetScenesPart& PresetHandler::part<PresetScenesPart>() {
    return scenes_;
}
template <> BlockPresetsPart& PresetHandler::part<BlockPresetsPart>() {
    return blockPresets_;
}
template <> PresetTransfersPart& PresetHandler::part<PresetTransfersPart>() {
    return transfers_;
}

namespace {

// Declared without a body because it is only named inside decltype, where nothing is called.
// Deduction picks the class out of a member pointer: &PresetListsPart::handlePresetLoaded gives
// Part = PresetListsPart. A step must therefore be a non-const member returning void and taking
// one const reference, or the deduction fails and the row does not compile.
template <typename Part, typename Message> Part partOfStep(void (Part::*)(const Message&));

} // namespace

// Both template arguments are member pointers fixed at compile time, so each pair becomes its own
// function with the common ReceiveStep signature and can sit in a constexpr table. For the
// kSceneMoved row it amounts to handler.scenes_.handleSceneMoved(message.scenemoved()). The
// compiler checks that the getter's result fits the step's parameter, but not that the row's case
// label belongs to the getter: with a wrong label protobuf's getter would return a default
// instance, so keep the three in agreement.
template <auto member, auto step> void PresetHandler::receive(PresetHandler& handler, const PresetMessage& message) {
    using Part = decltype(partOfStep(step));
    (handler.part<Part>().*step)((message.*member)());
}

// Finds the step by a linear scan of a table that is built at compile time and shared by all
// calls. To take a further member, add a row with its case, getter and step; the part to call
// follows from the step's class and is not written in the row.
PresetHandler::ReceiveStep PresetHandler::receiveStepFor(int member) {
    struct Row {
        PresetMessage::TypeCase member;
        ReceiveStep step;
    };
    // One row per member the handler takes: the member, its getter and the part's receive step.
    // Every request member, and any other, has no row.
    static constexpr Row kRows[] = {
        {PresetMessage::kCurrentPresetDataChanged,
         &receive<&PresetMessage::currentpresetdatachanged, &CurrentPresetPart::handleCurrentPresetDataChanged>},
        {PresetMessage::kPresetListResponse,
         &receive<&PresetMessage::presetlistresponse, &PresetListsPart::handlePresetListResponse>},
        {PresetMessage::kFavoriteListResponse,
         &receive<&PresetMessage::favoritelistresponse, &PresetListsPart::handleFavoriteListResponse>},
        {PresetMessage::kPresetLoaded, &receive<&PresetMessage::presetloaded, &PresetListsPart::handlePresetLoaded>},
        {PresetMessage::kCurrentPresetInfoChanged,
         &receive<&PresetMessage::currentpresetinfochanged, &CurrentPresetPart::handleCurrentPresetInfoChanged>},
        {PresetMessage::kParameterChanged,
         &receive<&PresetMessage::parameterchanged, &PresetParametersPart::handleParameterChanged>},
        {PresetMessage::kPresetChanged, &receive<&PresetMessage::presetchanged, &PresetListsPart::handlePresetChanged>},
        {PresetMessage::kUserPresetMoved,
         &receive<&PresetMessage::userpresetmoved, &PresetListsPart::handleUserPresetMoved>},
        {PresetMessage::kCloudPresetAdded,
         &receive<&PresetMessage::cloudpresetadded, &PresetListsPart::handleCloudPresetAdded>},
        {PresetMessage::kCloudPresetRemoved,
         &receive<&PresetMessage::cloudpresetremoved, &PresetListsPart::handleCloudPresetRemoved>},
        {PresetMessage::kFavoriteAdded, &receive<&PresetMessage::favoriteadded, &PresetListsPart::handleFavoriteAdded>},
        {PresetMessage::kFavoriteChanged,
         &receive<&PresetMessage::favoritechanged, &PresetListsPart::handleFavoriteChanged>},
        {PresetMessage::kFavoriteRemoved,
         &receive<&PresetMessage::favoriteremoved, &PresetListsPart::handleFavoriteRemoved>},
        {PresetMessage::kFavoriteMoved, &receive<&PresetMessage::favoritemoved, &PresetListsPart::handleFavoriteMoved>},
        {PresetMessage::kNodeInserted, &receive<&PresetMessage::nodeinserted, &PresetNodesPart::handleNodeInserted>},
        {PresetMessage::kNodeRemoved, &receive<&PresetMessage::noderemoved, &PresetNodesPart::handleNodeRemoved>},
        {PresetMessage::kNodeMoved, &receive<&PresetMessage::nodemoved, &PresetNodesPart::handleNodeMoved>},
        {PresetMessage::kNodeReplaced, &receive<&PresetMessage::nodereplaced, &PresetNodesPart::handleNodeReplaced>},
        {PresetMessage::kProductProfileResponse,
         &receive<&PresetMessage::productprofileresponse, &CurrentPresetPart::handleProductProfileResponse>},
        {PresetMessage::kTemplateSwitched,
         &receive<&PresetMessage::templateswitched, &PresetNodesPart::handleTemplateSwitched>},
        {PresetMessage::kFxLoop1EnableChanged,
         &receive<&PresetMessage::fxloop1enablechanged, &CurrentPresetPart::handleFxLoop1EnableChanged>},
        {PresetMessage::kFxLoop2EnableChanged,
         &receive<&PresetMessage::fxloop2enablechanged, &CurrentPresetPart::handleFxLoop2EnableChanged>},
        {PresetMessage::kFxLoop1BypassChanged,
         &receive<&PresetMessage::fxloop1bypasschanged, &CurrentPresetPart::handleFxLoop1BypassChanged>},
        {PresetMessage::kFxLoop2BypassChanged,
         &receive<&PresetMessage::fxloop2bypasschanged, &CurrentPresetPart::handleFxLoop2BypassChanged>},
        {PresetMessage::kPresetError,
         &receive<&PresetMessage::preseterror, &PresetListsPart::handlePresetErrorMessage>},
        {PresetMessage::kSetFootswitchAssignment,
         &receive<&PresetMessage::setfootswitchassignment, &CurrentPresetPart::handleSetFootswitchAssignment>},
        {PresetMessage::kClearFootswitchAssignment,
         &receive<&PresetMessage::clearfootswitchassignment, &CurrentPresetPart::handleClearFootswitchAssignment>},
        {PresetMessage::kExpPedalAssignmentAdded,
         &receive<&PresetMessage::exppedalassignmentadded, &CurrentPresetPart::handleExpPedalAssignmentAdded>},
        {PresetMessage::kExpPedalAssignmentRemoved,
         &receive<&PresetMessage::exppedalassignmentremoved, &CurrentPresetPart::handleExpPedalAssignmentRemoved>},
        {PresetMessage::kExpPedalAssignmentChanged,
         &receive<&PresetMessage::exppedalassignmentchanged, &CurrentPresetPart::handleExpPedalAssignmentChanged>},
        {PresetMessage::kAmpControl1Changed,
         &receive<&PresetMessage::ampcontrol1changed, &CurrentPresetPart::handleAmpControl1Changed>},
        {PresetMessage::kAmpControl2Changed,
         &receive<&PresetMessage::ampcontrol2changed, &CurrentPresetPart::handleAmpControl2Changed>},
        {PresetMessage::kPresetSpilloverChanged,
         &receive<&PresetMessage::presetspilloverchanged, &CurrentPresetPart::handlePresetSpilloverChanged>},
        {PresetMessage::kPresetInputImpedanceModeChanged,
         &receive<&PresetMessage::presetinputimpedancemodechanged,
                  &CurrentPresetPart::handlePresetInputImpedanceModeChanged>},
        {PresetMessage::kHeadphoneOutputStateChanged,
         &receive<&PresetMessage::headphoneoutputstatechanged, &CurrentPresetPart::handleHeadphoneOutputStateChanged>},
        {PresetMessage::kOutput1StateChanged,
         &receive<&PresetMessage::output1statechanged, &CurrentPresetPart::handleOutput1StateChanged>},
        {PresetMessage::kOutput2StateChanged,
         &receive<&PresetMessage::output2statechanged, &CurrentPresetPart::handleOutput2StateChanged>},
        {PresetMessage::kPresetLevelChanged,
         &receive<&PresetMessage::presetlevelchanged, &CurrentPresetPart::handlePresetLevelChanged>},
        {PresetMessage::kCurrentPresetDataJsonResponse,
         &receive<&PresetMessage::currentpresetdatajsonresponse,
                  &CurrentPresetPart::handleCurrentPresetDataJsonResponse>},
        {PresetMessage::kNextEmptyPresetSlotResponse,
         &receive<&PresetMessage::nextemptypresetslotresponse, &PresetListsPart::handleNextEmptyPresetSlotResponse>},
        {PresetMessage::kOnLoadMidiMsgAssignmentAdded,
         &receive<&PresetMessage::onloadmidimsgassignmentadded,
                  &CurrentPresetPart::handleOnLoadMidiMsgAssignmentAdded>},
        {PresetMessage::kOnLoadMidiMsgAssignmentRemoved,
         &receive<&PresetMessage::onloadmidimsgassignmentremoved,
                  &CurrentPresetPart::handleOnLoadMidiMsgAssignmentRemoved>},
        {PresetMessage::kOnLoadMidiMsgAssignmentChanged,
         &receive<&PresetMessage::onloadmidimsgassignmentchanged,
                  &CurrentPresetPart::handleOnLoadMidiMsgAssignmentChanged>},
        {PresetMessage::kExpAutoOffTimeSet,
         &receive<&PresetMessage::expautoofftimeset, &CurrentPresetPart::handleExpAutoOffTimeSet>},
        {PresetMessage::kFootswitchLinkGroupSet,
         &receive<&PresetMessage::footswitchlinkgroupset, &CurrentPresetPart::handleFootswitchLinkGroupSet>},
        {PresetMessage::kBlockPresetUpdated,
         &receive<&PresetMessage::blockpresetupdated, &BlockPresetsPart::handleBlockPresetUpdated>},
        {PresetMessage::kOnLoadDefaultChanged,
         &receive<&PresetMessage::onloaddefaultchanged, &BlockPresetsPart::handleOnLoadDefaultChanged>},
        {PresetMessage::kSceneLoaded, &receive<&PresetMessage::sceneloaded, &PresetScenesPart::handleSceneLoaded>},
        {PresetMessage::kSceneCreated, &receive<&PresetMessage::scenecreated, &PresetScenesPart::handleSceneCreated>},
        {PresetMessage::kSceneDeleted, &receive<&PresetMessage::scenedeleted, &PresetScenesPart::handleSceneDeleted>},
        {PresetMessage::kNodeSceneEditSet,
         &receive<&PresetMessage::nodesceneeditset, &PresetScenesPart::handleNodeSceneEditSet>},
        {PresetMessage::kSceneNameSet, &receive<&PresetMessage::scenenameset, &PresetScenesPart::handleSceneNameSet>},
        {PresetMessage::kFxLoop1SceneEditSet,
         &receive<&PresetMessage::fxloop1sceneeditset, &PresetScenesPart::handleFxLoop1SceneEditSet>},
        {PresetMessage::kFxLoop2SceneEditSet,
         &receive<&PresetMessage::fxloop2sceneeditset, &PresetScenesPart::handleFxLoop2SceneEditSet>},
        {PresetMessage::kExportPresetResponse,
         &receive<&PresetMessage::exportpresetresponse, &PresetTransfersPart::handleExportPresetResponse>},
        {PresetMessage::kImportPresetResponse,
         &receive<&PresetMessage::importpresetresponse, &PresetTransfersPart::handleImportPresetResponse>},
        {PresetMessage::kNodeJsonResponse,
         &receive<&PresetMessage::nodejsonresponse, &PresetNodesPart::handleNodeJsonResponse>},
        {PresetMessage::kUndoReplaceNodeResponse,
         &receive<&PresetMessage::undoreplacenoderesponse, &PresetNodesPart::handleUndoReplaceNodeResponse>},
        {PresetMessage::kSceneListResponse,
         &receive<&PresetMessage::scenelistresponse, &PresetScenesPart::handleSceneListResponse>},
        {PresetMessage::kSceneMoved, &receive<&PresetMessage::scenemoved, &PresetScenesPart::handleSceneMoved>},
        {PresetMessage::kFootswitchEffectsStateChanged,
         &receive<&PresetMessage::footswitcheffectsstatechanged,
                  &CurrentPresetPart::handleFootswitchEffectsStateChanged>},
        {PresetMessage::kAllBlockPresetsResponse,
         &receive<&PresetMessage::allblockpresetsresponse, &BlockPresetsPart::handleAllBlockPresetsResponse>},
        {PresetMessage::kPresetFootswitchColorActiveChanged,
         &receive<&PresetMessage::presetfootswitchcoloractivechanged,
                  &CurrentPresetPart::handlePresetFootswitchColorActiveChanged>},
        {PresetMessage::kPresetFootswitchColorInactiveChanged,
         &receive<&PresetMessage::presetfootswitchcolorinactivechanged,
                  &CurrentPresetPart::handlePresetFootswitchColorInactiveChanged>},
    };
    // A second row for a member would never be reached, as a repeated case label would not compile.
    static_assert(
        [] {
            // Compares each unordered pair once: three rows would give 0-1, 0-2 and 1-2. The
            // lambda runs during compilation and needs no capture, because kRows is a static
            // constant.
            for (std::size_t first = 0; first < std::size(kRows); ++first) {
                // Starting after first keeps a row from being compared with itself, which would
                // always count as a duplicate.
                for (std::size_t second = first + 1; second < std::size(kRows); ++second) {
                    if (kRows[first].member == kRows[second].member) {
                        return false;
                    }
                }
            }
            return true;
        }(),
        "one row per member");
    // Since the members are unique, at most one row can match and the order of the rows has no
    // effect on the result.
    for (const Row& row : kRows) {
        if (row.member == member) {
            return row.step;
        }
    }
    // handleMessage relies on null here to tell an unexpected member from one with a step.
    return nullptr;
}

// The envelope is taken by value, so the caller's pointer is empty after the call even when the
// result is false; a caller that wants to try again has to build a new message. The same sender
// serves the parameters part, so both routes share one way out.
bool PresetHandler::send(std::unique_ptr<VelmarMessageBVS> message) {
    return sender_.send(std::move(message));
}

// The lookup yields an empty result for a value that has no wire name, and the fallback text is
// returned in its place. The caller gets no sign of that in the result, so a step that must refuse
// a bad group has to check it beforehand.
std::string PresetHandler::groupIdToString(GroupId groupId) {
    if (auto wire = wireGroupId(groupId)) {
        return *wire;
    }
    return fallbackWireGroupId();
}

// Unknown text and a genuine "G1" both come back as G1, and only the log tells them apart. For
// example "g1" misses the exact match, is logged and still returns G1. Use knownGroupId directly
// where the difference matters.
GroupId PresetHandler::groupIdFromString(const std::string& text) {
    if (auto groupId = knownGroupId(text)) {
        return *groupId;
    }
    VLX_LOG_ERROR("Invalid group ID string: %s", text.c_str());
    return GroupId::G1;
}

// Static on both sides, so it needs no handler and touches no pending echoes or model; the rule
// for which ids are left out lives in the parameters part alone.
std::vector<std::string> PresetHandler::removeIgnoredParameters(const std::vector<std::string>& parameterIds) {
    return PresetParametersPart::removeIgnoredParameters(parameterIds);
}

// The parameter road is the parameters part's; these are the preset interface's way to it.
void PresetHandler::changeParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId,
                                    DisplayDataVariant displayData) {
    // The ids and the value arrive by value and are moved on, so they are not copied again on the
    // way; the group id is a plain enum and is just passed.
    parameters_.changeParameter(groupId, std::move(nodeId), std::move(parameterId), std::move(displayData));
}
void PresetHandler::requestDisplayParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId,
                                            DisplayDataVariant displayData) {
    parameters_.requestDisplayParameter(groupId, std::move(nodeId), std::move(parameterId), std::move(displayData));
}
// The wire forms take the group as text, not as a GroupId, and the overload is chosen by the type
// of the value. The class deletes the const char* form because a string literal would otherwise
// prefer the built-in pointer-to-bool conversion over building a std::string, and the text would
// go out as true. Callers must pass a std::string.
void PresetHandler::changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId,
                                        std::string value) {
    parameters_.changeParameterWire(std::move(groupId), std::move(nodeId), std::move(parameterId), std::move(value));
}
void PresetHandler::changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, int value) {
    parameters_.changeParameterWire(std::move(groupId), std::move(nodeId), std::move(parameterId), value);
}
// Needs a real float argument: 0.5f selects this overload, while the double 0.5 converts equally
// well to int, float and bool and is rejected as ambiguous.
void PresetHandler::changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, float value) {
    parameters_.changeParameterWire(std::move(groupId), std::move(nodeId), std::move(parameterId), value);
}
// Chosen for an actual bool only; the literals 0 and 1 are exact matches for the int overload and
// go there.
void PresetHandler::changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, bool value) {
    parameters_.changeParameterWire(std::move(groupId), std::move(nodeId), std::move(parameterId), value);
}
// A direct entry for a caller that already holds a ParameterChanged. Messages coming through
// handleMessage do not pass here: their table row calls the parameters part itself, so logic added
// in this method would miss them. Put it in the part instead.
void PresetHandler::handleParameterChanged(const ParameterChanged& message) {
    parameters_.handleParameterChanged(message);
}

} // namespace vlx
