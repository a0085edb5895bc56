#pragma once

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-utility/VelmarLogger.h"

// The input and output mutes of the stereo unit bases. The stereo base and the bypass base each
// keep their own flags and gain smoothers (a bypass unit's replace the stereo base's), but drive
// them the same way: a set glides the gain, an init also starts it from silence.
namespace unitmutes {

// `what` is "MuteInput" or "MuteOutput"; `jump` is true for an init.
inline void apply(const char* tag, const char* what, bool muted, bool jump, bool& flag, SmoothedValue& gain) {
    vlx::VelmarLogger::log(tag, "%s %s, %d", what, jump ? "init" : "set", muted ? 1 : 0);
    flag = muted;
    gain.setTarget(muted ? 0.0f : 1.0f);
    if (jump) {
        gain.setCurrent(0.0f);
    }
}

// Returns the clip flag and clears it.
inline bool takeClipFlag(bool& clipFlag) {
    const bool clipped = clipFlag;
    clipFlag = false;
    return clipped;
}

} // namespace unitmutes
