#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"

namespace acd {

void addOwnParameter(DspUnit& unit, IParameter& parameter) {
    if (unit.checkReservedParameter(&parameter, false)) {
        unit.addParameter(&parameter);
    } else {
        unit.addReservedParameter(&parameter);
    }
}

} // namespace acd
