#include "source/Handlers/SongsHandler.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include <cstdint>

#include "SongMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/SongsInterface.h"

namespace vlx {
namespace {

constexpr const char* kTag = "SongsHandler";
constexpr SceneSlot kBaseScene{8};

// Code 6 and codes above 14 raise nothing.
const FailureSignalEntry<SongsInterface> kErrorSignals[] = {
    {1, &SongsInterface::addSongFailed},           {2, &SongsInterface::moveSongFailed},
    {3, &SongsInterface::removeSongFailed},        {4, &SongsInterface::renameSongFailed},
    {5, &SongsInterface::assignSongPresetFailed},  {7, &SongsInterface::swapSongPresetFailed},
    {8, &SongsInterface::clearSongPresetFailed},   {9, &SongsInterface::setSongNotesFailed},
    {10, &SongsInterface::setSongBpmFailed},       {11, &SongsInterface::setSongBpmActiveFailed},
    {12, &SongsInterface::songError12},            {13, &SongsInterface::songError13},
    {14, &SongsInterface::songError14},
};

// The wire carries a list or change record's tempo as whole beats per minute.
float toBpm(std::uint32_t songBpm) {
    return static_cast<float>(songBpm);
}

} // namespace

SongsHandler::SongsHandler(ServerComm& serverComm, SongsInterface& songsInterface, ModelRefs modelRefs)
    : serverComm_(serverComm), songsInterface_(songsInterface), modelRefs_(modelRefs) {}

bool SongsHandler::send(std::unique_ptr<VelmarMessageBVS> envelope) {
    if (envelope) {
        logSending(kTag, envelope->songmessage());
    }
    return serverComm_.send(std::move(envelope));
}

bool SongsHandler::assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                                    const std::string& footswitchLabel, RgbColor activeColor, RgbColor inactiveColor) {
    return assignSongPreset(songSlot, songPresetSlot, userPresetSlot, kBaseScene, footswitchLabel, activeColor,
                            inactiveColor);
}

void SongsHandler::handleMessage(const SongMessage& message) {
    logReceived(kTag, message);
    SongsInterface& songs = songsInterface_;
    switch (message.type_case()) {
    case SongMessage::kSongError:
        emitFailureSignal(songs, message.songerror().error(), kErrorSignals);
        break;
    case SongMessage::kSongListResponse: {
        // An entry's place in the list is its song slot; the entry's own slot number stays 0.
        SongList list;
        for (const SongListRecord& record : message.songlistresponse().record()) {
            SongListEntry entry;
            entry.songName = record.songname();
            entry.songNotes = record.songnotes();
            entry.songBpmActive = record.songbpmactive();
            entry.songBpm = toBpm(record.songbpm());
            list.push_back(std::move(entry));
        }
        songs.songListReceived(list);
        break;
    }
    case SongMessage::kSongAdded:
        songs.songAdded(message.songadded().songname());
        break;
    case SongMessage::kSongChanged: {
        SongChangedList list;
        for (const SongChangedRecord& record : message.songchanged().record()) {
            SongChangedListEntry entry;
            entry.songSlot = record.songslot();
            entry.songName = record.songname();
            entry.songNotes = record.songnotes();
            entry.songBpmActive = record.songbpmactive();
            entry.songBpm = toBpm(record.songbpm());
            list.push_back(std::move(entry));
        }
        songs.songChanged(list);
        break;
    }
    case SongMessage::kSongMoved:
        songs.songMoved(message.songmoved().oldsongslot(), message.songmoved().newsongslot());
        break;
    case SongMessage::kSongRemoved:
        songs.songRemoved(message.songremoved().songslot());
        break;
    case SongMessage::kSongPresetListResponse:
        handleSongPresetListResponse(message);
        break;
    // Here and in the lists, colours and scene slots pass through unchanged, named or not.
    case SongMessage::kSongPresetAssigned: {
        const SongPresetAssigned& assigned = message.songpresetassigned();
        songs.songPresetAssigned(assigned.songslot(), assigned.songpresetslot(), assigned.userpresetslot(),
                                 static_cast<SceneSlot>(assigned.presetsceneslot()), assigned.presetscenename(),
                                 assigned.footswitchlabel(), static_cast<RgbColor>(assigned.footswitchcolor()),
                                 static_cast<RgbColor>(assigned.footswitchcolorinactive()));
        break;
    }
    case SongMessage::kSongPresetChanged: {
        SongPresetChangedList list;
        for (const SongPresetChangedRecord& record : message.songpresetchanged().record()) {
            SongPresetChangedListEntry entry;
            entry.songSlot = record.songslot();
            entry.songPresetSlot = record.songpresetslot();
            entry.empty = record.isempty();
            entry.userPresetSlot = record.userpresetslot();
            entry.presetSceneSlot = static_cast<SceneSlot>(record.presetsceneslot());
            entry.footswitchLabel = record.footswitchlabel();
            entry.footswitchColor = static_cast<RgbColor>(record.footswitchcolor());
            entry.footswitchColorInactive = static_cast<RgbColor>(record.footswitchcolorinactive());
            entry.presetSceneName = record.presetscenename();
            list.push_back(std::move(entry));
        }
        songs.songPresetChanged(list);
        break;
    }
    case SongMessage::kSongPresetSwapped: {
        const SongPresetSwapped& swapped = message.songpresetswapped();
        songs.songPresetSwapped(swapped.songslot(), swapped.songpresetslota(), swapped.songpresetslotb());
        break;
    }
    case SongMessage::kSongBpmResponse:
        songs.songBpmReceived(message.songbpmresponse().songslot(), message.songbpmresponse().songbpm());
        break;
    case SongMessage::kLoadNextSong:
        songs.loadNextSongReceived();
        break;
    case SongMessage::kLoadPrevSong:
        songs.loadPrevSongReceived();
        break;
    case SongMessage::kSongPresetFootswitchColorActiveChanged: {
        const SongPresetFootswitchColorActiveChanged& changed = message.songpresetfootswitchcoloractivechanged();
        songs.songPresetFootswitchColorActiveChanged(changed.songslot(), changed.songpresetslot(),
                                                     static_cast<RgbColor>(changed.value()));
        break;
    }
    case SongMessage::kSongPresetFootswitchColorInactiveChanged: {
        const SongPresetFootswitchColorInactiveChanged& changed = message.songpresetfootswitchcolorinactivechanged();
        songs.songPresetFootswitchColorInactiveChanged(changed.songslot(), changed.songpresetslot(),
                                                       static_cast<RgbColor>(changed.value()));
        break;
    }
    default:
        // Request kinds sent by the device, songPresetMoved (which the SDK drops) and an empty
        // container.
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

void SongsHandler::handleSongPresetListResponse(const SongMessage& message) {
    const SongPresetListResponse& response = message.songpresetlistresponse();
    // A song has exactly six places; the k-th record fills place k, places without a record
    // stay empty on the base scene, and records beyond the sixth have no place to go.
    SongPresetList places{};
    if (static_cast<std::size_t>(response.record_size()) > places.size()) {
        VLX_LOG_WARN("Song %u: ignored %d preset places beyond the sixth.", response.songslot(),
                     response.record_size() - static_cast<int>(places.size()));
    }
    for (std::size_t k = 0; k < places.size() && k < static_cast<std::size_t>(response.record_size()); ++k) {
        const SongPresetListRecord& record = response.record(static_cast<int>(k));
        SongPresetListEntry& place = places[k];
        place.empty = record.isempty();
        place.userPresetSlot = record.userpresetslot();
        place.presetSceneSlot = static_cast<SceneSlot>(record.presetsceneslot());
        place.presetSceneName = record.presetscenename();
        place.footswitchLabel = record.footswitchlabel();
        place.footswitchColor = static_cast<RgbColor>(record.footswitchcolor());
        place.footswitchColorInactive = static_cast<RgbColor>(record.footswitchcolorinactive());
    }
    songsInterface_.songPresetListReceived(response.songslot(), places);
}

} // namespace vlx
