// The units whose handlers do more than store and forward: the synths' preset control (built-in
// sounds, the custom snapshot kept on load, the reset to "Custom" that tells no observer) and the
// hand-written parts of the CE3 chorus (its stereo flag) and the VB2 vibrato (its bypass, which its
// algorithm sees too).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/Acds/modulation/ACD_VibratoVB2.h"
#include "dsp4-acd/Catalogue/effects/bbdchoruses.h"
#include "dsp4-acd/Catalogue/effects/guitarsynth.h"
#include "dsp4-acd/Catalogue/effects/guitarsynthlite.h"
#include "dsp4-acd/Catalogue/effects/wavemorphsynth.h"
#include "dsp4-acd/Catalogue/twins/TwinUnits.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "modulation/ChorusCE2/ChorusCE3.h"
#include "modulation/VibratoVB2/VibratoVB2.h"
#include "LogCapture.h"

namespace {

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;

template <typename T> class Counter : public Observer<T> {
public:
    void update(T) override { ++updates; }
    int updates = 0;
};

// Appends its control's id to a shared record at each update.
template <typename T> class Recorder : public Observer<T> {
public:
    Recorder(std::vector<std::string>& record, std::string id) : record(record), id(std::move(id)) {}
    void update(T) override { record.push_back(id); }

private:
    std::vector<std::string>& record;
    std::string id;
};

template <typename Unit> std::unique_ptr<Unit> create(const std::string& id) {
    static AcdDspUnitDatabase database;
    std::unique_ptr<Unit> unit(dynamic_cast<Unit*>(database.create(id, kBlockSize, kSampleRate)));
    EXPECT_NE(unit, nullptr) << id << " is not built as its hand-written class";
    return unit;
}

template <typename T> Parameter<T>& parameter(IDspUnit& unit, const std::string& name) {
    return dynamic_cast<Parameter<T>&>(*unit.getParameter(name));
}

// A sound control's value as a number, whatever its value type.
float numberOf(IDspUnit& unit, const std::string& name) {
    IParameter* found = unit.getParameter(name);
    if (auto* whole = dynamic_cast<Parameter<int>*>(found)) {
        return static_cast<float>(whole->get());
    }
    return dynamic_cast<Parameter<float>&>(*found).get();
}

// One LFO of a synth: its rate control, its division and the algorithm's rate setter.
struct Lfo {
    std::string rate;
    std::string division;
    std::string setter;
};

// One synth with a preset control: its unit id, its table and its LFOs in tempo-object order.
struct Synth {
    const char* id;
    const acd::SynthPresetTable& (*table)();
    std::vector<Lfo> lfos;
};

std::string nameOf(const testing::TestParamInfo<Synth>& info) { return info.param.id; }

class SynthPreset : public testing::TestWithParam<Synth> {
protected:
    void SetUp() override {
        unit = make();
        preset = &parameter<int>(*unit, "preset");
        rate = &parameter<float>(*unit, lfo().rate);
        division = &parameter<std::string>(*unit, lfo().division);
        bpm = &parameter<float>(*unit, "tapTimeBPM");
        log = logOf(*unit);
        ASSERT_NE(log, nullptr);
    }

    // Over the recording twin of its algorithm: the preset's setter calls are read whatever the
    // algorithm's status.
    std::unique_ptr<IDspUnit> make() const { return acd::twins::create(GetParam().id, kBlockSize, kSampleRate); }
    static const amp::SetterLog* logOf(IDspUnit& unit) {
        return dynamic_cast<const acd::AlgorithmSetterLogSource&>(unit).algorithmSetterLog();
    }
    const acd::SynthPresetTable& table() const { return GetParam().table(); }
    // The first LFO's (the one a tap sets).
    const Lfo& lfo() const { return GetParam().lfos.front(); }
    float valueIn(const acd::SynthSound& sound, const std::string& id) const {
        const auto& ids = table().soundControls;
        return sound.values.at(static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin()));
    }

    // Every sound control holds the sound's value, each LFO's rate setter received the rate last
    // sent and the master volume the flag false (even when loaded). Every setter the sound called
    // with a flag had it false, but the wave-morph synth's rate from the custom sound's division,
    // which jumps (`fromSnapshot`: the sound is the custom one).
    void expectSound(IDspUnit& target, const acd::SynthSound& sound, const std::string& where,
                     bool fromSnapshot = false) {
        for (std::size_t i = 0; i < table().soundControls.size(); ++i) {
            const std::string& id = table().soundControls[i];
            EXPECT_FLOAT_EQ(numberOf(target, id), sound.values[i]) << where << ": " << id;
        }
        const amp::SetterLog& targetLog = *logOf(target);
        ASSERT_EQ(sound.rates.size(), GetParam().lfos.size());
        for (std::size_t n = 0; n < sound.rates.size(); ++n) {
            const Lfo& each = GetParam().lfos[n];
            const acd::SynthRate& expected = sound.rates[n];
            Parameter<float>& targetRate = parameter<float>(target, each.rate);
            EXPECT_EQ(parameter<std::string>(target, each.division).get(), expected.division)
                << where << ": " << each.rate;
            if (expected.division == "off") {
                EXPECT_NEAR(targetRate.get(), expected.rateHz, 1e-4f) << where << ": " << each.rate;
            }
            ASSERT_NE(targetLog.lastCallOf(each.setter), nullptr) << where;
            EXPECT_NEAR(std::get<float>(targetLog.lastCallOf(each.setter)->value), targetRate.get(), 1e-4f)
                << where << ": " << each.setter;
        }
        const amp::SetterCall* volume = targetLog.lastCallOf("setMasterVolume");
        ASSERT_NE(volume, nullptr) << where;
        EXPECT_FLOAT_EQ(std::get<float>(volume->value), sound.values.back()) << where;
        EXPECT_EQ(volume->flag, amp::SetterFlag::cleared) << where;
        const std::vector<std::string>& recent = targetLog.recentCalls();
        const std::size_t applied = std::min(recent.size(), table().soundControls.size() + sound.rates.size());
        for (std::size_t i = recent.size() - applied; i < recent.size(); ++i) {
            const amp::SetterCall& call = *targetLog.lastCallOf(recent[i]);
            const bool rateSetter = std::any_of(GetParam().lfos.begin(), GetParam().lfos.end(),
                                                [&](const Lfo& each) { return each.setter == call.setter; });
            const bool jumps = rateSetter && fromSnapshot && sound.rates.front().division != "off" &&
                               std::string(GetParam().id) == "ACD_WaveMorphSynth";
            if (call.flag != amp::SetterFlag::none) {
                EXPECT_EQ(call.flag, jumps ? amp::SetterFlag::set : amp::SetterFlag::cleared)
                    << where << ": " << call.setter;
            }
        }
    }

    std::unique_ptr<IDspUnit> unit;
    Parameter<int>* preset = nullptr;
    Parameter<float>* rate = nullptr;
    Parameter<std::string>* division = nullptr;
    Parameter<float>* bpm = nullptr;
    const amp::SetterLog* log = nullptr;
};

// The database builds the synth with its preset control as the twin has it: the first built-in
// sound sets every sound control there too.
TEST_P(SynthPreset, TheDatabasesUnitAppliesItsSounds) {
    static AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> real(database.create(GetParam().id, kBlockSize, kSampleRate));
    ASSERT_EQ(real->getName(), GetParam().id);
    parameter<int>(*real, "preset").set(1);
    for (std::size_t i = 0; i < table().soundControls.size(); ++i) {
        EXPECT_FLOAT_EQ(numberOf(*real, table().soundControls[i]), table().builtInSounds.front().values[i])
            << table().soundControls[i];
    }
}

// A few built-in sounds by value: the lite synth's Soaring Lead (15) spreads fully, its Wub (5)
// keeps the usual 0.7; the full synth's Massive Bass (2) spreads at 0.25.
TEST(SynthPresetValues, BuiltInSoundsSetTheirSpread) {
    static AcdDspUnitDatabase database;
    struct Case {
        const char* id;
        int preset;
        float spread;
    };
    const Case cases[] = {{"ACD_GuitarSynthLite", 15, 1.0f}, {"ACD_GuitarSynthLite", 5, 0.7f}, {"ACD_GuitarSynth", 2, 0.25f}};
    for (const Case& c : cases) {
        const std::unique_ptr<IDspUnit> unit(database.create(c.id, kBlockSize, kSampleRate));
        parameter<int>(*unit, "preset").set(c.preset);
        EXPECT_FLOAT_EQ(numberOf(*unit, "spread"), c.spread) << c.id << " sound " << c.preset;
    }
}

// Each built-in sound, set or loaded, rewrites every sound control and the LFO rate: a free
// rate as given, a division at the current tempo.
TEST_P(SynthPreset, BuiltInSoundsSetEverySoundControlAndTheRate) {
    for (std::size_t n = 0; n < table().builtInSounds.size(); ++n) {
        const int index = static_cast<int>(n) + 1;
        for (const bool init : {false, true}) {
            preset->set(0);
            bpm->set(index % 2 == 0 ? 120.0f : 90.0f);
            init ? preset->init(index) : preset->set(index);
            const std::string where = "sound " + std::to_string(index) + (init ? " (init)" : " (set)");
            EXPECT_EQ(preset->get(), index) << where;
            expectSound(*unit, table().builtInSounds[n], where);
        }
    }
    // An eighth-note triplet lasts a third of a 0.5 s beat at 120 bpm: 6 Hz.
    for (std::size_t n = 0; n < table().builtInSounds.size(); ++n) {
        if (table().builtInSounds[n].rates.front().division == "eighthNoteTriplet") {
            bpm->set(120.0f);
            preset->set(static_cast<int>(n) + 1);
            EXPECT_NEAR(rate->get(), 6.0f, 1e-3f);
        }
    }
}

TEST_P(SynthPreset, AnIndexOutsideTheTableIsStoredAndChangesNoSound) {
    preset->set(2);
    const long calls = log->callCount();
    const long presetCalls = log->lastCallOf("setPreset") != nullptr ? 1 : 0; // a synth may report it
    for (const int index : {static_cast<int>(table().builtInSounds.size()) + 1, 99, -1}) {
        preset->set(index);
        EXPECT_EQ(preset->get(), index);
    }
    EXPECT_EQ(log->callCount(), calls + 3 * presetCalls);
    expectSound(*unit, table().builtInSounds[1], "after other indices");
}

// Preset 0 starts as the unit's own sound; a load makes the loaded sound the custom one, which
// preset 0 brings back after a built-in sound; a free rate comes back as a rate.
TEST_P(SynthPreset, TheLoadedSoundIsTheCustomSnapshot) {
    preset->set(0);
    expectSound(*unit, table().initialSnapshot, "initial snapshot", true);

    parameter<float>(*unit, "attack").set(0.61f);
    parameter<float>(*unit, "mastervolume").set(0.42f);
    rate->set(3.5f);
    DspArchive written;
    unit->getArchive(written);

    const std::unique_ptr<IDspUnit> loaded = make();
    DspArchive read{written.toString()};
    loaded->setArchive(read);
    EXPECT_EQ(parameter<int>(*loaded, "preset").get(), 0);
    parameter<int>(*loaded, "preset").set(4);
    EXPECT_FLOAT_EQ(numberOf(*loaded, "attack"), valueIn(table().builtInSounds[3], "attack"));
    parameter<int>(*loaded, "preset").set(0);
    EXPECT_FLOAT_EQ(numberOf(*loaded, "attack"), 0.61f);
    EXPECT_FLOAT_EQ(numberOf(*loaded, "mastervolume"), 0.42f);
    EXPECT_NEAR(parameter<float>(*loaded, lfo().rate).get(), 3.5f, 1e-4f);
    EXPECT_EQ(parameter<std::string>(*loaded, lfo().division).get(), "off");
    EXPECT_EQ(logOf(*loaded)->lastCallOf(lfo().setter)->flag, amp::SetterFlag::cleared);

    // A loaded division is kept as a division and follows the tempo it is applied at.
    division->set("quarter");
    DspArchive withDivision;
    unit->getArchive(withDivision);
    DspArchive readDivision{withDivision.toString()};
    loaded->setArchive(readDivision);
    parameter<int>(*loaded, "preset").set(1);
    parameter<float>(*loaded, "tapTimeBPM").set(60.0f);
    parameter<int>(*loaded, "preset").set(0);
    EXPECT_EQ(parameter<std::string>(*loaded, lfo().division).get(), "quarter");
    EXPECT_NEAR(parameter<float>(*loaded, lfo().rate).get(), 1.0f, 1e-4f);
    EXPECT_EQ(logOf(*loaded)->lastCallOf(lfo().setter)->flag,
              std::string(GetParam().id) == "ACD_WaveMorphSynth" ? amp::SetterFlag::set : amp::SetterFlag::cleared);
}

// An edit after a built-in sound moves preset to 0 and changes that control alone; "Custom" then
// brings back the snapshot, not the sound the edit was made on (an edit never writes the snapshot).
TEST_P(SynthPreset, CustomAfterAnEditedSoundIsTheSnapshot) {
    const acd::SynthSound& first = table().builtInSounds.front();
    preset->set(1);
    ASSERT_EQ(preset->get(), 1);
    parameter<float>(*unit, "lpfq").set(3.0f);
    EXPECT_EQ(preset->get(), 0);
    for (std::size_t i = 0; i < table().soundControls.size(); ++i) {
        const std::string& id = table().soundControls[i];
        EXPECT_FLOAT_EQ(numberOf(*unit, id), id == "lpfq" ? 3.0f : first.values[i]) << "after the edit: " << id;
    }
    for (std::size_t n = 0; n < first.rates.size(); ++n) {
        EXPECT_EQ(parameter<std::string>(*unit, GetParam().lfos[n].division).get(), first.rates[n].division);
    }
    preset->set(0);
    EXPECT_EQ(preset->get(), 0);
    expectSound(*unit, table().initialSnapshot, "custom after an edit", true);
}

// The archive holds preset first, so a load applies the preset's sound before the stored
// values, which win; the tempo stands in for the tap time. A save right after a built-in sound
// writes its index with every value of its row (a division where the row gives one).
TEST_P(SynthPreset, TheArchiveHoldsPresetFirst) {
    for (const int index : {5, 8, 14}) {
        if (static_cast<std::size_t>(index) > table().builtInSounds.size()) {
            continue; // the wave-morph synth has five sounds
        }
        preset->set(index);
        DspArchive saved;
        unit->getArchive(saved);
        const nlohmann::json archived = nlohmann::json::parse(saved.toString());
        const std::string where = "saved after sound " + std::to_string(index);
        EXPECT_EQ(archived.at("preset").get<int>(), index) << where;
        const acd::SynthSound& sound = table().builtInSounds[static_cast<std::size_t>(index - 1)];
        for (std::size_t i = 0; i < table().soundControls.size(); ++i) {
            const std::string& id = table().soundControls[i];
            EXPECT_FLOAT_EQ(archived.at(id).get<float>(), sound.values[i]) << where << ": " << id;
        }
        for (std::size_t n = 0; n < sound.rates.size(); ++n) {
            const Lfo& each = GetParam().lfos[n];
            EXPECT_EQ(archived.at(each.division).get<std::string>(), sound.rates[n].division) << where;
            if (sound.rates[n].division == "off") {
                EXPECT_NEAR(archived.at(each.rate).get<float>(), sound.rates[n].rateHz, 1e-4f) << where;
            }
        }
    }
    preset->set(3);
    parameter<float>(*unit, "attack").set(0.33f);
    DspArchive written;
    unit->getArchive(written);
    const std::string text = written.toString();
    EXPECT_LT(text.find("\"preset\""), text.find("\"attack\"")) << text;
    EXPECT_LT(text.find("\"tapTimeBPM\""), text.find("\"" + lfo().division + "\"")) << text;
    EXPECT_EQ(text.find("\"tapTime\""), std::string::npos) << text;
}

// Editing the sound makes it custom: preset goes to 0 without telling its observers (they read 0
// when they next read it); loading, tempo changes and the preset itself leave the index.
TEST_P(SynthPreset, EditingASoundControlResetsThePresetWithoutTellingItsObservers) {
    auto* onPreset = new Counter<int>();
    preset->addOwnedObserver(onPreset);
    auto* onAttack = new Counter<float>();
    parameter<float>(*unit, "attack").addOwnedObserver(onAttack);

    struct Step {
        std::string what;
        std::function<void(IDspUnit&)> change;
        bool resets;
    };
    std::vector<Step> steps = {
        {"attack set", [](IDspUnit& u) { parameter<float>(u, "attack").set(0.3f); }, true},
        {"synthfreeze set", [](IDspUnit& u) { parameter<int>(u, "synthfreeze").set(1); }, true},
        {"tap", [](IDspUnit& u) { parameter<float>(u, "tapTime").set(0.5f); }, true},
        {"refused tap", [](IDspUnit& u) { parameter<float>(u, "tapTime").set(0.0f); }, false},
        {"tap init", [](IDspUnit& u) { parameter<float>(u, "tapTime").init(0.25f); }, false},
        {"attack init", [](IDspUnit& u) { parameter<float>(u, "attack").init(0.3f); }, false},
        {"tempo set", [](IDspUnit& u) { parameter<float>(u, "tapTimeBPM").set(100.0f); }, false},
        {"tempo init", [](IDspUnit& u) { parameter<float>(u, "tapTimeBPM").init(90.0f); }, false},
        {"seamless tempo set", [](IDspUnit& u) { parameter<float>(u, "tapTimeBPMSeamless").set(110.0f); }, false},
    };
    // Every sound control of the synth's table, whole-numbered lists (the LFO target, the waveforms)
    // as well as knobs: its set makes the sound custom, its init leaves the index.
    for (const std::string& id : table().soundControls) {
        const auto apply = [id](IDspUnit& u, bool init) {
            if (auto* whole = dynamic_cast<Parameter<int>*>(u.getParameter(id))) {
                init ? whole->init(1) : whole->set(1);
            } else {
                init ? parameter<float>(u, id).init(0.4f) : parameter<float>(u, id).set(0.4f);
            }
        };
        steps.push_back({id + " set", [apply](IDspUnit& u) { apply(u, false); }, true});
        steps.push_back({id + " init", [apply](IDspUnit& u) { apply(u, true); }, false});
    }
    for (const Lfo& each : GetParam().lfos) {
        steps.push_back({each.rate + " set", [each](IDspUnit& u) { parameter<float>(u, each.rate).set(2.0f); }, true});
        steps.push_back(
            {each.rate + " init", [each](IDspUnit& u) { parameter<float>(u, each.rate).init(2.0f); }, false});
        steps.push_back({each.division + " set",
                         [each](IDspUnit& u) { parameter<std::string>(u, each.division).set("quarter"); }, true});
        steps.push_back({each.division + " init",
                         [each](IDspUnit& u) { parameter<std::string>(u, each.division).init("eighth"); }, false});
    }
    for (const Step& step : steps) {
        preset->set(2);
        const int presetUpdates = onPreset->updates;
        const int attackUpdates = onAttack->updates;
        step.change(*unit);
        EXPECT_EQ(preset->get(), step.resets ? 0 : 2) << step.what;
        EXPECT_EQ(onPreset->updates, presetUpdates) << step.what;
        if (step.what == "synthfreeze set") {
            // Nor does it tell the controls linked to preset.
            EXPECT_EQ(onAttack->updates, attackUpdates) << step.what;
        }
    }
    // Already custom: nothing to tell.
    preset->set(0);
    const int before = onPreset->updates;
    parameter<float>(*unit, "attack").set(0.8f);
    EXPECT_EQ(onPreset->updates, before);
    // A preset change shows every sound control anew.
    const int attackBefore = onAttack->updates;
    preset->set(1);
    EXPECT_EQ(onAttack->updates, attackBefore + 1);
}

const Lfo kOneLfo{"ratehz", "noteDivision", "setRateHz"};

INSTANTIATE_TEST_SUITE_P(Synths, SynthPreset,
                         testing::Values(Synth{"ACD_GuitarSynthLite", &ACD_GuitarSynthLite::presetTable, {kOneLfo}},
                                         Synth{"ACD_WaveMorphSynth", &ACD_WaveMorphSynth::presetTable, {kOneLfo}},
                                         Synth{"ACD_GuitarSynth",
                                               &ACD_GuitarSynth::presetTable,
                                               {{"ratehz1", "noteDivision1", "setRateHz1"},
                                                {"ratehz2", "noteDivision2", "setRateHz2"},
                                                {"ratehz3", "noteDivision3", "setRateHz3"}}}),
                         nameOf);

// A preset change tells the controls it wrote in the synth's own order, each observed once: every
// sound control and each LFO's rate and division. A rate is told where the order has it, and tells
// its own division at once (and, through the tap time, the full synth's other rates, each with its
// division), so a division is heard right after its rate.
TEST(SynthPresetLinks, APresetChangeTellsTheSoundControlsInTheSynthsOrder) {
    struct Case {
        std::string id;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"ACD_GuitarSynth",
         {"mix", "mastervolume", "spread", "detune", "pitchwheel", "attack", "lpffc", "lpfq", "lpfenvamount",
          "lpfenvsensitivity", "osc1waveform", "osc2waveform", "osc3waveform", "osc1level", "osc2level", "osc3level",
          "osc1pitch", "osc2pitch", "osc3pitch", "filterlfoshape", "filterlfodepth", "ratehz1", "noteDivision1",
          "ratehz2", "noteDivision2", "ratehz3", "noteDivision3", "pitchlfoshape", "pitchlfodepth", "volumelfoshape",
          "volumelfodepth", "synthfreeze", "synthfreezeglissando", "synthfreezemode"}},
        {"ACD_GuitarSynthLite",
         {"mix", "mastervolume", "spread", "pitchwheel", "attack", "lpffc", "lpfq", "lpfenvamount", "lpfenvsensitivity",
          "oscwaveform", "oscpitch", "lfodestination", "lfoshape", "lfodepth", "ratehz", "noteDivision",
          "synthfreeze", "synthfreezeglissando", "synthfreezemode"}},
        {"ACD_WaveMorphSynth",
         {"wavemorph", "spread", "attack", "lpffc", "lpfq", "envamount", "envsensitivity", "envdestination",
          "osc1waveform", "osc1pitch", "pitchwheel", "lfoshape", "lfodepth", "ratehz", "noteDivision",
          "lfodestination", "synthfreeze", "synthfreezeglissando", "synthfreezemode", "mastervolume", "mix"}},
    };
    static AcdDspUnitDatabase database;
    for (const Case& c : cases) {
        const std::unique_ptr<IDspUnit> unit(database.create(c.id, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr) << c.id;
        std::vector<std::string> record;
        for (const std::string& id : c.order) {
            IParameter* control = unit->getParameter(id);
            if (dynamic_cast<Parameter<float>*>(control) != nullptr) {
                control->addOwnedObserver(new Recorder<float>(record, id));
            } else if (dynamic_cast<Parameter<std::string>*>(control) != nullptr) {
                control->addOwnedObserver(new Recorder<std::string>(record, id));
            } else {
                control->addOwnedObserver(new Recorder<int>(record, id));
            }
        }
        record.clear(); // an observer is told the value it starts from
        parameter<int>(*unit, "preset").set(1);
        EXPECT_EQ(record, c.order) << c.id;
    }
}

// A sound is applied to the algorithm in the synth's own order, the same for a built-in sound and
// for "Custom": the freeze mode before the freeze, each LFO's rate after its shape and depth, the
// pitch wheel and then the volume last (the wave-morph synth records the preset number first).
TEST(SynthPresetLinks, ASoundReachesTheAlgorithmsSettersInTheSynthsOrder) {
    struct Case {
        std::string id;
        std::vector<std::string> setters;
    };
    const Case cases[] = {
        {"ACD_GuitarSynth",
         {"setAttack", "setLpfFc", "setLpfQ", "setLpfEnvAmount", "setLpfEnvSensitivity", "setOsc1Waveform",
          "setOsc1Level", "setOsc1Pitch", "setOsc2Waveform", "setOsc2Level", "setOsc2Pitch", "setOsc3Waveform",
          "setOsc3Level", "setOsc3Pitch", "setSynthFreezeMode", "setSynthFreeze", "setSynthFreezeGlissando",
          "setSpread", "setMix", "setFilterLfoShape", "setFilterLfoDepth", "setRateHz1", "setDetune", "setPitchWheel",
          "setPitchLfoShape", "setPitchLfoDepth", "setRateHz2", "setVolumeLfoShape", "setVolumeLfoDepth",
          "setRateHz3", "setMasterVolume"}},
        {"ACD_GuitarSynthLite",
         {"setAttack", "setLpfFc", "setLpfQ", "setLpfEnvAmount", "setLpfEnvSensitivity", "setOscWaveform",
          "setOscPitch", "setSynthFreezeMode", "setSynthFreeze", "setSynthFreezeGlissando", "setSpread", "setMix",
          "setLfoDestination", "setLfoShape", "setLfoDepth", "setRateHz", "setPitchWheel", "setMasterVolume"}},
        {"ACD_WaveMorphSynth",
         {"setPreset", "setWaveMorph", "setAttack", "setLpfFc", "setLpfQ", "setEnvAmount", "setEnvSensitivity",
          "setEnvDestination", "setOsc1Waveform", "setOsc1Pitch", "setSynthFreezeMode", "setSynthFreeze",
          "setSynthFreezeGlissando", "setSpread", "setMix", "setLfoDestination", "setLfoShape", "setLfoDepth",
          "setRateHz", "setPitchWheel", "setMasterVolume"}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(c.id, kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr) << c.id;
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
        ASSERT_NE(source, nullptr) << c.id;
        for (const int index : {1, 0}) {
            parameter<int>(*unit, "preset").set(index);
            const std::vector<std::string>& recent = source->algorithmSetterLog()->recentCalls();
            ASSERT_GE(recent.size(), c.setters.size()) << c.id;
            const std::vector<std::string> last(recent.end() - static_cast<std::ptrdiff_t>(c.setters.size()),
                                                recent.end());
            EXPECT_EQ(last, c.setters) << c.id << ", preset " << index;
        }
    }
}

// The two guitar synths: each unit's preset table and its LFOs' rate and division controls.
struct GuitarSynthCase {
    const char* id;
    const acd::SynthPresetTable& (*table)();
    std::vector<std::string> rates;
    std::vector<std::string> divisions;
};
const GuitarSynthCase kGuitarSynths[] = {
    {"ACD_GuitarSynth", &ACD_GuitarSynth::presetTable, {"ratehz1", "ratehz2", "ratehz3"},
     {"noteDivision1", "noteDivision2", "noteDivision3"}},
    {"ACD_GuitarSynthLite", &ACD_GuitarSynthLite::presetTable, {"ratehz"}, {"noteDivision"}},
};

// An archive of two keys, preset 5 ("Wub") and a cutoff of 2000 Hz, on either guitar synth: the
// sound first, then the archive's own cutoff, which wins; every key it lacks keeps what the sound
// gave it (each LFO's free rate included). "Custom" then holds exactly that sound.
TEST(GuitarSynthUnit, AnArchiveOfAFewKeysIsItsPresetsSoundWithItsOwnCutoff) {
    static AcdDspUnitDatabase database;
    for (const GuitarSynthCase& c : kGuitarSynths) {
        SCOPED_TRACE(c.id);
        const std::unique_ptr<IDspUnit> unit(database.create(c.id, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr);
        parameter<float>(*unit, "lpfq").set(3.0f);
        DspArchive read{R"({"preset": 5, "lpffc": 2000})"};
        unit->setArchive(read);
        const acd::SynthPresetTable& table = c.table();
        const acd::SynthSound& wub = table.builtInSounds[4];
        ASSERT_EQ(wub.rates.size(), c.rates.size());
        for (const char* when : {"loaded", "custom after the load"}) {
            EXPECT_EQ(parameter<int>(*unit, "preset").get(), std::string(when) == "loaded" ? 5 : 0) << when;
            for (std::size_t i = 0; i < table.soundControls.size(); ++i) {
                const std::string& id = table.soundControls[i];
                EXPECT_FLOAT_EQ(numberOf(*unit, id), id == "lpffc" ? 2000.0f : wub.values[i]) << when << ": " << id;
            }
            for (std::size_t n = 0; n < c.rates.size(); ++n) {
                ASSERT_EQ(wub.rates[n].division, "off") << "the check reads free rates";
                EXPECT_EQ(parameter<std::string>(*unit, c.divisions[n]).get(), "off") << when;
                EXPECT_NEAR(parameter<float>(*unit, c.rates[n]).get(), wub.rates[n].rateHz, 1e-4f)
                    << when << ": " << c.rates[n];
            }
            parameter<int>(*unit, "preset").set(1);
            parameter<int>(*unit, "preset").set(0);
        }
    }
}

// A save after a built-in sound writes the sound's index and every value the sound set: each sound
// control's value, each free rate with the division "off", each divided rate's division (Shark
// Tooth's and Marble Spill's) with the rate it gives at the unit's 120 bpm.
TEST(GuitarSynthUnit, ASaveAfterABuiltInSoundWritesItsIndexAndItsValues) {
    static AcdDspUnitDatabase database;
    for (const GuitarSynthCase& c : kGuitarSynths) {
        const std::unique_ptr<IDspUnit> unit(database.create(c.id, kBlockSize, kSampleRate));
        ASSERT_NE(unit, nullptr) << c.id;
        const acd::SynthPresetTable& table = c.table();
        for (int index = 1; index <= static_cast<int>(table.builtInSounds.size()); ++index) {
            SCOPED_TRACE(std::string(c.id) + " preset " + std::to_string(index));
            parameter<int>(*unit, "preset").set(index);
            DspArchive written;
            unit->getArchive(written);
            const nlohmann::ordered_json& saved = *written.getRootNode();
            ASSERT_TRUE(saved.contains("preset"));
            EXPECT_EQ(saved["preset"].get<int>(), index);
            const acd::SynthSound& sound = table.builtInSounds[static_cast<std::size_t>(index - 1)];
            for (std::size_t i = 0; i < table.soundControls.size(); ++i) {
                const std::string& id = table.soundControls[i];
                ASSERT_TRUE(saved.contains(id)) << id;
                EXPECT_FLOAT_EQ(saved[id].get<float>(), sound.values[i]) << id;
            }
            for (std::size_t n = 0; n < c.rates.size(); ++n) {
                const acd::SynthRate& rate = sound.rates[n];
                ASSERT_TRUE(saved.contains(c.rates[n]) && saved.contains(c.divisions[n])) << c.rates[n];
                EXPECT_EQ(saved[c.divisions[n]].get<std::string>(), rate.division) << c.divisions[n];
                const float beats = rate.division == "dottedSixteenthNote" ? 0.375f
                                    : rate.division == "eighthNoteTriplet" ? 1.0f / 3.0f
                                                                           : 0.0f;
                const float hz = rate.division == "off" ? rate.rateHz : 2.0f / beats;
                EXPECT_NEAR(saved[c.rates[n]].get<float>(), hz, 1e-4f) << c.rates[n];
            }
        }
    }
}

// Before any load, "Custom" is the built-in snapshot, whose LFOs stand at note divisions: each
// takes its division of the tempo of the moment, not the rate kept beside it (which the unit's
// 120 bpm happens to match on the lite synth, 6 Hz at "eighthNoteTriplet"). At 90 bpm, a 2/3 s
// beat: the lite synth's eighth-note triplet is 4.5 Hz; the full synth's quarters 1.5 Hz and its
// sixteenth 6 Hz. Each rate setter is sent that rate, the flag cleared, set or loaded.
TEST(GuitarSynthUnit, TheCustomSoundBeforeAnyLoadTakesItsDivisionsAtTheTempoOfTheMoment) {
    struct Case {
        const char* id;
        std::vector<std::string> rates;
        std::vector<std::string> divisions;
        std::vector<std::string> setters;
        std::vector<std::string> names;
        std::vector<float> hz;
    };
    const Case cases[] = {
        {"ACD_GuitarSynthLite", {"ratehz"}, {"noteDivision"}, {"setRateHz"}, {"eighthNoteTriplet"}, {4.5f}},
        {"ACD_GuitarSynth",
         {"ratehz1", "ratehz2", "ratehz3"},
         {"noteDivision1", "noteDivision2", "noteDivision3"},
         {"setRateHz1", "setRateHz2", "setRateHz3"},
         {"quarter", "quarter", "sixteenthNote"},
         {1.5f, 1.5f, 6.0f}},
    };
    for (const Case& c : cases) {
        for (const bool init : {false, true}) {
            SCOPED_TRACE(std::string(c.id) + (init ? " (init)" : " (set)"));
            const std::unique_ptr<IDspUnit> unit = acd::twins::create(c.id, kBlockSize, kSampleRate);
            ASSERT_NE(unit, nullptr);
            const amp::SetterLog& log = *dynamic_cast<const acd::AlgorithmSetterLogSource&>(*unit).algorithmSetterLog();
            parameter<float>(*unit, "tapTimeBPM").set(90.0f);
            init ? parameter<int>(*unit, "preset").init(0) : parameter<int>(*unit, "preset").set(0);
            for (std::size_t n = 0; n < c.rates.size(); ++n) {
                SCOPED_TRACE(c.rates[n]);
                EXPECT_EQ(parameter<std::string>(*unit, c.divisions[n]).get(), c.names[n]);
                EXPECT_NEAR(parameter<float>(*unit, c.rates[n]).get(), c.hz[n], 1e-4f);
                const amp::SetterCall* call = log.lastCallOf(c.setters[n]);
                ASSERT_NE(call, nullptr);
                EXPECT_NEAR(std::get<float>(call->value), c.hz[n], 1e-4f);
                EXPECT_EQ(call->flag, amp::SetterFlag::cleared);
            }
        }
    }
}

// Shark Tooth (8) locks the filter and pitch LFOs to a dotted sixteenth and leaves the volume LFO
// free at 7 Hz. At the unit's 120 bpm the two divided rates are the division's (187.5 ms, 16/3
// Hz); a later tempo of 90 bpm moves both to 4 Hz (250 ms) and sends the volume LFO's 7 Hz again.
TEST(GuitarSynthUnit, SharkToothsDividedLfosFollowTheTempoAndItsFreeLfoKeepsItsRate) {
    const std::unique_ptr<IDspUnit> unit = acd::twins::create("ACD_GuitarSynth", kBlockSize, kSampleRate);
    ASSERT_NE(unit, nullptr);
    const amp::SetterLog& log = *dynamic_cast<const acd::AlgorithmSetterLogSource&>(*unit).algorithmSetterLog();
    const char* const rates[] = {"ratehz1", "ratehz2", "ratehz3"};
    const char* const divisions[] = {"noteDivision1", "noteDivision2", "noteDivision3"};
    const char* const setters[] = {"setRateHz1", "setRateHz2", "setRateHz3"};
    const std::string locked[] = {"dottedSixteenthNote", "dottedSixteenthNote", "off"};
    const auto expectRates = [&](const float (&hz)[3], const std::string& when) {
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(when + ": " + rates[n]);
            EXPECT_EQ(parameter<std::string>(*unit, divisions[n]).get(), locked[n]);
            EXPECT_NEAR(parameter<float>(*unit, rates[n]).get(), hz[n], 1e-4f);
            const amp::SetterCall* call = log.lastCallOf(setters[n]);
            ASSERT_NE(call, nullptr);
            EXPECT_NEAR(std::get<float>(call->value), hz[n], 1e-4f);
            EXPECT_EQ(call->flag, amp::SetterFlag::cleared);
        }
    };
    parameter<int>(*unit, "preset").set(8);
    expectRates({16.0f / 3.0f, 16.0f / 3.0f, 7.0f}, "Shark Tooth at 120 bpm");
    const long before = log.callCount();
    parameter<float>(*unit, "tapTimeBPM").set(90.0f);
    EXPECT_EQ(log.callCount() - before, 3) << "one call a rate setter";
    expectRates({4.0f, 4.0f, 7.0f}, "at 90 bpm");
    EXPECT_EQ(parameter<int>(*unit, "preset").get(), 8) << "a tempo change keeps the sound";
}

// A load reads preset (its sound), then the 31 sound controls in table order, then the tempo (the
// three rates again) and last the three divisions, each sending its LFO's rate. The archive is of
// Shark Tooth (8) at 90 bpm, read into a unit at 120 bpm: a division read before the tempo would
// show the pitch LFO's observers its dotted sixteenth at 120 bpm (16/3 Hz) after its archived 4 Hz.
TEST(GuitarSynthUnit, AnArchiveIsReadInTheUnitsOrderAfterItsPresetsSound) {
    const std::unique_ptr<IDspUnit> writer = acd::twins::create("ACD_GuitarSynth", kBlockSize, kSampleRate);
    ASSERT_NE(writer, nullptr);
    parameter<int>(*writer, "preset").set(8);
    parameter<float>(*writer, "tapTimeBPM").set(90.0f);
    DspArchive written;
    writer->getArchive(written);

    const std::unique_ptr<IDspUnit> reader = acd::twins::create("ACD_GuitarSynth", kBlockSize, kSampleRate);
    const amp::SetterLog& log = *dynamic_cast<const acd::AlgorithmSetterLogSource&>(*reader).algorithmSetterLog();
    struct Rates : Observer<float> {
        void update(float hz) override { seen.push_back(hz); }
        std::vector<float> seen;
    };
    auto* pitchRate = new Rates();
    parameter<float>(*reader, "ratehz2").addOwnedObserver(pitchRate);
    pitchRate->seen.clear();
    DspArchive read{written.toString()};
    reader->setArchive(read);

    const std::vector<std::string> expected{
        "setMasterVolume", "setMix", "setSpread", "setAttack", "setLpfFc", "setLpfQ", "setLpfEnvAmount",
        "setLpfEnvSensitivity", "setOsc1Waveform", "setOsc2Waveform", "setOsc3Waveform", "setOsc1Level",
        "setOsc2Level", "setOsc3Level", "setOsc1Pitch", "setOsc2Pitch", "setOsc3Pitch", "setDetune",
        "setPitchWheel", "setFilterLfoShape", "setFilterLfoDepth", "setRateHz1", "setPitchLfoShape",
        "setPitchLfoDepth", "setRateHz2", "setVolumeLfoShape", "setVolumeLfoDepth", "setRateHz3", "setSynthFreeze",
        "setSynthFreezeGlissando", "setSynthFreezeMode",
        // the tempo, then the divisions
        "setRateHz1", "setRateHz2", "setRateHz3", "setRateHz1", "setRateHz2", "setRateHz3"};
    const std::vector<std::string>& recent = log.recentCalls();
    ASSERT_GT(recent.size(), expected.size() + 1);
    const auto tail = recent.end() - static_cast<std::ptrdiff_t>(expected.size());
    EXPECT_EQ(std::vector<std::string>(tail, recent.end()), expected);
    // Before them, the end of the preset's sound: the volume LFO's rate, then the master volume.
    EXPECT_EQ(*(tail - 2), "setRateHz3");
    EXPECT_EQ(*(tail - 1), "setMasterVolume");

    // The pitch LFO's observers: the sound's rate at the unit's 120 bpm, then from the archived
    // 4 Hz on nothing else.
    ASSERT_FALSE(pitchRate->seen.empty());
    EXPECT_NEAR(pitchRate->seen.front(), 16.0f / 3.0f, 1e-4f);
    const auto archived = std::find_if(pitchRate->seen.begin(), pitchRate->seen.end(),
                                       [](float hz) { return std::fabs(hz - 4.0f) < 1e-4f; });
    ASSERT_NE(archived, pitchRate->seen.end());
    for (auto hz = archived; hz != pitchRate->seen.end(); ++hz) {
        EXPECT_NEAR(*hz, 4.0f, 1e-4f) << "notification " << (hz - pitchRate->seen.begin());
    }
    EXPECT_EQ(parameter<int>(*reader, "preset").get(), 8);
    EXPECT_EQ(parameter<std::string>(*reader, "noteDivision2").get(), "dottedSixteenthNote");
    EXPECT_FLOAT_EQ(parameter<float>(*reader, "tapTimeBPM").get(), 90.0f);
}

// The CE3's getters and handlers are its own class's plain members, the stereo mode's as well: no
// generated class stands between it and its base.
static_assert(std::is_same_v<decltype(&ACD_ChorusCE3::getDepth), float (ACD_ChorusCE3::*)()>);
static_assert(std::is_same_v<decltype(&ACD_ChorusCE3::setStereoMode), void (ACD_ChorusCE3::*)(const bool&)>);
static_assert(std::is_same_v<decltype(&ACD_ChorusCE3::getStereoMode), bool (ACD_ChorusCE3::*)()>);

// The stereo mode has no setter: set and init write the algorithm's flag directly, and the
// stored value follows.
TEST(ChorusCE3, StereoModeWritesTheAlgorithmsFlag) {
    const auto unit = create<ACD_ChorusCE3>("ACD_ChorusCE3");
    ASSERT_NE(unit, nullptr);
    Parameter<bool>& stereoMode = parameter<bool>(*unit, "stereomode");
    EXPECT_FALSE(unit->getAlgorithm().stereoMode);
    stereoMode.set(true);
    EXPECT_TRUE(unit->getAlgorithm().stereoMode);
    EXPECT_TRUE(stereoMode.get());
    stereoMode.init(false);
    EXPECT_FALSE(unit->getAlgorithm().stereoMode);
    stereoMode.init(true);
    EXPECT_TRUE(unit->getAlgorithm().stereoMode);
    // The other controls still reach their setters: depth 0 holds the bucket clock at 512 / 3.9 ms,
    // depth 1 sweeps it.
    ChorusCE3& algorithm = unit->getAlgorithm();
    std::vector<float> l(static_cast<std::size_t>(algorithm.getBlockSize()), 0.0f), r(l);
    for (float depth : {0.0f, 1.0f}) {
        parameter<float>(*unit, "depth").init(depth);
        float lowest = 1e9f, highest = 0.0f;
        for (int block = 0; block < 100; ++block) {
            algorithm.process(l.data(), r.data(), l.data(), r.data());
            lowest = std::min(lowest, algorithm.getClock(0));
            highest = std::max(highest, algorithm.getClock(0));
        }
        if (depth == 0.0f) {
            EXPECT_NEAR(lowest, 131282.05f, 1.0f);
            EXPECT_NEAR(highest, 131282.05f, 1.0f);
        } else {
            EXPECT_GT(highest - lowest, 10000.0f);
        }
    }
}

// The algorithm sees the bypass on both paths, with the base storing it as usual.
TEST(VibratoVB2, BypassReachesTheAlgorithmAndTheBase) {
    const auto unit = create<ACD_VibratoVB2>("ACD_VibratoVB2");
    ASSERT_NE(unit, nullptr);
    Parameter<bool>& bypass = parameter<bool>(*unit, "bypass");
    struct Case {
        bool init;
        bool value;
    };
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        c.init ? bypass.init(c.value) : bypass.set(c.value);
        EXPECT_EQ(unit->getAlgorithm().getBypass(), c.value) << c.init;
        EXPECT_EQ(unit->getBypass(), c.value) << c.init;
    }
}

// The algorithm fades its wet signal by the bypass it was handed: out to the dry mono sum in
// 18 ms, back in over 70 ms.
TEST(VibratoVB2, TheBypassFadesToTheDryMonoSumAndBack) {
    VibratoVB2 algorithm(64, 44100.0f);
    algorithm.setRate(5.0f, true);
    algorithm.setDepth(1.0f, true);
    std::vector<float> inL(64), inR(64), outL(64), outR(64);
    const auto run = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < 64; ++i) {
                inL[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(b * 64 + i));
                inR[static_cast<std::size_t>(i)] = 0.1f;
            }
            algorithm.process(inL.data(), inR.data(), outL.data(), outR.data());
        }
    };
    run(20);
    EXPECT_EQ(algorithm.getEngage(), 1.0f);
    algorithm.setBypass(true);
    run(12); // 17.4 ms
    EXPECT_GT(algorithm.getEngage(), 0.0f);
    run(1); // 18.9 ms
    EXPECT_EQ(algorithm.getEngage(), 0.0f);
    run(1); // a whole block after the fade: the dry mono sum alone
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(outL[static_cast<std::size_t>(i)], (inL[static_cast<std::size_t>(i)] + 0.1f) * 0.5f) << i;
    }
    EXPECT_EQ(outL, outR);
    algorithm.setBypass(false);
    run(48); // 69.7 ms
    EXPECT_LT(algorithm.getEngage(), 1.0f);
    run(1);
    EXPECT_EQ(algorithm.getEngage(), 1.0f);
}

// The output filter exists for 88,200 Hz only: at another host rate the algorithm refuses to be
// built (a runtime error) and the database warns with the refusal's text and gives the fallback
// unit instead.
TEST(VibratoVB2, AtAnotherRateTheDatabaseGivesTheFallbackUnit) {
    std::string refusal;
    try {
        VibratoVB2 refused(64, 48000.0f);
        ADD_FAILURE() << "48000 Hz was accepted";
    } catch (const std::runtime_error& error) {
        refusal = error.what();
    }
    AcdDspUnitDatabase database;
    vlx::testing::LogCapture capture;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_VibratoVB2", 512, 48000.0f));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getName(), "RUVO_Unknown");
    EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Warn",
                                          "app/bv-stomp-sdk/lib/dsp4-acd/AcdDatabase/AcdDspUnitDatabase",
                                          "Unable to create ACD: " + refusal));
    const std::unique_ptr<IDspUnit> native(database.create("ACD_VibratoVB2", 512, 44100.0f));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->getName(), "ACD_VibratoVB2");
}

// The vibe's rate runs 0 .. 8.3 Hz: a tap or a note division faster than 8.3 Hz gives 8.3 Hz, a
// slow division passes as it is, and speed 0 reads back an unbounded tap period.
TEST(UniVibeUnit, TheTempoKeepsTheRateWithinZeroTo8Point3Hertz) {
    AcdDspUnitDatabase database;
    const std::unique_ptr<IDspUnit> unit(database.create("ACD_UniVibe", kBlockSize, kSampleRate));
    ASSERT_NE(unit, nullptr);
    Parameter<float>& speed = parameter<float>(*unit, "speed");
    EXPECT_FLOAT_EQ(speed.get(), 1.0f);
    parameter<float>(*unit, "tapTime").set(0.05f);
    EXPECT_NEAR(speed.get(), 8.3f, 5e-3f);
    Parameter<std::string>& division = parameter<std::string>(*unit, "noteDivision");
    parameter<float>(*unit, "tapTimeBPM").set(120.0f);
    division.set("whole");
    EXPECT_NEAR(speed.get(), 0.5f, 1e-6f);
    division.set("sixtyFourthsNoteTriplet");
    EXPECT_NEAR(speed.get(), 8.3f, 5e-3f);
    division.set("off");
    speed.set(0.0f);
    EXPECT_TRUE(std::isinf(parameter<float>(*unit, "tapTime").get()));
}

} // namespace
