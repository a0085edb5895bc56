/*
 * Shows one parameter on a control's screen and applies encoder turns to it. onTurned sums the
 * turns until the timer fires, then applyTurn changes the parameter by whole steps and keeps the
 * rest; the parameter's valueChanged signal brings the new value to the screen through
 * refreshPanel. setParameter rewires both directions and picks a step size by the kind of
 * parameter.
 */
#include "FrontPanel/ParameterControlFrontPanelItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Logging/AppLogger.h"
#include "Parameters/ContinuousParameters.h"
#include "Parameters/DiscreteParameters.h"

namespace {

void logBackendWarning(const std::string& text) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, text);
}

} // namespace

ParameterControlFrontPanelItem::ParameterControlFrontPanelItem(QQuickItem* parent) : AbstractFrontPanelItem(parent) {
    turnTimer_.setSingleShot(true);
    turnTimer_.setInterval(kTurnBurstMs);
    connect(&turnTimer_, &QTimer::timeout, this, &ParameterControlFrontPanelItem::applyTurn);
}

AbstractRegularParameter* ParameterControlFrontPanelItem::parameter() const {
    return parameter_;
}

void ParameterControlFrontPanelItem::setScreen(Formats, QString, QString) {
    logBackendWarning("An unsupported operation is called");
}

void ParameterControlFrontPanelItem::setColor(Colors) {
    logBackendWarning("An unsupported operation is called");
}

void ParameterControlFrontPanelItem::setTempo(uint) {
    logBackendWarning("An unsupported operation is called");
}

// Works out both lines, emits a change signal only for a line that differs, and hands the result
// to the base class every time. A non-empty override wins over the parameter; with neither, the
// line is empty.
void ParameterControlFrontPanelItem::refreshPanel() {
    QString top = topOverride_;
    if (top.isEmpty() && parameter_ != nullptr) {
        top = parameter_->shortName().toUpper();
    }
    QString bottom = botOverride_;
    if (bottom.isEmpty() && parameter_ != nullptr) {
        if (parameter_->parameterId() == QLatin1String("sicid")) {
            bottom = parameter_->shortValue().toUpper();
        } else if (parameter_->parameterId() == QLatin1String("key") &&
                   parameter_->velmarId() == QLatin1String("ACD_DiatonicPitchShifter")) {
            bottom = parameter_->value(); // key names such as "Db" keep their case
        } else {
            bottom = parameter_->value().toUpper();
        }
    }
    if (top != topText_) {
        topText_ = top;
        Q_EMIT topTextChanged(topText_);
    }
    if (bottom != botText_) {
        botText_ = bottom;
        Q_EMIT botTextChanged(botText_);
    }
    // Qualified because this class's own setScreen and setColor only log a warning.
    AbstractFrontPanelItem::setScreen(Formats::BigTopSmallBotFormat, topText_, botText_);
    AbstractFrontPanelItem::setColor(Colors::Off);
}

// Compares with the override, not with the text shown, so setting the text already shown still
// pins it against later parameter changes. An empty text gives the line back to the parameter.
void ParameterControlFrontPanelItem::setTopText(const QString& text) {
    if (text == topOverride_) {
        return;
    }
    topOverride_ = text;
    refreshPanel();
}

void ParameterControlFrontPanelItem::setBotText(const QString& text) {
    if (text == botOverride_) {
        return;
    }
    botOverride_ = text;
    refreshPanel();
}

// A size set here holds until setParameter binds a different parameter, which resets it.
void ParameterControlFrontPanelItem::setStepSize(int stepSize) {
    if (stepSize < 1) {
        logBackendWarning("ParameterControlFrontPanelItem: step size " + std::to_string(stepSize) +
                          " refused; it must be at least 1.");
        return;
    }
    if (stepSize == stepSize_) {
        return;
    }
    stepSize_ = stepSize;
    Q_EMIT stepSizeChanged(stepSize_);
}

void ParameterControlFrontPanelItem::updateStepSize(float stepCount) {
    // 360 / n rounded, limited to 2..60: n = 0 (no steps) gives infinity and so 60.
    const float perStep = std::round(360.0f / stepCount);
    // 100 steps give 3.6, rounded to 4; 2 values give 180, cut to 60; 500 steps give 0.72, rounded
    // to 1 and raised to 2.
    stepSize_ = static_cast<int>(std::clamp(perStep, 2.0f, 60.0f));
    Q_EMIT stepSizeChanged(stepSize_);
}

void ParameterControlFrontPanelItem::setParameter(AbstractRegularParameter* parameter) {
    AbstractRegularParameter* previous = parameter_;
    parameter_ = parameter;
    if (parameter == previous) {
        return;
    }
    // Without this, binding a second steppable parameter would leave onTurned connected twice, and
    // each turn would count double.
    disconnect(this, &AbstractFrontPanelItem::turned, this, nullptr);
    if (previous != nullptr) {
        disconnect(previous, &AbstractRegularParameter::valueChanged, this, nullptr);
    }
    // Clearing the sum drops turns and remainders gathered for the former parameter. kNoStep is
    // INT_MAX, so no practical turn reaches a whole step until a size is chosen.
    stepSize_ = kNoStep;
    accumulator_ = 0;
    refreshPanel();
    if (parameter == nullptr) {
        Q_EMIT parameterChanged(parameter);
        return;
    }
    connect(parameter, &AbstractRegularParameter::valueChanged, this, &ParameterControlFrontPanelItem::refreshPanel);
    bool steppable = true;
    if (auto* continuous = qobject_cast<ContinuousParameter*>(parameter);
        continuous != nullptr &&
        (qobject_cast<KnobParameter*>(parameter) != nullptr || qobject_cast<SliderParameter*>(parameter) != nullptr)) {
        updateStepSize(continuous->stepCount()); // 0 without a step grid: 60 per step
    } else if (auto* multi = qobject_cast<MultiParameter*>(parameter)) {
        updateStepSize(static_cast<float>(multi->values().size()));
    } else if (auto* sw = qobject_cast<SwitchParameter*>(parameter)) {
        updateStepSize(static_cast<float>(sw->values().size()));
    } else {
        steppable = false;
    }
    if (steppable) {
        connect(this, &AbstractFrontPanelItem::turned, this, &ParameterControlFrontPanelItem::onTurned);
    }
    Q_EMIT parameterChanged(parameter);
}

// The first turn starts the timer and notes the target; later ones only add to the sum and do not
// restart it, so steady turning is still applied in bursts.
void ParameterControlFrontPanelItem::onTurned(int angle) {
    accumulator_ += angle;
    if (turnTimer_.isActive()) {
        return; // the pending timeout applies the sum
    }
    turnTarget_ = parameter_;
    turnTimer_.start();
}

void ParameterControlFrontPanelItem::applyPendingTurn() {
    if (turnTimer_.isActive()) {
        turnTimer_.stop();
        applyTurn();
    }
}

void ParameterControlFrontPanelItem::applyTurn() {
    if (std::abs(accumulator_) < stepSize_) {
        return;
    }
    // Division cuts toward zero and the remainder keeps the sign: with a step size of 30, a sum of
    // 70 gives 2 steps and leaves 10, while -70 gives -2 and leaves -10. The size limits in
    // setStepSize and updateStepSize keep the divisor from being 0.
    const int steps = accumulator_ / stepSize_;
    if (AbstractRegularParameter* target = turnTarget_) {
        if (auto* knob = qobject_cast<KnobParameter*>(target); knob != nullptr ||
                                                               qobject_cast<SliderParameter*>(target) != nullptr) {
            auto* continuous = static_cast<ContinuousParameter*>(target);
            // A fine grid, above 100 steps, leaves the distance to the parameter's acceleration;
            // at 100 or fewer the position moves by one grid step per encoder step.
            if (continuous->stepCount() > 100.0f) {
                continuous->setPositionWithAcceleration(static_cast<float>(steps));
            } else {
                continuous->setPosition(continuous->position() + continuous->step() * static_cast<float>(steps));
            }
        } else if (auto* multi = qobject_cast<MultiParameter*>(target)) {
            multi->setSelectedIndex(multi->selectedIndex() + steps);
        } else if (auto* sw = qobject_cast<SwitchParameter*>(target)) {
            sw->setPosition(sw->position() + steps);
        }
    }
    accumulator_ %= stepSize_;
}
