#pragma once

#include <cstddef>
#include <vector>

#include "amp/common/PowerSupply.h"

// The sag supplies of the amps that use PowerSupply: each amp's three sag settings (the rows its
// setSag control selects) and its fixed output gain, held once in AmpPowerSupplies.cpp. One
// template body serves every amp; the names below are the amps' supplies.
//
// Same threading as PowerSupply: the audio thread of the owning amp.
struct AmpSag {
    const char* className; // the tag of the block supplies' log records
    SagSettings rows;
    const float& outputGain; // tables/PowerSupplyConstants.h
};

// Built from setting 1; setSag clamps into 0..2 and applies that row.
template <const AmpSag& Sag> class AmpPowerSupply : public PowerSupply {
public:
    explicit AmpPowerSupply(float sampleRate) : PowerSupply(Sag.rows[1], sampleRate, Sag.outputGain) {}
    void setSag(int setting) { PowerSupply::setSag(Sag.rows, setting); }
};

// The bass amps' form: a gain buffer of one block, and process applying the sag and the output
// gain to a block in place. The buffer is allocated by the constructor; process allocates nothing.
template <const AmpSag& Sag> class AmpBlockPowerSupply : public PowerSupply {
public:
    AmpBlockPowerSupply(int blockSize, float sampleRate)
        : PowerSupply(Sag.rows[1], sampleRate, Sag.outputGain), blockSize_(blockSize > 0 ? blockSize : 0),
          gains_(static_cast<std::size_t>(blockSize_), 0.0f) {
        setSag(1);
    }
    // Logs the setting under the class name; clamps into 0..2 as the plain form.
    void setSag(int setting);
    void process(float* block) {
        processBlock(block, block + blockSize_, gains_.data());
        applyBlock(gains_.data(), block, block + blockSize_, block);
    }

private:
    int blockSize_;
    std::vector<float> gains_;
};

void logSagSetting(const char* className, int setting);

template <const AmpSag& Sag> void AmpBlockPowerSupply<Sag>::setSag(int setting) {
    logSagSetting(Sag.className, setting);
    PowerSupply::setSag(Sag.rows, setting);
}

extern const AmpSag kAc30TbSag;
extern const AmpSag kAmpeg66B15Sag;
extern const AmpSag kAmpeg66B15KVSag;
extern const AmpSag kDorrick59Sag;
extern const AmpSag kDorrickTVKVSag;
extern const AmpSag kSeprenSablin61Sag;
extern const AmpSag kWrennet57Sag;
extern const AmpSag kDR103Sag;
extern const AmpSag kSablin57Sag;
extern const AmpSag kSablin65Sag;
extern const AmpSag kMorvel65Sag;
extern const AmpSag kKdz3Sag;
extern const AmpSag kJcm800Sag;
extern const AmpSag kMonsterLiteSag;
extern const AmpSag kOr120Sag;
extern const AmpSag kPlexi87Sag;
extern const AmpSag kKelderan65Sag;
extern const AmpSag kRect2Sag;
extern const AmpSag kSVTSag;
extern const AmpSag kSilvertoneSag;
extern const AmpSag kQuenbySag;
extern const AmpSag kMorvel57Sag;

using Ac30TbPowerSupply = AmpPowerSupply<kAc30TbSag>;
using Ampeg66B15PowerSupply = AmpBlockPowerSupply<kAmpeg66B15Sag>;
using Ampeg66B15KVPowerSupply = AmpBlockPowerSupply<kAmpeg66B15KVSag>;
using Dorrick59PowerSupply = AmpPowerSupply<kDorrick59Sag>;
using DorrickTVKVPowerSupply = AmpPowerSupply<kDorrickTVKVSag>;
using SeprenSablin61PowerSupply = AmpPowerSupply<kSeprenSablin61Sag>;
using Wrennet57PowerSupply = AmpPowerSupply<kWrennet57Sag>;
// The DR103's amp selects its setting by this name: the same clamp into 0..2 and row as setSag.
class DR103PowerSupply : public AmpPowerSupply<kDR103Sag> {
public:
    using AmpPowerSupply<kDR103Sag>::AmpPowerSupply;
    void selectSettings(int index) { setSag(index); }
};
using Sablin57PowerSupply = AmpPowerSupply<kSablin57Sag>;
using Sablin65PowerSupply = AmpPowerSupply<kSablin65Sag>;
using Morvel65PowerSupply = AmpPowerSupply<kMorvel65Sag>;
using Kdz3PowerSupply = AmpPowerSupply<kKdz3Sag>;
using Jcm800PowerSupply = AmpPowerSupply<kJcm800Sag>;
using MonsterLitePowerSupply = AmpPowerSupply<kMonsterLiteSag>;
using Or120PowerSupply = AmpPowerSupply<kOr120Sag>;
using Plexi87PowerSupply = AmpPowerSupply<kPlexi87Sag>;
using Kelderan65PowerSupply = AmpPowerSupply<kKelderan65Sag>;
using Rect2PowerSupply = AmpPowerSupply<kRect2Sag>;
using SVTPowerSupply = AmpBlockPowerSupply<kSVTSag>;
using SilvertonePowerSupply = AmpPowerSupply<kSilvertoneSag>;
// Quenby's supply selects its row by the name its amp calls it with.
class QuenbyPowerSupply : public AmpPowerSupply<kQuenbySag> {
public:
    using AmpPowerSupply<kQuenbySag>::AmpPowerSupply;
    // Clamped into 0..2; attack, release, amount and shape of that row.
    void selectSetting(int row) { setSag(row); }
};
using Morvel57PowerSupply = AmpPowerSupply<kMorvel57Sag>;
