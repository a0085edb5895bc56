/*
 * Passes tempo requests and taps to the service, and changes the stored BPM only when a report
 * arrives.
 */
#include "PresetSettings/TapTempoUiModel.h"

#include <cmath>

#include "SettingsPages/CheckedLookup.h"

TapTempoUiModel::TapTempoUiModel(ITapTempoManager* service, QObject* parent) : QObject(parent), service_(service) {
    service_->subscribeTapTempoBpmChanged(this, [this](float bpm) {
        if (settings_pages::assignIfChanged(bpm_, bpm)) {
            Q_EMIT tapTempoBpmChanged(bpm);
        }
    });
}

void TapTempoUiModel::setTapTempoBpm(float bpm) {
    // NaN and infinities stop here, before the tolerance comparison, so neither reaches the
    // service.
    if (!std::isfinite(bpm)) {
        settings_pages::warnRefused("Tap tempo", "it is not a number; nothing sent");
        return;
    }
    if (!settings_pages::fuzzyEqual(bpm, bpm_)) {
        service_->setTapTempoBpm(bpm);
    }
}

void TapTempoUiModel::tempoButtonTap() {
    service_->tempoButtonTap();
}
