#pragma once

#include "dsp4-math/SVResponses.h"
