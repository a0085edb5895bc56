#include "Songs/SongUiModel.h"

#include "Footswitches/SongPresetFootswitchLedData.h"

#include "PresetSettings/PresetSettingsUiModel.h"
#include "Presets/PresetListNavigator.h"
#include "Presets/PresetListSelector.h"
#include "SettingsPages/FootswitchUiSettings.h"

namespace {

// Stores a new input for `receiver`, dropping every connection the old one had to it. False when
// the input is unchanged.
template <typename T> bool replaceInput(QPointer<T>& input, T* value, QObject* receiver) {
    if (input.data() == value) {
        return false;
    }
    if (input != nullptr) {
        QObject::disconnect(input, nullptr, receiver, nullptr);
    }
    input = value;
    return true;
}

} // namespace

SongPresetFootswitchLedData::SongPresetFootswitchLedData(QObject* parent) : FootswitchLedData(parent) {
    qRegisterMetaType<SongFootswitchAssignmentModel*>("SongFootswitchAssignmentModel*");
}

bool SongPresetFootswitchLedData::hasFunction() const {
    return assignment_ != nullptr && footswitchSettings_ != nullptr && presetSettings_ != nullptr &&
           presetDataProvider_ != nullptr && presetListProvider_ != nullptr;
}

SongFootswitchAssignmentModel* SongPresetFootswitchLedData::assignment() const {
    return assignment_;
}

FootswitchUiSettings* SongPresetFootswitchLedData::footswitchSettings() const {
    return footswitchSettings_;
}

PresetSettingsUiModel* SongPresetFootswitchLedData::presetSettings() const {
    return presetSettings_;
}

PresetListNavigator* SongPresetFootswitchLedData::presetDataProvider() const {
    return presetDataProvider_;
}

PresetListSelector* SongPresetFootswitchLedData::presetListProvider() const {
    return presetListProvider_;
}

void SongPresetFootswitchLedData::setAssignment(SongFootswitchAssignmentModel* assignment) {
    if (!replaceInput(assignment_, assignment, this)) {
        return;
    }
    if (assignment_ != nullptr) {
        connect(assignment_, &SongFootswitchAssignmentModel::activeFootswitchColorChanged, this,
                &FootswitchLedData::updateColor);
        connect(assignment_, &SongFootswitchAssignmentModel::inactiveFootswitchColorChanged, this,
                &FootswitchLedData::updateColor);
    }
    Q_EMIT assignmentChanged(assignment_);
    Q_EMIT colorChanged(color());
}

void SongPresetFootswitchLedData::setFootswitchSettings(FootswitchUiSettings* settings) {
    if (!replaceInput(footswitchSettings_, settings, this)) {
        return;
    }
    if (footswitchSettings_ != nullptr) {
        connect(footswitchSettings_, &FootswitchUiSettings::defaultPresetColorChanged, this,
                &FootswitchLedData::updateColor);
        connect(footswitchSettings_, &FootswitchUiSettings::defaultPresetColorInactiveChanged, this,
                &FootswitchLedData::updateColor);
    }
    updateColor();
}

void SongPresetFootswitchLedData::setPresetSettings(PresetSettingsUiModel* settings) {
    if (!replaceInput(presetSettings_, settings, this)) {
        return;
    }
    if (presetSettings_ != nullptr) {
        connect(presetSettings_, &PresetSettingsUiModel::presetFootswitchColorActiveChanged, this,
                &FootswitchLedData::updateColor);
        connect(presetSettings_, &PresetSettingsUiModel::presetFootswitchColorInactiveChanged, this,
                &FootswitchLedData::updateColor);
    }
    updateColor();
}

void SongPresetFootswitchLedData::setPresetDataProvider(PresetListNavigator* navigator) {
    if (!replaceInput(presetDataProvider_, navigator, this)) {
        return;
    }
    if (presetDataProvider_ != nullptr) {
        connect(presetDataProvider_, &PresetListNavigator::presetLoaded, this, &FootswitchLedData::updateColor);
    }
    updateColor();
}

void SongPresetFootswitchLedData::setPresetListProvider(PresetListSelector* selector) {
    // The lists are read on every computation; nothing of the selector is heard.
    if (presetListProvider_.data() == selector) {
        return;
    }
    presetListProvider_ = selector;
    updateColor();
}

FootswitchColors::Rgb SongPresetFootswitchLedData::color() const {
    if (assignment_ == nullptr) {
        return FootswitchColors::Off;
    }
    return ledColor(assignment_->activeFootswitchColor(), assignment_->inactiveFootswitchColor(), active());
}

FootswitchColors::Rgb SongPresetFootswitchLedData::ledColor(FootswitchColors::Rgb assignmentActiveColor,
                                                            FootswitchColors::Rgb assignmentInactiveColor,
                                                            bool assignmentActive) const {
    if (!hasFunction()) {
        return FootswitchColors::Off;
    }
    // User presets are numbered from 1.
    const uint slot = assignment_->presetSlot();
    const QList<PresetListExchangeInfo> presets = presetListProvider_->getPresets(Selection::My);
    if (slot < 1 || slot > static_cast<uint>(presets.size())) {
        return FootswitchColors::Off;
    }
    FootswitchColors::Rgb presetActive;
    FootswitchColors::Rgb presetInactive;
    const Selection::Choice loadedFrom = presetDataProvider_->currentPresetType();
    if (static_cast<int>(slot) == presetDataProvider_->currentDisplayIndex() && loadedFrom != Selection::Factory &&
        loadedFrom != Selection::Cloud) {
        // The loaded preset: its colours may have been edited since the list was read.
        presetActive = presetSettings_->presetFootswitchActiveColor();
        presetInactive = presetSettings_->presetFootswitchInactiveColor();
    } else {
        const PresetListExchangeInfo& preset = presets[static_cast<int>(slot) - 1];
        presetActive = static_cast<FootswitchColors::Rgb>(preset.activeColor);
        presetInactive = static_cast<FootswitchColors::Rgb>(preset.inactiveColor);
    }
    return resolveDefaultColors(assignmentActiveColor, assignmentInactiveColor, presetActive, presetInactive,
                                footswitchSettings_->defaultPresetColor(),
                                footswitchSettings_->defaultPresetColorInactive(), assignmentActive);
}
