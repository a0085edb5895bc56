#include "SettingsPages/TunerSettingsUiModel.h"

#include <limits>

#include "SettingsPages/CheckedLookup.h"
#include "SettingsPages/ProtocolRanges.h"

using settings_pages::assignIfChanged;

TunerSettingsUiModel::TunerSettingsUiModel(ITunerSettingsManager* service) : service_(service) {
    service_->subscribeTunerActiveChanged(this, [this](bool value) {
        if (assignIfChanged(active_, value)) {
            Q_EMIT activeChanged(value);
        }
    });
    service_->subscribeTunerMutedChanged(this, [this](bool value) {
        if (assignIfChanged(muted_, value)) {
            Q_EMIT mutedChanged(value);
        }
    });
    service_->subscribeTunerInputsChanged(this, [this](bool lineInput, bool micInput) {
        if (assignIfChanged(instrumentInputActive_, lineInput)) {
            Q_EMIT instrumentInputActiveChanged(lineInput);
        }
        if (assignIfChanged(micLineInputActive_, micInput)) {
            Q_EMIT micLineInputActiveChanged(micInput);
        }
    });
    service_->subscribeTunerNoteStatusUpdated(this, [this](int noteNumber, float cents) {
        if (assignIfChanged(cents_, cents)) {
            Q_EMIT centsChanged(cents);
        }
        const auto note = static_cast<MusicalNote::Note>(noteNumber);
        if (assignIfChanged(note_, note)) {
            Q_EMIT noteChanged(note);
        }
    });
    service_->subscribeUpdateTunerDisplay(this, [this](bool show) { Q_EMIT updateTunerDisplay(show); });
    service_->subscribeTunerReferenceFrequencySet(this, [this](int frequencyHz) {
        if (assignIfChanged(referenceFrequencyHz_, frequencyHz)) {
            Q_EMIT referenceFrequencyChanged(frequencyHz);
        }
    });
}

void TunerSettingsUiModel::setActive(bool value) {
    service_->setTunerIsActive(value);
}

void TunerSettingsUiModel::setMuted(bool value) {
    service_->setTunerIsMuted(value);
}

void TunerSettingsUiModel::setInstrumentInputActive(bool value) {
    if (value || micLineInputActive_) {
        service_->setTunerLineInputEnabled(value);
    }
}

void TunerSettingsUiModel::setMicLineInputActive(bool value) {
    if (value || instrumentInputActive_) {
        service_->setTunerMicInputEnabled(value);
    }
}

void TunerSettingsUiModel::setReferenceFrequency(int frequencyHz) {
    if (settings_pages::checkRange(frequencyHz, protocol_ranges::kMinReferenceFrequencyHz,
                                   std::numeric_limits<int>::max(), "Tuner reference frequency")) {
        service_->setTunerReferenceFrequency(frequencyHz);
    }
}
