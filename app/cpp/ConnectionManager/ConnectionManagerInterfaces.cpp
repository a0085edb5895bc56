// ConnectionManager: the operations of the manager interfaces and the direct members the
// user-interface models use. Requests follow the common contract of ManagerInterfaces.h: while
// no device is connected they do nothing; subscriptions are queued connections to the signal
// of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

#include "ConnectionManager/ConnectionManager.h"

namespace {

// createScene compares its source with this slot. Source 8 goes out as a plain createScene
// request, while a source such as 2 goes out as createSceneFrom with slot 2. The value shares the
// slot type, so it has to stay different from every slot that a scene can be copied from.
constexpr vlx::SceneSlot kBaseScene{8};

// The FX loops' fixed places in the chain.
const NodeId& fxLoop1Place() {
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid and no other file's static initialisation can see it unbuilt.
    // NodeId takes the name first and the group second.
    static const NodeId place("ACD_FxLoop1", "G1");
    return place;
}
const NodeId& fxLoop2Place() {
    // The group is the same as for the first loop, so the name alone tells the two places apart.
    // setSceneEdit and isSceneEditEnabled both test against these places and must agree on them,
    // or a loop's flag would be written by one route and read by another.
    static const NodeId place("ACD_FxLoop2", "G1");
    return place;
}

} // namespace

// ---- Table operations: one SDK request or one subscription each.

QMetaObject::Connection ConnectionManager::subscribeParameterUpdateReceived(
    QObject* receiver, std::function<void(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)> callback) {
    // This is the pattern of the subscriptions below: the signal is given as a member pointer, so
    // its arguments are checked against the callback's at compile time. The callback comes in by
    // value and is moved on, which spares a second copy of the std::function. The returned handle
    // is what a caller needs to disconnect again. The value here is a display value;
    // translateWireValue makes one from a wire value.
    return subscribe(&ConnectionManager::parameterUpdateReceived, receiver, std::move(callback));
}

// This is the pattern of the requests below: test the device pointer, forward, return nothing. A
// caller therefore cannot tell a request that was sent from one dropped for want of a device, and
// has to wait for a signal instead of assuming success. The JSON text is passed on without being
// parsed or checked here.
void ConnectionManager::importPreset(const std::string& presetJson) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.importPreset(presetJson);
    }
}

// The slot counts within the given list, so the same number names different presets in different
// lists. Both values have to go out together, and the export response carries the same pair of
// types back beside the text.
void ConnectionManager::exportPreset(vlx::PresetListType list, unsigned int presetSlot) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.exportPreset(list, presetSlot);
    }
}

// Only starts the search; the slot comes through nextEmptyPresetSlotReceived. Two calls in a row
// give two independent requests, and the answer carries no copy of afterSlot to match it with its
// request.
void ConnectionManager::getNextEmptyPresetSlot(unsigned int afterSlot) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.getNextEmptyPresetSlot(afterSlot);
    }
}

// The three arguments are a text, a list and a slot, the same types as in the export response
// below. A handler connected to the wrong one of the two would still compile, so the signal named
// in the body is what decides.
QMetaObject::Connection ConnectionManager::subscribeImportPresetResponseReceived(
    QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) {
    return subscribe(&ConnectionManager::importPresetResponseReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExportPresetResponseReceived(
    QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) {
    return subscribe(&ConnectionManager::exportPresetResponseReceived, receiver, std::move(callback));
}

// Carries no reason and no slot. A receiver that has several imports under way cannot tell from
// this signal which one it concerns.
QMetaObject::Connection ConnectionManager::subscribeImportPresetFailed(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::importPresetFailed, receiver, std::move(callback));
}

// The slot arrives as a signed int, although the request takes an unsigned one. Convert
// deliberately before comparing the two: in a mixed comparison C++ turns the signed side into
// unsigned, so -1 would compare as a very large number.
QMetaObject::Connection ConnectionManager::subscribeNextEmptyPresetSlotReceived(QObject* receiver,
                                                                                std::function<void(int)> callback) {
    return subscribe(&ConnectionManager::nextEmptyPresetSlotReceived, receiver, std::move(callback));
}

// A signal of its own, separate from importPresetFailed; a receiver that wants to react to both
// has to subscribe twice and keep two handles.
QMetaObject::Connection ConnectionManager::subscribeUserPresetLimitReached(QObject* receiver,
                                                                           std::function<void()> callback) {
    return subscribe(&ConnectionManager::userPresetLimitReached, receiver, std::move(callback));
}

// Sends the slot only and changes no local list. The bridge takes the scene out of its list when
// the device reports the deletion, so nothing has changed yet when this returns.
void ConnectionManager::deleteScene(vlx::SceneSlot sceneSlot) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.deleteScene(sceneSlot);
    }
}

void ConnectionManager::loadScene(vlx::SceneSlot sceneSlot) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.loadScene(sceneSlot);
    }
}

// Both arguments have the same type, so a swapped pair compiles and asks for the opposite move.
// The order is old slot first, then new, and the bridge's sceneMoved signal likewise gives from
// before to.
void ConnectionManager::moveScene(vlx::SceneSlot oldSlot, vlx::SceneSlot newSlot) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.moveScene(oldSlot, newSlot);
    }
}

// toStdString encodes the name as UTF-8. A byte count taken on the SDK side can therefore exceed
// the character count seen in the user interface: a name of 5 letters with one umlaut is 6 bytes.
void ConnectionManager::setSceneName(vlx::SceneSlot sceneSlot, const QString& name) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setSceneName(sceneSlot, name.toStdString());
    }
}

// The bridge adds the name to its scene list before it emits this signal, and the delivery is
// queued on top of that. A receiver should take the slot and name from the arguments rather than
// work them out from the moment of its own request.
QMetaObject::Connection
ConnectionManager::subscribeSceneCreated(QObject* receiver, std::function<void(vlx::SceneSlot, QString)> callback) {
    return subscribe(&ConnectionManager::sceneCreated, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSceneDeleted(QObject* receiver,
                                                                 std::function<void(vlx::SceneSlot)> callback) {
    return subscribe(&ConnectionManager::sceneDeleted, receiver, std::move(callback));
}

// Gives the name together with the slot, so a receiver can show the loaded scene without asking
// for its name separately.
QMetaObject::Connection ConnectionManager::subscribeSceneLoaded(QObject* receiver,
                                                                std::function<void(vlx::SceneSlot, QString)> callback) {
    return subscribe(&ConnectionManager::sceneLoaded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSceneNameChanged(QObject* receiver, std::function<void(vlx::SceneSlot, QString)> callback) {
    return subscribe(&ConnectionManager::sceneNameChanged, receiver, std::move(callback));
}

// Three device notifications feed this one signal: one for each FX loop and one for ordinary
// nodes. The bridge fills in the fixed loop node ids for the first two and builds a NodeId from
// name and group for the third, so one callback covers everything setSceneEdit can change.
QMetaObject::Connection ConnectionManager::subscribeNodeSceneEditChanged(QObject* receiver,
                                                                         std::function<void(NodeId, bool)> callback) {
    return subscribe(&ConnectionManager::nodeSceneEditChanged, receiver, std::move(callback));
}

// Delivers the names as std::string in a vector, unlike the created and renamed signals, which
// carry QString. The receiver converts them itself, with QString::fromStdString to keep the UTF-8
// text intact.
QMetaObject::Connection
ConnectionManager::subscribeSceneListResponse(QObject* receiver,
                                              std::function<void(std::vector<std::string>)> callback) {
    return subscribe(&ConnectionManager::sceneListResponse, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSceneMoved(QObject* receiver,
                                       std::function<void(vlx::SceneSlot, vlx::SceneSlot)> callback) {
    return subscribe(&ConnectionManager::sceneMoved, receiver, std::move(callback));
}

// Asks for the presets of all models at once; allBlockPresetsReceived hands them over grouped by
// model in a single value.
void ConnectionManager::requestAllBlockPresets() {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.requestAllBlockPresets();
    }
}

// Sends a request and returns nothing. To read a model's names at once, getNodeInfo queries the
// SDK directly and returns them.
void ConnectionManager::getNodeDefaultDisplayNames(const QString& modelId) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.getNodeDefaultDisplayNames(modelId.toStdString());
    }
}

// Goes to the settings interface, although the other block preset requests go to the preset
// interface. It sets a display preference and is not to be confused with setBlockPresetFavorite,
// which marks one preset.
void ConnectionManager::setShowFavoriteBlockPresets(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setShowFavoriteBlockPresets(value);
    }
}

QMetaObject::Connection
ConnectionManager::subscribeAllBlockPresetsReceived(QObject* receiver,
                                                    std::function<void(BlockPresetsByModel)> callback) {
    return subscribe(&ConnectionManager::allBlockPresetsReceived, receiver, std::move(callback));
}

// Carries a text and a whole vector of preset data, so a receiver can replace the list it holds
// instead of patching single entries.
QMetaObject::Connection ConnectionManager::subscribeBlockPresetUpdated(
    QObject* receiver, std::function<void(QString, std::vector<vlx::BlockPresetData>)> callback) {
    return subscribe(&ConnectionManager::blockPresetUpdated, receiver, std::move(callback));
}

// The signal's name speaks of showing only favourites where the request speaks of showing
// favourites. Both carry one bool; search for both names when tracing this setting.
QMetaObject::Connection ConnectionManager::subscribeShowOnlyFavoriteBlocksChanged(QObject* receiver,
                                                                                  std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::showOnlyFavoriteBlocksChanged, receiver, std::move(callback));
}

// Only the name is sent and no slot comes back from the call. songAdded repeats a text without a
// slot, so the position of the new song has to come from a song list.
void ConnectionManager::addSong(const QString& songName) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.addSong(songName.toStdString());
    }
}

// Slots are positions, sent as the caller knows them at this moment. A caller that issues several
// requests in a row should consider that an earlier one may not have been answered yet when the
// next is sent.
void ConnectionManager::removeSong(unsigned int songSlot) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.removeSong(songSlot);
    }
}

void ConnectionManager::renameSong(unsigned int songSlot, const QString& songName) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.renameSong(songSlot, songName.toStdString());
    }
}

// The notes travel as one string, including line breaks, which toStdString keeps. An empty string
// is sent like any other text.
void ConnectionManager::setSongNotes(unsigned int songSlot, const QString& songNotes) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.setSongNotes(songSlot, songNotes.toStdString());
    }
}

// Switches the use of the song's tempo on or off and carries no tempo itself; setTapTempoBpm is
// the request that sends a number.
void ConnectionManager::setSongBpmActive(unsigned int songSlot, bool active) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.setSongBpmActive(songSlot, active);
    }
}

// The answer, songPresetListReceived, has an unsigned int in front of the list. Compare it with
// the slot of interest before using the list, because requests for several songs can be under way
// at once.
void ConnectionManager::getSongPresetList(unsigned int songSlot) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.getSongPresetList(songSlot);
    }
}

void ConnectionManager::getSongBpm(unsigned int songSlot) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.getSongBpm(songSlot);
    }
}

// Two slot numbers of different kinds: the song, then the place within that song. They share the
// type unsigned int, so the compiler will not notice a swap.
void ConnectionManager::clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.clearSongPreset(songSlot, songPresetSlot);
    }
}

// Exchanges two places of one song. Both places belong to songSlot, so this request cannot
// exchange presets between two songs.
void ConnectionManager::swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA,
                                       unsigned int songPresetSlotB) {
    if (stomp_ != nullptr) {
        stomp_->songsInterface.swapSongPreset(songSlot, songPresetSlotA, songPresetSlotB);
    }
}

// Sent through the preset interface, not the songs interface, since it loads a preset. The caller
// supplies the user preset slot along with the song position; nothing here looks it up, so the
// three values have to describe the same entry.
void ConnectionManager::loadSongPreset(vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot,
                                       vlx::UserPresetSlotIndex userPresetSlot) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.loadSongPreset(songSlot, songPresetSlot, userPresetSlot);
    }
}

// Needs two song numbers: the place inside the setlist and the song's own slot. For a setlist
// whose entry 0 is song 5, they are 0 and 5. As in loadSongPreset, the caller resolves all the
// positions itself.
void ConnectionManager::loadSetlistSongPreset(vlx::SetlistSlotIndex setlistSlot,
                                              vlx::SetlistSongSlotIndex setlistSongSlot, vlx::SongSlotIndex songSlot,
                                              vlx::SongPresetSlotIndex songPresetSlot,
                                              vlx::UserPresetSlotIndex userPresetSlot) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.loadSetlistSongPreset(setlistSlot, setlistSongSlot, songSlot, songPresetSlot,
                                                      userPresetSlot);
    }
}

QMetaObject::Connection ConnectionManager::subscribeSongsListReceived(QObject* receiver,
                                                                      std::function<void(vlx::SongList)> callback) {
    return subscribe(&ConnectionManager::songsListReceived, receiver, std::move(callback));
}

// Carries the text alone, without a slot; compare songRemoved, which carries a number alone.
QMetaObject::Connection ConnectionManager::subscribeSongAdded(QObject* receiver,
                                                              std::function<void(QString)> callback) {
    return subscribe(&ConnectionManager::songAdded, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongRemoved(QObject* receiver,
                                                                std::function<void(unsigned int)> callback) {
    return subscribe(&ConnectionManager::songRemoved, receiver, std::move(callback));
}

// Brings a list of changes in one call, so a receiver has to go through all of its entries rather
// than expect one signal per song.
QMetaObject::Connection ConnectionManager::subscribeSongsChanged(QObject* receiver,
                                                                 std::function<void(vlx::SongChangedList)> callback) {
    return subscribe(&ConnectionManager::songsChanged, receiver, std::move(callback));
}

// The callback gets the unsigned int first and the list second; the list type differs from the one
// used by songPresetsChanged, so the two need separate handlers.
QMetaObject::Connection
ConnectionManager::subscribeSongPresetListReceived(QObject* receiver,
                                                   std::function<void(unsigned int, vlx::SongPresetList)> callback) {
    return subscribe(&ConnectionManager::songPresetListReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongBpmReceived(QObject* receiver,
                                                                    std::function<void(unsigned int, float)> callback) {
    return subscribe(&ConnectionManager::songBpmReceived, receiver, std::move(callback));
}

// Eight arguments against the seven of assignSongPreset: the signal has two texts where the
// request sends one label. The two colours at the end share a type, so a callback that lists them
// in the wrong order still compiles.
QMetaObject::Connection ConnectionManager::subscribeSongPresetAssigned(
    QObject* receiver, std::function<void(unsigned int, unsigned int, unsigned int, vlx::SceneSlot, QString, QString,
                                          vlx::RgbColor, vlx::RgbColor)>
                           callback) {
    return subscribe(&ConnectionManager::songPresetAssigned, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSongPresetsChanged(QObject* receiver,
                                               std::function<void(vlx::SongPresetChangedList)> callback) {
    return subscribe(&ConnectionManager::songPresetsChanged, receiver, std::move(callback));
}

// Three unsigned ints, the same number and type as in swapSongPreset. A receiver can update its
// rows from them without asking for the song's preset list again.
QMetaObject::Connection
ConnectionManager::subscribeSongPresetSwapped(QObject* receiver,
                                              std::function<void(unsigned int, unsigned int, unsigned int)> callback) {
    return subscribe(&ConnectionManager::songPresetSwapped, receiver, std::move(callback));
}

void ConnectionManager::getSetlistList() {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.getSetlistList();
    }
}

// As with addSong, only the name goes out, and setlistAdded brings back a text without a slot.
void ConnectionManager::addSetlist(const QString& setlistName) {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.addSetlist(setlistName.toStdString());
    }
}

// Moves a whole setlist among the setlists. To move a song inside one setlist use moveSetlistSong,
// which takes three numbers.
void ConnectionManager::moveSetlist(unsigned int oldSetlistSlot, unsigned int newSetlistSlot) {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.moveSetlist(oldSetlistSlot, newSetlistSlot);
    }
}

void ConnectionManager::removeSetlist(unsigned int setlistSlot) {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.removeSetlist(setlistSlot);
    }
}

void ConnectionManager::renameSetlist(unsigned int setlistSlot, const QString& setlistName) {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.renameSetlist(setlistSlot, setlistName.toStdString());
    }
}

// Asks for the songs of one setlist. The answer, setlistSongsReceived, pairs a slot number with
// the list, which lets a receiver drop answers for a setlist that it no longer shows.
void ConnectionManager::getSetlistSongList(unsigned int setlistSlot) {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.getSetlistSongList(setlistSlot);
    }
}

// The second number is the song's slot in the song list, not a position in the setlist.
// addSetlistSong(2, 5) puts song 5 into setlist 2; where it ends up is not part of the request.
void ConnectionManager::addSetlistSong(unsigned int setlistSlot, unsigned int songSlot) {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.addSetlistSong(setlistSlot, songSlot);
    }
}

// Here the second and third numbers are positions within the setlist, so the song slot used when
// adding is the wrong number to pass.
void ConnectionManager::moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot,
                                        unsigned int newSetlistSongSlot) {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.moveSetlistSong(setlistSlot, oldSetlistSongSlot, newSetlistSongSlot);
    }
}

// Removes by position in the setlist. With song 5 at position 0 of setlist 2, the call is
// removeSetlistSong(2, 0). The song itself is addressed only by removeSong.
void ConnectionManager::removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot) {
    if (stomp_ != nullptr) {
        stomp_->setlistsInterface.removeSetlistSong(setlistSlot, setlistSongSlot);
    }
}

QMetaObject::Connection ConnectionManager::subscribeSetlistsReceived(QObject* receiver,
                                                                     std::function<void(vlx::SetlistList)> callback) {
    return subscribe(&ConnectionManager::setlistsReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSetlistAdded(QObject* receiver,
                                                                 std::function<void(QString)> callback) {
    return subscribe(&ConnectionManager::setlistAdded, receiver, std::move(callback));
}

// Slots arrive as SlotNumber, while the requests take unsigned int. The same goes for the other
// setlist signals that carry plain slots.
QMetaObject::Connection ConnectionManager::subscribeSetlistMoved(QObject* receiver,
                                                                 std::function<void(SlotNumber, SlotNumber)> callback) {
    return subscribe(&ConnectionManager::setlistMoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSetlistRemoved(QObject* receiver,
                                                                   std::function<void(SlotNumber)> callback) {
    return subscribe(&ConnectionManager::setlistRemoved, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistChanged(QObject* receiver, std::function<void(vlx::SetlistChangedList)> callback) {
    return subscribe(&ConnectionManager::setlistChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistSongsReceived(QObject* receiver,
                                                 std::function<void(SlotNumber, vlx::SetlistSongList)> callback) {
    return subscribe(&ConnectionManager::setlistSongsReceived, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistSongAdded(QObject* receiver, std::function<void(SlotNumber, SlotNumber)> callback) {
    return subscribe(&ConnectionManager::setlistSongAdded, receiver, std::move(callback));
}

// Three slot numbers of one type, matching the three arguments of moveSetlistSong in number; the
// compiler cannot check their order in a callback.
QMetaObject::Connection
ConnectionManager::subscribeSetlistSongMoved(QObject* receiver,
                                             std::function<void(SlotNumber, SlotNumber, SlotNumber)> callback) {
    return subscribe(&ConnectionManager::setlistSongMoved, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSetlistSongChanged(QObject* receiver,
                                               std::function<void(vlx::SetlistSongChangedList)> callback) {
    return subscribe(&ConnectionManager::setlistSongChanged, receiver, std::move(callback));
}

// Unlike setlistRemoved, which carries a single slot, this one brings a list type of its own, so a
// handler has to be ready for more than one entry.
QMetaObject::Connection
ConnectionManager::subscribeSetlistSongRemoved(QObject* receiver,
                                               std::function<void(vlx::SetlistSongRemovedList)> callback) {
    return subscribe(&ConnectionManager::setlistSongRemoved, receiver, std::move(callback));
}

// The signal for this setting is wrapAroundSignalPathChanged, with "path" in place of "chain"; a
// search for one name will miss the other.
void ConnectionManager::setWrapAroundSignalChain(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setWrapAroundSignalChain(value);
    }
}

void ConnectionManager::setRetainGlobalEq(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setRetainGlobalEq(value);
    }
}

// Independent of the level request below: nothing here turns the automatic mode off when a level
// is set, nor sends a level when the mode goes off. A caller that wants both has to send both.
void ConnectionManager::setDisplayBrightnessAuto(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setDisplayBrightnessAuto(value);
    }
}

// The level is passed on as given, without rounding or limiting. This is the device's display
// setting; setBrightness further down belongs to the front-panel board and does nothing.
void ConnectionManager::setDisplayBrightnessLevel(float value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setDisplayBrightnessLevel(value);
    }
}

// This is the global setting and uses the type from GlobalSettings. setPosition, among the looper
// requests, goes to the looper interface with BVSLooperPosition. Each has its own signal:
// looperPositionChanged here and bvsLooperPositionChanged there.
void ConnectionManager::setLooperPosition(vlx::GlobalSettings::LooperPosition looperPosition) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setLooperPosition(looperPosition);
    }
}

void ConnectionManager::setSeamlessDelay(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setSeamlessDelay(value);
    }
}

// Chooses among the values of a display type; it does not open or close the tuner, which is
// setTunerIsActive.
void ConnectionManager::setTunerDisplay(vlx::GlobalSettings::TunerDisplay tunerDisplay) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setTunerDisplay(tunerDisplay);
    }
}

// No device notification is needed for this one: setSwipeToLoadPreset emits the signal itself.
// Subscribers receive it in the same queued way as the settings around it.
QMetaObject::Connection ConnectionManager::subscribeSwipeToLoadPresetChanged(QObject* receiver,
                                                                             std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::swipeToLoadPresetChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeWrapAroundSignalPathChanged(QObject* receiver,
                                                                                std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::wrapAroundSignalPathChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeRetainGlobalEQChanged(QObject* receiver,
                                                                          std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::retainGlobalEQChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDisplayBrightnessAutoChanged(QObject* receiver,
                                                                                 std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::displayBrightnessAutoChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDisplayBrightnessLevelChanged(QObject* receiver,
                                                                                  std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::displayBrightnessLevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLooperPositionChanged(QObject* receiver,
                                                  std::function<void(vlx::GlobalSettings::LooperPosition)> callback) {
    return subscribe(&ConnectionManager::looperPositionChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSeamlessDelayChanged(QObject* receiver,
                                                                         std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::seamlessDelayChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeTunerDisplayChanged(QObject* receiver,
                                                std::function<void(vlx::GlobalSettings::TunerDisplay)> callback) {
    return subscribe(&ConnectionManager::tunerDisplayChanged, receiver, std::move(callback));
}

// The signal that carries this type back is presetModeLayoutChanged, without "Footswitch" in its
// name. The songs and effects layouts below follow the same shortening.
void ConnectionManager::setPresetFootswitchModeLayout(
    vlx::GlobalSettings::PresetFootswitchModeLayout presetFootswitchModeLayout) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setPresetFootswitchModeLayout(presetFootswitchModeLayout);
    }
}

void ConnectionManager::setSongsFootswitchModeLayoutAuto(
    vlx::GlobalSettings::SongsFootswitchModeLayoutAuto songsFootswitchModeLayoutAuto) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setSongsFootswitchModeLayoutAuto(songsFootswitchModeLayoutAuto);
    }
}

void ConnectionManager::setSongsLabelDisplay(vlx::GlobalSettings::SongsLabelDisplay songsLabelDisplay) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setSongsLabelDisplay(songsLabelDisplay);
    }
}

void ConnectionManager::setEffectsFootswitchModeLayout(
    vlx::GlobalSettings::EffectsFootswitchModeLayout effectsFootswitchModeLayout) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setEffectsFootswitchModeLayout(effectsFootswitchModeLayout);
    }
}

void ConnectionManager::setTapLed(vlx::GlobalSettings::TapLed tapLed) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setTapLed(tapLed);
    }
}

void ConnectionManager::setTapTempoMode(vlx::GlobalSettings::TapTempoMode tapTempoMode) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setTapTempoMode(tapTempoMode);
    }
}

// The four requests for default footswitch colours take the same parameter type, including the two
// for inactive colours. The type gives no protection against calling the wrong one, so check the
// method name when copying a line.
void ConnectionManager::setDefaultFootswitchColorActive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setDefaultFootswitchColorActive(defaultFootswitchColorActive);
    }
}

void ConnectionManager::setDefaultFootswitchColorInactive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setDefaultFootswitchColorInactive(defaultFootswitchColorActive);
    }
}

// Concerns the default for presets and takes one of the predefined values.
// setPresetFootswitchColorActive, in contrast, goes to the preset interface with a free RgbColor.
void ConnectionManager::setDefaultPresetFootswitchColor(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setDefaultPresetFootswitchColor(defaultFootswitchColorActive);
    }
}

void ConnectionManager::setDefaultPresetFootswitchColorInactive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setDefaultPresetFootswitchColorInactive(defaultFootswitchColorActive);
    }
}

void ConnectionManager::setSceneChangeBehavior(vlx::GlobalSettings::SceneChangeBehavior sceneChangeBehavior) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setSceneChangeBehavior(sceneChangeBehavior);
    }
}

// Sets a rule for later preset loads; the call itself leaves the tuner as it is.
void ConnectionManager::setCloseTunerOnPresetLoad(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setCloseTunerOnPresetLoad(value);
    }
}

QMetaObject::Connection ConnectionManager::subscribePresetModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::PresetFootswitchModeLayout)> callback) {
    return subscribe(&ConnectionManager::presetModeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongsModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto)> callback) {
    return subscribe(&ConnectionManager::songsModeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongsLabelDisplayChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SongsLabelDisplay)> callback) {
    return subscribe(&ConnectionManager::songsLabelDisplayChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeEffectsModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::EffectsFootswitchModeLayout)> callback) {
    return subscribe(&ConnectionManager::effectsModeLayoutChanged, receiver, std::move(callback));
}

// ModeLayout is a type of its own, apart from the three layout types above, and none of the
// requests here takes it. The value is therefore reported but not set through these methods.
QMetaObject::Connection
ConnectionManager::subscribeModeLayoutChanged(QObject* receiver,
                                              std::function<void(vlx::GlobalSettings::ModeLayout)> callback) {
    return subscribe(&ConnectionManager::modeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeTapLedChanged(QObject* receiver,
                                          std::function<void(vlx::GlobalSettings::TapLed)> callback) {
    return subscribe(&ConnectionManager::tapLedChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeTapTempoModeChanged(QObject* receiver,
                                                std::function<void(vlx::GlobalSettings::TapTempoMode)> callback) {
    return subscribe(&ConnectionManager::tapTempoModeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDefaultFootswitchColorActiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return subscribe(&ConnectionManager::defaultFootswitchColorActiveChanged, receiver, std::move(callback));
}

// The callback receives the type named after the active colour, as the request does. A handler
// shared with the active signal would compile but could not tell which of the two had changed.
QMetaObject::Connection ConnectionManager::subscribeDefaultFootswitchColorInactiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return subscribe(&ConnectionManager::defaultFootswitchColorInactiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDefaultPresetFootswitchColorChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return subscribe(&ConnectionManager::defaultPresetFootswitchColorChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDefaultPresetFootswitchColorInactiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return subscribe(&ConnectionManager::defaultPresetFootswitchColorInactiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSceneChangeBehaviorChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SceneChangeBehavior)> callback) {
    return subscribe(&ConnectionManager::sceneChangeBehaviorChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeCloseTunerOnPresetLoadChanged(QObject* receiver,
                                                                                  std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::closeTunerOnPresetLoadChanged, receiver, std::move(callback));
}

void ConnectionManager::setInstrumentInputPadActive(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setInstrumentInputPadActive(value);
    }
}

// An int, like the microphone gain below, while the volume and brightness requests use float. The
// number is passed on without a range check, so limits have to be applied by the caller or further
// on.
void ConnectionManager::setLineInputGain(int value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setLineInputGain(value);
    }
}

void ConnectionManager::setMicInputGain(int value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMicInputGain(value);
    }
}

// The value goes straight out with the call. If the user is to confirm before the supply is
// switched, that has to happen before this method is called.
void ConnectionManager::setPlus45PhantomPower(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setPlus45PhantomPower(value);
    }
}

void ConnectionManager::setLoop3Level(vlx::GlobalSettings::Loop3Level loop3Level) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setLoop3Level(loop3Level);
    }
}

void ConnectionManager::setLoop4Level(vlx::GlobalSettings::Loop4Level loop4Level) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setLoop4Level(loop4Level);
    }
}

// Selects the setting for the first output pair. Three signals have similar names: output1Changed
// reports this setting, output1LevelChanged the level type, and output1StateChanged a flag with an
// output type.
void ConnectionManager::setOutputs1(vlx::GlobalSettings::Outputs1 outputs1) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setOutputs1(outputs1);
    }
}

void ConnectionManager::setOutputs2(vlx::GlobalSettings::Outputs2 outputs2) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setOutputs2(outputs2);
    }
}

void ConnectionManager::setOutputs1Level(vlx::GlobalSettings::Outputs1Level outputs1Level) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setOutputs1Level(outputs1Level);
    }
}

void ConnectionManager::setOutputs2Level(vlx::GlobalSettings::Outputs2Level outputs2Level) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setOutputs2Level(outputs2Level);
    }
}

// Expression settings appear in the signals with the short form "exp", as in
// expGlobalVolumeChanged; the value type is the same on both sides and is the surer thing to
// search for.
void ConnectionManager::setExpressionGlobalVolume(vlx::GlobalSettings::ExpressionGlobalVolume expressionGlobalVolume) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setExpressionGlobalVolume(expressionGlobalVolume);
    }
}

void ConnectionManager::setExpression1Polarity(vlx::GlobalSettings::Expression1Polarity expression1Polarity) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setExpression1Polarity(expression1Polarity);
    }
}

void ConnectionManager::setExpression2Polarity(vlx::GlobalSettings::Expression2Polarity expression2Polarity) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setExpression2Polarity(expression2Polarity);
    }
}

void ConnectionManager::setExpressionToeSwitch(vlx::GlobalSettings::ExpressionToeSwitch expressionToeSwitch) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setExpressionToeSwitch(expressionToeSwitch);
    }
}

// Sets the polarity as a global setting. Whether the control is on is a matter of the preset and
// goes through setAmpControl1 to the preset interface.
void ConnectionManager::setAmpControl1Polarity(vlx::GlobalSettings::AmpControl1Polarity ampControl1Polarity) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setAmpControl1Polarity(ampControl1Polarity);
    }
}

void ConnectionManager::setAmpControl2Polarity(vlx::GlobalSettings::AmpControl2Polarity ampControl2Polarity) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setAmpControl2Polarity(ampControl2Polarity);
    }
}

void ConnectionManager::setReampModeActive(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setReampModeActive(value);
    }
}

void ConnectionManager::setSampleRate(vlx::GlobalSettings::SampleRate sampleRate) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setSampleRate(sampleRate);
    }
}

// Whole-device MIDI settings start here. They are separate from sendMidiCCMessage and
// sendMidiPCMessage, which send single messages and alter no setting.
void ConnectionManager::setMidiOutThruMerge(vlx::GlobalSettings::MidiOutThruMerge midiOutThruMerge) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMidiOutThruMerge(midiOutThruMerge);
    }
}

void ConnectionManager::setMidiReceiveChannel(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMidiReceiveChannel(midiReceiveChannel);
    }
}

// Takes the general MidiOptions type, as do three other MIDI requests below, so the compiler
// cannot tell them apart. Receiving the clock is the exception, with a type of its own.
void ConnectionManager::setMidiSendClock(vlx::GlobalSettings::MidiOptions midiOptions) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMidiSendClock(midiOptions);
    }
}

void ConnectionManager::setMidiReceiveClock(vlx::GlobalSettings::MidiReceiveClock midiReceiveClock) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMidiReceiveClock(midiReceiveClock);
    }
}

// The signals say "transmit" where the requests say "send". The matching subscription takes
// MidiOptions too, so compare method names and not only types when wiring a control to its signal.
void ConnectionManager::setMidiSendPresetControlChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMidiSendPresetControlChange(midiOptions);
    }
}

void ConnectionManager::setMidiReceivePresetChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMidiReceivePresetChange(midiOptions);
    }
}

void ConnectionManager::setMidiReceiveControlChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMidiReceiveControlChange(midiOptions);
    }
}

// The channel is given as the receive-channel type, but midiChannelNameChanged reports it as an
// unsigned int. A receiver that compares the two has to convert first and must know how the type
// numbers its channels.
void ConnectionManager::setMidiChannelName(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel,
                                           const std::string& value2) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setMidiChannelName(midiReceiveChannel, value2);
    }
}

QMetaObject::Connection ConnectionManager::subscribeInstrumentInputPadChanged(QObject* receiver,
                                                                              std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::instrumentInputPadChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLineInputGainChanged(QObject* receiver,
                                                                         std::function<void(int)> callback) {
    return subscribe(&ConnectionManager::lineInputGainChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMicInputGainChanged(QObject* receiver,
                                                                        std::function<void(int)> callback) {
    return subscribe(&ConnectionManager::micInputGainChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribePlus45PhantomPowerChanged(QObject* receiver,
                                                                              std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::plus45PhantomPowerChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLoop3LevelChanged(QObject* receiver,
                                              std::function<void(vlx::GlobalSettings::Loop3Level)> callback) {
    return subscribe(&ConnectionManager::loop3LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLoop4LevelChanged(QObject* receiver,
                                              std::function<void(vlx::GlobalSettings::Loop4Level)> callback) {
    return subscribe(&ConnectionManager::loop4LevelChanged, receiver, std::move(callback));
}

// Reports the setting made by setOutputs1. For the on or off state of the output in a preset, use
// subscribeOutput1StateChanged.
QMetaObject::Connection
ConnectionManager::subscribeOutput1Changed(QObject* receiver,
                                           std::function<void(vlx::GlobalSettings::Outputs1)> callback) {
    return subscribe(&ConnectionManager::output1Changed, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput2Changed(QObject* receiver,
                                           std::function<void(vlx::GlobalSettings::Outputs2)> callback) {
    return subscribe(&ConnectionManager::output2Changed, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput1LevelChanged(QObject* receiver,
                                                std::function<void(vlx::GlobalSettings::Outputs1Level)> callback) {
    return subscribe(&ConnectionManager::output1LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput2LevelChanged(QObject* receiver,
                                                std::function<void(vlx::GlobalSettings::Outputs2Level)> callback) {
    return subscribe(&ConnectionManager::output2LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExpGlobalVolumeChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::ExpressionGlobalVolume)> callback) {
    return subscribe(&ConnectionManager::expGlobalVolumeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExp1PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::Expression1Polarity)> callback) {
    return subscribe(&ConnectionManager::exp1PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExp2PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::Expression2Polarity)> callback) {
    return subscribe(&ConnectionManager::exp2PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExpToeSwitchChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::ExpressionToeSwitch)> callback) {
    return subscribe(&ConnectionManager::expToeSwitchChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAmpCtrl1PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::AmpControl1Polarity)> callback) {
    return subscribe(&ConnectionManager::ampCtrl1PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAmpCtrl2PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::AmpControl2Polarity)> callback) {
    return subscribe(&ConnectionManager::ampCtrl2PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeReampModeActiveChanged(QObject* receiver,
                                                                           std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::reampModeActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSampleRateChanged(QObject* receiver,
                                              std::function<void(vlx::GlobalSettings::SampleRate)> callback) {
    return subscribe(&ConnectionManager::sampleRateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMidiOutThruMergeChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOutThruMerge)> callback) {
    return subscribe(&ConnectionManager::midiOutThruMergeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMidiReceiveChannelChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiReceiveChannel)> callback) {
    return subscribe(&ConnectionManager::midiReceiveChannelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiTransmitClockChanged(QObject* receiver,
                                                     std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return subscribe(&ConnectionManager::midiTransmitClockChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMidiReceiveClockChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiReceiveClock)> callback) {
    return subscribe(&ConnectionManager::midiReceiveClockChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiTransmitPCsChanged(QObject* receiver,
                                                   std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return subscribe(&ConnectionManager::midiTransmitPCsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiReceivePCsChanged(QObject* receiver,
                                                  std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return subscribe(&ConnectionManager::midiReceivePCsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiReceiveCCsChanged(QObject* receiver,
                                                  std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return subscribe(&ConnectionManager::midiReceiveCCsChanged, receiver, std::move(callback));
}

// Reports one channel's name, with the channel as a plain number. allMidiChannelNamesChanged
// brings the complete set in one value, so a receiver that keeps a table needs both: one to fill
// it and one to update it.
QMetaObject::Connection
ConnectionManager::subscribeMidiChannelNameChanged(QObject* receiver,
                                                   std::function<void(unsigned int, std::string)> callback) {
    return subscribe(&ConnectionManager::midiChannelNameChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAllMidiChannelNamesChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiChannelNames)> callback) {
    return subscribe(&ConnectionManager::allMidiChannelNamesChanged, receiver, std::move(callback));
}

// Turns the global EQ on or off for one mixer output. The bridge reports the flag twice: within
// the full state of every channel, and through eqChannelStateChanged for channels 0 and 1.
void ConnectionManager::setChannelGlobalEqState(vlx::MixerOutputID mixerOutputID, bool value2) {
    if (stomp_ != nullptr) {
        stomp_->mixerInterface.setChannelGlobalEqState(mixerOutputID, value2);
    }
}

// Sends one band. The signal globalEqDisplayInfoChanged comes back with the levels of the bands
// together with one float, so a view can redraw from a single call.
void ConnectionManager::setGlobalEqBandLevel(vlx::BVSGlobalEQBands bVSGlobalEQBands, float value2) {
    if (stomp_ != nullptr) {
        stomp_->mixerInterface.setGlobalEqBandLevel(bVSGlobalEQBands, value2);
    }
}

void ConnectionManager::setGlobalEqOverallGain(float value) {
    if (stomp_ != nullptr) {
        stomp_->mixerInterface.setGlobalEqOverallGain(value);
    }
}

// Takes the same single argument as saveGlobalUserEq. One applies a user EQ and the other saves to
// it, and only the method name separates the two, so a mix-up would overwrite instead of recall.
void ConnectionManager::setGlobalUserEq(vlx::UserEq userEq) {
    if (stomp_ != nullptr) {
        stomp_->mixerInterface.setGlobalUserEq(userEq);
    }
}

void ConnectionManager::saveGlobalUserEq(vlx::UserEq userEq) {
    if (stomp_ != nullptr) {
        stomp_->mixerInterface.saveGlobalUserEq(userEq);
    }
}

// The name is already a std::string and passes unchanged, without the QString conversion used for
// scene, song and setlist names. The caller is the one to encode it, as UTF-8 if it comes from a
// QString.
void ConnectionManager::setUserEqName(vlx::UserEq userEq, const std::string& value2) {
    if (stomp_ != nullptr) {
        stomp_->mixerInterface.setUserEqName(userEq, value2);
    }
}

QMetaObject::Connection
ConnectionManager::subscribeGlobalEqDisplayInfoChanged(QObject* receiver,
                                                       std::function<void(GlobalEqBandLevels, float)> callback) {
    return subscribe(&ConnectionManager::globalEqDisplayInfoChanged, receiver, std::move(callback));
}

// Fires only for mixer channels 0 and 1: the bridge tests the id before it posts anything. A
// receiver interested in channel 2 has to use outputMixerChannelStateChanged and read
// globalEqActive from the state.
QMetaObject::Connection
ConnectionManager::subscribeEqChannelStateChanged(QObject* receiver,
                                                  std::function<void(vlx::MixerOutputID, bool)> callback) {
    return subscribe(&ConnectionManager::eqChannelStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserEqStateChanged(QObject* receiver,
                                                                       std::function<void(vlx::UserEq)> callback) {
    return subscribe(&ConnectionManager::userEqStateChanged, receiver, std::move(callback));
}

// Brings four names in one call, although setUserEqName sends a single one. A receiver can
// overwrite all four entries without working out which has changed.
QMetaObject::Connection ConnectionManager::subscribeUserEqNamesChagned(
    QObject* receiver, std::function<void(std::string, std::string, std::string, std::string)> callback) {
    return subscribe(&ConnectionManager::userEqNamesChagned, receiver, std::move(callback));
}

// Acts on the mixer's master. setVolume, which looks more general by its name, is the looper's
// volume, and setPresetLevel belongs to the preset.
void ConnectionManager::setMasterVolume(float value) {
    if (stomp_ != nullptr) {
        stomp_->mixerInterface.setMasterVolume(value);
    }
}

// Has no channel argument. In the bridge each mixer notification carries one output id, so a
// receiver should expect the data channel by channel and not as one block.
void ConnectionManager::requestAllChannelsDisplayData() {
    if (stomp_ != nullptr) {
        stomp_->mixerInterface.requestAllChannelsDisplayData();
    }
}

QMetaObject::Connection ConnectionManager::subscribeMasterVolumeLevelChanged(QObject* receiver,
                                                                             std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::masterVolumeLevelChanged, receiver, std::move(callback));
}

void ConnectionManager::setTunerIsActive(bool value) {
    if (stomp_ != nullptr) {
        stomp_->tunerInterface.setTunerIsActive(value);
    }
}

// Muting is independent of the active flag here: neither request sends the other, and each has its
// own signal.
void ConnectionManager::setTunerIsMuted(bool value) {
    if (stomp_ != nullptr) {
        stomp_->tunerInterface.setTunerIsMuted(value);
    }
}

// Microphone and line input are switched by separate requests, but tunerInputsChanged reports both
// flags together. Changing one input therefore makes a receiver refresh both.
void ConnectionManager::setTunerMicInputEnabled(bool value) {
    if (stomp_ != nullptr) {
        stomp_->tunerInterface.setTunerMicInputEnabled(value);
    }
}

void ConnectionManager::setTunerLineInputEnabled(bool value) {
    if (stomp_ != nullptr) {
        stomp_->tunerInterface.setTunerLineInputEnabled(value);
    }
}

// The reference is a whole number, so fractions of a unit cannot be sent. It returns as an int in
// tunerReferenceFrequencySet.
void ConnectionManager::setTunerReferenceFrequency(int value) {
    if (stomp_ != nullptr) {
        stomp_->tunerInterface.setTunerReferenceFrequency(value);
    }
}

QMetaObject::Connection ConnectionManager::subscribeTunerActiveChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::tunerActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeTunerMutedChanged(QObject* receiver,
                                                                      std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::tunerMutedChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeTunerInputsChanged(QObject* receiver,
                                                                       std::function<void(bool, bool)> callback) {
    return subscribe(&ConnectionManager::tunerInputsChanged, receiver, std::move(callback));
}

// The live tuner reading, an int and a float per update. Each update is queued separately, so a
// slow callback works through old readings before it reaches the newest one.
QMetaObject::Connection ConnectionManager::subscribeTunerNoteStatusUpdated(QObject* receiver,
                                                                           std::function<void(int, float)> callback) {
    return subscribe(&ConnectionManager::tunerNoteStatusUpdated, receiver, std::move(callback));
}

// A bool signal, distinct from tunerDisplayChanged, which carries the chosen display type from the
// global settings.
QMetaObject::Connection ConnectionManager::subscribeUpdateTunerDisplay(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::updateTunerDisplay, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeTunerReferenceFrequencySet(QObject* receiver,
                                                                               std::function<void(int)> callback) {
    return subscribe(&ConnectionManager::tunerReferenceFrequencySet, receiver, std::move(callback));
}

// The bridge answers with allBluetoothDevicesUnpaired. It leaves out the bool that the device's
// notification carries, so a receiver learns that the answer has come but not that value.
void ConnectionManager::requestBluetoothUnpairAllDevices() {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.requestBluetoothUnpairAllDevices();
    }
}

// Converted to UTF-8 as the scene names are; bluetoothDeviceNameChanged returns the name as a
// QString, so a receiver need not convert.
void ConnectionManager::setBluetoothDeviceName(const QString& qString) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setBluetoothDeviceName(qString.toStdString());
    }
}

void ConnectionManager::setBluetoothEnabled(bool value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setBluetoothEnabled(value);
    }
}

// Takes no argument, although bluetoothPairRequested delivers a number with the request. The
// number is for the receiver's own use and is not sent back, so accepting cannot single out one of
// several requests.
void ConnectionManager::acceptBluetoothPairRequest() {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.acceptBluetoothPairRequest();
    }
}

void ConnectionManager::rejectBluetoothPairRequest() {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.rejectBluetoothPairRequest();
    }
}

QMetaObject::Connection ConnectionManager::subscribeAllBluetoothDevicesUnpaired(QObject* receiver,
                                                                                std::function<void()> callback) {
    return subscribe(&ConnectionManager::allBluetoothDevicesUnpaired, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeBluetoothDeviceNameChanged(QObject* receiver,
                                                                               std::function<void(QString)> callback) {
    return subscribe(&ConnectionManager::bluetoothDeviceNameChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeBluetoothEnabledChanged(QObject* receiver,
                                                                            std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::bluetoothEnabledChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeBluetoothPairRequested(QObject* receiver,
                                                                           std::function<void(unsigned int)> callback) {
    return subscribe(&ConnectionManager::bluetoothPairRequested, receiver, std::move(callback));
}

// Three unsigned ints in the order channel, controller, value. They are neither checked nor masked
// here; MIDI data bytes hold 0 to 127, so a value such as 200 has to be limited by the caller.
void ConnectionManager::sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) {
    if (stomp_ != nullptr) {
        stomp_->midiInterface.sendMidiCCMessage(channel, cc, value);
    }
}

// Two numbers only: a program change has a single data byte, so there is no controller number
// between channel and value.
void ConnectionManager::sendMidiPCMessage(unsigned int channel, unsigned int value) {
    if (stomp_ != nullptr) {
        stomp_->midiInterface.sendMidiPCMessage(channel, value);
    }
}

// Changes the level kept with the preset, through the preset interface; the master volume is left
// alone.
void ConnectionManager::setPresetLevel(float value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setPresetLevel(value);
    }
}

void ConnectionManager::setPresetSpillover(bool value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setPresetSpillover(value);
    }
}

// Sets the control for the preset. setSceneAmpControl1 below is a separate call for the scene, and
// neither of them sends the other.
void ConnectionManager::setAmpControl1(bool value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setAmpControl1(value);
    }
}

void ConnectionManager::setAmpControl2(bool value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setAmpControl2(value);
    }
}

void ConnectionManager::setSceneAmpControl1(bool value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setSceneAmpControl1(value);
    }
}

void ConnectionManager::setSceneAmpControl2(bool value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setSceneAmpControl2(value);
    }
}

// The mode is free text and passes unchecked, so a misspelt value compiles and is sent. The
// related signal, inputImpedanceChanged, also carries a string.
void ConnectionManager::setPresetImpedanceMode(const std::string& value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setPresetImpedanceMode(value);
    }
}

// A colour of the current preset, given as RGB. The active and inactive requests share the
// parameter type, so each caller has to pick the right method for the state it means.
void ConnectionManager::setPresetFootswitchColorActive(vlx::RgbColor rgbColor) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setPresetFootswitchColorActive(rgbColor);
    }
}

void ConnectionManager::setPresetFootswitchColorInactive(vlx::RgbColor rgbColor) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setPresetFootswitchColorInactive(rgbColor);
    }
}

QMetaObject::Connection ConnectionManager::subscribePresetLevelChanged(QObject* receiver,
                                                                       std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::presetLevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribePresetSpilloverChanged(QObject* receiver,
                                                                           std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::presetSpilloverChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAmpControl1Changed(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::ampControl1Changed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAmpControl2Changed(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::ampControl2Changed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeInputImpedanceChanged(QObject* receiver,
                                                                          std::function<void(std::string)> callback) {
    return subscribe(&ConnectionManager::inputImpedanceChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribePresetFootswitchColorActiveChanged(QObject* receiver,
                                                               std::function<void(vlx::RgbColor)> callback) {
    return subscribe(&ConnectionManager::presetFootswitchColorActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribePresetFootswitchColorInactiveChanged(QObject* receiver,
                                                                 std::function<void(vlx::RgbColor)> callback) {
    return subscribe(&ConnectionManager::presetFootswitchColorInactiveChanged, receiver, std::move(callback));
}

// Adds a message that belongs to the loading of a preset; the call itself sends no MIDI message.
// The new entry's index is neither passed nor returned.
void ConnectionManager::addOnLoadMidiMsgAssignment(const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.addOnLoadMidiMsgAssignment(onLoadMidiMessageFunction);
    }
}

void ConnectionManager::removeOnLoadMidiMsgAssignment(unsigned int messageIndex) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.removeOnLoadMidiMsgAssignment(messageIndex);
    }
}

// Replaces the whole message at that index. Fields that are to stay as they were have to be filled
// in by the caller from the message it already holds.
void ConnectionManager::changeOnLoadMidiMsgAssignment(unsigned int messageIndex,
                                                      const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.changeOnLoadMidiMsgAssignment(messageIndex, onLoadMidiMessageFunction);
    }
}

// Brings the complete set of assignments, whereas the three signals after it report one addition,
// removal or change. A receiver can fill its list from this one and keep it up to date with the
// others.
QMetaObject::Connection
ConnectionManager::subscribeMidiMsgAssignmentsUpdated(QObject* receiver,
                                                      std::function<void(vlx::OnLoadMidiMsgAssignments)> callback) {
    return subscribe(&ConnectionManager::midiMsgAssignmentsUpdated, receiver, std::move(callback));
}

// Carries the new message without an index, while the removed and changed signals do carry one. A
// receiver has to decide for itself where the entry goes in its list.
QMetaObject::Connection
ConnectionManager::subscribeMidiMsgAssignmentAdded(QObject* receiver,
                                                   std::function<void(vlx::OnLoadMidiMessageFunction)> callback) {
    return subscribe(&ConnectionManager::midiMsgAssignmentAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiMsgAssignmentRemoved(QObject* receiver, std::function<void(unsigned int)> callback) {
    return subscribe(&ConnectionManager::midiMsgAssignmentRemoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMidiMsgAssignmentChanged(
    QObject* receiver, std::function<void(unsigned int, vlx::OnLoadMidiMessageFunction)> callback) {
    return subscribe(&ConnectionManager::midiMsgAssignmentChanged, receiver, std::move(callback));
}

void ConnectionManager::getUserIRList() {
    if (stomp_ != nullptr) {
        stomp_->userIRInterface.getUserIRList();
    }
}

// Both slots are unsigned ints, old before new. userIRMoved brings back two of the same type; a
// failed move has a signal of its own without arguments.
void ConnectionManager::moveUserIR(unsigned int oldSlot, unsigned int newSlot) {
    if (stomp_ != nullptr) {
        stomp_->userIRInterface.moveUserIR(oldSlot, newSlot);
    }
}

void ConnectionManager::removeUserIR(unsigned int slot) {
    if (stomp_ != nullptr) {
        stomp_->userIRInterface.removeUserIR(slot);
    }
}

QMetaObject::Connection ConnectionManager::subscribeUserIRListReceived(QObject* receiver,
                                                                       std::function<void(vlx::UserIRList)> callback) {
    return subscribe(&ConnectionManager::userIRListReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserIRAdded(QObject* receiver,
                                                                std::function<void(std::string)> callback) {
    return subscribe(&ConnectionManager::userIRAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeUserIRMoved(QObject* receiver, std::function<void(unsigned int, unsigned int)> callback) {
    return subscribe(&ConnectionManager::userIRMoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserIRRemoved(QObject* receiver,
                                                                  std::function<void(unsigned int)> callback) {
    return subscribe(&ConnectionManager::userIRRemoved, receiver, std::move(callback));
}

// Of the signals for failed IR operations, this one carries a text; moveUserIRFailed and
// removeUserIRFailed carry nothing, so a receiver has to remember which move or removal it asked
// for.
QMetaObject::Connection ConnectionManager::subscribeAddUserIRFailed(QObject* receiver,
                                                                    std::function<void(std::string)> callback) {
    return subscribe(&ConnectionManager::addUserIRFailed, receiver, std::move(callback));
}

// Separate from addUserIRFailed. A receiver that shows a busy state while adding should end it on
// either signal as well as on userIRAdded.
QMetaObject::Connection ConnectionManager::subscribeUserIRLimitReached(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::userIRLimitReached, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMoveUserIRFailed(QObject* receiver,
                                                                     std::function<void()> callback) {
    return subscribe(&ConnectionManager::moveUserIRFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeRemoveUserIRFailed(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::removeUserIRFailed, receiver, std::move(callback));
}

// Goes through the settings interface, while the backup requests after it use the backup
// interface. The answer is a bool with a text.
void ConnectionManager::requestIsSdCardMounted() {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.requestIsSdCardMounted();
    }
}

// Starts the backup and returns at once. Its course is reported by several signals: started,
// transmit progress, transmit complete or success, and the final success or failure.
void ConnectionManager::requestBackupToSdCard(const QString& filename) {
    if (stomp_ != nullptr) {
        stomp_->backupInterface.requestBackupToSdCard(filename.toStdString());
    }
}

// Expects a file name as listed by restoreFilesOnSdCardReceived, whose entries the bridge builds
// from the name field alone. The text makes the round trip from std::string to QString and back as
// UTF-8, so it arrives unchanged.
void ConnectionManager::requestRestoreFromSdCard(const QString& filename) {
    if (stomp_ != nullptr) {
        stomp_->backupInterface.requestRestoreFromSdCard(filename.toStdString());
    }
}

void ConnectionManager::requestListOfRestoreFilesOnSdCard() {
    if (stomp_ != nullptr) {
        stomp_->backupInterface.requestListOfRestoreFilesOnSdCard();
    }
}

QMetaObject::Connection
ConnectionManager::subscribeIsSdCardMountedReceived(QObject* receiver,
                                                    std::function<void(bool, std::string)> callback) {
    return subscribe(&ConnectionManager::isSdCardMountedReceived, receiver, std::move(callback));
}

// Delivers plain file names; whatever else the device's list entries hold is dropped by the
// bridge. If the device reports no files the list is empty, and the signal is still emitted.
QMetaObject::Connection
ConnectionManager::subscribeRestoreFilesOnSdCardReceived(QObject* receiver, std::function<void(BackupList)> callback) {
    return subscribe(&ConnectionManager::restoreFilesOnSdCardReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalBackupStarted(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::localBackupStarted, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLocalBackupTransmitProgress(QObject* receiver, std::function<void(int, int)> callback) {
    return subscribe(&ConnectionManager::localBackupTransmitProgress, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalBackupTransmitComplete(QObject* receiver,
                                                                                std::function<void()> callback) {
    return subscribe(&ConnectionManager::localBackupTransmitComplete, receiver, std::move(callback));
}

// Differs from localBackupTransmitComplete above by carrying a text, and from localBackupSuccess
// by name and arguments. A receiver should choose one of them as the end of its progress display,
// or it will finish twice.
QMetaObject::Connection
ConnectionManager::subscribeLocalBackupTransmitSuccess(QObject* receiver, std::function<void(std::string)> callback) {
    return subscribe(&ConnectionManager::localBackupTransmitSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalBackupFailed(QObject* receiver,
                                                                      std::function<void()> callback) {
    return subscribe(&ConnectionManager::localBackupFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalBackupSuccess(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::localBackupSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalRestoreStarted(QObject* receiver,
                                                                        std::function<void()> callback) {
    return subscribe(&ConnectionManager::localRestoreStarted, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLocalRestoreTransmitProgress(QObject* receiver,
                                                         std::function<void(unsigned int, unsigned int)> callback) {
    return subscribe(&ConnectionManager::localRestoreTransmitProgress, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalRestoreTransmitComplete(QObject* receiver,
                                                                                 std::function<void()> callback) {
    return subscribe(&ConnectionManager::localRestoreTransmitComplete, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalRestoreFailed(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::localRestoreFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalRestoreSuccess(QObject* receiver,
                                                                        std::function<void()> callback) {
    return subscribe(&ConnectionManager::localRestoreSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeRestartNeeded(QObject* receiver, std::function<void()> callback) {
    return subscribe(&ConnectionManager::restartNeeded, receiver, std::move(callback));
}

// The tempo is not returned here. A caller that needs the present value at start-up subscribes to
// tapTempoBpmChanged first and then sends this, so that the answer finds its receiver connected.
void ConnectionManager::requestCurrentTapTempoBPM() {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.requestCurrentTapTempoBPM();
    }
}

void ConnectionManager::setTapTempoBpm(float value) {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.setTapTempoBpm(value);
    }
}

// Sends the tap itself, with no time or tempo. The spacing of the calls is the information, so a
// caller must not collect taps and send them late.
void ConnectionManager::tempoButtonTap() {
    if (stomp_ != nullptr) {
        stomp_->settingsInterface.tempoButtonTap();
    }
}

QMetaObject::Connection ConnectionManager::subscribeTapTempoBpmChanged(QObject* receiver,
                                                                       std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::tapTempoBpmChanged, receiver, std::move(callback));
}

// The front-panel signals come from a separate front-panel object, not from the device behind
// stomp_. The bridge subscribes to it in a function of its own.
QMetaObject::Connection ConnectionManager::subscribeFrontPanelConnectedChanged(QObject* receiver,
                                                                               std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::frontPanelConnectedChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeFrontPanelEncoderPressed(QObject* receiver,
                                                     std::function<void(vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelEncoderPressed, receiver, std::move(callback));
}

// Two encoder addresses of one type arrive together. Unless their order is known, a receiver
// should look for a pair in both orders.
QMetaObject::Connection ConnectionManager::subscribeFrontPanelDualEncodersPressed(
    QObject* receiver, std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelDualEncodersPressed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeFrontPanelDualEncodersHeld(
    QObject* receiver, std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelDualEncodersHeld, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeFrontPanelEncoderHeld(QObject* receiver,
                                                  std::function<void(vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelEncoderHeld, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeFrontPanelEncoderReleased(QObject* receiver,
                                                      std::function<void(vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelEncoderReleased, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeFrontPanelEncoderTurned(QObject* receiver,
                                                    std::function<void(vlx::EncoderAddress, int)> callback) {
    return subscribe(&ConnectionManager::frontPanelEncoderTurned, receiver, std::move(callback));
}

// The bridge emits this signal and right after it hands the same value to updateLightSensor. As
// the subscription is queued, a receiver on the GUI thread runs after that call, so it need not
// pass the level to the device itself.
QMetaObject::Connection ConnectionManager::subscribeFrontPanelLightSensorChanged(QObject* receiver,
                                                                                 std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::frontPanelLightSensorChanged, receiver, std::move(callback));
}

// One of three output signals with the same arguments, a flag and an output type. They correspond
// to the three requests that enableOutput sends, so one change there can lead to several
// callbacks.
QMetaObject::Connection
ConnectionManager::subscribeHeadphoneOutputStateChanged(QObject* receiver,
                                                        std::function<void(bool, vlx::OutputType)> callback) {
    return subscribe(&ConnectionManager::headphoneOutputStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput1StateChanged(QObject* receiver,
                                                std::function<void(bool, vlx::OutputType)> callback) {
    return subscribe(&ConnectionManager::output1StateChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput2StateChanged(QObject* receiver,
                                                std::function<void(bool, vlx::OutputType)> callback) {
    return subscribe(&ConnectionManager::output2StateChanged, receiver, std::move(callback));
}

// The looper requests start here, and several have very general names on this class: requestData,
// setPosition, setVolume and undo all concern the looper and nothing else.
void ConnectionManager::requestData() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.requestData();
    }
}

// BVSLooperPosition belongs to the looper interface and is not the type of the global looper
// setting, so the two values have to be kept apart and converted knowingly.
void ConnectionManager::setPosition(vlx::BVSLooperPosition bVSLooperPosition) {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.setPosition(bVSLooperPosition);
    }
}

void ConnectionManager::setVolume(float value) {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.setVolume(value);
    }
}

// Sends no step size, so the caller cannot know the resulting volume from the call. To reach a
// definite value use setVolume.
void ConnectionManager::incrementVolume() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.incrementVolume();
    }
}

void ConnectionManager::decrementVolume() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.decrementVolume();
    }
}

// The corner frequency is sent as given. Nothing here compares it with the low-pass value, so
// keeping the high-pass below the low-pass is up to the caller.
void ConnectionManager::setHighPassFc(float value) {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.setHighPassFc(value);
    }
}

void ConnectionManager::setLowPassFc(float value) {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.setLowPassFc(value);
    }
}

// One request for two functions, like playStop below. The caller does not say which is meant; a
// control labelled with the next action needs the looper's state from looperDataChanged.
void ConnectionManager::recDub() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.recDub();
    }
}

void ConnectionManager::playStop() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.playStop();
    }
}

void ConnectionManager::oneShot() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.oneShot();
    }
}

// Undoes in the looper; edits of presets or of the signal chain are not touched by it.
void ConnectionManager::undo() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.undo();
    }
}

// A toggle carries no target state, so two calls count as two changes. Do not repeat the call as a
// retry, since a first one that did get through would be reversed.
void ConnectionManager::halfSpeedToggle() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.halfSpeedToggle();
    }
}

void ConnectionManager::fwdRwdToggle() {
    if (stomp_ != nullptr) {
        stomp_->looperInterface.fwdRwdToggle();
    }
}

// Passes the looper's data as one structure, so a callback gets a full picture and need not
// combine several signals.
QMetaObject::Connection
ConnectionManager::subscribeLooperDataChanged(QObject* receiver,
                                              std::function<void(vlx::LooperInterface::LooperData)> callback) {
    return subscribe(&ConnectionManager::looperDataChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeBvsLooperPositionChanged(QObject* receiver,
                                                     std::function<void(vlx::BVSLooperPosition)> callback) {
    return subscribe(&ConnectionManager::bvsLooperPositionChanged, receiver, std::move(callback));
}

// Asks for the update; being ready for it is announced separately by notifyReadyForFirmwareUpdate.
// Neither call sends the other, and no order is enforced here.
void ConnectionManager::requestFirmwareUpdate() {
    if (stomp_ != nullptr) {
        stomp_->updateInterface.requestFirmwareUpdate();
    }
}

void ConnectionManager::notifyReadyForFirmwareUpdate() {
    if (stomp_ != nullptr) {
        stomp_->updateInterface.notifyReadyForFirmwareUpdate();
    }
}

// Tells the application that an update was requested. It has no arguments and starts nothing by
// itself, so the reply is up to the receiver.
QMetaObject::Connection ConnectionManager::subscribeFirmwareUpdateRequested(QObject* receiver,
                                                                            std::function<void()> callback) {
    return subscribe(&ConnectionManager::firmwareUpdateRequested, receiver, std::move(callback));
}
// The eight DAW signals follow the same order as the eight send methods further down, from click
// to record. Each brings one bool for its key, which a view can use directly as the key's state.
QMetaObject::Connection ConnectionManager::subscribeDawModeClickChanged(QObject* receiver,
                                                                        std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeClickChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModePreRollChanged(QObject* receiver,
                                                                          std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModePreRollChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModePunchInChanged(QObject* receiver,
                                                                          std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModePunchInChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModeLoopChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeLoopChanged, receiver, std::move(callback));
}

// Return to zero is also the one key whose send method takes a pressed flag; the others are sent
// without a state.
QMetaObject::Connection ConnectionManager::subscribeDawModeReturnToZeroChanged(QObject* receiver,
                                                                               std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeReturnToZeroChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModeStopChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeStopChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModePlayChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModePlayChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModeRecordChanged(QObject* receiver,
                                                                         std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeRecordChanged, receiver, std::move(callback));
}

// ---- ISignalChainManager: the node and parameter requests go to their operations adapters,
// which send nothing while no device is connected. An adapter's error (a place outside its group,
// a split or mix group) is logged here and goes no further.

namespace {
// Runs the request at once on the caller's thread, which is why the lambdas below may capture
// their arguments by reference. It catches what derives from std::exception; anything else thrown
// passes through. The caller gets no result, so a failed operation looks the same to it as a
// completed one, and the log is where the difference shows.
template <typename Request> void guardedOperation(const char* what, Request&& request) {
    try {
        request();
    } catch (const std::exception& error) {
        // Wrapping the name in std::string first is what makes the + signs join text, as two C
        // strings cannot be added. A failure in removeNode is logged as "removeNode failed: "
        // followed by the exception's message.
        logBackend(spdlog::level::err, std::string(what) + " failed: " + error.what());
    }
}
} // namespace

// Auditioning takes three steps: this starts it, and either cancelNodeAudition or
// commitNodeAudition ends it. Those two take no node, so what is being auditioned has to be known
// to the adapter, and all three must go to the same adapter object.
void ConnectionManager::auditionNode(const NodeAuditionData& audition) {
    guardedOperation("auditionNode", [&] { nodesAdapter_.auditionNode(audition); });
}
void ConnectionManager::cancelNodeAudition() {
    guardedOperation("cancelNodeAudition", [&] { nodesAdapter_.cancelNodeAudition(); });
}
void ConnectionManager::commitNodeAudition() {
    guardedOperation("commitNodeAudition", [&] { nodesAdapter_.commitNodeAudition(); });
}

void ConnectionManager::removeNode(const NodeId& node) {
    guardedOperation("removeNode", [&] { nodesAdapter_.removeNode(node); });
}

// The adapter's third argument has no counterpart in this interface, so this path passes -1 every
// time. The node to be replaced is given by its place, and the new one by its model id.
void ConnectionManager::replaceNode(const NodeId& place, const std::string& modelId) {
    guardedOperation("replaceNode", [&] { nodesAdapter_.replaceNode(place, modelId, -1); });
}

// The variant is optional extra data. If it can be converted to NodeDataIR, the IR's name and
// index go along with the move; an empty variant or one of an unrelated type takes the short form.
// A type the variant cannot convert is ignored without a message, so a caller that means to pass
// an IR must store a NodeDataIR.
void ConnectionManager::moveNode(const NodeId& node, const NodeId& newPosition, QVariant extra) {
    guardedOperation("moveNode", [&] {
        if (extra.canConvert<NodeDataIR>()) {
            // Takes a copy out of the variant, so the name converted in the next line comes from
            // an object that lives until the adapter call has returned.
            const auto ir = extra.value<NodeDataIR>();
            nodesAdapter_.moveNode(node, newPosition, ir.name.toStdString(), ir.irIndex);
        } else {
            nodesAdapter_.moveNode(node, newPosition);
        }
    });
}

// Takes a display value and the application's NodeId, and goes through the adapter with its errors
// logged. changeParameterWire below takes wire values, names the group separately and calls the
// SDK directly.
void ConnectionManager::changeParameter(const NodeId& node, const vlx::ParameterId& parameterId,
                                        vlx::DisplayDataVariant value) {
    guardedOperation("changeParameter", [&] { parameterAdapter_.changeParameter(node, parameterId, value); });
}

// The overload for a wire variant that holds nothing: std::monostate is the usual empty state of a
// std::variant. It gives such a value a harmless place to go, writes a debug line and sends
// nothing, with or without a device.
void ConnectionManager::changeParameterWire(const std::string&, const vlx::NodeId&, const vlx::ParameterId&,
                                            std::monostate) {
    logBackend(spdlog::level::debug, "Uninitialized wire value.");
}

// Pass a real std::string here. A bare literal such as "on" would pick the bool overload, because
// C++ prefers the built-in pointer-to-bool conversion to building a string, and the device would
// be sent true.
void ConnectionManager::changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                            const vlx::ParameterId& parameterId, const std::string& value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.changeParameterWire(groupId, nodeId, parameterId, value);
    }
}

// A double argument does not compile against this set of overloads: its conversions to float, int
// and bool rank equally. Write 0.5f, not 0.5.
void ConnectionManager::changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                            const vlx::ParameterId& parameterId, float value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.changeParameterWire(groupId, nodeId, parameterId, value);
    }
}

// The argument's type decides which SDK overload is called, so it is part of the message. The int
// 1, the float 1.0f and true are three different requests for the same parameter.
void ConnectionManager::changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                            const vlx::ParameterId& parameterId, int value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.changeParameterWire(groupId, nodeId, parameterId, value);
    }
}

// Kept apart from the int overload so that a switch goes out as a bool. Without this one, true
// would be promoted to the int 1 without any warning.
void ConnectionManager::changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                            const vlx::ParameterId& parameterId, bool value) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.changeParameterWire(groupId, nodeId, parameterId, value);
    }
}

void ConnectionManager::unusedParameterChange(const NodeId&, const vlx::ParameterId&, const std::string&,
                                              vlx::DisplayDataVariant) {}
void ConnectionManager::unusedRequest() {}
std::vector<std::string> ConnectionManager::unusedListQuery() {
    return {};
}

// ---- INodeInfoProvider (getNodeCategory is with the product profile).

const NodeCategoryTable& ConnectionManager::getNodeCategories() const {
    // Returns a reference to the manager's own table, not a copy. It needs no device, must not be
    // used after the manager is gone, and shows later changes to the table to anyone who keeps it.
    return nodeCategories_;
}

// A direct question to the SDK with the answer as return value, unlike the requests above. Without
// a device the result is a default-constructed NodeDisplayNames, so a caller should be ready for
// names that are not filled in.
NodeDisplayNames ConnectionManager::getNodeInfo(const std::string& modelId) const {
    if (stomp_ == nullptr) {
        return {};
    }
    return stomp_->presetInterface.getNodeDisplayNames(modelId);
}

// ---- IPresetsManager.

// `list` is the preset browser's list choice: 1 factory, 2 user, 3 favourites, 4 cloud, 5 songs,
// 6 setlists. A partial load sends nothing: it only reports the slot as loaded.
void ConnectionManager::loadPreset(int list, int presetSlot, bool partially) {
    // Hands all three values to the adapter unchanged, with no test of the device pointer and no
    // check of the list number at this point.
    presetsLoadingAdapter_.loadPreset(list, presetSlot, partially);
}

// Fetches the lists that loadPreset numbers 2 and 3, user and favourites. The other list choices
// are not requested here.
void ConnectionManager::requestPresetLists() {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.getUserPresetList();
        // A second, independent request. The two answers arrive separately, so a receiver must not
        // take the first list as a sign that both are there.
        stomp_->presetInterface.getFavoritePresetList();
    }
}

// ---- IScenesManager.

void ConnectionManager::createScene(const QString& sceneName, vlx::SceneSlot source) {
    // Leaves early without a device, so no name is converted and no scene is created; the caller
    // hears nothing.
    if (stomp_ == nullptr) {
        return;
    }
    // The base-scene slot selects the SDK call without a source. createScene("Solo", 8) sends only
    // the name, while createScene("Solo", 2) sends the name and slot 2 to be copied from. Passing
    // 8 on to createSceneFrom would ask for a copy of a slot that this code treats as no source.
    if (source == kBaseScene) {
        stomp_->presetInterface.createScene(sceneName.toStdString());
    } else {
        stomp_->presetInterface.createSceneFrom(sceneName.toStdString(), source);
    }
}

// The FX loops have SDK calls of their own and must be recognised before the general case, or they
// would be sent as ordinary nodes. A node with name ACD_FxLoop2 in group G1 fails the first test,
// passes the second and goes to setFxLoop2SceneEdit; every other node takes the last branch.
void ConnectionManager::setSceneEdit(const NodeId& node, bool enabled) {
    if (stomp_ == nullptr) {
        return;
    }
    if (node == fxLoop1Place()) {
        stomp_->presetInterface.setFxLoop1SceneEdit(enabled);
    } else if (node == fxLoop2Place()) {
        stomp_->presetInterface.setFxLoop2SceneEdit(enabled);
    } else {
        // The group is converted to the SDK's form and comes before the node's name. The block
        // preset calls below have these two the other way round.
        stomp_->presetInterface.setNodeSceneEdit(toSdkGroupId(node.group), node.name, enabled);
    }
}

// The reading side of setSceneEdit, with the same two special places in the same order. If a
// further fixed place is added to one method, the other needs it too. Without a device the answer
// is false, which a caller cannot tell from a flag that is switched off.
bool ConnectionManager::isSceneEditEnabled(const NodeId& node) const {
    if (stomp_ == nullptr) {
        return false;
    }
    if (node == fxLoop1Place()) {
        return stomp_->presetInterface.getFxLoop1SceneEdit();
    }
    if (node == fxLoop2Place()) {
        return stomp_->presetInterface.getFxLoop2SceneEdit();
    }
    // This query takes the group through nodeGroupName, whereas the setter uses toSdkGroupId. Keep
    // each helper with its own SDK call.
    return stomp_->presetInterface.getNodeSceneEdit(nodeGroupName(node.group), node.name);
}

// Reads the name list kept by the manager and sends nothing to the device, but still returns an
// empty string while none is connected.
QString ConnectionManager::getSceneName(unsigned int index) const {
    if (stomp_ == nullptr) {
        return {};
    }
    return sceneNames_.nameAt(index);
}

std::vector<QString> ConnectionManager::getSceneNames() const {
    // No test of the device pointer here, in contrast to getSceneName: the caller gets whatever
    // the list holds at this moment, as a vector of its own.
    return sceneNames_.names();
}

// ---- IBlockPresetManager: the SDK takes the arguments in its own order.

void ConnectionManager::saveBlockPreset(const NodeId& node, const QString& blockDisplayName) {
    if (stomp_ != nullptr) {
        // The display name goes first, then the node's name, then its group. Name and display name
        // are both text, so swapping them would compile and save the preset under the wrong name.
        stomp_->presetInterface.saveBlockPreset(blockDisplayName.toStdString(), node.name, toSdkGroupId(node.group));
    }
}

// Overwrites the preset at that index with the settings of the given node. The node is named by
// its place in the chain, while the remaining block preset requests name a model.
void ConnectionManager::updateBlockPreset(const NodeId& node, unsigned int index) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.updateBlockPreset(index, node.name, toSdkGroupId(node.group));
    }
}

// The index counts within the presets of one model, so it means nothing without the model id.
// Index 0 of two models is two different presets.
void ConnectionManager::removeBlockPreset(const QString& modelId, unsigned int index) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.removeBlockPreset(index, modelId.toStdString());
    }
}

void ConnectionManager::renameBlockPreset(const QString& modelId, unsigned int index, const QString& newName) {
    if (stomp_ != nullptr) {
        // New name, index, model id: the index stands between two strings, and exchanging those
        // strings would still compile. The interface puts the model first, which makes this the
        // easiest of these calls to get wrong.
        stomp_->presetInterface.renameBlockPreset(newName.toStdString(), index, modelId.toStdString());
    }
}

void ConnectionManager::moveBlockPreset(const QString& modelId, unsigned int oldIndex, unsigned int newIndex) {
    if (stomp_ != nullptr) {
        // Old index, new index, then the model. Both indexes belong to that model, so a preset
        // cannot be moved to another model in this way.
        stomp_->presetInterface.moveBlockPreset(oldIndex, newIndex, modelId.toStdString());
    }
}

void ConnectionManager::setBlockPresetFavorite(const QString& modelId, unsigned int index, bool favorite) {
    if (stomp_ != nullptr) {
        // Sets the flag to a given value instead of toggling it, so repeating the call has no
        // further effect.
        stomp_->presetInterface.setBlockPresetFavorite(index, modelId.toStdString(), favorite);
    }
}

// ---- ISongsManager.

void ConnectionManager::assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot,
                                         unsigned int userPresetSlot, vlx::SceneSlot presetSceneSlot,
                                         const QString& footswitchLabel, vlx::RgbColor footswitchColor,
                                         vlx::RgbColor footswitchColorInactive) {
    // Only the label is converted; numbers and colours go through in the interface's order. The
    // first three numbers are the song, the place in the song and the user preset, all unsigned
    // ints, so the compiler will not catch a wrong order. The active colour precedes the inactive
    // one.
    if (stomp_ != nullptr) {
        stomp_->songsInterface.assignSongPreset(songSlot, songPresetSlot, userPresetSlot, presetSceneSlot,
                                                footswitchLabel.toStdString(), footswitchColor,
                                                footswitchColorInactive);
    }
}

// ---- IUserPreferencesManager: swiping to load a preset is the application's own setting.

void ConnectionManager::setSwipeToLoadPreset(bool value) {
    // Nothing is sent to the device and nothing is stored in this method; it announces the new
    // value through the same signal a device setting would use. Without a device it stays silent,
    // like the requests around it, so a control that waits for the signal does not change.
    if (stomp_ != nullptr) {
        Q_EMIT swipeToLoadPresetChanged(value);
    }
}

// ---- IUserIRsManager.

void ConnectionManager::addUserIR(const QString& name, const QByteArray& irData) {
    // The IR is binary and may contain zero bytes, so the string is built from pointer and length.
    // Built from the pointer alone, data of 1000 bytes with a zero at position 4 would be cut to 4
    // bytes. The string has its own copy of the bytes, and an empty array gives an empty string.
    // The cast is there because Qt's size is signed.
    if (stomp_ != nullptr) {
        stomp_->userIRInterface.addUserIR(name.toStdString(),
                                          std::string(irData.constData(), static_cast<std::size_t>(irData.size())));
    }
}

// ---- IDawModeManager: each key is one MIDI note on channel 0, notes 90 to 97.

void ConnectionManager::sendDawClick() {
    // Each key has its own SDK method with the note number in its name, so the mapping is fixed
    // here key by key. Click is note 90 and record is 97; the order of the methods is the order of
    // the notes.
    if (stomp_ != nullptr)
        stomp_->midiInterface.sendDawNote90();
}
void ConnectionManager::sendDawPreRoll() {
    if (stomp_ != nullptr)
        stomp_->midiInterface.sendDawNote91();
}
void ConnectionManager::sendDawPunchIn() {
    if (stomp_ != nullptr)
        stomp_->midiInterface.sendDawNote92();
}
void ConnectionManager::sendDawLoop() {
    if (stomp_ != nullptr)
        stomp_->midiInterface.sendDawNote93();
}
// Passes the state of the key, so the caller has to call it for the press and again for the
// release, with true and then false. The other seven keys need one call.
void ConnectionManager::sendDawReturnToZero(bool pressed) {
    if (stomp_ != nullptr)
        stomp_->midiInterface.sendDawNote94(pressed);
}
void ConnectionManager::sendDawStop() {
    if (stomp_ != nullptr)
        stomp_->midiInterface.sendDawNote95();
}
// Play and stop are separate keys with notes 96 and 95, not a toggle such as the looper's
// playStop.
void ConnectionManager::sendDawPlay() {
    if (stomp_ != nullptr)
        stomp_->midiInterface.sendDawNote96();
}
void ConnectionManager::sendDawRecord() {
    if (stomp_ != nullptr)
        stomp_->midiInterface.sendDawNote97();
}

// ---- IFrontPanelConnector: the front-panel board has no link in this program and the SDK's
// front panel offers no such operations, so these do nothing with or without a board.

void ConnectionManager::setScreen(std::uint32_t, std::uint32_t, const std::string&, const std::string&) {}
void ConnectionManager::setColor(std::uint32_t, std::uint32_t) {}
void ConnectionManager::setTempo(std::uint32_t, std::uint64_t) {}
void ConnectionManager::setBrightness(std::uint32_t) {}
void ConnectionManager::setFlag(bool) {}

// ---- IOutputAssignManager: all three flags every time, or none.

void ConnectionManager::enableOutput(vlx::OutputType type, vlx::OutputAssign assign) {
    // The three flags are sent for one output type, and a false flag is sent just like a true one.
    // With output 1 and headphones set and output 2 clear, the calls are true, false, true. A
    // caller that wants to change one output must fill in the present state of the other two, or
    // it switches them as well.
    if (stomp_ != nullptr) {
        stomp_->presetInterface.enableOutput1(assign.output1, type);
        stomp_->presetInterface.enableOutput2(assign.output2, type);
        // The headphone flag is the third separate request, so a receiver of the output signals
        // may briefly see the new state of one output beside the old state of another.
        stomp_->presetInterface.enableHeadphoneOutput(assign.headphone, type);
    }
}

// ---- Direct members.

QMetaObject::Connection
ConnectionManager::subscribeFootswitchEffectsStateChanged(QObject* receiver,
                                                          std::function<void(vlx::FootswitchAddress, bool)> callback) {
    return subscribe(&ConnectionManager::footswitchEffectsStateChanged, receiver, std::move(callback));
}

// Reports the link group set for one footswitch, given by its address; a receiver that shows
// several footswitches has to pick the right one by that address.
QMetaObject::Connection ConnectionManager::subscribeFootswitchLinkGroupSet(
    QObject* receiver, std::function<void(vlx::FootswitchAddress, vlx::LinkGroup)> callback) {
    return subscribe(&ConnectionManager::footswitchLinkGroupSet, receiver, std::move(callback));
}

// Has no arguments: it says that the next song is wanted, not which one it is. The receiver has to
// know the current song or setlist position to work that out, and the same holds for the previous
// song below.
QMetaObject::Connection ConnectionManager::subscribeLoadNextSongReceived(QObject* receiver,
                                                                         std::function<void()> callback) {
    return subscribe(&ConnectionManager::loadNextSongReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLoadPrevSongReceived(QObject* receiver,
                                                                         std::function<void()> callback) {
    return subscribe(&ConnectionManager::loadPrevSongReceived, receiver, std::move(callback));
}

// The loops have separate bypass calls, as they have for scene editing. The flag means bypassed,
// so true takes the loop out of the signal; a control labelled "on" has to invert its value.
void ConnectionManager::setFxLoop1Bypass(bool bypassed) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setFxLoop1Bypass(bypassed);
    }
}

void ConnectionManager::setFxLoop2Bypass(bool bypassed) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.setFxLoop2Bypass(bypassed);
    }
}

// Turns a wire value into a display value for one parameter of one model, with the answer returned
// at once. Without a device it returns a default-constructed variant, so check what the variant
// holds before reading a particular type from it.
vlx::DisplayDataVariant ConnectionManager::translateWireValue(const std::string& modelId,
                                                              const vlx::ParameterId& parameterId,
                                                              vlx::WireValueVariant wireValue) const {
    if (stomp_ == nullptr) {
        return {};
    }
    // The SDK uses the name getDisplayData in both directions. A wire variant as third argument
    // gives a display value; the plain types in the methods below give a wire value. Changing the
    // argument's type here would therefore select the opposite conversion.
    return stomp_->presetInterface.getDisplayData(modelId, parameterId, wireValue);
}

// Goes from a position to a wire value, with one overload for each plain type. Without a device
// the result is a variant made from the number 0, not an empty one, so a caller cannot tell it
// from a real zero and should make sure of the connection first.
vlx::WireValueVariant ConnectionManager::translatePositionValue(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                const std::string& position) const {
    return stomp_ == nullptr ? vlx::WireValueVariant{0}
                             : stomp_->presetInterface.getDisplayData(modelId, parameterId, position);
}

// The int overload keeps whole-number positions apart from the float ones: 1 and 1.0f reach
// different SDK overloads, and what they mean for a parameter can differ.
vlx::WireValueVariant ConnectionManager::translatePositionValue(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                int position) const {
    return stomp_ == nullptr ? vlx::WireValueVariant{0}
                             : stomp_->presetInterface.getDisplayData(modelId, parameterId, position);
}

// A double is ambiguous here, as it is for changeParameterWire; convert it to float at the call.
vlx::WireValueVariant ConnectionManager::translatePositionValue(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                float position) const {
    return stomp_ == nullptr ? vlx::WireValueVariant{0}
                             : stomp_->presetInterface.getDisplayData(modelId, parameterId, position);
}

// A string literal passed as position would land here as true, for the reason given at
// changeParameterWire. Wrap it in std::string to reach the text overload.
vlx::WireValueVariant ConnectionManager::translatePositionValue(const std::string& modelId,
                                                                const vlx::ParameterId& parameterId,
                                                                bool position) const {
    return stomp_ == nullptr ? vlx::WireValueVariant{0}
                             : stomp_->presetInterface.getDisplayData(modelId, parameterId, position);
}

// Starts from a display value, unlike translatePositionValue, which starts from a position, and
// returns the position as a plain float. Without a device it gives 0.0f, which may also be a real
// position, so the result should not be stored or sent on unless a device is connected.
float ConnectionManager::getPositionFromDisplayValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                                     float displayValue) const {
    return stomp_ == nullptr ? 0.0f
                             : stomp_->presetInterface.getPositionFromDisplayValue(modelId, parameterId, displayValue);
}
