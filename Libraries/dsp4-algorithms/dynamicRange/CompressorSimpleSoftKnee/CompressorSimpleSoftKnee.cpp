#include "dynamicRange/CompressorSimpleSoftKnee/CompressorSimpleSoftKnee.h"

#include <array>
#include <cstddef>
#include <utility>

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "CompressorSimpleSoftKnee";
constexpr std::array<float, 6> kRatios{1.0f, 2.0f, 4.0f, 6.0f, 10.0f, 1000.0f};
} // namespace

CompressorSimpleSoftKnee::CompressorSimpleSoftKnee(int blockSize, float sampleRate, float attackSec, float releaseSec,
                                                   float thresholdDb, std::string initialRatio, float kneeWidthDb)
    : sampleRate(sampleRate), blockSize(blockSize),
      compressor(blockSize, sampleRate, attackSec, releaseSec, thresholdDb, 1.0f, kneeWidthDb) {
    setAttackTime(attackSec);
    setReleaseTime(releaseSec);
    setThresholdDB(thresholdDb);
    setRatioDB(std::move(initialRatio));
    setKneeWidthDB(kneeWidthDb);
    compressor.setMakeupGainDB(0.0f, true);
    compressor.setDryWet(1.0f, true);
}

void CompressorSimpleSoftKnee::setAttackTime(float seconds) {
    compressor.setAttackTime(seconds);
    vlx::VelmarLogger::log(kTag, "attackTime=%0.3f", static_cast<double>(seconds));
}

void CompressorSimpleSoftKnee::setReleaseTime(float seconds) {
    compressor.setReleaseTime(seconds);
    vlx::VelmarLogger::log(kTag, "releaseTime=%0.3f", static_cast<double>(seconds));
}

void CompressorSimpleSoftKnee::setThresholdDB(float thresholdDb) {
    compressor.setThreshDB(thresholdDb);
    vlx::VelmarLogger::log(kTag, "threshDB=%0.3f", static_cast<double>(thresholdDb));
}

void CompressorSimpleSoftKnee::setKneeWidthDB(float kneeWidthDb) {
    compressor.setKneeWidthDB(kneeWidthDb);
    vlx::VelmarLogger::log(kTag, "kneeWidthDB=%0.3f", static_cast<double>(kneeWidthDb));
}

void CompressorSimpleSoftKnee::setRatioDB(std::string name) {
    ratioValue = 1.0f;
    bool known = false;
    for (std::size_t i = 0; i < ratioNames.size(); ++i) {
        if (name == ratioNames[i]) {
            ratioValue = kRatios[i];
            known = true;
        }
    }
    if (!known) {
        VLX_LOG_ERROR("Invalid ratioDB setting, %s", name.c_str());
    }
    ratioName = std::move(name);
    compressor.setRatioDB(ratioValue);
    vlx::VelmarLogger::log(kTag, "ratioDB=%s", ratioName.c_str());
}

void CompressorSimpleSoftKnee::setDryWet(float wet, bool immediate) {
    compressor.setDryWet(wet, immediate);
}

void CompressorSimpleSoftKnee::setMakeupGainDB(float gainDb, bool immediate) {
    compressor.setMakeupGainDB(gainDb, immediate);
}

