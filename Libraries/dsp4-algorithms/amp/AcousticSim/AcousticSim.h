#pragma once

#include <array>
#include <vector>

#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BlockClipper.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"
#include "dynamicRange/Compressor/Compressor.h"

// The body models of the acoustic simulator: six banks of resonant filters (tables::kAcousticSimBanks),
// every filter of every bank built at construction, the selected bank run over a block in place.
// A type outside 1 .. 5 selects bank 0.
class AcousticSimPreFilter {
public:
    AcousticSimPreFilter(int blockSize, float sampleRate);
    void process(float* block);
    void select(int type) { selected_ = type >= 1 && type <= 5 ? type : 0; }
    int selected() const { return selected_; }
    void reset();

private:
    int blockSize_;
    int selected_ = 0;
    std::array<std::vector<BiQuad>, 6> sections_;
    ChamberlinSvf highPass_;
    SVHighShelf highShelf_;
};

// The acoustic simulator: an electric guitar made to sound acoustic. The mono mix is compressed
// (ratio 14 above -30 dB, +6 dB make-up), scaled by the gain (20 x position), shaped by the selected
// body model and the three-band tone stack, scaled to the output and held within -5 .. 5. A change of
// body model with immediate false fades the output out (20 Hz), swaps the bank at the first block
// that starts below 1e-5, and fades back in. Both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN gain is ignored; the tone controls take NaN as 0.
class AcousticSim : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    AcousticSim(int blockSize, float sampleRate, float fullScale)
        : AcousticSim(blockSize, sampleRate, fullScale, 1.7298163f) {}

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setPreFiltType(int type, bool immediate);

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The mono form: one block of blockSize samples from first into out (they may be one buffer),
    // without the stereo mix and copy.
    void process(const float* first, const float* last, float* out);
    void reset();

    int selectedBank() const { return preFilter_.selected(); }

protected:
    AcousticSim(int blockSize, float sampleRate, float fullScale, float outputGain);

private:
    int blockSize_;
    float inputScale_;
    float outputGain_;
    AcousticSimPreFilter preFilter_;
    ThreeDli tone_;
    SmoothedValue gain_;
    SmoothedValue fade_;
    int pendingType_ = 0;
    bool switchPending_ = false;
    std::vector<float> work_;
    std::vector<float> mono_;
    Compressor compressor_;
    BlockClipper clipper_;
};
