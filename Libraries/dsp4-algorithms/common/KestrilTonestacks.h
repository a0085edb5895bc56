#pragma once

#include "filter/KestrilPEQ/KestrilPEQ.h"
#include "filter/KestrilPEQ/KestrilPEQDouble.h"

// The tone stacks of the bass amps and the studio preamp: the parametric tone control with each
// amp's band voicing (gain dB, centre Hz, Q of the low, middle and high bands; every gain starts
// at 0 dB). The voicings are held once in KestrilTonestacks.cpp. Each amp's tone stack is a class
// of its own name over the base control, adding nothing but its voicing. Threading and life as the
// base.
struct KestrilVoicing {
    KestrilPEQ::Band low;
    KestrilPEQ::Band mid;
    KestrilPEQ::Band high;
};

extern const KestrilVoicing kGK800RBKVVoicing;
extern const KestrilVoicing kMonsterLiteVoicing;
extern const KestrilVoicing kOchrelKVVoicing;
extern const KestrilVoicing kDrovinV2KVVoicing;
extern const KestrilVoicing kStudioTubePreampVoicing;
extern const KestrilVoicing kSVTBlueLineVoicing;

class GK800RBKVTonestack : public KestrilPEQ {
public:
    GK800RBKVTonestack(std::int32_t blockSize, float sampleRate)
        : KestrilPEQ(blockSize, sampleRate, kGK800RBKVVoicing.low, kGK800RBKVVoicing.mid, kGK800RBKVVoicing.high) {}
};

class MonsterLiteTonestack : public KestrilPEQ {
public:
    MonsterLiteTonestack(std::int32_t blockSize, float sampleRate)
        : KestrilPEQ(blockSize, sampleRate, kMonsterLiteVoicing.low, kMonsterLiteVoicing.mid,
                     kMonsterLiteVoicing.high) {}
};

class OchrelKVTonestack : public KestrilPEQ {
public:
    OchrelKVTonestack(std::int32_t blockSize, float sampleRate)
        : KestrilPEQ(blockSize, sampleRate, kOchrelKVVoicing.low, kOchrelKVVoicing.mid, kOchrelKVVoicing.high) {}
};

class DrovinV2KVTonestack : public KestrilPEQ {
public:
    DrovinV2KVTonestack(std::int32_t blockSize, float sampleRate)
        : KestrilPEQ(blockSize, sampleRate, kDrovinV2KVVoicing.low, kDrovinV2KVVoicing.mid, kDrovinV2KVVoicing.high) {}
};

class StudioTubePreampTonestack : public KestrilPEQDouble {
public:
    StudioTubePreampTonestack(std::int32_t blockSize, float sampleRate)
        : KestrilPEQDouble(blockSize, sampleRate, kStudioTubePreampVoicing.low, kStudioTubePreampVoicing.mid,
                           kStudioTubePreampVoicing.high) {}
};

class SVTBlueLineTonestack : public KestrilPEQDouble {
public:
    SVTBlueLineTonestack(std::int32_t blockSize, float sampleRate)
        : KestrilPEQDouble(blockSize, sampleRate, kSVTBlueLineVoicing.low, kSVTBlueLineVoicing.mid,
                           kSVTBlueLineVoicing.high) {}
};
