/*
 * Holds one song for the UI: notes, tempo and six preset places, each bound to a footswitch number
 * from 1 to 6. Editing a place does not change it; the place emits a modified copy of its entry,
 * SongUiModel turns that into a request to the songs manager, and the manager's event later writes
 * the result back through setEntry. Events are matched against slot_, where 0 means no song. The
 * active marks are derived from the last loaded preset, the current scene and the content of the
 * places, so they are recomputed when a preset or scene is loaded or song data is set.
 */
#include "Songs/SongUiModel.h"

#include <QQmlEngine>

#include "Presets/PresetsProvider.h"
#include "SettingsPages/FootswitchUiSettings.h"

namespace {

// Stores and signals only on a difference, so repeated device events stay silent. The field is
// written before the signal, so a handler that reads the getter sees the new value.
template <typename T, typename Signal>
void store(SongFootswitchAssignmentModel* object, T& field, const T& value, Signal changed) {
    if (field != value) {
        field = value;
        Q_EMIT(object->*changed)(value);
    }
}

vlx::SongPresetListEntry emptyEntry() {
    return {};
}

} // namespace

SongFootswitchAssignmentModel::SongFootswitchAssignmentModel(PresetsProvider* presets, uint footswitchIndex)
    : presets_(presets), footswitchIndex_(footswitchIndex) {
    registerSongMetaTypes();
    // The places are elements of an array inside SongUiModel, and getAssignment hands out their
    // addresses, so QML must never delete one.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

// Changes a copy of the entry and sends all of it, since the assignment request carries preset,
// scene, label and colours together. The label shown changes only when setEntry brings the new
// one.
void SongFootswitchAssignmentModel::setFootswitchLabel(const QString& label) {
    vlx::SongPresetListEntry entry = toEntry();
    if (entry.footswitchLabel != label.toStdString()) {
        entry.footswitchLabel = label.toStdString();
        Q_EMIT dataChanged(entry);
    }
}

void SongFootswitchAssignmentModel::assignPresetToSong(uint presetSlot, PresetSceneSlot::Slot sceneSlot) {
    vlx::SongPresetListEntry entry = toEntry();
    if (presetSlot == entry.userPresetSlot && sceneSlot == sceneSlot_) {
        return;
    }
    entry.userPresetSlot = presetSlot;
    entry.presetSceneSlot = static_cast<vlx::SceneSlot>(sceneSlot);
    // An empty place has no colours of its own to keep and starts with the defaults; an assigned
    // place keeps its colours when its preset is replaced.
    if (isEmpty_) {
        entry.footswitchColor = static_cast<vlx::RgbColor>(FootswitchColors::Default);
        entry.footswitchColorInactive = static_cast<vlx::RgbColor>(FootswitchColors::Default);
    }
    Q_EMIT assignmentChanged(entry);
}

void SongFootswitchAssignmentModel::setFootswitchColors(FootswitchColors::Rgb activeColor,
                                                       FootswitchColors::Rgb inactiveColor) {
    vlx::SongPresetListEntry entry = toEntry();
    const auto active = static_cast<vlx::RgbColor>(activeColor);
    const auto inactive = static_cast<vlx::RgbColor>(inactiveColor);
    // A change of either colour sends both in a single request; unchanged colours send none.
    if (active != entry.footswitchColor || inactive != entry.footswitchColorInactive) {
        entry.footswitchColor = active;
        entry.footswitchColorInactive = inactive;
        Q_EMIT dataChanged(entry);
    }
}

// Only asks for the clearing. The place stays assigned until a change event arrives, so isEmpty()
// still gives the old state right after this call.
void SongFootswitchAssignmentModel::clear() {
    if (!isEmpty_) {
        Q_EMIT cleared();
    }
}

vlx::SongPresetListEntry SongFootswitchAssignmentModel::toEntry() const {
    vlx::SongPresetListEntry entry;
    entry.empty = isEmpty_;
    entry.songSlot = songSlot_;
    entry.songPresetSlot = footswitchIndex_;
    entry.userPresetSlot = presetSlot_;
    entry.presetSceneSlot = static_cast<vlx::SceneSlot>(sceneSlot_);
    entry.footswitchLabel = footswitchLabel_.toStdString();
    entry.footswitchColor = static_cast<vlx::RgbColor>(activeColor_);
    entry.footswitchColorInactive = static_cast<vlx::RgbColor>(inactiveColor_);
    // Takes the displayed name, which for a scene other than the base scene is the scene's name.
    // An entry passed on to another place's setEntry thus keeps it; for the base scene setEntry
    // ignores this field and looks the preset up again.
    entry.presetSceneName = presetName_.toStdString();
    return entry;
}

// Takes over an entry's content but not its song or place number: those belong to this object,
// which lets a swap hand one place's entry to another. The displayed name is the scene's name, or
// for the base scene the name of the user preset in that slot. The active mark is not touched
// here.
void SongFootswitchAssignmentModel::setEntry(const vlx::SongPresetListEntry& entry) {
    const auto scene = static_cast<PresetSceneSlot::Slot>(entry.presetSceneSlot);
    sceneName_ = scene == PresetSceneSlot::BaseScene ? QString() : QString::fromStdString(entry.presetSceneName);
    QString name = sceneName_;
    if (scene == PresetSceneSlot::BaseScene) {
        // Stays as the name when there is no presets provider or no user preset has the slot.
        name = QStringLiteral("Undefined");
        const QList<PresetListExchangeInfo> userPresets =
            presets_ != nullptr ? presets_->getPresets(Selection::My) : QList<PresetListExchangeInfo>();
        for (const PresetListExchangeInfo& preset : userPresets) {
            // The sign is checked before the cast, because a display index of -1 would turn into
            // the largest uint instead of matching nothing.
            if (preset.displayIndex >= 0 && static_cast<uint>(preset.displayIndex) == entry.userPresetSlot) {
                name = preset.name;
                break;
            }
        }
    }
    store(this, presetSlot_, static_cast<uint>(entry.userPresetSlot), &SongFootswitchAssignmentModel::presetSlotChanged);
    store(this, sceneSlot_, scene, &SongFootswitchAssignmentModel::sceneSlotChanged);
    store(this, presetName_, name, &SongFootswitchAssignmentModel::presetNameChanged);
    store(this, footswitchLabel_, QString::fromStdString(entry.footswitchLabel),
          &SongFootswitchAssignmentModel::footswitchLabelChanged);
    store(this, activeColor_, static_cast<FootswitchColors::Rgb>(entry.footswitchColor),
          &SongFootswitchAssignmentModel::activeFootswitchColorChanged);
    store(this, inactiveColor_, static_cast<FootswitchColors::Rgb>(entry.footswitchColorInactive),
          &SongFootswitchAssignmentModel::inactiveFootswitchColorChanged);
    // Stored last, so that a handler of isEmptyChanged finds the preset, names and colours of the
    // new entry already in place.
    store(this, isEmpty_, entry.empty, &SongFootswitchAssignmentModel::isEmptyChanged);
}

// Slot 0 means no song and empties the place at once. Any other slot only stores the number; the
// old content stays until setEntry replaces it.
void SongFootswitchAssignmentModel::setSongSlot(uint slot) {
    songSlot_ = slot;
    if (slot == 0) {
        setEntry(emptyEntry());
        setActive(false);
    }
}

void SongFootswitchAssignmentModel::setActive(bool active) {
    store(this, isActive_, active, &SongFootswitchAssignmentModel::isActiveChanged);
}

void SongFootswitchAssignmentModel::setPresetName(const QString& name) {
    store(this, presetName_, name, &SongFootswitchAssignmentModel::presetNameChanged);
}

// The scenes manager, presets provider and footswitch settings may be null and are checked where
// they are used; the songs manager is used unchecked and must exist. Array index 0 holds place
// number 1, index 5 number 6.
SongUiModel::SongUiModel(ISongsManager* songs, IScenesManager* scenes, PresetsProvider* presets,
                         FootswitchUiSettings* footswitchSettings)
    : songs_(songs), footswitchSettings_(footswitchSettings),
      places_{{{presets, 1}, {presets, 2}, {presets, 3}, {presets, 4}, {presets, 5}, {presets, 6}}} {
    registerSongMetaTypes();
    for (SongFootswitchAssignmentModel& place : places_) {
        connectPlace(place);
    }

    songs_->subscribeSongsChanged(this, [this](const vlx::SongChangedList& changes) {
        for (const vlx::SongChangedListEntry& change : changes) {
            // Without the test for 0, an entry with slot 0 would match a model that shows no song.
            if (change.songSlot == slot_ && slot_ != 0) {
                setNotes(QString::fromStdString(change.songNotes));
                storeBpmActive(change.songBpmActive);
                setSongBpm(change.songBpm);
            }
        }
    });
    songs_->subscribeSongPresetAssigned(this, [this](uint songSlot, uint place, uint userPresetSlot,
                                                     vlx::SceneSlot scene, QString sceneName, QString label,
                                                     vlx::RgbColor active, vlx::RgbColor inactive) {
        // A different song and a place number outside 1 to 6 both give null, so one check drops
        // either event.
        SongFootswitchAssignmentModel* target = songSlot == slot_ ? placeByNumber(place) : nullptr;
        if (target == nullptr) {
            return;
        }
        // The event delivers single values, so they are packed into an entry to take the same path
        // through setEntry as a full song list. An assigned place is by definition not empty.
        vlx::SongPresetListEntry entry;
        entry.empty = false;
        entry.songSlot = songSlot;
        entry.songPresetSlot = place;
        entry.userPresetSlot = userPresetSlot;
        entry.presetSceneSlot = scene;
        entry.presetSceneName = sceneName.toStdString();
        entry.footswitchLabel = label.toStdString();
        entry.footswitchColor = active;
        entry.footswitchColorInactive = inactive;
        target->setEntry(entry);
        Q_EMIT assignmentsUpdated();
    });
    songs_->subscribeSongPresetsChanged(this, [this](const vlx::SongPresetChangedList& changes) {
        for (const vlx::SongPresetChangedListEntry& change : changes) {
            SongFootswitchAssignmentModel* target = change.songSlot == slot_ ? placeByNumber(change.songPresetSlot) : nullptr;
            if (target == nullptr) {
                // An entry for another song or an unknown place is passed over, and the rest of
                // the batch still applies.
                continue;
            }
            vlx::SongPresetListEntry entry;
            entry.empty = change.empty;
            entry.songSlot = change.songSlot;
            entry.songPresetSlot = change.songPresetSlot;
            entry.userPresetSlot = change.userPresetSlot;
            entry.presetSceneSlot = change.presetSceneSlot;
            entry.presetSceneName = change.presetSceneName;
            entry.footswitchLabel = change.footswitchLabel;
            entry.footswitchColor = change.footswitchColor;
            entry.footswitchColorInactive = change.footswitchColorInactive;
            target->setEntry(entry);
            Q_EMIT assignmentsUpdated();
        }
    });
    songs_->subscribeSongPresetSwapped(this, [this](uint songSlot, uint placeA, uint placeB) {
        SongFootswitchAssignmentModel* a = songSlot == slot_ ? placeByNumber(placeA) : nullptr;
        SongFootswitchAssignmentModel* b = songSlot == slot_ ? placeByNumber(placeB) : nullptr;
        if (a == nullptr || b == nullptr) {
            return;
        }
        // Both entries are copied before either place is written; otherwise b would get back its
        // own content, just stored in a. The places keep their numbers and only exchange content.
        const vlx::SongPresetListEntry entryA = a->toEntry();
        const vlx::SongPresetListEntry entryB = b->toEntry();
        a->setEntry(entryB);
        b->setEntry(entryA);
        Q_EMIT assignmentsUpdated();
    });
    songs_->subscribeSongBpmReceived(this, [this](uint songSlot, float bpm) {
        if (songSlot == slot_) {
            setSongBpm(bpm);
        }
    });
    if (scenes != nullptr) {
        scenes->subscribeSceneLoaded(this, [this](vlx::SceneSlot scene, const QString&) {
            // The scene is stored first because updateActiveAssignments compares it with each
            // place. Listeners are told only if a mark has changed.
            currentScene_ = static_cast<PresetSceneSlot::Slot>(scene);
            if (updateActiveAssignments()) {
                Q_EMIT assignmentsUpdated();
            }
        });
        scenes->subscribeSceneNameChanged(this, [this](vlx::SceneSlot scene, const QString& name) {
            for (SongFootswitchAssignmentModel& place : places_) {
                // The event names a scene but no preset, so it is taken as a scene of the loaded
                // preset. More than one place may hold that pair, and each of them gets the new
                // name.
                if (place.presetSlot() == loadedPreset_.presetSlot &&
                    place.sceneSlot() == static_cast<PresetSceneSlot::Slot>(scene)) {
                    place.setPresetName(name);
                }
            }
        });
    }
}

// Turns the signals of one place into requests for the song in slot_. The slot is read when a
// signal arrives, so the connections made once in the constructor stay right when another song is
// shown; the place number is fixed and captured by value.
void SongUiModel::connectPlace(SongFootswitchAssignmentModel& place) {
    SongFootswitchAssignmentModel* self = &place;
    const uint number = place.footswitchIndex();
    connect(self, &SongFootswitchAssignmentModel::assignmentChanged, this,
            [this, number](const vlx::SongPresetListEntry& entry) {
                requestAssignment(number, entry);
                // Announced only for a new preset or scene. Label and colour edits arrive through
                // dataChanged and send the request alone.
                Q_EMIT assignmentRequested(slot_, number, entry.userPresetSlot);
            });
    connect(self, &SongFootswitchAssignmentModel::dataChanged, this,
            [this, number](const vlx::SongPresetListEntry& entry) { requestAssignment(number, entry); });
    connect(self, &SongFootswitchAssignmentModel::cleared, this,
            [this, number] { songs_->clearSongPreset(slot_, number); });
    connect(self, &SongFootswitchAssignmentModel::swappedWith, this,
            [this, number](SongFootswitchAssignmentModel* other) {
                const int otherNumber = placeNumberOf(other);
                // A place that belongs to another song model has no number here, and no request is
                // sent.
                if (otherNumber > 0) {
                    songs_->swapSongPreset(slot_, number, static_cast<uint>(otherNumber));
                }
            });
    // Moves the source's content onto this place by a swap, then clears the source, which after
    // the swap holds the target's old content. With A in place 2 and B in place 5, replacing 2 by
    // 5 gives B in 2 and A in 5, then 5 is cleared. An empty source simply clears the target; an
    // empty target needs no clearing, since the swap already leaves the source empty.
    connect(self, &SongFootswitchAssignmentModel::replacedWith, this,
            [this, self, number](SongFootswitchAssignmentModel* source) {
                const int sourceNumber = placeNumberOf(source);
                if (sourceNumber <= 0) {
                    return;
                }
                if (source->isEmpty()) {
                    self->clear();
                    return;
                }
                const bool targetWasAssigned = !self->isEmpty();
                songs_->swapSongPreset(slot_, number, static_cast<uint>(sourceNumber));
                if (targetWasAssigned) {
                    // Must follow the swap request: sent earlier, it would clear the content that
                    // is to be moved.
                    source->clear();
                }
            });
}

// Finds the place by address and not by content, since two places may hold the same preset. Gives
// 1 to 6, or -1 for null or a place of another model.
int SongUiModel::placeNumberOf(const SongFootswitchAssignmentModel* place) const {
    for (const SongFootswitchAssignmentModel& candidate : places_) {
        if (&candidate == place) {
            return static_cast<int>(candidate.footswitchIndex());
        }
    }
    return -1;
}

// Numbers count from 1: number 6 is index 5, while 0 and 7 give null. The lower bound also keeps
// number - 1 from wrapping.
SongFootswitchAssignmentModel* SongUiModel::placeByNumber(uint number) {
    return number >= 1 && number <= kPlaces ? &places_[number - 1] : nullptr;
}

void SongUiModel::requestAssignment(uint placeNumber, const vlx::SongPresetListEntry& entry) {
    songs_->assignSongPreset(slot_, placeNumber, entry.userPresetSlot, entry.presetSceneSlot,
                             QString::fromStdString(entry.footswitchLabel), entry.footswitchColor,
                             entry.footswitchColorInactive);
}

// Switching off shows at once; switching on shows only when a song change event reports it. The
// request is sent in both cases.
void SongUiModel::setSongBpmActive(bool active) {
    if (!active) {
        storeBpmActive(false);
    }
    songs_->setSongBpmActive(slot_, active);
}

void SongUiModel::storeBpmActive(bool active) {
    if (songBpmActive_ != active) {
        songBpmActive_ = active;
        Q_EMIT songBpmActiveChanged(active);
    }
}

void SongUiModel::setNotes(const QString& notes) {
    if (notes_ != notes) {
        notes_ = notes;
        Q_EMIT notesChanged(notes);
    }
}

void SongUiModel::setSongBpm(float bpm) {
    if (songBpm_ != bpm) {
        songBpm_ = bpm;
        Q_EMIT songBpmChanged(bpm);
    }
}

// With resetAssignments false only the number changes and the places keep their content; later
// requests go to the new slot because they read slot_. With true, each place gets the slot, and
// initializedChanged is emitted even if the slot is the same as before.
void SongUiModel::setSlot(uint slot, bool resetAssignments) {
    if (slot_ != slot) {
        slot_ = slot;
        Q_EMIT slotChanged(slot);
    }
    if (!resetAssignments) {
        return;
    }
    for (SongFootswitchAssignmentModel& place : places_) {
        place.setSongSlot(slot);
    }
    Q_EMIT initializedChanged(slot_ != 0);
    // Only slot 0 has emptied the places here; for another slot they still hold their old content.
    if (slot_ == 0) {
        Q_EMIT assignmentsUpdated();
    }
}

// The slot comes first and the active marks last, because a mark depends on slot_ and on the
// preset and scene of the new entries. The list must have an entry for each of the six places.
void SongUiModel::setSongData(uint slot, const vlx::SongPresetList& places, const QString& notes, bool bpmActive,
                              float bpm) {
    setSlot(slot, true);
    setNotes(notes);
    storeBpmActive(bpmActive);
    setSongBpm(bpm);
    for (int index = 0; index < kPlaces; ++index) {
        places_[index].setEntry(places[index]);
    }
    updateActiveAssignments();
}

// Tells whether at least one mark flipped, so that callers can signal an update only when there is
// something to show.
bool SongUiModel::updateActiveAssignments() {
    bool changed = false;
    for (int index = 0; index < kPlaces; ++index) {
        const bool active = isAssignmentLoaded(index);
        if (places_[index].isActive() != active) {
            places_[index].setActive(active);
            changed = true;
        }
    }
    return changed;
}

bool SongUiModel::isAssignmentLoaded(int index) const {
    if (index < 0 || index >= kPlaces) {
        return false;
    }
    const SongFootswitchAssignmentModel& place = places_[index];
    // Song and place number alone are not enough: the place may have been given another preset
    // since the load, or the device may have moved to another scene. Loaded place numbers count
    // from 1, so index 2 is compared with 3.
    return loadedPreset_.songSlot == slot_ && loadedPreset_.songPresetSlot == static_cast<uint>(index + 1) &&
           loadedPreset_.presetSlot == place.presetSlot() && currentScene_ == place.sceneSlot();
}

void SongUiModel::onPresetLoaded(LoadedPresetInfo loadedPresetInfo) {
    // Stored before the marks are recomputed, since isAssignmentLoaded reads it.
    loadedPreset_ = loadedPresetInfo;
    for (SongFootswitchAssignmentModel& place : places_) {
        // Places on the base scene have no scene name and keep the preset name they looked up.
        if (!place.sceneName().isEmpty()) {
            place.setPresetName(place.sceneName());
        }
    }
    if (updateActiveAssignments()) {
        Q_EMIT assignmentsUpdated();
    }
}

// Sends the request only; notes_ follows with the song change event.
void SongUiModel::changeNotes(QString notes) {
    songs_->setSongNotes(slot_, notes);
}

SongFootswitchAssignmentModel* SongUiModel::getAssignment(int index) {
    return index >= 0 && index < kPlaces ? &places_[index] : nullptr;
}

// False means that the index is out of range or the place is already loaded. An empty place gives
// true although no request is sent, so the result does not prove that a load has started. Index 0
// is requested as place 1.
bool SongUiModel::loadSongPreset(uint assignmentIndex) {
    if (assignmentIndex >= kPlaces || isAssignmentLoaded(static_cast<int>(assignmentIndex))) {
        return false;
    }
    const SongFootswitchAssignmentModel& place = places_[assignmentIndex];
    if (!place.isEmpty()) {
        songs_->loadSongPreset({slot_}, {assignmentIndex + 1}, {place.presetSlot()});
    }
    return true;
}

void SongUiModel::requestSongBpm() {
    songs_->getSongBpm(slot_);
}

bool SongUiModel::loadSetlistSongPreset(uint setlistSlot, uint setlistSongSlot, uint assignmentIndex) {
    if (assignmentIndex >= kPlaces) {
        return false;
    }
    // The same song can stand in several setlists or more than once in one, so it counts as loaded
    // only if the setlist and the position in it match too.
    if (setlistSlot == loadedPreset_.setlistSlot && setlistSongSlot == loadedPreset_.setlistSongSlot &&
        isAssignmentLoaded(static_cast<int>(assignmentIndex))) {
        return false;
    }
    const SongFootswitchAssignmentModel& place = places_[assignmentIndex];
    if (setlistSlot != 0 && setlistSongSlot != 0 && !place.isEmpty()) {
        songs_->loadSetlistSongPreset({setlistSlot}, {setlistSongSlot}, {slot_}, {assignmentIndex + 1},
                                      {place.presetSlot()});
    }
    return true;
}

bool SongUiModel::loadFirstAvailableSongPreset() {
    const int index = firstInitializedFootswitchIndex();
    // Looser than isAssignmentLoaded: the song and place number suffice, so a player who has
    // switched to another scene of the first preset is not thrown back by a reload.
    if (index < 0 || (loadedPreset_.songSlot == slot_ && loadedPreset_.songPresetSlot == static_cast<uint>(index + 1))) {
        return false;
    }
    return loadSongPreset(static_cast<uint>(index));
}

// Leaves the check for an already loaded preset to loadSetlistSongPreset, which also compares
// preset, scene and setlist position.
bool SongUiModel::loadFirstAvailableSetlistSongPreset(uint setlistSlot, uint setlistSongSlot) {
    const int index = firstInitializedFootswitchIndex();
    if (index < 0 || setlistSlot == 0 || setlistSongSlot == 0) {
        return false;
    }
    return loadSetlistSongPreset(setlistSlot, setlistSongSlot, static_cast<uint>(index));
}

// Returns the array index of the first assigned place in the order the layout calls for, or -1 if
// all are empty. With only indexes 1 and 4 assigned, an upper-first layout gives 1 and the others
// give 4. Missing settings count as an unknown layout and start with the lower row.
int SongUiModel::firstInitializedFootswitchIndex() {
    // The upper row comes first on layouts whose presets start at the upper left.
    static constexpr std::array<int, kPlaces> kUpperFirst{0, 1, 2, 3, 4, 5};
    static constexpr std::array<int, kPlaces> kLowerFirst{3, 4, 5, 0, 1, 2};
    const SongsModeLayout::Layout layout =
        footswitchSettings_ != nullptr ? footswitchSettings_->songsModeLayout() : SongsModeLayout::Unknown;
    const bool upperFirst = layout == SongsModeLayout::SixPresetsUpperLeft ||
                            layout == SongsModeLayout::ThreePresetsThreeEffectsOff ||
                            layout == SongsModeLayout::ThreePresetsThreeEffectsUpperLeft;
    for (const int index : upperFirst ? kUpperFirst : kLowerFirst) {
        if (!places_[index].isEmpty()) {
            return index;
        }
    }
    return -1;
}

// Loads a user preset in the context of the setlist song without assigning it. Place number 0
// matches none of the places 1 to 6, whose content stays as it is.
void SongUiModel::auditionSetlistSongPreset(uint setlistSlot, uint setlistSongSlot, uint userPresetSlot) {
    if (setlistSlot != 0 && setlistSongSlot != 0) {
        songs_->loadSetlistSongPreset({setlistSlot}, {setlistSongSlot}, {slot_}, {0}, {userPresetSlot});
    }
}
