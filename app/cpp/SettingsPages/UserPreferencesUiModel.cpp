#include "SettingsPages/UserPreferencesUiModel.h"

#include <algorithm>
#include <cmath>

#include "SettingsPages/CheckedLookup.h"

namespace tables = constant_tables;
using settings_pages::assignIfChanged;

int UserPreferencesUiModel::brightnessLevelFromDevice(float normalised) {
    // The device's level arrives as it was sent: one far off the scale ends at the nearer end of
    // an int (the largest float below 2^31 at the top) instead of overflowing the cast.
    constexpr float kHighestLevel = 2147483520.0f;
    constexpr float kLowestLevel = -2147483648.0f;
    const float level = std::round((normalised - 0.02f) * 100.0f / 0.98f);
    if (std::isnan(level)) {
        return 0;
    }
    return static_cast<int>(std::clamp(level, kLowestLevel, kHighestLevel));
}

float UserPreferencesUiModel::brightnessLevelToDevice(int level) {
    return std::round(static_cast<float>(level) * 0.98f + 2.0f) / 100.0f;
}

UserPreferencesUiModel::UserPreferencesUiModel(IUserPreferencesManager* service) : service_(service) {
    if (service_ == nullptr) {
        return;
    }
    auto followBool = [this](bool& member, void (UserPreferencesUiModel::*changed)(bool)) {
        return [this, &member, changed](bool value) {
            if (assignIfChanged(member, value)) {
                Q_EMIT(this->*changed)(value);
            }
        };
    };
    service_->subscribeRetainGlobalEQChanged(
        this, followBool(retainGlobalEQ_, &UserPreferencesUiModel::retainGlobalEQChanged));
    service_->subscribeDisplayBrightnessAutoChanged(
        this, followBool(brightnessAuto_, &UserPreferencesUiModel::brightnessAutoChanged));
    service_->subscribeDisplayBrightnessLevelChanged(this, [this](float normalised) {
        brightnessNormalised_ = normalised;
        Q_EMIT brightnessLevelChanged(brightnessLevel());
    });
    service_->subscribeLooperPositionChanged(this, [this](vlx::GlobalSettings::LooperPosition deviceValue) {
        const auto value =
            settings_pages::pageValueOf(tables::looperPositionByDeviceValue, deviceValue, "Looper position");
        if (value && assignIfChanged(looperPosition_, *value)) {
            Q_EMIT looperPositionChanged(*value);
        }
    });
    service_->subscribeWrapAroundSignalPathChanged(
        this, followBool(wrapAroundSignalPath_, &UserPreferencesUiModel::wrapAroundSignalPathChanged));
    service_->subscribeSwipeToLoadPresetChanged(
        this, followBool(enableSwipeToLoadPreset_, &UserPreferencesUiModel::enableSwipeToLoadPresetChanged));
    service_->subscribeSeamlessDelayChanged(this,
                                            followBool(seamlessDelay_, &UserPreferencesUiModel::seamlessDelayChanged));
    service_->subscribeTunerDisplayChanged(this, [this](vlx::GlobalSettings::TunerDisplay deviceValue) {
        const auto value = settings_pages::pageValueByNumber<TunerDisplay::Display>(deviceValue, "Tuner display");
        if (value && assignIfChanged(tunerDisplay_, *value)) {
            Q_EMIT tunerDisplayChanged(*value);
        }
    });
}

void UserPreferencesUiModel::setEnableSwipeToLoadPreset(bool value) {
    if (service_ != nullptr) {
        service_->setSwipeToLoadPreset(value);
    }
}

void UserPreferencesUiModel::setRetainGlobalEQ(bool value) {
    if (service_ != nullptr) {
        service_->setRetainGlobalEq(value);
    }
}

void UserPreferencesUiModel::setBrightnessAuto(bool value) {
    if (service_ != nullptr) {
        service_->setDisplayBrightnessAuto(value);
    }
}

void UserPreferencesUiModel::setBrightnessLevel(int level) {
    if (service_ != nullptr) {
        service_->setDisplayBrightnessLevel(brightnessLevelToDevice(level));
    }
}

void UserPreferencesUiModel::setLooperPosition(LooperPosition::Position value) {
    if (service_ == nullptr || value == looperPosition_) {
        return;
    }
    if (const auto deviceValue =
            settings_pages::deviceValueOf(tables::looperPositionByDeviceValue, value)) {
        service_->setLooperPosition(*deviceValue);
    }
}

void UserPreferencesUiModel::setWrapAroundSignalPath(bool value) {
    if (service_ != nullptr) {
        service_->setWrapAroundSignalChain(value);
    }
}

void UserPreferencesUiModel::setSeamlessDelay(bool value) {
    if (service_ != nullptr) {
        service_->setSeamlessDelay(value);
    }
}

void UserPreferencesUiModel::setTunerDisplay(TunerDisplay::Display value) {
    if (service_ == nullptr || value == tunerDisplay_) {
        return;
    }
    if (const auto deviceValue =
            settings_pages::deviceValueByNumber<vlx::GlobalSettings::TunerDisplay>(value, "Tuner display")) {
        service_->setTunerDisplay(*deviceValue);
    }
}
