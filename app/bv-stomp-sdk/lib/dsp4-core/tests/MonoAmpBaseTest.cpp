#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DspMeasure.h"

#include "AmpUnitModels.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitAudioBufferStorage.h"

namespace {

using namespace amptest;

TEST(MonoAmpBases, NewUnitsHaveTheirControlsAndNoBypass) {
    CopyAmpKV kv;
    EXPECT_EQ(kv.getParameterList(),
              (std::vector<std::string>{"cabsimType", "clipState", "fxLoopConnected", "gatePreset", "muteInput",
                                        "muteOutput", "tapTime", "tapTimeBPM", "tapTimeBPMSeamless", "volume"}));
    EXPECT_EQ(parameter<float>(kv, "volume").get(), -80.0f);
    EXPECT_EQ(parameter<std::string>(kv, "gatePreset").get(), "off");
    EXPECT_EQ(parameter<std::string>(kv, "cabsimType").get(), "57sablin");
    EXPECT_FALSE(parameter<bool>(kv, "fxLoopConnected").get());
    EXPECT_EQ(kv.cabinets.getCurrentCab(), "57sablin");
    EXPECT_THROW(kv.getParameter("bypass"), std::runtime_error);

    CopyAmpRW rw;
    EXPECT_EQ(rw.getParameterList(),
              (std::vector<std::string>{"cabsimType", "clipState", "gatePreset", "muteInput", "muteOutput", "tapTime",
                                        "tapTimeBPM", "tapTimeBPMSeamless", "volume"}));
    EXPECT_EQ(parameter<float>(rw, "volume").get(), 0.0f);
    EXPECT_EQ(parameter<std::string>(rw, "cabsimType").get(), "57sablin");
    EXPECT_EQ(rw.cabinets.getCurrentCab(), "57sablin");
}

// The left path carries the volume; the right output is a copy of it whatever the hook wrote.
TEST(MonoAmpBases, TheRightOutputCopiesTheLeftAfterTheVolume) {
    struct Case {
        const char* unit;
        std::function<std::unique_ptr<DspUnitStereo>()> make;
        float volume;
        float gain;
    };
    const Case cases[] = {
        {"KV", [] { return std::make_unique<CopyAmpKV>(); }, -6.0f, dspmeasure::fromDb(-6.0f)},
        {"KV", [] { return std::make_unique<CopyAmpKV>(); }, 0.0f, 1.0f},
        {"RW", [] { return std::make_unique<CopyAmpRW>(); }, 0.5f, 0.3f}, // "t30": 0.3 at mid-travel
        {"RW", [] { return std::make_unique<CopyAmpRW>(); }, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DspUnitStereo> unit = c.make();
        withoutCabinet(*unit);
        parameter<float>(*unit, "volume").init(c.volume);
        HookDriver driver;
        driver.run(*unit, 0.5f, -0.9f);
        EXPECT_NEAR(driver.outL.front(), 0.5f * c.gain, 1e-6f) << c.unit << " " << c.volume;
        EXPECT_EQ(driver.outR, driver.outL) << c.unit << " " << c.volume;
    }
}

TEST(MonoAmpBases, VolumeSetGlidesOneStepPerBlock) {
    CopyAmpKV kv;
    withoutCabinet(kv);
    parameter<float>(kv, "volume").init(-20.0f);
    parameter<float>(kv, "volume").set(0.0f);
    HookDriver driver;
    driver.run(kv, 1.0f, 1.0f);
    const float first = driver.outL.front();
    EXPECT_EQ(first, driver.outL.back());
    // From 0.1 (-20 dB) towards 1 with a 0.01 s time constant at the block rate: after b blocks the
    // gap is 0.9 * exp(-b / (0.01 * 44100 / 512)), so the first block's gain is 0.71814.
    EXPECT_NEAR(first, 0.71814f, 5e-6f);
    const double blockRate = static_cast<double>(kRate) / kBlock;
    for (int b = 2; b <= 6; ++b) {
        driver.run(kv, 1.0f, 1.0f);
        EXPECT_NEAR(driver.outL.front(), 1.0 - 0.9 * std::exp(-b / (0.01 * blockRate)), 2e-6) << "block " << b;
    }
    driver.run(kv, 1.0f, 1.0f, 40);
    EXPECT_NEAR(driver.outL.front(), 1.0f, 1e-4f);
}

TEST(MonoAmpBases, AnUnknownCabinetIsStoredButKeepsTheCabinet) {
    CopyAmpKV kv;
    auto& cabsimType = parameter<std::string>(kv, "cabsimType");
    cabsimType.set("4x12m");
    EXPECT_EQ(kv.cabinets.getCurrentCab(), "4x12m");
    cabsimType.set("4X12V");
    EXPECT_EQ(cabsimType.get(), "4X12V");
    EXPECT_EQ(kv.cabinets.getCurrentCab(), "4x12m");
    cabsimType.init("2x12Jub");
    EXPECT_EQ(kv.cabinets.getCurrentCab(), "2x12Jub");

    CopyAmpRW rw;
    parameter<std::string>(rw, "cabsimType").init("nope");
    EXPECT_EQ(parameter<std::string>(rw, "cabsimType").get(), "nope");
    EXPECT_EQ(rw.cabinets.getCurrentCab(), "57sablin");
}

TEST(MonoAmpBases, ArchivesVolumeGateAndCabinetButNotTheLoop) {
    CopyAmpKV kv;
    EXPECT_EQ(archiveKeys(kv), (std::vector<std::string>{"volume", "gatePreset", "cabsimType", "model"}));
    CopyAmpRW rw;
    EXPECT_EQ(archiveKeys(rw), (std::vector<std::string>{"volume", "gatePreset", "cabsimType", "model"}));

    DspArchive archive(
        R"({"volume":-12.5,"gatePreset":"high","cabsimType":"65morvel","fxLoopConnected":true,"model":2.0})");
    kv.setArchive(archive);
    EXPECT_EQ(parameter<float>(kv, "volume").get(), -12.5f);
    EXPECT_EQ(parameter<std::string>(kv, "gatePreset").get(), "high");
    EXPECT_EQ(parameter<std::string>(kv, "cabsimType").get(), "65morvel");
    EXPECT_EQ(kv.cabinets.getCurrentCab(), "65morvel");
    EXPECT_FALSE(parameter<bool>(kv, "fxLoopConnected").get());
    EXPECT_EQ(kv.model.value, 2.0f);

    rw.setArchive(archive);
    EXPECT_EQ(parameter<float>(rw, "volume").get(), -12.5f);
    EXPECT_EQ(parameter<std::string>(rw, "gatePreset").get(), "high");
}

// A model's own "volume" (0..1) shadows the base's level in dB under that name, but the base's
// hooks still read and write the key with the base's parameter, before the model's: the archive
// keeps the model's value, and a load sets both the knob and the base's level (0.7 dB here, at
// once). Skipping the key left a shadowed KV amp at its -80 dB for good.
TEST(MonoAmpBases, AModelsOwnVolumeIsSavedLastAndALoadSetsTheBaseLevelToo) {
    KnobVolumeAmpKV source;
    EXPECT_EQ(archiveKeys(source), (std::vector<std::string>{"volume", "gatePreset", "cabsimType", "model"}));
    parameter<float>(source, "volume").set(0.7f);
    source.initVolume(-6.0f);
    DspArchive archive;
    source.getArchive(archive);
    EXPECT_FLOAT_EQ(nlohmann::json::parse(archive.toString()).at("volume").get<float>(), 0.7f);

    KnobVolumeAmpKV loaded;
    EXPECT_EQ(loaded.getVolume(), -80.0f);
    loaded.setArchive(archive);
    withoutCabinet(loaded);
    EXPECT_EQ(loaded.knobValue, 0.7f);
    EXPECT_EQ(parameter<float>(loaded, "volume").get(), 0.7f);
    EXPECT_EQ(loaded.getVolume(), 0.7f);
    HookDriver driver;
    driver.run(loaded, 0.5f, 0.5f);
    EXPECT_NEAR(driver.outL.front(), 0.5f * dspmeasure::fromDb(0.7f), 1e-6f); // not -80 dB, nor a glide

    // The base's own key, unshadowed: round trip of the level in dB, and a read that changes it.
    CopyAmpKV plain;
    parameter<float>(plain, "volume").init(-12.5f);
    DspArchive plainArchive;
    plain.getArchive(plainArchive);
    EXPECT_FLOAT_EQ(nlohmann::json::parse(plainArchive.toString()).at("volume").get<float>(), -12.5f);
    CopyAmpKV plainLoaded;
    plainLoaded.setArchive(plainArchive);
    EXPECT_EQ(plainLoaded.getVolume(), -12.5f);
    DspArchive knobArchive(R"({"volume":0.25})");
    plainLoaded.setArchive(knobArchive);
    EXPECT_EQ(plainLoaded.getVolume(), 0.25f);
}

// The loop runs only when the storage held both buffers when the unit was built; connected at
// once, the left output becomes the return scaled by +0.5 dB and the send carries the left path.
TEST(MonoAmpBases, TheKvEffectsLoopNeedsBothStorageBuffers) {
    struct Case {
        bool withSend;
        bool withReturn;
        bool loopRuns;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        std::vector<float> send(kBlock, 0.0f), ret(kBlock, 0.2f);
        DspUnitAudioBufferStorage::setAddr(2, c.withSend ? send.data() : nullptr);
        DspUnitAudioBufferStorage::setAddr(1, c.withReturn ? ret.data() : nullptr);
        CopyAmpKV kv;
        DspUnitAudioBufferStorage::setAddr(1, nullptr);
        DspUnitAudioBufferStorage::setAddr(2, nullptr);

        withoutCabinet(kv);
        parameter<float>(kv, "volume").init(0.0f);
        parameter<bool>(kv, "fxLoopConnected").init(true);
        EXPECT_TRUE(parameter<bool>(kv, "fxLoopConnected").get());
        HookDriver driver;
        driver.run(kv, 0.5f, 0.5f);
        const float expected = c.loopRuns ? 0.2f * dspmeasure::fromDb(0.5f) : 0.5f;
        EXPECT_NEAR(driver.outL[kBlock - 1], expected, 1e-6f) << c.withSend << c.withReturn;
        EXPECT_EQ(driver.outR, driver.outL);
        EXPECT_EQ(send[kBlock - 1], c.loopRuns ? 0.5f : 0.0f) << c.withSend << c.withReturn;
    }
}

// A DC input 4 dB under a gate's threshold settles at 0.2 + 10^(-4/20) of its level (the gate's
// low band), and passes at full level above it. "mid" is -78 dB on the amp base and -72 dB on the
// KV and RW bases.
TEST(MonoAmpBases, GatePresetsUseTheirBasesThresholds) {
    struct Case {
        const char* unit;
        const char* preset;
        float inputDb;
        bool below;
    };
    const Case cases[] = {
        {"amp", "mid", -76.0f, false}, {"amp", "mid", -82.0f, true}, {"amp", "super", -70.0f, true},
        {"KV", "mid", -76.0f, true},   {"KV", "mid", -68.0f, false}, {"KV", "super", -59.0f, true},
        {"RW", "low", -88.0f, true},   {"RW", "high", -64.0f, true}, {"KV", "off", -150.0f, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DspUnitStereo> unit;
        if (std::string(c.unit) == "amp") {
            unit = std::make_unique<CopyAmp>();
            parameter<float>(*unit, "outputLevel").init(1.0f);
        } else if (std::string(c.unit) == "KV") {
            unit = std::make_unique<CopyAmpKV>();
            withoutCabinet(*unit);
            parameter<float>(*unit, "volume").init(0.0f);
        } else {
            unit = std::make_unique<CopyAmpRW>();
            withoutCabinet(*unit);
            parameter<float>(*unit, "volume").init(1.0f);
        }
        parameter<std::string>(*unit, "gatePreset").set(c.preset);
        const float level = dspmeasure::fromDb(c.inputDb);
        HookDriver driver;
        driver.run(*unit, level, level, 200);
        const float expected = c.below ? 0.2f + dspmeasure::fromDb(-4.0f) : 1.0f;
        EXPECT_NEAR(driver.outL[kBlock - 1] / level, expected, 2e-3f) << c.unit << " " << c.preset << " " << c.inputDb;
    }
}

// Every amp base keys its gate by the mean of the two inputs, (inL + inR) x 0.5, taken before the
// model's hook writes the buffers it was handed (the frames run it in place). A left input above the
// "mid" threshold with a right input of a third of it, opposite, means a key 8 dB under the threshold:
// each output closes to 0.2 + 10^(-8/20) as on a unit fed that mean on both sides, which neither the
// left input alone, the plain sum (2 dB under) nor a key read after the hook (the mono models write 7
// to the right) gives.
TEST(MonoAmpBases, TheGateIsKeyedByTheInputsMeanTakenBeforeTheHook) {
    struct Case {
        const char* unit;
        float meanDb; // 8 dB under the base's "mid" threshold
    };
    const auto make = [](const std::string& kind) -> std::unique_ptr<DspUnitStereo> {
        if (kind == "amp") {
            auto unit = std::make_unique<CopyAmp>();
            parameter<float>(*unit, "outputLevel").init(1.0f);
            return unit;
        }
        std::unique_ptr<DspUnitStereo> unit;
        if (kind == "KV") {
            unit = std::make_unique<CopyAmpKV>();
            parameter<float>(*unit, "volume").init(0.0f);
        } else {
            unit = std::make_unique<CopyAmpRW>();
            parameter<float>(*unit, "volume").init(1.0f);
        }
        withoutCabinet(*unit);
        return unit;
    };
    // The unit's hook on constant inputs, its outputs its inputs.
    const auto runInPlace = [](DspUnitStereo& unit, float left, float right, std::vector<float>& l,
                               std::vector<float>& r) {
        for (int b = 0; b < 200; ++b) {
            std::fill(l.begin(), l.end(), left);
            std::fill(r.begin(), r.end(), right);
            unit.processStereo(l.data(), r.data(), l.data(), r.data());
        }
    };
    for (const Case& c : {Case{"amp", -86.0f}, Case{"KV", -80.0f}, Case{"RW", -80.0f}}) {
        SCOPED_TRACE(c.unit);
        const float mean = dspmeasure::fromDb(c.meanDb);
        std::unique_ptr<DspUnitStereo> apart = make(c.unit), alike = make(c.unit);
        parameter<std::string>(*apart, "gatePreset").set("mid");
        parameter<std::string>(*alike, "gatePreset").set("mid");
        std::vector<float> apartL(kBlock), apartR(kBlock), alikeL(kBlock), alikeR(kBlock);
        runInPlace(*apart, 3.0f * mean, -mean, apartL, apartR);
        runInPlace(*alike, mean, mean, alikeL, alikeR);
        const float closed = alikeL[kBlock - 1] / mean;
        EXPECT_NEAR(closed, 0.2f + dspmeasure::fromDb(-8.0f), 2e-3f) << "the mean lies under the threshold";
        EXPECT_NEAR(apartL[kBlock - 1] / (3.0f * mean), closed, 1e-5f);
        if (std::string(c.unit) == "amp") {
            EXPECT_NEAR(apartR[kBlock - 1] / -mean, alikeR[kBlock - 1] / mean, 1e-5f) << "the right gate";
        } else {
            EXPECT_EQ(apartR, apartL) << "the right output copies the left";
        }
    }
}

} // namespace
