/*
 * Implements the three continuous controls: knob, slider and meter. A user move on a knob or
 * slider goes through setPosition, which updates position and text, emits the change signals and
 * then requests the update from the device. Device updates come back through
 * updateFromDisplayData, which drops changes too small to matter and, for knob and slider, skips
 * the echo of a local move. The meter is display only: it takes its level from the display text
 * and refuses moves.
 */
#include "Parameters/ContinuousParameters.h"

#include <array>
#include <cmath>
#include <utility>

#include "Assets/AssetsProvider.h"

namespace {

// Used on two scales: as a fraction of a step in snapToGrid, and in position units when
// setPosition looks for a change.
constexpr float kGridTolerance = 0.0001f;

float textAsFloat(const std::string& text) {
    bool ok = false;
    // The whole text must be a number: "-6.5" parses, but a text with a unit after the number
    // fails and gives 0.
    const float value = QString::fromStdString(text).toFloat(&ok);
    return ok ? value : 0.0f;
}

} // namespace

// ---- KnobParameter

KnobParameter::KnobParameter(ParameterContext context, const vlx::KnobControlData& description,
                             ISignalChainManager* manager, Translator* translator, bool hasImages)
    : ContinuousParameter(std::move(context), description, manager, translator, hasImages) {
    // The range has to be in place before positionFromNormalized, which clamps to it.
    takeRange(description.displayRange, "Knob");
    units_ = QString::fromStdString(description.displayData.units);
    position_ = positionFromNormalized(description.displayData.position);
    value_ = QString::fromStdString(description.displayData.displayValue.name32);
    currentDisplayData_ = description.displayData;
    updateImage(false);
}

float KnobParameter::snapToGrid(float position) const {
    if (step_ == 0.0f) {
        return position;
    }
    // Snaps down, not to the nearest step: with minimum 0 and step 0.5, 1.9 becomes 1.5. The
    // tolerance keeps rounding noise from losing a step, so a quotient of 2.99998 still counts as
    // 3. The result may lie outside the range; the caller clamps it.
    const float gridIndex = std::floor((position - minPosition_) / step_ + kGridTolerance);
    return gridIndex * step_ + minPosition_;
}

void KnobParameter::setPosition(float position) {
    const float snapped = snapToGrid(position);
    // Leaving without signals here also stops a bound QML control from feeding the same position
    // back endlessly.
    if (std::fabs(snapped - position_) < kGridTolerance) {
        return;
    }
    const float normalized = normalizedPosition(snapped);
    position_ = clampPosition(snapped);
    Q_EMIT positionChanged(position_);
    value_ = normalizedPositionToDisplayValue(normalized);
    Q_EMIT valueChanged(value_);
    updateImage(true);
    // Sent last, when position and text already show the new state. Only the normalized position
    // carries information; the texts and units are left empty.
    Q_EMIT updateRequested(vlx::KnobDisplayData{DisplayNames{"", ""}, normalized, ""});
}

void KnobParameter::updateImage(bool notify) {
    // A normalized position of 0.375 gives 37.5 and so image 38. Without a translator the
    // percentage is 0.
    const int percent = parameters::roundHalfAway(normalizedPosition(position_) * 100.0);
    if (isBlendOrPan()) {
        control_ = QUrl(AssetsProvider::mixerKnobImage(percent));
    } else if (assets_ != nullptr) {
        control_ = QUrl(assets_->positionImage(assetModelId(), assetParameterId(), percent));
    }
    if (notify && (isBlendOrPan() || hasImages_)) {
        Q_EMIT controlChanged(control_);
    }
}

void KnobParameter::updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) {
    currentDisplayData_ = data;
    // setPosition has already applied a local change, and since updates arrive queued, a late echo
    // could pull the knob back to an older position during a quick turn.
    if (isLocal) {
        return;
    }
    const auto* knob = std::get_if<vlx::KnobDisplayData>(&data);
    if (knob == nullptr) {
        parameters::logMismatch("Knob", data.index(), 0);
        return;
    }
    const float newPosition = positionFromNormalized(knob->position);
    // An unchanged position also leaves the value text as it is, even if the update carries a
    // different one.
    if (!parameters::differsRelative(newPosition, position_)) {
        return;
    }
    position_ = newPosition;
    value_ = QString::fromStdString(knob->displayValue.name32);
    updateImage(true);
    Q_EMIT valueChanged(value_);
    Q_EMIT positionChanged(position_);
}

// ---- SliderParameter

SliderParameter::SliderParameter(ParameterContext context, const vlx::SliderControlData& description,
                                 ISignalChainManager* manager, Translator* translator, bool hasImages)
    : ContinuousParameter(std::move(context), description, manager, translator, hasImages) {
    takeRange(description.displayRange, "Slider");
    units_ = QString::fromStdString(description.displayData.units);
    position_ = positionFromNormalized(description.displayData.position);
    value_ = QString::fromStdString(description.displayData.displayValue.name32);
    currentDisplayData_ = description.displayData;
    // A slider has one fixed picture, so it is set once here and no later move touches it.
    if (hasImages_ && assets_ != nullptr) {
        control_ = QUrl(assets_->parameterImage(assetModelId(), assetParameterId()));
    }
}

void SliderParameter::setPosition(float position) {
    // Unlike the knob, the slider limits the position but does not snap it to the step grid. A NaN
    // passes both comparisons and is then dropped, because differsRelative reports no change for
    // it.
    float limited = position;
    if (position > maxPosition_) {
        limited = maxPosition_;
    } else if (position < minPosition_) {
        limited = minPosition_;
    }
    if (!parameters::differsRelative(limited, position_)) {
        return;
    }
    const float normalized = normalizedPosition(limited);
    position_ = limited;
    Q_EMIT positionChanged(position_);
    value_ = normalizedPositionToDisplayValue(normalized);
    Q_EMIT valueChanged(value_);
    Q_EMIT updateRequested(vlx::SliderDisplayData{DisplayNames{"", ""}, normalized, ""});
}

void SliderParameter::updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) {
    currentDisplayData_ = data;
    if (isLocal) {
        return;
    }
    const auto* slider = std::get_if<vlx::SliderDisplayData>(&data);
    if (slider == nullptr) {
        parameters::logMismatch("Slider", data.index(), 5);
        return;
    }
    const float newPosition = positionFromNormalized(slider->position);
    if (!parameters::differsRelative(newPosition, position_)) {
        return;
    }
    position_ = newPosition;
    value_ = QString::fromStdString(slider->displayValue.name32);
    Q_EMIT positionChanged(position_);
    Q_EMIT valueChanged(value_);
}

// ---- MeterParameter

MeterParameter::MeterParameter(ParameterContext context, const vlx::MeterControlData& description,
                               ISignalChainManager* manager, Translator* translator, bool hasImages)
    : ContinuousParameter(std::move(context), description, manager, translator, hasImages) {
    takeRange(description.displayRange, "Meter");
    units_ = QString::fromStdString(description.displayData.units);
    value_ = QString::fromStdString(description.displayData.displayValue.name32);
    // The level is read from the display text, not from a normalized position, and is not clamped
    // to the range; imagePercent limits it for the picture only.
    position_ = textAsFloat(description.displayData.displayValue.name32);
    currentDisplayData_ = description.displayData;
    updateImage(false);
}

int MeterParameter::imagePercent(float levelDb) {
    // (level in dB, image percent) breakpoints of the meter artwork.
    static constexpr std::array<std::pair<float, int>, 10> kBreakpoints{{{-20.0f, 0},
                                                                         {-10.0f, 17},
                                                                         {-7.0f, 29},
                                                                         {-5.0f, 38},
                                                                         {-3.0f, 50},
                                                                         {-1.0f, 62},
                                                                         {0.0f, 72},
                                                                         {1.0f, 81},
                                                                         {2.0f, 91},
                                                                         {3.0f, 100}}};
    if (!(levelDb > kBreakpoints.front().first)) { // NaN reads as the bottom
        return 0;
    }
    if (levelDb >= kBreakpoints.back().first) {
        return 100;
    }
    // Interpolates linearly between neighbouring breakpoints, which must stay in ascending order.
    // A level of -6 lies halfway between -7 (29) and -5 (38), giving 33.5 and so 34. A level
    // exactly on a breakpoint matches the lower segment first, with the same percentage either
    // way.
    for (std::size_t i = 0; i + 1 < kBreakpoints.size(); ++i) {
        const auto [a, percentA] = kBreakpoints[i];
        const auto [b, percentB] = kBreakpoints[i + 1];
        if (a <= levelDb && levelDb <= b) {
            return parameters::roundHalfAway((levelDb - a) / (b - a) * static_cast<float>(percentB - percentA) +
                                             static_cast<float>(percentA));
        }
    }
    // The segments cover everything between the two early returns, so this only completes the
    // function's return paths.
    return 0;
}

void MeterParameter::updateImage(bool notify) {
    if (assets_ != nullptr) {
        control_ = QUrl(assets_->positionImage(assetModelId(), assetParameterId(), imagePercent(position_)));
    }
    // Unlike the knob, the meter notifies whether or not it has images.
    if (notify) {
        Q_EMIT controlChanged(control_);
    }
}

// The local flag is ignored because a meter requests no changes of its own.
void MeterParameter::updateFromDisplayData(const vlx::DisplayDataVariant& data, bool) {
    currentDisplayData_ = data;
    const auto* meter = std::get_if<vlx::MeterDisplayData>(&data);
    if (meter == nullptr) {
        parameters::logMismatch("Meter", data.index(), 7);
        return;
    }
    const float newPosition = textAsFloat(meter->displayValue.name32);
    if (!parameters::differsRelative(newPosition, position_)) {
        return;
    }
    position_ = newPosition;
    value_ = QString::fromStdString(meter->displayValue.name32);
    updateImage(true);
    Q_EMIT valueChanged(value_);
    Q_EMIT positionChanged(position_);
}

void MeterParameter::setPosition(float) {
    // The inherited position property is writable, so an assignment from QML lands here; it leaves
    // the level unchanged.
    parameters::logWarning("MeterParameter::setPosition should not be called.");
}

void MeterParameter::setPositionWithAcceleration(float) {
    // Overridden so that the base does not compute an accelerated move first and then end in
    // setPosition's warning.
    parameters::logWarning("MeterParameter::setPositionWithAcceleration should not be called.");
}
