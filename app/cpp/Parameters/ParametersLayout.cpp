#include "Parameters/ParametersLayout.h"

#include "Assets/AssetsProvider.h"

namespace {

// Stores `value` in `field` and emits `changed` with it when it differs.
template <typename T, typename Signal, typename Object>
void assign(T& field, const T& value, Object* object, Signal changed) {
    if (field == value) {
        return;
    }
    field = value;
    Q_EMIT(object->*changed)(field);
}

} // namespace

void ParametersLayout::setValues(int x, int y, int horizontalSpacing, int verticalSpacing) {
    assign(x_, x, this, &ParametersLayout::xChanged);
    assign(y_, y, this, &ParametersLayout::yChanged);
    assign(horizontalSpacing_, horizontalSpacing, this, &ParametersLayout::horizontalSpacingChanged);
    assign(verticalSpacing_, verticalSpacing, this, &ParametersLayout::verticalSpacingChanged);
}

void ParametersLayout::setFromCatalogue(const AssetsProvider& assets, const QString& key) {
    const QPoint position = assets.parametersPosition(key);
    const auto [horizontal, vertical] = assets.parameterSpacing(key);
    setValues(position.x(), position.y(), horizontal, vertical);
}

void ParameterLabel::setStyle(const Style& style) {
    assign(style_.position, style.position, this, &ParameterLabel::positionChanged);
    assign(style_.inset, style.inset, this, &ParameterLabel::insetChanged);
    assign(style_.shadowSamples, style.shadowSamples, this, &ParameterLabel::shadowSamplesChanged);
    assign(style_.font, style.font, this, &ParameterLabel::fontChanged);
    assign(style_.color, style.color, this, &ParameterLabel::colorChanged);
    assign(style_.shadowColor, style.shadowColor, this, &ParameterLabel::shadowColorChanged);
    assign(style_.shadowEnabled, style.shadowEnabled, this, &ParameterLabel::shadowEnabledChanged);
    assign(style_.uppercase, style.uppercase, this, &ParameterLabel::uppercaseChanged);
}

void ParameterLabel::setFromCatalogue(const AssetsProvider& assets, const QString& key) {
    Style style;
    style.position = assets.labelPosition(key) == QLatin1String("above") ? TopPosition : BottomPosition;
    style.inset = assets.labelInset(key);
    style.shadowSamples = 25;
    style.font = QFont(assets.labelFont(key));
    style.font.setItalic(false);
    style.font.setPixelSize(assets.labelSize(key));
    style.font.setStyleName(assets.labelStyle(key));
    style.color = QColor(assets.labelColor(key));
    style.shadowColor = AssetsProvider::labelShadowColor(key);
    style.shadowEnabled = AssetsProvider::labelShadowEnabled(key);
    style.uppercase = AssetsProvider::labelUppercase(key);
    setStyle(style);
}
