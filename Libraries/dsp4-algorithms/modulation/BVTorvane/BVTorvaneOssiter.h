#pragma once

// The BV rotating-baffle cabinet is declared with the Ossiter on their shared base.
#include "modulation/Torvane/TorvaneOssiter.h"
