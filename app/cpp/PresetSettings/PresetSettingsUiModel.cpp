/*
 * Mirrors the preset's settings between the service and the property bindings. Setters only
 * forward a request; the apply methods are the ones that write the stored values, and they emit a
 * change signal only when the value differs. Single reports from the service and whole preset
 * records both go through the apply methods, so a value already known stays silent whichever way
 * it arrives.
 */
#include "PresetSettings/PresetSettingsUiModel.h"

#include "SettingsPages/CheckedLookup.h"

namespace tables = constant_tables;
using settings_pages::assignIfChanged;

PresetSettingsUiModel::PresetSettingsUiModel(IPresetSettingsManager* service, QObject* parent)
    : QObject(parent), service_(service) {
    service_->subscribePresetLevelChanged(this, [this](float level) { applyLevel(level); });
    service_->subscribePresetSpilloverChanged(this, [this](bool value) { applySpillover(value); });
    service_->subscribeAmpControl1Changed(this, [this](bool value) { applyAmpControl1(value); });
    service_->subscribeAmpControl2Changed(this, [this](bool value) { applyAmpControl2(value); });
    service_->subscribeInputImpedanceChanged(this, [this](const std::string& mode) { applyImpedance(mode); });
    // The combined signal is emitted here and not in applyActiveColor, which
    // updateFromPresetSettings shares. Listeners get the signal of the single colour first, then
    // the combined one.
    service_->subscribePresetFootswitchColorActiveChanged(this, [this](vlx::RgbColor color) {
        if (applyActiveColor(color)) {
            Q_EMIT presetFootswitchColorsChanged();
        }
    });
    service_->subscribePresetFootswitchColorInactiveChanged(this, [this](vlx::RgbColor color) {
        if (applyInactiveColor(color)) {
            Q_EMIT presetFootswitchColorsChanged();
        }
    });
}

void PresetSettingsUiModel::setPresetLevel(float level) {
    // `!=` holds when either side is NaN, so a NaN is always sent.
    if (level != presetLevel_) {
        service_->setPresetLevel(level);
    }
}

void PresetSettingsUiModel::setPresetSpillover(bool value) {
    service_->setPresetSpillover(value);
}

void PresetSettingsUiModel::setAmpControl1(bool value) {
    service_->setAmpControl1(value);
}

void PresetSettingsUiModel::setAmpControl2(bool value) {
    service_->setAmpControl2(value);
}

void PresetSettingsUiModel::setInputImpedance(InputImpedance::Value value) {
    if (value == inputImpedance_) {
        return;
    }
    // Looks the table up backwards, from value to device text, where applyImpedance goes from text
    // to value. An empty result means there is no text to send.
    if (const auto mode = settings_pages::deviceValueOf(tables::inputImpedanceByName, value)) {
        service_->setPresetImpedanceMode(*mode);
    }
}

// The colours pass unchanged both ways, a number without a key of the enumeration included.
void PresetSettingsUiModel::setPresetFootswitchActiveColor(FootswitchColors::Rgb color) {
    service_->setPresetFootswitchColorActive(static_cast<vlx::RgbColor>(color));
}

void PresetSettingsUiModel::setPresetFootswitchInactiveColor(FootswitchColors::Rgb color) {
    service_->setPresetFootswitchColorInactive(static_cast<vlx::RgbColor>(color));
}

// No scene value is stored in this class, so there is nothing to compare with and the call itself
// changes no property.
void PresetSettingsUiModel::setSceneAmpControl1(bool value) {
    service_->setSceneAmpControl1(value);
}

void PresetSettingsUiModel::setSceneAmpControl2(bool value) {
    service_->setSceneAmpControl2(value);
}

// Each step stores its value and signals at once, so a directly connected handler of
// presetLevelChanged still reads the previous impedance and colours. The results of the two colour
// calls are dropped, which is what keeps the combined colour signal out of a preset load.
void PresetSettingsUiModel::updateFromPresetSettings(const vlx::SignalChain& chain) {
    applyLevel(chain.presetLevel);
    applySpillover(chain.spillover);
    applyAmpControl1(chain.ampControl1);
    applyAmpControl2(chain.ampControl2);
    applyImpedance(chain.inputImpedanceMode);
    applyActiveColor(chain.presetFootswitchColorActive);
    applyInactiveColor(chain.presetFootswitchColorInactive);
}

void PresetSettingsUiModel::applyLevel(float level) {
    if (!(level == presetLevel_)) { // a NaN on either side counts as a change
        presetLevel_ = level;
        Q_EMIT presetLevelChanged(level);
    }
}

void PresetSettingsUiModel::applySpillover(bool value) {
    if (assignIfChanged(presetSpillover_, value)) {
        Q_EMIT presetSpilloverChanged(value);
    }
}

void PresetSettingsUiModel::applyAmpControl1(bool value) {
    if (assignIfChanged(ampControl1_, value)) {
        Q_EMIT ampControl1Changed(value);
    }
}

void PresetSettingsUiModel::applyAmpControl2(bool value) {
    if (assignIfChanged(ampControl2_, value)) {
        Q_EMIT ampControl2Changed(value);
    }
}

void PresetSettingsUiModel::applyImpedance(const std::string& mode) {
    // A mode the table does not know reads as Unknown (the table's fallback), not as a refusal.
    const InputImpedance::Value value = tables::inputImpedanceByName.at(mode);
    // Two different unknown modes in a row both become Unknown, so the second one emits nothing.
    if (assignIfChanged(inputImpedance_, value)) {
        Q_EMIT inputImpedanceChanged(value);
    }
}

// The result lets the caller decide on the combined signal; the new colour is already stored when
// the signal goes out.
bool PresetSettingsUiModel::applyActiveColor(vlx::RgbColor color) {
    const auto value = static_cast<FootswitchColors::Rgb>(color);
    if (assignIfChanged(activeColor_, value)) {
        Q_EMIT presetFootswitchColorActiveChanged(value);
        return true;
    }
    return false;
}

bool PresetSettingsUiModel::applyInactiveColor(vlx::RgbColor color) {
    const auto value = static_cast<FootswitchColors::Rgb>(color);
    if (assignIfChanged(inactiveColor_, value)) {
        Q_EMIT presetFootswitchColorInactiveChanged(value);
        return true;
    }
    return false;
}
