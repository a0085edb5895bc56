/*
 * Gives parameter objects their common base: construction takes identity, names and legend images
 * from a context and a control description, and later calls convert between three scales. These
 * are the normalized position that display data carries, the wire value, and the display position
 * the panel shows. The translator links them, and clampPosition keeps positions inside the range
 * takeRange stored. Concrete kinds supply setPosition and updateFromDisplayData, and an
 * accelerated move ends in that same setPosition. The free functions in namespace parameters are
 * logging, rounding and comparison helpers those kinds share.
 */
#include "Parameters/AbstractParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Assets/AssetsProvider.h"
#include "ConnectionManager/ManagerInterfaces.h"
#include "Constants/InlineConstants.h"
#include "Logging/AppLogger.h"
#include "Parameters/Translator.h"

namespace parameters {

void logWarning(const std::string& text) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, text);
}

void logDebug(const std::string& text) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::debug, text);
}

void logCritical(const std::string& text) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::critical, text);
}

// The caller writes expectedIndex as a number, the place of its alternative in
// vlx::DisplayDataVariant, so reordering that variant means changing the callers. A knob (0)
// handed slider data (5) logs "index is 5 but 0 is expected".
void logMismatch(const char* prefix, std::size_t receivedIndex, int expectedIndex) {
    logWarning(std::string(prefix) +
               ": The received update doesn't match the parameter type: vlx::DisplayDataVariant index is " +
               std::to_string(receivedIndex) + " but " + std::to_string(expectedIndex) + " is expected");
}

int roundHalfAway(double value) {
    return static_cast<int>(std::round(value));
}

// True when the difference exceeds a hundred-thousandth of the smaller magnitude. Against 5, a
// change of 0.0001 counts (10 > 5) and one of 0.00001 does not (1 < 5). Against 0 the smaller
// magnitude is 0, so any nonzero value differs. A NaN on either side compares false and reads as
// no change.
bool differsRelative(float a, float b) {
    return std::fabs(a - b) * 100000.0f > std::min(std::fabs(a), std::fabs(b));
}

QString displayText(const vlx::DisplayDataVariant& data) {
    return std::visit([](const auto& alternative) { return QString::fromStdString(alternative.displayValue.name32); },
                      data);
}

} // namespace parameters

namespace {

// A regular control's name and short name are those of its control description, the control as
// its unit registers it, read once at construction; the display data that updates bring later
// carries the value's texts, not the control's name.
const DisplayNames& descriptionNames(const vlx::ControlDataVariant& data) {
    // The explicit reference return type matters: a deduced one would return a copy, and the
    // function would hand out a reference to a dead temporary. The result lives only as long as
    // `data`.
    return std::visit([](const auto& alternative) -> const DisplayNames& { return alternative.displayNames; },
                      data);
}

QString orQuestionMark(const std::string& text) {
    return text.empty() ? PLACEHOLDER_VALUE_TEXT : QString::fromStdString(text);
}

} // namespace

// ---- AbstractParameter

AbstractParameter::AbstractParameter(ParameterContext context, vlx::ControlDataVariant controlData)
    : node_(context.node), assets_(context.assets), nodeInfo_(context.nodeInfo), id_(std::move(context.id)),
      usesPlaceholder_(context.usesPlaceholder), controlData_(std::move(controlData)),
      // The knob alternative with "?" texts, value 0 and no units, until the concrete kind puts
      // its own description's display data here. These are the device record's byte strings, the
      // same start the translator gives display data it cannot convert, not a name shown in place
      // of an empty one, so the shared QString placeholders do not apply.
      currentDisplayData_(vlx::KnobDisplayData{DisplayNames{"?", "?"}, 0.0f, ""}) {}

// Read through node_ on each call, whereas velmarId_ in the regular parameters is a copy taken at
// construction and does not follow a later change of the node's model.
std::string AbstractParameter::modelId() const {
    return node_ != nullptr ? node_->modelId : std::string();
}

std::string AbstractParameter::parameterValueTypeName() const {
    // The cases are positions in vlx::ControlDataVariant, so inserting or reordering alternatives
    // there changes the answers without a compile error. Any index not listed reads as "int".
    switch (controlData_.index()) {
    case 0:
    case 5:
    case 7:
        return "float";
    case 3:
        return "bool";
    case 6:
        return "string";
    default:
        return "int";
    }
}

QString AbstractParameter::assetModelId() const {
    // Only image lookups switch to the placeholder's ids; translator and manager calls keep using
    // the real ones.
    return usesPlaceholder_ ? QString::fromLatin1(parameters::kPlaceholderModelId) : QString::fromStdString(modelId());
}

QString AbstractParameter::assetParameterId() const {
    return usesPlaceholder_ ? QString::fromLatin1(parameters::kPlaceholderParameterId) : QString::fromStdString(id_);
}

// ---- AbstractRegularParameter

AbstractRegularParameter::AbstractRegularParameter(ParameterContext context, vlx::ControlDataVariant controlData,
                                                   bool hasImages)
    : AbstractParameter(std::move(context), std::move(controlData)), velmarId_(QString::fromStdString(modelId())),
      parameterId_(QString::fromStdString(id_)), name_(orQuestionMark(descriptionNames(controlData_).name32)),
      shortName_(orQuestionMark(descriptionNames(controlData_).name8)), hasImages_(hasImages) {
    // These images come from a static function, so they need neither assets_ nor hasImages_; the
    // shadow stays empty and the label visible.
    if (isBlendOrPan()) {
        legend_ = QUrl(AssetsProvider::blendKnobLegendImage(assetParameterId()));
    } else if (hasImages_ && assets_ != nullptr) {
        legend_ = QUrl(assets_->legendImage(assetModelId(), assetParameterId()));
        shadow_ = QUrl(assets_->legendShadowImage(assetModelId(), assetParameterId()));
        isLabelHidden_ = assets_->isLabelHidden(assetModelId(), assetParameterId());
    }
}

bool AbstractRegularParameter::isBlendOrPan() const {
    return id_ == DUAL_CAB_BLEND_ID || id_ == "pancab1" || id_ == "pancab2";
}

// ---- ContinuousParameter

ContinuousParameter::ContinuousParameter(ParameterContext context, vlx::ControlDataVariant controlData,
                                         ISignalChainManager* manager, Translator* translator, bool hasImages)
    : AbstractRegularParameter(std::move(context), std::move(controlData), hasImages), manager_(manager),
      translator_(translator), clock_([] { return std::chrono::steady_clock::now(); }), lastMoveTime_(clock_()) {}

void ContinuousParameter::takeRange(const DisplayRange& range, const char* kindPrefix) {
    // Runs before the first position conversion, which clamps to these bounds; until then they are
    // the defaults 0 and 1. No change signals are emitted.
    minPosition_ = range.min;
    maxPosition_ = range.max;
    step_ = range.step;
    if (step_ == 0.0f) {
        parameters::logWarning(std::string(kindPrefix) + ": the description of \"" + id_ +
                               "\" has step 0; the control has no step grid.");
    }
}

void ContinuousParameter::setClock(Clock clock) {
    clock_ = std::move(clock);
    // A start time from the old clock would make the next elapsed time a difference between two
    // unrelated clocks.
    lastMoveTime_ = clock_();
}

float ContinuousParameter::clampPosition(float value) const {
    // Ordering the bounds first lets a description whose minimum lies above its maximum clamp
    // correctly. A NaN passes through unchanged.
    const float lower = std::min(minPosition_, maxPosition_);
    const float upper = std::max(minPosition_, maxPosition_);
    if (value > upper) {
        return upper;
    }
    if (value < lower) {
        return lower;
    }
    return value;
}

float ContinuousParameter::stepCount() const {
    if (step_ == 0.0f) {
        return 0.0f;
    }
    return std::fabs((maxPosition_ - minPosition_) / step_);
}

float ContinuousParameter::positionFromNormalized(float normalized) {
    if (translator_ == nullptr) {
        return clampPosition(0.0f);
    }
    // The position is recovered from the display text, so it is only as fine as that text's
    // rounding. Text that is not a plain number counts as 0, which is then clamped like any other
    // value.
    const QVariant wire = translator_->translatePositionValue(velmarId_, id_, QVariant(normalized));
    const QVariant text = translator_->translateWireValue(velmarId_, id_, wire);
    bool ok = false;
    const float value = text.toString().toFloat(&ok);
    return clampPosition(ok ? value : 0.0f);
}

float ContinuousParameter::normalizedPosition(float position) {
    if (translator_ == nullptr) {
        return 0.0f;
    }
    return translator_->getPositionFromDisplayValue(velmarId_, id_, clampPosition(position));
}

QString ContinuousParameter::normalizedPositionToDisplayValue(float normalized) {
    if (translator_ == nullptr) {
        return QStringLiteral("?");
    }
    const QVariant wire = translator_->translatePositionValue(velmarId_, id_, QVariant(normalized));
    return translator_->translateWireValue(velmarId_, id_, wire).toString();
}

void ContinuousParameter::setWireValue(NodeId nodeId, float wireValue) {
    if (manager_ == nullptr) {
        return;
    }
    // QML can call this, so an exception from the manager ends here as a log line. position_ is
    // not touched.
    try {
        manager_->changeParameterWire(nodeGroupName(nodeId.group), nodeId.name, id_, wireValue);
    } catch (const std::exception& error) {
        parameters::logWarning(std::string("ContinuousParameter::setWireValue: ") + error.what());
    }
}

float ContinuousParameter::accelerationFactor(float steps, double elapsedSeconds, float stepCount) {
    // The ceiling grows with the number of steps: 1000 steps allow a factor of 10, while 100 or
    // fewer never accelerate.
    const float maxFactor = std::max(1.0f, stepCount / 100.0f);
    const float speed = std::fabs(static_cast<float>(steps / elapsedSeconds) / 100.0f);
    if (!(speed >= 1.0f)) { // NaN too: no detents in no time
        return 1.0f;
    }
    if (speed > 10.0f) {
        return maxFactor;
    }
    // Speed is in hundreds of detents per second. With 1000 steps, 2 detents in 0.005 s give speed
    // 4 and a factor of 0.54 * 1.6865^4, about 4.37. At speed 1 the curve yields only 0.91, which
    // the lower limit lifts to 1.
    return std::clamp(0.54f * std::pow(1.6865f, speed), 1.0f, maxFactor);
}

void ContinuousParameter::setPositionWithAcceleration(float steps) {
    const TimePoint now = clock_();
    const double elapsed = std::chrono::duration<double>(now - lastMoveTime_).count();
    const float factor = accelerationFactor(steps, elapsed, stepCount());
    // The move is then cut toward zero to whole steps, in either direction because fmod keeps the
    // sign of the move. With step 0.5, 2 detents and factor 4.37 the move is 4.37, the remainder
    // 0.37, and the position advances by 4.
    const float move = factor * step_ * steps;
    // Without a step grid there is nothing to cut the move to (and fmod by 0 is NaN).
    const float target = step_ == 0.0f ? position_ + move : position_ + move - std::fmod(move, step_);
    setPosition(target);
    // Read again rather than reusing `now`, so time spent in setPosition and its signal handlers
    // does not make the next move look slower.
    lastMoveTime_ = clock_();
}
