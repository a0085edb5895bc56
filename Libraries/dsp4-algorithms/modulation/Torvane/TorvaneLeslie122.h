#pragma once

// The 122-type rotary cabinet is declared with the 147 type on their shared base.
#include "modulation/Torvane/TorvaneLeslie.h"
