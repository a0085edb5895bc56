/*
 * Works out the LED colour from an active and an inactive colour, with free functions that hold no
 * state and a QObject that adds the button's on/off state. Default colours are resolved first and
 * Dim second, since Dim needs the other state's final colour. In the object a change of state
 * emits activeChanged, which leads through updateColor to colorChanged.
 */
#include "FootswitchFunctions/AbstractFootswitchFunction.h"

#include "Footswitches/FootswitchLedData.h"

#include <array>

namespace {

using Rgb = FootswitchColors::Rgb;

// Indexed by colour. The dimmed shades map to themselves, so a Dim state paired with a dimmed
// shade shows that shade; full white dims to dimmed white like every other colour.
constexpr std::array<Rgb, FootswitchColors::Default + 1> kDimmed{{
    FootswitchColors::Off,          // Off
    FootswitchColors::PinkDimmed,   // PinkFull
    FootswitchColors::PinkDimmed,   // PinkDimmed
    FootswitchColors::RedDimmed,    // RedFull
    FootswitchColors::RedDimmed,    // RedDimmed
    FootswitchColors::OrangeDimmed, // OrangeFull
    FootswitchColors::OrangeDimmed, // OrangeDimmed
    FootswitchColors::YellowDimmed, // YellowFull
    FootswitchColors::YellowDimmed, // YellowDimmed
    FootswitchColors::GreenDimmed,  // GreenFull
    FootswitchColors::GreenDimmed,  // GreenDimmed
    FootswitchColors::CyanDimmed,   // CyanFull
    FootswitchColors::CyanDimmed,   // CyanDimmed
    FootswitchColors::BlueDimmed,   // BlueFull
    FootswitchColors::BlueDimmed,   // BlueDimmed
    FootswitchColors::PurpleDimmed, // PurpleFull
    FootswitchColors::PurpleDimmed, // PurpleDimmed
    FootswitchColors::WhiteDimmed,  // WhiteFull
    FootswitchColors::WhiteDimmed,  // WhiteDimmed
    FootswitchColors::Off,          // Dim
    FootswitchColors::Off,          // Default
}};

} // namespace

// The enum value is the table index, so the table must stay in enum order. A value beyond its end
// gives Off instead of reading outside the array.
FootswitchColors::Rgb dimmedFootswitchColor(FootswitchColors::Rgb color) {
    const auto index = static_cast<std::size_t>(color);
    return index < kDimmed.size() ? kDimmed[index] : FootswitchColors::Off;
}

// With RedFull as active and Dim as inactive colour, the LED shows RedFull when on and RedDimmed
// when off. If both are Dim, the result is Off.
FootswitchColors::Rgb footswitchLedColor(FootswitchColors::Rgb activeColor, FootswitchColors::Rgb inactiveColor,
                                         bool active) {
    if (active) {
        return activeColor == FootswitchColors::Dim ? dimmedFootswitchColor(inactiveColor) : activeColor;
    }
    return inactiveColor == FootswitchColors::Dim ? dimmedFootswitchColor(activeColor) : inactiveColor;
}

FootswitchColors::Rgb resolveDefaultColors(FootswitchColors::Rgb ownActive, FootswitchColors::Rgb ownInactive,
                                           FootswitchColors::Rgb presetActive, FootswitchColors::Rgb presetInactive,
                                           FootswitchColors::Rgb defaultActive,
                                           FootswitchColors::Rgb defaultInactive, bool active) {
    const auto resolve = [](Rgb own, Rgb preset, Rgb fallback) {
        if (own != FootswitchColors::Default) {
            return own;
        }
        return preset != FootswitchColors::Default ? preset : fallback;
    };
    // Both colours are resolved even though one state is shown. With own colours Default and Dim
    // and a preset active colour of GreenFull, the inactive LED is GreenDimmed; dimming the
    // unresolved Default would give Off.
    return footswitchLedColor(resolve(ownActive, presetActive, defaultActive),
                              resolve(ownInactive, presetInactive, defaultInactive), active);
}

FootswitchLedData::FootswitchLedData(QObject* parent) : QObject(parent) {
    registerFootswitchMetaTypes();
    // Listeners of colorChanged thus need no separate handling of the state.
    connect(this, &FootswitchLedData::activeChanged, this, &FootswitchLedData::updateColor);
}

void FootswitchLedData::setActive(bool active) {
    if (active_ != active) {
        // Stored before the signal, because color() is evaluated while activeChanged is being
        // delivered.
        active_ = active;
        Q_EMIT activeChanged(active_);
    }
}

FootswitchColors::Rgb FootswitchLedData::getFootswitchLedColor(FootswitchColors::Rgb footswitchActiveColor,
                                                               FootswitchColors::Rgb footswitchInactiveColor,
                                                               bool footswitchActive) const {
    return footswitchLedColor(footswitchActiveColor, footswitchInactiveColor, footswitchActive);
}

void FootswitchLedData::updateColor() {
    // Keeps color() of the subclass from being asked while one of its inputs is missing.
    if (hasFunction()) {
        Q_EMIT colorChanged(color());
    }
}
