#pragma once

// The 147-type rotary cabinet is declared with the 122 type on their shared base.
#include "modulation/Torvane/TorvaneLeslie.h"
