#pragma once

#include "filter/KestrilPEQ/KestrilPEQ.h"
#include "filter/KestrilPEQ/KestrilPEQDouble.h"

// The tone stacks of the bass amps and the studio preamp: the parametric tone control with each
// amp's band voicing (gain dB, centre Hz, Q of the low, middle and high bands; every gain starts
// at 0 dB). The voicings are held once in KestrilTonestacks.cpp; one template body serves every
// amp. Threading and life as the base.
struct KestrilVoicing {
    KestrilPEQ::Band low;
    KestrilPEQ::Band mid;
    KestrilPEQ::Band high;
};

template <typename Base, const KestrilVoicing& Voicing> class KestrilTonestack : public Base {
public:
    KestrilTonestack(int blockSize, float sampleRate)
        : Base(blockSize, sampleRate, Voicing.low, Voicing.mid, Voicing.high) {}
};

extern const KestrilVoicing kGK800RBKVVoicing;
extern const KestrilVoicing kMonsterLiteVoicing;
extern const KestrilVoicing kOchrelKVVoicing;
extern const KestrilVoicing kDrovinV2KVVoicing;
extern const KestrilVoicing kStudioTubePreampVoicing;
extern const KestrilVoicing kSVTBlueLineVoicing;

using GK800RBKVTonestack = KestrilTonestack<KestrilPEQ, kGK800RBKVVoicing>;
using MonsterLiteTonestack = KestrilTonestack<KestrilPEQ, kMonsterLiteVoicing>;
using OchrelKVTonestack = KestrilTonestack<KestrilPEQ, kOchrelKVVoicing>;
using DrovinV2KVTonestack = KestrilTonestack<KestrilPEQ, kDrovinV2KVVoicing>;
using StudioTubePreampTonestack = KestrilTonestack<KestrilPEQDouble, kStudioTubePreampVoicing>;
using SVTBlueLineTonestack = KestrilTonestack<KestrilPEQDouble, kSVTBlueLineVoicing>;
