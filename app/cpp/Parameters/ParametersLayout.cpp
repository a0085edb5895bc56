/*
 * Copies catalogue values into the two objects QML reads a panel's geometry and caption style
 * from. setFromCatalogue looks everything up under one key and passes it to setValues, which runs
 * field by field through assign, so only real changes raise a signal. Fields are stored one at a
 * time: a handler of an early signal still reads the old values of later fields.
 */
#include "Parameters/ParametersLayout.h"

#include "Assets/AssetsProvider.h"

namespace {

// Stores `value` in `field` and emits `changed` with it when it differs.
template <typename T, typename Signal, typename Object>
void assign(T& field, const T& value, Object* object, Signal changed) {
    // Equal values return early, so filling again from an unchanged key stays silent.
    if (field == value) {
        return;
    }
    // Stored before the signal, so a handler that reads the property already gets the new value.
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

void ParameterLabel::setValues(Positions position, int inset, int shadowSamples, const QFont& font,
                               const QColor& color, const QColor& shadowColor, bool shadowEnabled, bool uppercase) {
    assign(style_.position, position, this, &ParameterLabel::positionChanged);
    assign(style_.inset, inset, this, &ParameterLabel::insetChanged);
    assign(style_.shadowSamples, shadowSamples, this, &ParameterLabel::shadowSamplesChanged);
    assign(style_.font, font, this, &ParameterLabel::fontChanged);
    assign(style_.color, color, this, &ParameterLabel::colorChanged);
    assign(style_.shadowColor, shadowColor, this, &ParameterLabel::shadowColorChanged);
    assign(style_.shadowEnabled, shadowEnabled, this, &ParameterLabel::shadowEnabledChanged);
    assign(style_.uppercase, uppercase, this, &ParameterLabel::uppercaseChanged);
}

void ParameterLabel::setFromCatalogue(const AssetsProvider& assets, const QString& key) {
    QFont font(assets.labelFont(key));
    font.setItalic(false);
    // A pixel size does not depend on the screen's DPI the way a point size does.
    font.setPixelSize(assets.labelSize(key));
    font.setStyleName(assets.labelStyle(key));
    // Any text other than "above" puts the label at the bottom.
    setValues(assets.labelPosition(key) == QLatin1String("above") ? TopPosition : BottomPosition,
              assets.labelInset(key), 25, font, QColor(assets.labelColor(key)),
              AssetsProvider::labelShadowColor(key), AssetsProvider::labelShadowEnabled(key),
              AssetsProvider::labelUppercase(key));
}
