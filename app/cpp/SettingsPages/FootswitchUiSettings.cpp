#include "SettingsPages/FootswitchUiSettings.h"

#include "SettingsPages/CheckedLookup.h"

namespace tables = constant_tables;
using settings_pages::assignIfChanged;
using settings_pages::deviceValueOf;
using settings_pages::pageValueOf;

namespace {

// A report callback: the device value through `table`, stored and announced when it changed.
template <typename Device, typename Page>
auto follow(FootswitchUiSettings* page, Page& member, void (FootswitchUiSettings::*changed)(Page),
            const tables::ConstantMap<Device, Page>& table, const char* what) {
    return [page, &member, changed, &table, what](Device deviceValue) {
        const auto value = pageValueOf(table, deviceValue, what);
        if (value && assignIfChanged(member, *value)) {
            Q_EMIT(page->*changed)(*value);
        }
    };
}

// A write: a changed page value goes to `send` as its device value.
template <typename Device, typename Page, typename Send>
void sendChanged(Page stored, Page value, const tables::ConstantMap<Device, Page>& table, Send send) {
    if (value == stored) {
        return;
    }
    if (const auto deviceValue = deviceValueOf(table, value)) {
        send(*deviceValue);
    }
}

} // namespace

FootswitchUiSettings::FootswitchUiSettings(IFootswitchSettingsManager* service) : service_(service) {
    using Self = FootswitchUiSettings;
    service_->subscribePresetModeLayoutChanged(this, follow(this, presetModeLayout_, &Self::presetModeLayoutChanged,
                                                            tables::presetModeLayoutByDeviceValue,
                                                            "Preset footswitch layout"));
    service_->subscribeSongsModeLayoutChanged(this,
                                              follow(this, songsModeLayout_, &Self::songsModeLayoutChanged,
                                                     tables::songsModeLayoutByDeviceValue, "Songs footswitch layout"));
    service_->subscribeSongsLabelDisplayChanged(this,
                                                follow(this, songsLabelDisplay_, &Self::songsLabelDisplayChanged,
                                                       tables::songsLabelDisplayByDeviceValue, "Songs label display"));
    service_->subscribeEffectsModeLayoutChanged(this, follow(this, effectsModeLayout_, &Self::effectsModeLayoutChanged,
                                                             tables::effectsModeLayoutByDeviceValue,
                                                             "Effects footswitch layout"));
    service_->subscribeModeLayoutChanged(
        this, follow(this, modeLayout_, &Self::modeLayoutChanged, tables::modeLayoutByDeviceValue, "Footswitch mode"));
    service_->subscribeTapLedChanged(
        this, follow(this, tapLed_, &Self::tapLedChanged, tables::tapLedByDeviceValue, "Tap LED"));
    service_->subscribeTapTempoModeChanged(this, follow(this, tapTempoMode_, &Self::tapTempoModeChanged,
                                                        tables::tapTempoModeByDeviceValue, "Tap tempo mode"));
    service_->subscribeDefaultFootswitchColorActiveChanged(
        this, follow(this, defaultActiveColor_, &Self::defaultActiveColorChanged, tables::footswitchColorByDeviceValue,
                     "Default active footswitch colour"));
    service_->subscribeDefaultFootswitchColorInactiveChanged(
        this, follow(this, defaultInactiveColor_, &Self::defaultInactiveColorChanged,
                     tables::footswitchColorByDeviceValue, "Default inactive footswitch colour"));
    service_->subscribeDefaultPresetFootswitchColorChanged(
        this, follow(this, defaultPresetColor_, &Self::defaultPresetColorChanged, tables::footswitchColorByDeviceValue,
                     "Default preset footswitch colour"));
    service_->subscribeDefaultPresetFootswitchColorInactiveChanged(
        this, follow(this, defaultPresetColorInactive_, &Self::defaultPresetColorInactiveChanged,
                     tables::footswitchColorByDeviceValue, "Default inactive preset footswitch colour"));
    service_->subscribeSceneChangeBehaviorChanged(
        this, follow(this, sceneChangeBehavior_, &Self::sceneChangeBehaviorChanged,
                     tables::sceneChangeBehaviorByDeviceValue, "Scene change behaviour"));
    service_->subscribeCloseTunerOnPresetLoadChanged(this, [this](bool value) {
        if (assignIfChanged(closeTunerOnPresetLoad_, value)) {
            Q_EMIT closeTunerOnPresetLoadChanged(value);
        }
    });
}

void FootswitchUiSettings::setPresetModeLayout(PresetModeLayout::Layout value) {
    sendChanged(presetModeLayout_, value, tables::presetModeLayoutByDeviceValue,
                [this](auto device) { service_->setPresetFootswitchModeLayout(device); });
}

void FootswitchUiSettings::setSongsModeLayout(SongsModeLayout::Layout value) {
    sendChanged(songsModeLayout_, value, tables::songsModeLayoutByDeviceValue,
                [this](auto device) { service_->setSongsFootswitchModeLayoutAuto(device); });
}

void FootswitchUiSettings::setSongsLabelDisplay(SongsLabelDisplay::Display value) {
    sendChanged(songsLabelDisplay_, value, tables::songsLabelDisplayByDeviceValue,
                [this](auto device) { service_->setSongsLabelDisplay(device); });
}

void FootswitchUiSettings::setEffectsModeLayout(EffectsModeLayout::Layout value) {
    sendChanged(effectsModeLayout_, value, tables::effectsModeLayoutByDeviceValue,
                [this](auto device) { service_->setEffectsFootswitchModeLayout(device); });
}

void FootswitchUiSettings::setTapLed(TapLed::Value value) {
    sendChanged(tapLed_, value, tables::tapLedByDeviceValue,
                [this](auto device) { service_->setTapLed(device); });
}

void FootswitchUiSettings::setTapTempoMode(TapTempoMode::Mode value) {
    sendChanged(tapTempoMode_, value, tables::tapTempoModeByDeviceValue,
                [this](auto device) { service_->setTapTempoMode(device); });
}

void FootswitchUiSettings::setDefaultActiveColor(FootswitchColors::Rgb value) {
    sendChanged(defaultActiveColor_, value, tables::footswitchColorByDeviceValue,
                [this](auto device) { service_->setDefaultFootswitchColorActive(device); });
}

void FootswitchUiSettings::setDefaultInactiveColor(FootswitchColors::Rgb value) {
    sendChanged(defaultInactiveColor_, value, tables::footswitchColorByDeviceValue,
                [this](auto device) { service_->setDefaultFootswitchColorInactive(device); });
}

void FootswitchUiSettings::setDefaultPresetColor(FootswitchColors::Rgb value) {
    sendChanged(defaultPresetColor_, value, tables::footswitchColorByDeviceValue,
                [this](auto device) { service_->setDefaultPresetFootswitchColor(device); });
}

void FootswitchUiSettings::setDefaultPresetColorInactive(FootswitchColors::Rgb value) {
    sendChanged(defaultPresetColorInactive_, value, tables::footswitchColorByDeviceValue,
                [this](auto device) { service_->setDefaultPresetFootswitchColorInactive(device); });
}

void FootswitchUiSettings::setSceneChangeBehavior(SceneChangeBehavior::Behavior value) {
    sendChanged(sceneChangeBehavior_, value, tables::sceneChangeBehaviorByDeviceValue,
                [this](auto device) { service_->setSceneChangeBehavior(device); });
}

void FootswitchUiSettings::setCloseTunerOnPresetLoad(bool value) {
    if (value != closeTunerOnPresetLoad_) {
        service_->setCloseTunerOnPresetLoad(value);
    }
}
