#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopAudioBufferStorage.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"

struct DspUnitDatabaseEntry;

// The blocks that place the device's effects loops 3 and 4 in a signal chain: ACD_FxLoop3 and
// ACD_FxLoop4 (one loop each, mono) and ACD_FxLoop3_4 (both loops as one stereo loop).
//
// A unit claims its loop's buffers from FxLoopAudioBufferStorage when it is built. The unit
// built last for a loop owns it; from its next block on an older unit of the same loop writes no
// send buffer and fades its output out from its last sample (3.2 ms time constant), and it
// stays silent for the rest of its life.
//
// The send is scaled by 1/4.2 and the return by 4.2, so a loop patched straight through has
// unity gain. Clip flags are raised by a return sample (clip in) or a send-side sample (clip
// out) of magnitude 1 or more, and stay raised until their parameter is set or initialised.
//
// Parameters, each a bool, registered in this order where the unit has them: clipcheckin,
// clipcheckout (reading gives the flag; any set or init clears it), trails (true selects the
// "Pre" bypass form, so the loop's output rings out after a bypass; false "Post"), jackdetect3,
// jackdetect4 (true: the loop's jacks are in use; false: the input passes by the loop).
//
// Threading: built and run on the thread that owns their unit host.
class FxLoopUnit : public DspUnitBypassStereo {
public:
    ~FxLoopUnit() override;

    void reset() override {}
    void setArchiveHook(DspArchive& archive) override;
    void getArchiveHook(DspArchive& archive) override;

protected:
    enum class Control { ClipCheckIn, ClipCheckOut, Trails, JackDetect3, JackDetect4 };

    // `logTag` is the model's class name. Claims `indexes` (ascending) in one step.
    FxLoopUnit(const char* logTag, std::string name, int blockSize, float sampleRate,
               std::initializer_list<Control> controls, std::initializer_list<int> indexes);

    // Whether the unit still owns every index it claimed. Once it does not, it fills the
    // outputs with the next block of its fade-out and answers false for good.
    bool ownsLoop(float* outL, float* outR);
    // Starts a later fade-out from these output samples.
    void followOutputs(float left, float right);
    // The buffer of a claimed index, in claim order.
    float* buffer(std::size_t claimPosition) const { return claims[claimPosition].address; }

    bool clipIn = false;
    bool clipOut = false;
    bool trails = false;
    bool jackDetect3 = true;
    bool jackDetect4 = true;

private:
    class ControlSlot;

    bool controlValue(Control control);
    void applyControl(Control control, bool value, bool isInit);

    const char* logTag;
    SmoothedValue leftOutput;
    SmoothedValue rightOutput;
    std::vector<FxLoopAudioBufferStorage::Claim> claims;
    bool active = true;
    std::vector<std::unique_ptr<Parameter<bool>>> ownParameters; // in registration order
};

// One loop as a mono block: the two inputs are averaged into the send, the return feeds both
// outputs, and a 10 Hz DC blocker sits on each side of the loop.
class FxLoopMonoUnit : public FxLoopUnit {
public:
    void processStereo(float* inL, float* inR, float* outL, float* outR) override;

protected:
    // `loop` is 3 or 4.
    FxLoopMonoUnit(const char* logTag, int loop, std::string name, int blockSize, float sampleRate);

private:
    bool& jackDetect;
    OnePoleLag sendLag;
    OnePoleLag returnLag;
    std::vector<float> blockBuffer; // the mono input of the last block
};

class ACD_FxLoop3 : public FxLoopMonoUnit {
public:
    ACD_FxLoop3(std::string name, int blockSize, float sampleRate);
    ~ACD_FxLoop3() override;

    // The factory record under "ACD_FxLoop3".
    static const DspUnitDatabaseEntry& databaseEntry();
};

class ACD_FxLoop4 : public FxLoopMonoUnit {
public:
    ACD_FxLoop4(std::string name, int blockSize, float sampleRate);
    ~ACD_FxLoop4() override;

    // The factory record under "ACD_FxLoop4".
    static const DspUnitDatabaseEntry& databaseEntry();
};

// Loops 3 and 4 as one stereo loop: loop 3 carries the left channel, loop 4 the right. No DC
// blocking. A loop whose jacks are not in use passes its channel by and sends silence.
class ACD_FxLoop3_4 : public FxLoopUnit {
public:
    ACD_FxLoop3_4(std::string name, int blockSize, float sampleRate);
    ~ACD_FxLoop3_4() override;

    void processStereo(float* inL, float* inR, float* outL, float* outR) override;

    // The factory record under "ACD_FxLoop3_4".
    static const DspUnitDatabaseEntry& databaseEntry();
};
