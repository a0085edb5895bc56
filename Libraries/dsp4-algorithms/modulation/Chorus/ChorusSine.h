#pragma once

// The sine chorus unit's class: the stereo chorus swept by two sine oscillators, which the
// modulated halls and Cloud run too, and so a stage of the common library.
#include "common/ChorusSine.h"
