#pragma once

// The step filter unit's class: the eight-step sequenced stereo filter, which the step-filter
// delay runs on its repeats too, and so a stage of the common library.
#include "common/StepFilter.h"
