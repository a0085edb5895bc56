/*
 * Carries parameter values to and from a DspArchive: the public overloads fix the value type, and
 * two templates do the work through get and init.
 */
#include "dsp4-core/Parameter/ParameterArchive.h"

#include "dsp4-core/DspUnitSystem/DspArchive.h"

namespace {

// Goes through init, not set, so a SmoothedControl jumps to the loaded value instead of gliding.
// The owner may alter what was read: a stored level of 1.7 is clamped to 1, and observers, which
// read the value anew, receive 1.
template <typename T> DspArchive& readParameter(DspArchive& archive, Parameter<T>& parameter) {
    T value = parameter.get();
    archive.get(parameter.getName(), value);
    parameter.init(value);
    return archive;
}

template <typename T> DspArchive& writeParameter(DspArchive& archive, Parameter<T>& parameter) {
    // For a SmoothedControl this is the target, not the smoother's position, so saving in
    // mid-glide stores the final value.
    const T value = parameter.get();
    archive.set(parameter.getName(), value);
    return archive;
}

} // namespace

DspArchive& readParameterFromArchive(DspArchive& archive, Parameter<bool>& parameter) {
    return readParameter(archive, parameter);
}
DspArchive& readParameterFromArchive(DspArchive& archive, Parameter<int>& parameter) {
    return readParameter(archive, parameter);
}
DspArchive& readParameterFromArchive(DspArchive& archive, Parameter<float>& parameter) {
    return readParameter(archive, parameter);
}
DspArchive& readParameterFromArchive(DspArchive& archive, Parameter<std::string>& parameter) {
    return readParameter(archive, parameter);
}

DspArchive& writeParameterToArchive(DspArchive& archive, Parameter<bool>& parameter) {
    return writeParameter(archive, parameter);
}
DspArchive& writeParameterToArchive(DspArchive& archive, Parameter<int>& parameter) {
    return writeParameter(archive, parameter);
}
DspArchive& writeParameterToArchive(DspArchive& archive, Parameter<float>& parameter) {
    return writeParameter(archive, parameter);
}
DspArchive& writeParameterToArchive(DspArchive& archive, Parameter<std::string>& parameter) {
    return writeParameter(archive, parameter);
}
