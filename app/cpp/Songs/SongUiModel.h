#pragma once

#include "Songs/SongsListModel.h"

#include <array>

#include <QObject>
#include <QString>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Core/EnumWrappers.h"

class FootswitchUiSettings;
class PresetsProvider;

// One of the six preset places of the active song: empty, or a user preset and one of its scenes
// (or its base scene) with a footswitch label and two colours. Its invokables only announce the
// wished change; the song model turns it into a device request, and the place changes when the
// device reports the result.
//
// GUI thread only.
class SongFootswitchAssignmentModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(uint presetSlot READ presetSlot NOTIFY presetSlotChanged)
    Q_PROPERTY(PresetSceneSlot::Slot sceneSlot READ sceneSlot NOTIFY sceneSlotChanged)
    Q_PROPERTY(QString presetName READ presetName NOTIFY presetNameChanged)
    Q_PROPERTY(QString footswitchLabel READ footswitchLabel WRITE setFootswitchLabel NOTIFY footswitchLabelChanged)
    Q_PROPERTY(FootswitchColors::Rgb activeFootswitchColor READ activeFootswitchColor NOTIFY
                   activeFootswitchColorChanged)
    Q_PROPERTY(FootswitchColors::Rgb inactiveFootswitchColor READ inactiveFootswitchColor NOTIFY
                   inactiveFootswitchColorChanged)

public:
    // `footswitchIndex` is the place, 1 to 6; `presets` gives the user presets' names.
    SongFootswitchAssignmentModel(PresetsProvider* presets, uint footswitchIndex);

    bool isEmpty() const { return isEmpty_; }
    bool isActive() const { return isActive_; }
    uint presetSlot() const { return presetSlot_; }
    PresetSceneSlot::Slot sceneSlot() const { return sceneSlot_; }
    QString presetName() const { return presetName_; }
    QString sceneName() const { return sceneName_; }
    QString footswitchLabel() const { return footswitchLabel_; }
    FootswitchColors::Rgb activeFootswitchColor() const { return activeColor_; }
    FootswitchColors::Rgb inactiveFootswitchColor() const { return inactiveColor_; }
    uint footswitchIndex() const { return footswitchIndex_; }
    uint songSlot() const { return songSlot_; }

    void setFootswitchLabel(const QString& label);

    Q_INVOKABLE void assignPresetToSong(uint presetSlot, PresetSceneSlot::Slot sceneSlot);
    Q_INVOKABLE void setFootswitchColors(FootswitchColors::Rgb activeColor, FootswitchColors::Rgb inactiveColor);
    // Announces `cleared` when the place holds a preset.
    Q_INVOKABLE void clear();

    vlx::SongPresetListEntry toEntry() const;
    void setEntry(const vlx::SongPresetListEntry& entry);
    // Slot 0 (no song) also empties the place.
    void setSongSlot(uint slot);
    void setActive(bool active);
    void setPresetName(const QString& name);

Q_SIGNALS:
    void assignmentChanged(vlx::SongPresetListEntry);
    void dataChanged(vlx::SongPresetListEntry);
    void cleared();
    // Emitted by the screens: another place dropped onto this one.
    void swappedWith(SongFootswitchAssignmentModel*);
    void replacedWith(SongFootswitchAssignmentModel*);
    void isEmptyChanged(bool);
    void isActiveChanged(bool);
    void presetSlotChanged(uint);
    void presetNameChanged(QString);
    void footswitchLabelChanged(QString);
    void activeFootswitchColorChanged(FootswitchColors::Rgb);
    void inactiveFootswitchColorChanged(FootswitchColors::Rgb);
    void sceneSlotChanged(PresetSceneSlot::Slot);

private:
    PresetsProvider* presets_;
    uint songSlot_ = 0;
    uint footswitchIndex_;
    uint presetSlot_ = 0;
    PresetSceneSlot::Slot sceneSlot_ = PresetSceneSlot::BaseScene;
    QString presetName_;
    QString sceneName_;
    QString footswitchLabel_;
    FootswitchColors::Rgb activeColor_ = FootswitchColors::Off;
    FootswitchColors::Rgb inactiveColor_ = FootswitchColors::Off;
    bool isActive_ = false;
    bool isEmpty_ = true;
};

// The active song: its slot, notes, BPM and six preset places. Edits become requests through the
// songs service; the places change only on the device's song events.
//
// GUI thread only; the services deliver their events queued to this thread.
class SongUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint slot READ slot NOTIFY slotChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY notesChanged)
    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)
    Q_PROPERTY(bool songBpmActive READ songBpmActive WRITE setSongBpmActive NOTIFY songBpmActiveChanged)
    Q_PROPERTY(float songBpm READ songBpm NOTIFY songBpmChanged)

public:
    static constexpr int kPlaces = 6;

    // Every pointer must outlive the model; the subscriptions are made here, once.
    SongUiModel(ISongsManager* songs, IScenesManager* scenes, PresetsProvider* presets,
                FootswitchUiSettings* footswitchSettings);

    uint slot() const { return slot_; }
    QString notes() const { return notes_; }
    bool initialized() const { return slot_ != 0; }
    bool songBpmActive() const { return songBpmActive_; }
    float songBpm() const { return songBpm_; }
    const LoadedPresetInfo& loadedPreset() const { return loadedPreset_; }

    // Turning it off shows at once; turning it on shows when the device reports it.
    void setSongBpmActive(bool active);

    void setSlot(uint slot, bool resetAssignments);
    void setSongData(uint slot, const vlx::SongPresetList& places, const QString& notes, bool bpmActive, float bpm);
    void setSongBpm(float bpm);
    // Loads a user preset in the context of a setlist song without a place of its own.
    void auditionSetlistSongPreset(uint setlistSlot, uint setlistSongSlot, uint userPresetSlot);
    // Place `index` (0 to 5) holds the loaded preset and scene.
    bool isAssignmentLoaded(int index) const;

    Q_INVOKABLE void changeNotes(QString notes);
    Q_INVOKABLE SongFootswitchAssignmentModel* getAssignment(int index);
    Q_INVOKABLE bool loadSongPreset(uint assignmentIndex);
    Q_INVOKABLE void requestSongBpm();
    Q_INVOKABLE bool loadSetlistSongPreset(uint setlistSlot, uint setlistSongSlot, uint assignmentIndex);
    Q_INVOKABLE bool loadFirstAvailableSongPreset();
    Q_INVOKABLE bool loadFirstAvailableSetlistSongPreset(uint setlistSlot, uint setlistSongSlot);
    // The first assigned place in footswitch order (which the songs layout decides); -1 when none.
    Q_INVOKABLE int firstInitializedFootswitchIndex();

public Q_SLOTS:
    void onPresetLoaded(LoadedPresetInfo loadedPresetInfo);

Q_SIGNALS:
    void slotChanged(uint);
    void notesChanged(QString);
    void initializedChanged(bool);
    void songBpmActiveChanged(bool);
    void songBpmChanged(float);
    void assignmentsUpdated();
    void assignmentRequested(uint songSlot, uint songPresetSlot, uint userPresetSlot);

private:
    void connectPlace(SongFootswitchAssignmentModel& place);
    int placeNumberOf(const SongFootswitchAssignmentModel* place) const;
    SongFootswitchAssignmentModel* placeByNumber(uint number);
    void requestAssignment(uint placeNumber, const vlx::SongPresetListEntry& entry);
    bool updateActiveAssignments();
    void setNotes(const QString& notes);
    void storeBpmActive(bool active);

    ISongsManager* songs_;
    FootswitchUiSettings* footswitchSettings_;
    uint slot_ = 0;
    QString notes_;
    bool songBpmActive_ = false;
    float songBpm_ = 120.0f;
    std::array<SongFootswitchAssignmentModel, kPlaces> places_;
    LoadedPresetInfo loadedPreset_;
    PresetSceneSlot::Slot currentScene_ = PresetSceneSlot::BaseScene;
};
