#pragma once

// The LED colour of a footswitch button that selects one preset place of a song: the place's own
// colours, where they say Default the colours of the user preset it names, and where those say
// Default too the footswitch settings' default preset colours. The preset that is loaded from the
// user list shows the colours of the current preset's settings, which may have been edited since
// the list was read. QML assigns the five inputs; the object owns nothing and sees a destroyed
// input as unset.
//
// GUI thread only.

#include "Footswitches/FootswitchLedData.h"

#include <QPointer>

class FootswitchUiSettings;
class PresetListNavigator;
class PresetListSelector;
class PresetSettingsUiModel;
class SongFootswitchAssignmentModel;

class SongPresetFootswitchLedData : public FootswitchLedData {
    Q_OBJECT
    Q_PROPERTY(SongFootswitchAssignmentModel* assignment READ assignment WRITE setAssignment NOTIFY assignmentChanged)
    Q_PROPERTY(FootswitchUiSettings* footswitchSettings READ footswitchSettings WRITE setFootswitchSettings)
    Q_PROPERTY(PresetSettingsUiModel* presetSettings READ presetSettings WRITE setPresetSettings)
    Q_PROPERTY(PresetListNavigator* presetDataProvider READ presetDataProvider WRITE setPresetDataProvider)
    Q_PROPERTY(PresetListSelector* presetListProvider READ presetListProvider WRITE setPresetListProvider)

public:
    explicit SongPresetFootswitchLedData(QObject* parent = nullptr);

    FootswitchColors::Rgb color() const override;
    // All five inputs are set.
    bool hasFunction() const override;

    SongFootswitchAssignmentModel* assignment() const;
    void setAssignment(SongFootswitchAssignmentModel* assignment);
    FootswitchUiSettings* footswitchSettings() const;
    void setFootswitchSettings(FootswitchUiSettings* settings);
    PresetSettingsUiModel* presetSettings() const;
    void setPresetSettings(PresetSettingsUiModel* settings);
    PresetListNavigator* presetDataProvider() const;
    void setPresetDataProvider(PresetListNavigator* navigator);
    PresetListSelector* presetListProvider() const;
    void setPresetListProvider(PresetListSelector* selector);

    // The LED colour for the place's colours and state; Off while an input is missing or the
    // place names no preset of the user list.
    Q_INVOKABLE FootswitchColors::Rgb ledColor(FootswitchColors::Rgb assignmentActiveColor,
                                               FootswitchColors::Rgb assignmentInactiveColor,
                                               bool assignmentActive) const;

Q_SIGNALS:
    void assignmentChanged(SongFootswitchAssignmentModel* assignment);

private:
    QPointer<SongFootswitchAssignmentModel> assignment_;
    QPointer<FootswitchUiSettings> footswitchSettings_;
    QPointer<PresetSettingsUiModel> presetSettings_;
    QPointer<PresetListNavigator> presetDataProvider_;
    QPointer<PresetListSelector> presetListProvider_;
};
