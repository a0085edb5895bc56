/*
 * Sends audio out through effects loops 3 and 4 and brings it back, with one unit per loop and one
 * for both. A unit claims its buffers when it is built, so setAddr must have registered them by
 * then. Each processStereo first asks ownsLoop: while the claims hold, it fills the send buffer,
 * makes the output from the return buffer and passes its last samples to followOutputs; once a
 * later unit has claimed an index, the output fades from those samples to silence. The switches
 * and clip flags are parameters that reach the unit through ControlSlot.
 */
#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopUnits.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"
#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// 1/4.2 on the way out, 4.2 on the way back.
constexpr float kSendGain = 0.23809525f;
// The product with kSendGain is 1, so a loop that returns what it was sent comes back at its input
// level.
constexpr float kReturnGain = 4.2f;
constexpr float kDcBlockerHz = 10.0f;
// A 3.2 ms time constant.
constexpr float kFadeCutoffHz = 49.73592f;

struct ControlInfo {
    const char* id;
    const char* logLabel;
};

// Indexed by FxLoopUnit::Control.
constexpr ControlInfo kControls[] = {
    {"clipcheckin", "Clip Check In"}, {"clipcheckout", "Clip Check Out"}, {"trails", "Trails"},
    {"jackdetect3", "Jack Detect 3"}, {"jackdetect4", "Jack Detect 4"},
};
// Checks the number of entries only; their order must be kept in step with the enum by hand, as
// the lookups cast a Control to an index.
static_assert(sizeof kControls / sizeof kControls[0] == 5, "one entry per FxLoopUnit::Control");

int returnIndexOf(int loop) {
    return loop == 3 ? FxLoopAudioBufferStorage::kLoop3Return : FxLoopAudioBufferStorage::kLoop4Return;
}

int sendIndexOf(int loop) {
    return loop == 3 ? FxLoopAudioBufferStorage::kLoop3Send : FxLoopAudioBufferStorage::kLoop4Send;
}

// A negative size cast straight to size_t would become a huge one; here -1 gives 0 and an empty
// buffer.
std::size_t samples(int blockSize) {
    return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0);
}

} // namespace

// Binds one of the unit's switches to its parameter.
class FxLoopUnit::ControlSlot : public PropertySlotBase<bool> {
public:
    ControlSlot(FxLoopUnit* owner, Control control) : owner(owner), control(control) {}

    bool get() override { return owner->controlValue(control); }
    void set(bool value) override { owner->applyControl(control, value, false); }
    void init(bool value) override { owner->applyControl(control, value, true); }
    PropertySlotBase<bool>* clone() const override { return new ControlSlot(owner, control); }

private:
    FxLoopUnit* owner; // not owned
    Control control;
};

FxLoopUnit::FxLoopUnit(const char* logTag, std::string name, int blockSize, float sampleRate,
                       std::initializer_list<Control> controls, std::initializer_list<int> indexes)
    : DspUnitBypassStereo(std::move(name), blockSize, sampleRate), logTag(logTag),
      leftOutput(kFadeCutoffHz, sampleRate), rightOutput(kFadeCutoffHz, sampleRate),
      claims(FxLoopAudioBufferStorage::claim(indexes)) {
    for (Control control : controls) {
        const char* id = kControls[static_cast<int>(control)].id;
        // The parameter lives on the heap, so the pointer given to addParameter stays valid when
        // ownParameters grows.
        ownParameters.push_back(std::make_unique<Parameter<bool>>(id, Property<bool>(new ControlSlot(this, control))));
        addParameter(ownParameters.back().get());
    }
}

FxLoopUnit::~FxLoopUnit() = default;

void FxLoopUnit::setArchiveHook(DspArchive& archive) {
    for (const auto& parameter : ownParameters) {
        readParameterFromArchive(archive, *parameter);
    }
}

void FxLoopUnit::getArchiveHook(DspArchive& archive) {
    for (const auto& parameter : ownParameters) {
        writeParameterToArchive(archive, *parameter);
    }
}

// Clears active at the first lost claim and does not ask the claims again afterwards. A slot
// filled with a null address counts as lost too, so a unit built before setAddr falls silent from
// its first block.
bool FxLoopUnit::ownsLoop(float* outL, float* outR) {
    if (active) {
        for (const FxLoopAudioBufferStorage::Claim& claim : claims) {
            if (!FxLoopAudioBufferStorage::stillHolds(claim)) {
                active = false;
                break;
            }
        }
    }
    if (active) {
        return true;
    }
    // From here on the input is not heard: the outputs run from the last followOutputs values
    // towards 0, with a time constant of about 154 samples at 48 kHz.
    leftOutput.setTarget(0.0f);
    rightOutput.setTarget(0.0f);
    for (int i = 0; i < blockSize; ++i) {
        outL[i] = leftOutput.process();
        outR[i] = rightOutput.process();
    }
    return false;
}

// Called with the last sample of each processed block, so that a later fade starts at the level
// last heard instead of with a jump.
void FxLoopUnit::followOutputs(float left, float right) {
    leftOutput.setCurrent(left);
    rightOutput.setCurrent(right);
}

bool FxLoopUnit::controlValue(Control control) {
    switch (control) {
    case Control::ClipCheckIn:
        return clipIn;
    case Control::ClipCheckOut:
        return clipOut;
    case Control::Trails:
        return trails;
    case Control::JackDetect3:
        return jackDetect3;
    case Control::JackDetect4:
        return jackDetect4;
    }
    return false;
}

// ControlSlot::set and init both end here and change the unit alike; isInit only picks the word in
// the log. For the clip controls true and false do the same: processStereo raises a flag, and this
// method lowers it.
void FxLoopUnit::applyControl(Control control, bool value, bool isInit) {
    vlx::VelmarLogger::log(logTag, "%s %s, %d", kControls[static_cast<int>(control)].logLabel, isInit ? "init" : "set",
                           value ? 1 : 0);
    switch (control) {
    case Control::ClipCheckIn:
        clipIn = false; // a read-out acknowledges the clip, whatever value it carries
        break;
    case Control::ClipCheckOut:
        clipOut = false;
        break;
    case Control::Trails:
        trails = value;
        setBypassType(value ? "Pre" : "Post");
        break;
    case Control::JackDetect3:
        jackDetect3 = value;
        break;
    case Control::JackDetect4:
        jackDetect4 = value;
        break;
    }
}

// The index order matters: processStereo takes buffer(0) as the return and buffer(1) as the send.
FxLoopMonoUnit::FxLoopMonoUnit(const char* logTag, int loop, std::string name, int blockSize, float sampleRate)
    : FxLoopUnit(logTag, std::move(name), blockSize, sampleRate,
                 {Control::ClipCheckIn, Control::ClipCheckOut, Control::Trails,
                  loop == 3 ? Control::JackDetect3 : Control::JackDetect4},
                 {returnIndexOf(loop), sendIndexOf(loop)}),
      jackDetect(loop == 3 ? jackDetect3 : jackDetect4), sendLag(kDcBlockerHz, sampleRate, 0.0f),
      returnLag(kDcBlockerHz, sampleRate, 0.0f), blockBuffer(samples(blockSize), 0.0f) {}

// Works in place: outL and outR may be inL and inR.
void FxLoopMonoUnit::processStereo(float* inL, float* inR, float* outL, float* outR) {
    // ownsLoop comes first because it writes the fade itself. An empty block must leave before
    // last becomes -1.
    if (!ownsLoop(outL, outR) || blockSize <= 0) {
        return;
    }
    const int last = blockSize - 1;
    if (!jackDetect) {
        for (int i = 0; i < blockSize; ++i) {
            outL[i] = inL[i];
            outR[i] = inR[i];
        }
        followOutputs(outL[last], outR[last]);
        return;
    }

    float* returnBuffer = buffer(0);
    float* sendBuffer = buffer(1);
    float* mono = blockBuffer.data();
    for (int i = 0; i < blockSize; ++i) {
        // The average of 1.2 and 0.6 is 0.9, so one loud side alone need not raise the clip flag,
        // which stays up once set.
        mono[i] = 0.5f * (inL[i] + inR[i]);
        clipOut = clipOut || std::fabs(mono[i]) >= 1.0f;
    }
    sendLag.processHighPass(mono, mono + blockSize, sendBuffer);
    for (int i = 0; i < blockSize; ++i) {
        sendBuffer[i] *= kSendGain;
    }
    for (int i = 0; i < blockSize; ++i) {
        // Tested before the gain: a return sample of 0.5 becomes 2.1 and still does not count as a
        // clip.
        clipIn = clipIn || std::fabs(returnBuffer[i]) >= 1.0f;
        outL[i] = returnBuffer[i] * kReturnGain;
    }
    returnLag.processHighPass(outL, outL + blockSize, outL);
    for (int i = 0; i < blockSize; ++i) {
        outR[i] = outL[i];
    }
    followOutputs(outL[last], outR[last]);
}

ACD_FxLoop3::ACD_FxLoop3(std::string name, int blockSize, float sampleRate)
    : FxLoopMonoUnit("ACD_FxLoop3", 3, std::move(name), blockSize, sampleRate) {}

ACD_FxLoop3::~ACD_FxLoop3() = default;

const DspUnitDatabaseEntry& ACD_FxLoop3::databaseEntry() {
    // The static entry is built once, on the first call, and the reference stays valid until the
    // program ends.
    static const DspUnitDatabaseEntry entry{"ACD_FxLoop3",
                                            [](std::string name, int blockSize, float sampleRate) -> IDspUnit* {
                                                return new ACD_FxLoop3(std::move(name), blockSize, sampleRate);
                                            },
                                            nullptr};
    return entry;
}

ACD_FxLoop4::ACD_FxLoop4(std::string name, int blockSize, float sampleRate)
    : FxLoopMonoUnit("ACD_FxLoop4", 4, std::move(name), blockSize, sampleRate) {}

ACD_FxLoop4::~ACD_FxLoop4() = default;

const DspUnitDatabaseEntry& ACD_FxLoop4::databaseEntry() {
    static const DspUnitDatabaseEntry entry{"ACD_FxLoop4",
                                            [](std::string name, int blockSize, float sampleRate) -> IDspUnit* {
                                                return new ACD_FxLoop4(std::move(name), blockSize, sampleRate);
                                            },
                                            nullptr};
    return entry;
}

// Claims both loops, so building it silences earlier units of either, and a later unit for just
// one loop makes this one fade out on both sides. The index order must match buffer(0) to
// buffer(3) in processStereo.
ACD_FxLoop3_4::ACD_FxLoop3_4(std::string name, int blockSize, float sampleRate)
    : FxLoopUnit(
          "ACD_FxLoop3_4", std::move(name), blockSize, sampleRate,
          {Control::ClipCheckIn, Control::ClipCheckOut, Control::Trails, Control::JackDetect3, Control::JackDetect4},
          {FxLoopAudioBufferStorage::kLoop3Return, FxLoopAudioBufferStorage::kLoop3Send,
           FxLoopAudioBufferStorage::kLoop4Return, FxLoopAudioBufferStorage::kLoop4Send}) {}

ACD_FxLoop3_4::~ACD_FxLoop3_4() = default;

// Works in place: outL and outR may be inL and inR.
void ACD_FxLoop3_4::processStereo(float* inL, float* inR, float* outL, float* outR) {
    if (!ownsLoop(outL, outR) || blockSize <= 0) {
        return;
    }
    float* return3 = buffer(0);
    float* send3 = buffer(1);
    float* return4 = buffer(2);
    float* send4 = buffer(3);
    for (int i = 0; i < blockSize; ++i) {
        // Both inputs are copied before either output is written, as they may share memory.
        const float left = inL[i];
        const float right = inR[i];
        // The jacks are independent: with only jack 3 detected, left goes through loop 3, while
        // right passes straight through and send 4 gets silence.
        send3[i] = jackDetect3 ? left * kSendGain : 0.0f;
        outL[i] = jackDetect3 ? return3[i] * kReturnGain : left;
        send4[i] = jackDetect4 ? right * kSendGain : 0.0f;
        outR[i] = jackDetect4 ? return4[i] * kReturnGain : right;
        clipOut = clipOut || std::fabs(send3[i]) >= 1.0f || std::fabs(send4[i]) >= 1.0f;
        clipIn = clipIn || std::fabs(return3[i]) >= 1.0f || std::fabs(return4[i]) >= 1.0f;
    }
    followOutputs(outL[blockSize - 1], outR[blockSize - 1]);
}

const DspUnitDatabaseEntry& ACD_FxLoop3_4::databaseEntry() {
    static const DspUnitDatabaseEntry entry{"ACD_FxLoop3_4",
                                            [](std::string name, int blockSize, float sampleRate) -> IDspUnit* {
                                                return new ACD_FxLoop3_4(std::move(name), blockSize, sampleRate);
                                            },
                                            nullptr};
    return entry;
}
