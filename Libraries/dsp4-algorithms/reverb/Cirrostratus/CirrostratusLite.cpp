/*
 * Runs a stereo reverb block by block through the step functions of cirrostratus::Steps, which are
 * handed this object and work on its own fields. The constructor prepares the curves, shelves and
 * gates, then gives each control its starting value through the public setters. Each block passes
 * through the network, the gates and the output mix in that order.
 */
#include "reverb/Cirrostratus/CirrostratusLite.h"

// The mix gains advance once per block, so their smoothers are given the block rate: 48000 Hz with
// 64 samples makes 750 Hz.
CirrostratusLite::CirrostratusLite(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), dryGain(sampleRate / static_cast<float>(blockSize)),
      wetGain(sampleRate / static_cast<float>(blockSize)), mixTaper("t35", 0.5f),
      lowCutLeft(550.0f, sampleRate, blockSize), lowCutRight(550.0f, sampleRate, blockSize),
      core(sampleRate, 100.0f, 0.997f), gateLeft(sampleRate, 0.1f), gateRight(sampleRate, 0.1f),
      highCutLeft(22000.0f, sampleRate, blockSize), highCutRight(22000.0f, sampleRate, blockSize),
      reverbLeft(static_cast<std::size_t>(blockSize), 0.0f), reverbRight(static_cast<std::size_t>(blockSize), 0.0f),
      gatedLeft(static_cast<std::size_t>(blockSize), 0.0f), gatedRight(static_cast<std::size_t>(blockSize), 0.0f),
      decayTaper("t20r"), highCutTaper("t5r"), lowCutTaper("t20") {
    // Must precede the setters, since damping and modulation are looked up in these curves.
    cirrostratus::Steps::initCurves(*this);
    cirrostratus::Steps::initShelvesAndGates(*this);
    setMix(1.0f, false);
    setDecay(0.67f);
    setModulation(0.25f);
    setDamping(0.0f);
    // Below the 0.01 limit, so the gates start open.
    setGate(0.0f);
    setHighCut(0.0f);
    setLowCut(0.22f);
}

CirrostratusLite::~CirrostratusLite() { cirrostratus::Steps::releaseCurvesAndTapers(*this); }

// The dry inputs are the network's input and the gates' key.
void CirrostratusLite::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    cirrostratus::Steps::runNetwork(*this, inLeft, inRight);
    cirrostratus::Steps::runGates(*this, inLeft, inRight);
    // Comes last because the outputs may be the input buffers: the network and gates need the dry
    // input before it is overwritten.
    cirrostratus::Steps::runOutput(*this, dry, wet, inLeft, inRight, outLeft, outRight);
}

void CirrostratusLite::setMix(float value, bool immediate) {
    cirrostratus::Steps::applyMixLaw(*this, value, immediate, dryGain, wetGain);
}

void CirrostratusLite::setDecay(float value) { cirrostratus::Steps::setDecay(*this, value); }
void CirrostratusLite::setDamping(float value) { cirrostratus::Steps::setDamping(*this, value); }
void CirrostratusLite::setModulation(float value) { cirrostratus::Steps::setModulation(*this, value); }
void CirrostratusLite::setGate(float value) { cirrostratus::Steps::setGate(*this, value); }
void CirrostratusLite::setHighCut(float value) { cirrostratus::Steps::setHighCut(*this, value); }
void CirrostratusLite::setLowCut(float value) { cirrostratus::Steps::setLowCut(*this, value); }
