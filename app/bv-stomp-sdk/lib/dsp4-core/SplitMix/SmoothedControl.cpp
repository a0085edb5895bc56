/*
 * Binds stored values to their parameters, so that changes made through a parameter land in the
 * owning control and, for floats, in its smoother.
 */
#include "dsp4-core/SplitMix/SmoothedControl.h"

SmoothedControl::SmoothedControl(const Definition& controlDefinition, float blockRate)
    : definition(controlDefinition), value(controlDefinition.defaultValue), smoother(blockRate),
      param(controlDefinition.name,
            bindProperty<float>(this, &SmoothedControl::get, &SmoothedControl::set, &SmoothedControl::init)) {}

float SmoothedControl::clamp(float v) const {
    if (!(v >= definition.min)) { // NaN goes to the bottom of the range
        return definition.min;
    }
    return v > definition.max ? definition.max : v;
}

void SmoothedControl::set(const float& v) {
    value = clamp(v);
    smoother.setTarget(value);
}

void SmoothedControl::init(const float& v) {
    value = clamp(v);
    smoother.setImmediate(value);
}

StoredFlag::StoredFlag(const char* name, bool initial)
    : defaultValue(initial), value(initial),
      param(name, bindProperty<bool>(this, &StoredFlag::get, &StoredFlag::set, &StoredFlag::init)) {}
