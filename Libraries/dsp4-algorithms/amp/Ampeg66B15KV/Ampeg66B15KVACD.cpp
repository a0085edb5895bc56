/*
 * Builds the shared Ampeg66B15 path with this model's tags, scaling and supply, and forwards its
 * gain and jack setters to the core.
 */
#include "amp/Ampeg66B15KV/Ampeg66B15KVACD.h"

#include "dsp4-utility/VelmarLogger.h"

// The two output scales multiply to 0.05 x 4.24 = 0.212 in process(); processMono() applies
// neither.
Ampeg66B15KVACD::Ampeg66B15KVACD(int blockSize, float sampleRate, float sysFloatToVolts)
    : Ampeg66B15Core(blockSize, sampleRate, sysFloatToVolts, "RUVO_Ampeg66B15KVACD", "Ampeg66B15KVPreamp", 0.05f,
                     4.24f),
      supply_(blockSize > 0 ? blockSize : 0, sampleRate) {
    setBass(0.5f, true);
    setMid(0.5f, true);
    setTreb(0.5f, true);
    setInputJack("bass");
    supply_.setSag(1);
}

void Ampeg66B15KVACD::setGain(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "Volume set, %f", static_cast<double>(value));
    setPreampGain(value, immediate);
}

void Ampeg66B15KVACD::setInputJack(const std::string& jack) {
    selectInputJack(jack, VLX_SOURCE_PATH, kInvalidJackLine);
}
