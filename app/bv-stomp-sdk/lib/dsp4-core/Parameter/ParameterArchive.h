#pragma once

#include <string>

#include "dsp4-core/Parameter/Parameter.h"

class DspArchive;

// Every unit's archive code is made of these. Reading takes the current value, overwrites it
// from the key named like the parameter when the archive has a readable one, and then always
// initialises the parameter with the result (so a missing key re-initialises and notifies).
// Writing stores the current value under the parameter's name.
DspArchive& readParameterFromArchive(DspArchive& archive, Parameter<bool>& parameter);
DspArchive& readParameterFromArchive(DspArchive& archive, Parameter<int>& parameter);
DspArchive& readParameterFromArchive(DspArchive& archive, Parameter<float>& parameter);
DspArchive& readParameterFromArchive(DspArchive& archive, Parameter<std::string>& parameter);

DspArchive& writeParameterToArchive(DspArchive& archive, Parameter<bool>& parameter);
DspArchive& writeParameterToArchive(DspArchive& archive, Parameter<int>& parameter);
DspArchive& writeParameterToArchive(DspArchive& archive, Parameter<float>& parameter);
DspArchive& writeParameterToArchive(DspArchive& archive, Parameter<std::string>& parameter);
