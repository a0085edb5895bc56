// The tap-tempo units: their tempo control, note division and tap time live in one tempo object
// (a stereo delay has one a side), so a division beats the stored time, a knob turn or a tap
// frees it again, a tempo change moves the time only while a division is set, and every change
// reaches the algorithm as a time or a rate. One table over every generated unit with tempo
// objects; on a stereo delay each step is taken on both sides alike, and on a synth with three
// LFO rates on all three, but for the tap, which sets the first. The units are built over
// recording twins of their algorithms, so what reaches the algorithm is read whatever its status.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "LogCapture.h"

#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/Catalogue/effects/halodelays.h"
#include "dsp4-acd/Catalogue/effects/monoechoes.h"
#include "dsp4-acd/Catalogue/twins/TwinUnits.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "twins/delay/EchoplexEP3/EchoplexEP3Stereo.h"
#include "twins/delay/MemoryMan/MemoryManStereo.h"
#include "twins/delay/PingPong/BoilerPlatePingPong.h"
#include "twins/delay/Polyhedron/Polyhedron.h"
#include "twins/delay/StepFilterDelay/StepFilterDelay.h"
#include "twins/delay/Stereo/BoilerPlateStereo.h"

namespace {

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;

// The units with tempo objects; with `ratesOnly`, those whose tempo control is a rate.
std::vector<std::string> tempoModelIds(bool ratesOnly = false) {
    std::vector<std::string> ids;
    for (const DspUnitRegistration* record : acd::builtInRegistrations()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(record->name);
        if (model != nullptr && model->tempo && (!ratesOnly || model->tapTempo == "frequency")) {
            ids.push_back(record->name);
        }
    }
    return ids;
}

// Counts the notifications one parameter hands its observers.
template <typename T> class Counter : public Observer<T> {
public:
    void update(T) override { ++updates; }
    int updates = 0;
};

class TempoUnit : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        model = acd::findModelDefinition(GetParam());
        unit = acd::twins::create(GetParam(), kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->getName(), GetParam());
        const bool stereo = model->tapTempoParam2 != "none";
        const bool threeRates = model->tapTempoParam3.value_or("none") != "none";
        for (const std::string& name :
             {model->tapTempoParam, model->tapTempoParam2, model->tapTempoParam3.value_or("none")}) {
            for (const acd::ControlDefinition& entry : model->controls) {
                if (entry.name == name) {
                    controls.push_back(&parameter<float>(entry.controlId));
                }
            }
        }
        ASSERT_EQ(controls.size(), threeRates ? 3u : stereo ? 2u : 1u);
        const std::vector<const char*> names =
            threeRates ? std::vector<const char*>{"noteDivision1", "noteDivision2", "noteDivision3"}
            : stereo   ? std::vector<const char*>{"noteDivisionLeft", "noteDivisionRight"}
                       : std::vector<const char*>{"noteDivision"};
        for (const char* name : names) {
            divisions.push_back(&parameter<std::string>(name));
        }
        // A stereo delay's tap sets both sides; a rate unit's its first tempo object.
        tapped = frequency() ? 1u : controls.size();
        control = controls.front();
        division = divisions.front();
        tap = &parameter<float>("tapTime");
        bpm = &parameter<float>("tapTimeBPM");
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
        log = source != nullptr ? source->algorithmSetterLog() : nullptr;
        ASSERT_NE(log, nullptr);
    }

    template <typename T> Parameter<T>& parameter(const std::string& name) {
        return dynamic_cast<Parameter<T>&>(*unit->getParameter(name));
    }

    bool frequency() const { return model->tapTempo == "frequency"; }

    void setDivisions(const std::string& name) {
        for (Parameter<std::string>* side : divisions) {
            side->set(name);
        }
    }
    void setControls(float value) {
        for (Parameter<float>* side : controls) {
            side->set(value);
        }
    }

    // The control's value for a period in seconds, within the tempo object's bounds.
    float fromPeriod(float seconds) const {
        const acd::TempoDefinition& tempo = *model->tempo;
        if (!frequency()) {
            return std::clamp(seconds, tempo.lower, tempo.upper);
        }
        return 1.0f / std::clamp(seconds, 1.0f / tempo.upper, 1.0f / tempo.lower);
    }

    // The value the algorithm received last, on the tempo control's setter.
    float forwarded() const { return std::get<float>(log->lastCall()->value); }

    const acd::ModelDefinition* model = nullptr;
    std::unique_ptr<IDspUnit> unit;
    std::vector<Parameter<float>*> controls;        // one a side
    std::vector<Parameter<std::string>*> divisions; // one a side
    std::size_t tapped = 1;                         // the sides a tap sets, from the first
    Parameter<float>* control = nullptr;            // the first side's
    Parameter<std::string>* division = nullptr;
    Parameter<float>* tap = nullptr;
    Parameter<float>* bpm = nullptr;
    const amp::SetterLog* log = nullptr;
};

TEST_P(TempoUnit, ADivisionFollowsTheTempoUntilAKnobOrTapFreesIt) {
    // A quarter note lasts 0.5 s at 120 bpm and 1 s at 60 bpm.
    bpm->set(120.0f);
    setDivisions("quarter");
    EXPECT_FLOAT_EQ(control->get(), fromPeriod(0.5f));
    EXPECT_FLOAT_EQ(forwarded(), control->get());
    bpm->set(60.0f);
    EXPECT_EQ(division->get(), "quarter");
    EXPECT_FLOAT_EQ(control->get(), fromPeriod(1.0f));
    EXPECT_FLOAT_EQ(forwarded(), control->get());
    // A tempo of 0 gives the longest time the unit takes (a rate unit's slowest rate).
    bpm->set(0.0f);
    EXPECT_FLOAT_EQ(control->get(), fromPeriod(std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(forwarded(), control->get());

    // A knob turn frees the time; a tempo change then leaves it where it is.
    const float knob = frequency() ? fromPeriod(1.0f / 1.5f) : fromPeriod(0.3f);
    setControls(knob);
    EXPECT_EQ(division->get(), "off");
    EXPECT_FLOAT_EQ(control->get(), knob);
    // The unmoved time is still sent on to the algorithm.
    const long calls = log->callCount();
    bpm->set(90.0f);
    EXPECT_FLOAT_EQ(control->get(), knob);
    EXPECT_FLOAT_EQ(bpm->get(), 90.0f);
    EXPECT_GT(log->callCount(), calls);
    EXPECT_FLOAT_EQ(forwarded(), knob);

    // A tap frees a locked division too and sets the tapped period, on every side it sets; the
    // others keep their division.
    setDivisions("eighth");
    const float eighth = controls.back()->get();
    tap->set(0.4f);
    for (std::size_t side = 0; side < controls.size(); ++side) {
        const bool set = side < tapped;
        EXPECT_EQ(divisions[side]->get(), set ? "off" : "eighth") << side;
        EXPECT_FLOAT_EQ(controls[side]->get(), set ? fromPeriod(0.4f) : eighth) << side;
    }
    // The tap time is read from the tempo object: the period 1 / rate of a rate unit, computed in
    // float, and a delay's time itself.
    EXPECT_EQ(tap->get(), frequency() ? 1.0f / control->get() : control->get());
}

// The delays with two times, each with its own tempo object and division.
std::vector<std::string> twoTimeDelayIds() {
    std::vector<std::string> ids;
    for (const std::string& id : tempoModelIds()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        if (model->tapTempo == "time" && model->tapTempoParam2 != "none" &&
            model->tapTempoParam3.value_or("none") == "none") {
            ids.push_back(id);
        }
    }
    return ids;
}

class TwoTimeTempoUnit : public TempoUnit {};

// A delay with two times keeps its sides apart: a division on one side moves that side's time
// alone, a knob on one side frees that side's division alone, and the tap time reads the first
// side's time while the second holds another.
TEST_P(TwoTimeTempoUnit, EachSideKeepsItsDivisionAndTheTapReadsTheFirst) {
    ASSERT_EQ(controls.size(), 2u);
    ASSERT_FALSE(frequency());
    Parameter<float>& first = *controls.front();
    Parameter<float>& second = *controls.back();
    bpm->set(120.0f);
    setControls(fromPeriod(0.3f));
    divisions.front()->set("quarter");
    EXPECT_FLOAT_EQ(first.get(), fromPeriod(0.5f));
    EXPECT_FLOAT_EQ(forwarded(), first.get());
    EXPECT_FLOAT_EQ(second.get(), fromPeriod(0.3f));
    EXPECT_EQ(divisions.back()->get(), "off");
    divisions.back()->set("eighth");
    EXPECT_FLOAT_EQ(second.get(), fromPeriod(0.25f));
    EXPECT_FLOAT_EQ(forwarded(), second.get());
    EXPECT_FLOAT_EQ(first.get(), fromPeriod(0.5f));
    first.set(fromPeriod(0.2f));
    EXPECT_EQ(divisions.front()->get(), "off");
    EXPECT_EQ(divisions.back()->get(), "eighth");
    EXPECT_FLOAT_EQ(second.get(), fromPeriod(0.25f));
    EXPECT_EQ(tap->get(), first.get());
    EXPECT_NE(tap->get(), second.get());
}

// A negative tempo is ignored, and the tempo control's setter still receives the unchanged time
// (or rate).
TEST_P(TempoUnit, ANegativeTempoChangesNothingButTheTimeIsSentAgain) {
    setDivisions("quarter");
    const float before = control->get();
    const long calls = log->callCount();
    bpm->set(-10.0f);
    EXPECT_FLOAT_EQ(bpm->get(), 120.0f);
    EXPECT_FLOAT_EQ(control->get(), before);
    EXPECT_GT(log->callCount(), calls);
    EXPECT_FLOAT_EQ(forwarded(), before);
}

// A division name the list does not hold (the items compare by case, and an empty text names
// none) frees the time as "off" does: the division reads back "off", and the time or rate a
// division had set stands, sent again to its setter; a later tempo change no longer moves it.
TEST_P(TempoUnit, AnUnknownDivisionReadsBackOffAndKeepsTheTime) {
    for (const char* unknown : {"Quarter", ""}) {
        SCOPED_TRACE(std::string("\"") + unknown + "\"");
        bpm->set(120.0f);
        setDivisions("eighth");
        const float locked = control->get();
        ASSERT_NE(locked, fromPeriod(1.0f));
        const long calls = log->callCount();
        setDivisions(unknown);
        for (Parameter<std::string>* side : divisions) {
            EXPECT_EQ(side->get(), "off");
        }
        EXPECT_FLOAT_EQ(control->get(), locked);
        EXPECT_GT(log->callCount(), calls);
        EXPECT_FLOAT_EQ(forwarded(), locked);
        bpm->set(60.0f);
        EXPECT_FLOAT_EQ(control->get(), locked);
    }
}

// The units whose time setter takes the time alone (their time acts at once, never gliding): every
// tempo path calls it without a flag.
amp::SetterFlag flagOf(const std::string& id, amp::SetterFlag flag) {
    return id == "ACD_SpectralDelay" ? amp::SetterFlag::none : flag;
}

// The init path passes the tempo control's flag; the division keeps its own policy, and a
// stereo delay's tap is a live change on both sides even when loaded.
TEST_P(TempoUnit, InitAndSetPassTheirFlags) {
    const auto flag = [&](amp::SetterFlag f) { return flagOf(GetParam(), f); };
    control->init(fromPeriod(0.5f));
    EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::set));
    control->set(fromPeriod(0.25f));
    EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::cleared));
    bpm->init(100.0f);
    EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::set));
    division->init("half");
    // A rate unit's division jumps on load; a delay's glides to its loaded time.
    EXPECT_EQ(log->lastCall()->flag, flag(frequency() ? amp::SetterFlag::set : amp::SetterFlag::cleared));
    tap->init(0.5f);
    EXPECT_EQ(log->lastCall()->flag, flag(tapped > 1 ? amp::SetterFlag::cleared : amp::SetterFlag::set));
    // A tap played live glides, on every kind of unit.
    tap->set(0.25f);
    EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::cleared));
    // Each side's own time (or rate) and division reach that side's setter with the same flags: a
    // loaded step time or right-hand delay jumps and a turned one glides; a loaded division glides
    // on a delay and jumps on a rate unit, on every side.
    for (std::size_t side = 0; side < controls.size(); ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        controls[side]->init(fromPeriod(0.4f));
        EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::set));
        EXPECT_FLOAT_EQ(forwarded(), fromPeriod(0.4f));
        controls[side]->set(fromPeriod(0.3f));
        EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::cleared));
        EXPECT_FLOAT_EQ(forwarded(), fromPeriod(0.3f));
        divisions[side]->init("quarter");
        EXPECT_EQ(log->lastCall()->flag, flag(frequency() ? amp::SetterFlag::set : amp::SetterFlag::cleared));
        EXPECT_FLOAT_EQ(forwarded(), controls[side]->get());
    }
}

// The rate units alone: a delay's tempo object bounds any tapped time instead.
class RateTempoUnit : public TempoUnit {};

TEST_P(RateTempoUnit, ARateUnitRefusesATapThatIsNotAPositivePeriod) {
    ASSERT_TRUE(frequency());
    control->set(fromPeriod(0.5f));
    const float before = control->get();
    const long calls = log->callCount();
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        tap->set(bad);
        EXPECT_FLOAT_EQ(control->get(), before) << bad;
    }
    EXPECT_EQ(log->callCount(), calls);
    // Nor does a refused tap, set or loaded, free a locked division or touch the tempo.
    bpm->set(100.0f);
    setDivisions("eighth");
    const float locked = control->get();
    const long lockedCalls = log->callCount();
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        tap->set(bad);
        tap->init(bad);
        EXPECT_EQ(division->get(), "eighth") << bad;
        EXPECT_FLOAT_EQ(bpm->get(), 100.0f) << bad;
        EXPECT_FLOAT_EQ(control->get(), locked) << bad;
    }
    EXPECT_EQ(log->callCount(), lockedCalls);
    bpm->set(60.0f); // still locked: the division follows the tempo
    EXPECT_FLOAT_EQ(control->get(), fromPeriod(0.5f));
}

// Each tempo parameter tells the others' observers of its change.
TEST_P(TempoUnit, TempoParametersNotifyEachOther) {
    auto* onControl = new Counter<float>();
    auto* onDivision = new Counter<std::string>();
    auto* onTap = new Counter<float>();
    control->addOwnedObserver(onControl);
    division->addOwnedObserver(onDivision);
    tap->addOwnedObserver(onTap);
    const auto changes = [&](auto&& change) {
        const int before[] = {onControl->updates, onDivision->updates, onTap->updates};
        change();
        return std::vector<int>{onControl->updates - before[0], onDivision->updates - before[1],
                                onTap->updates - before[2]};
    };
    // Each change reaches its own observers once and every linked parameter's once.
    EXPECT_EQ(changes([&] { bpm->set(100.0f); }), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(changes([&] { division->set("quarter"); }), (std::vector<int>{1, 1, 1}));
    // The first side's control reaches the tap time, and through it every side.
    EXPECT_EQ(changes([&] { control->set(fromPeriod(0.5f)); }), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(changes([&] { tap->set(0.5f); }), (std::vector<int>{1, 1, 1}));
}

// Notes which parameter's observers heard a change, in the order they heard it.
template <typename T> class Recorder : public Observer<T> {
public:
    Recorder(std::vector<std::string>& heard, std::string name) : heard(heard), name(std::move(name)) {}
    void update(T) override { heard.push_back(name); }

private:
    std::vector<std::string>& heard;
    std::string name;
};

// The links run in the order the unit makes them (the tempo and the division link the control,
// the control links the division and then the tap time, the tap time links the control): a change
// reaches its own observers first, then each linked parameter's, depth first. One side's units.
TEST_P(TempoUnit, TempoParametersNotifyInTheOrderOfTheirLinks) {
    if (controls.size() != 1) {
        GTEST_SKIP()
            << "a unit of two or three sides links them by kind (the two-time delays' and three-rate units' tables)";
    }
    std::vector<std::string> heard;
    control->addOwnedObserver(new Recorder<float>(heard, "control"));
    division->addOwnedObserver(new Recorder<std::string>(heard, "division"));
    tap->addOwnedObserver(new Recorder<float>(heard, "tap"));
    const auto order = [&](auto&& change) {
        heard.clear();
        change();
        return heard;
    };
    using Heard = std::vector<std::string>;
    EXPECT_EQ(order([&] { control->set(fromPeriod(0.5f)); }), (Heard{"control", "division", "tap"}));
    EXPECT_EQ(order([&] { division->set("quarter"); }), (Heard{"division", "control", "tap"}));
    EXPECT_EQ(order([&] { tap->set(0.4f); }), (Heard{"tap", "control", "division"}));
    EXPECT_EQ(order([&] { bpm->set(90.0f); }), (Heard{"control", "division", "tap"}));
}

// The archive keeps the tempo, not the tap time; a fresh unit reading it locks to the same time.
TEST_P(TempoUnit, TheArchiveHoldsTheTempoInPlaceOfTheTapTime) {
    bpm->set(100.0f);
    setDivisions("quarter");
    DspArchive written;
    unit->getArchive(written);
    const nlohmann::json archived = nlohmann::json::parse(written.toString());
    EXPECT_FALSE(archived.contains("tapTime"));
    EXPECT_EQ(archived.at("tapTimeBPM").get<float>(), 100.0f);
    EXPECT_EQ(archived.at(division->getName()).get<std::string>(), "quarter");

    const std::unique_ptr<IDspUnit> fresh = acd::twins::create(GetParam(), kBlockSize, kSampleRate);
    DspArchive read{written.toString()};
    fresh->setArchive(read);
    auto& freshControl = dynamic_cast<Parameter<float>&>(*fresh->getParameter(control->getName()));
    EXPECT_FLOAT_EQ(freshControl.get(), fromPeriod(0.6f));
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*fresh->getParameter(division->getName())).get(), "quarter");
    // The load reads the time, then the tempo, then the division: the division's init is the
    // algorithm's last time, so a delay glides from its stored time to the division's (a rate
    // unit jumps to it). Read before the tempo, the division's time would come last with the
    // tempo's jump instead.
    const amp::SetterLog* freshLog = dynamic_cast<const acd::AlgorithmSetterLogSource&>(*fresh).algorithmSetterLog();
    ASSERT_NE(freshLog, nullptr);
    ASSERT_NE(freshLog->lastCall(), nullptr);
    EXPECT_FLOAT_EQ(std::get<float>(freshLog->lastCall()->value), fromPeriod(0.6f));
    EXPECT_EQ(freshLog->lastCall()->flag,
              flagOf(GetParam(), frequency() ? amp::SetterFlag::set : amp::SetterFlag::cleared));
}

// A seamless unit ("seamless" in its descriptor) hands a seamless tempo change, the new time alone,
// to its algorithm's seamless setter (a seamless time setter, or a delay's faded change such as
// changeDelay); its plain tempo change and the seamless init still go through the time setter. Every
// other unit takes both tempo changes through the time setter. A unit that swaps the two setters,
// either way, fails here.
TEST_P(TempoUnit, ASeamlessTempoChangeReachesTheSeamlessSetterOfASeamlessUnitAlone) {
    const bool seamless = model->seamless.value_or(false);
    setDivisions("quarter");
    const std::string timeSetter = log->lastCall()->setter;
    const auto flag = [&](amp::SetterFlag f) { return flagOf(GetParam(), f); };

    bpm->set(100.0f);
    EXPECT_EQ(log->lastCall()->setter, timeSetter);
    EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::cleared));
    EXPECT_FLOAT_EQ(forwarded(), fromPeriod(0.6f));
    // Both tempo parameters read the one tempo object's bpm, whichever of them set it.
    EXPECT_FLOAT_EQ(parameter<float>("tapTimeBPMSeamless").get(), 100.0f);

    parameter<float>("tapTimeBPMSeamless").set(120.0f);
    EXPECT_FLOAT_EQ(bpm->get(), 120.0f);
    EXPECT_FLOAT_EQ(parameter<float>("tapTimeBPMSeamless").get(), 120.0f);
    const std::string seamlessSetter = log->lastCall()->setter;
    if (seamless) {
        const std::vector<std::string> fades{"setDelayTimeSeamless", "setSyncTimeSeamless", "changeDelay"};
        EXPECT_NE(std::find(fades.begin(), fades.end(), seamlessSetter), fades.end()) << seamlessSetter;
        EXPECT_EQ(log->lastCall()->flag, amp::SetterFlag::none);
    } else {
        EXPECT_EQ(seamlessSetter, timeSetter);
        EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::cleared));
    }
    EXPECT_FLOAT_EQ(forwarded(), fromPeriod(0.5f));

    // The seamless init is the plain immediate tempo change on every unit.
    parameter<float>("tapTimeBPMSeamless").init(80.0f);
    EXPECT_EQ(log->lastCall()->setter, timeSetter);
    EXPECT_EQ(log->lastCall()->flag, flag(amp::SetterFlag::set));
    EXPECT_FLOAT_EQ(forwarded(), fromPeriod(0.75f));
    EXPECT_FLOAT_EQ(bpm->get(), 80.0f);
    EXPECT_FLOAT_EQ(parameter<float>("tapTimeBPMSeamless").get(), 80.0f);

    // With the division off the time stays, and the same setter is called again all the same: a
    // seamless delay runs its change at the unchanged time.
    setDivisions("off");
    const long calls = log->callCount();
    parameter<float>("tapTimeBPMSeamless").set(60.0f);
    EXPECT_GT(log->callCount(), calls);
    EXPECT_EQ(log->lastCall()->setter, seamlessSetter);
    EXPECT_FLOAT_EQ(forwarded(), fromPeriod(0.75f));
}

// The ping-pong delay's time setter takes the tap index after the seconds and the flag: every
// way a time reaches it passes index 0.
TEST(PingPongDelay, EveryTimeReachesTheSetterWithTapIndexZero) {
    struct Step {
        const char* what;
        std::function<void(IDspUnit&)> change;
    };
    const auto number = [](IDspUnit& unit, const char* name) -> Parameter<float>& {
        return dynamic_cast<Parameter<float>&>(*unit.getParameter(name));
    };
    const Step steps[] = {
        {"dlytime set", [&](IDspUnit& u) { number(u, "dlytime").set(0.4f); }},
        {"dlytime init", [&](IDspUnit& u) { number(u, "dlytime").init(0.4f); }},
        {"noteDivision set",
         [](IDspUnit& u) { dynamic_cast<Parameter<std::string>&>(*u.getParameter("noteDivision")).set("eighth"); }},
        {"tap", [&](IDspUnit& u) { number(u, "tapTime").set(0.3f); }},
        {"tempo set", [&](IDspUnit& u) { number(u, "tapTimeBPM").set(100.0f); }},
        {"tempo init", [&](IDspUnit& u) { number(u, "tapTimeBPM").init(100.0f); }},
        {"seamless tempo", [&](IDspUnit& u) { number(u, "tapTimeBPMSeamless").set(100.0f); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::unique_ptr<IDspUnit> unit = acd::twins::create("ACD_BoilerPlatePingPong", kBlockSize, kSampleRate);
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
        ASSERT_NE(source, nullptr);
        // The unit's twin is twin::BoilerPlatePingPong, whose log this is.
        const auto& algorithm = static_cast<const twin::BoilerPlatePingPong&>(*source->algorithmSetterLog());
        ASSERT_EQ(algorithm.getDelayTimeExtra1(), -1); // no call yet
        step.change(*unit);
        ASSERT_NE(algorithm.lastCallOf("setDelayTime"), nullptr);
        EXPECT_EQ(algorithm.getDelayTimeExtra1(), 0);
    }
}

// The two-time delays with a seamless change hand it both times in one call, each from its own
// tempo object: the first side at its division, the second at its own (or at its knob's time).
template <typename Twin>
void expectBothTimesInTheSeamlessChange(const char* id, const char* first, const char* second) {
    SCOPED_TRACE(id);
    const std::unique_ptr<IDspUnit> unit = acd::twins::create(id, kBlockSize, kSampleRate);
    const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
    ASSERT_NE(source, nullptr);
    const auto& algorithm = static_cast<const Twin&>(*source->algorithmSetterLog());
    const auto number = [&](const char* name) -> Parameter<float>& {
        return dynamic_cast<Parameter<float>&>(*unit->getParameter(name));
    };
    const auto division = [&](const char* name) -> Parameter<std::string>& {
        return dynamic_cast<Parameter<std::string>&>(*unit->getParameter(name));
    };
    number(first).set(0.3f);
    number(second).set(0.7f);
    division("noteDivisionLeft").set("quarter");
    number("tapTimeBPMSeamless").set(60.0f);
    EXPECT_FLOAT_EQ(algorithm.getDelayTimeSeamless(), 1.0f);
    EXPECT_FLOAT_EQ(algorithm.getDelayTimeSeamlessRight(), 0.7f);
    division("noteDivisionRight").set("eighth");
    number("tapTimeBPMSeamless").set(120.0f);
    EXPECT_FLOAT_EQ(algorithm.getDelayTimeSeamless(), 0.5f);
    EXPECT_FLOAT_EQ(algorithm.getDelayTimeSeamlessRight(), 0.25f);
}

TEST(TempoUnits, ASeamlessTempoHandsATwoTimeDelayBothItsTimes) {
    expectBothTimesInTheSeamlessChange<twin::Polyhedron>("ACD_Polyhedron", "delayleft", "delayright");
    expectBothTimesInTheSeamlessChange<twin::StepFilterDelay>("ACD_StepFilterDelay", "delaytimeleft", "delaytimeright");
    expectBothTimesInTheSeamlessChange<twin::BoilerPlateStereo>("ACD_BoilerPlateStereo", "delaytimeleft",
                                                                "delaytimeright");
    expectBothTimesInTheSeamlessChange<twin::EchoplexEP3Stereo>("ACD_EchoplexEP3Stereo", "delaytimeleft",
                                                                "delaytimeright");
    expectBothTimesInTheSeamlessChange<twin::MemoryManStereo>("ACD_MemoryManStereo", "delayleft", "delayright");
}

// The seamless tempo moves a delay's time as the plain tempo does. Most delays link it to their
// time, so the time's observers hear of it; the ducking and the multi-tap delays do not, and a
// seamless change reaches the observers of "tapTimeBPMSeamless" alone. The pitch units link it to
// their time as the pattern does; the three synths leave it unlinked, so a seamless change moves
// their LFO rate without telling its observers. The modulation units with tap tempo link it to
// their rate or step time, and a seamless change moves it as the plain tempo does.
TEST(TempoUnits, ASeamlessTempoReachesTheTimesObserversWhereTheUnitLinksIt) {
    struct Row {
        const char* id;
        const char* time;
        bool told;
        const char* division = "noteDivision";
        float reached = 0.3f; // an eighth at 100 bpm, or its rate
    };
    constexpr float kEighthHz = 1.0f / 0.3f;
    const Row rows[] = {
        {"ACD_DuckingDelay", "time", false},
        {"ACD_MultitapDelay", "time", false},
        // The BoilerPlate family links the seamless tempo to its time, the stereo delay to both.
        {"ACD_BoilerPlateMono", "delaytime", true},
        {"ACD_BoilerPlateMonoJUX", "delaytime", true},
        {"ACD_BoilerPlateStereo", "delaytimeleft", true, "noteDivisionLeft"},
        {"ACD_BoilerPlateStereo", "delaytimeright", true, "noteDivisionRight"},
        {"ACD_BoilerPlateDelayFilter", "time", true},
        {"ACD_BoilerPlateStereoFilter", "time", true},
        {"ACD_BoilerPlatePingPong", "dlytime", true},
        {"ACD_BoilerPlateReverse", "time", true},
        {"ACD_BoilerPlateTapeLite", "dlytime", true},
        {"ACD_SpectralDelay", "delaytime", true},
        {"ACD_BVPingPong", "delaytime", true},
        {"ACD_ChromaticPitchShifter", "delay", true},
        {"ACD_DiatonicPitchShifter", "delay", true},
        {"ACD_GranularArp", "time", true},
        {"ACD_PitchSequencer", "delaytime", true},
        {"ACD_WaveMorphSynth", "ratehz", false, "noteDivision", kEighthHz},
        {"ACD_GuitarSynthLite", "ratehz", false, "noteDivision", kEighthHz},
        {"ACD_GuitarSynth", "ratehz1", false, "noteDivision1", kEighthHz},
        // The modulation units link it to their rate (the step tremolo to its step time).
        {"ACD_StepTremolo", "delaytime", true},
        {"ACD_JC120VibratoEffect", "speed", true, "noteDivision", kEighthHz},
        {"ACD_UniVibe", "speed", true, "noteDivision", kEighthHz},
        {"ACD_VibratoVB2", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_Ossiter", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_TremoloBias", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_TremoloHarmonic", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_TremoloSine", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_TremoloVintage", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_TrisoletTremolo", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_StereoPanner", "rate", true, "noteDivision", kEighthHz},
        {"ACD_RingModulator", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_PhaserVelmar", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_PhaserP90", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_PhaserPH3", "rate", true, "noteDivision", kEighthHz},
        {"ACD_SmallStone", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_Flanger2p0Mono", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_Flanger2p0Stereo", "ratehz", true, "noteDivision", kEighthHz},
        // The choruses and flangers of the effect pattern make its six links with their rate control.
        {"ACD_ChorusCE2", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_ChorusCE2B", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_ChorusCE3", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_Chorus_CE5Mono", "rate", true, "noteDivision", kEighthHz},
        {"ACD_Chorus_CE5Stereo", "rate", true, "noteDivision", kEighthHz},
        {"ACD_ChorusSine", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_ChorusTriangle", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_FlangerSine", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_FlangerTriangle", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_ElectricMistress", "ratehz", true, "noteDivision", kEighthHz},
        {"ACD_KdzFlanger", "speed", true, "noteDivision", kEighthHz},
    };
    const auto timeAfter = [](const Row& row, const char* tempoName, Counter<float>* observer) {
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(row.id, kBlockSize, kSampleRate);
        dynamic_cast<Parameter<std::string>&>(*unit->getParameter(row.division)).set("eighth");
        auto& time = dynamic_cast<Parameter<float>&>(*unit->getParameter(row.time));
        if (observer != nullptr) {
            time.addOwnedObserver(observer);
        }
        const int before = observer != nullptr ? observer->updates : 0;
        dynamic_cast<Parameter<float>&>(*unit->getParameter(tempoName)).set(100.0f);
        return std::make_pair(time.get(), observer != nullptr ? observer->updates - before : 0);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const float plain = timeAfter(row, "tapTimeBPM", nullptr).first;
        const auto [seamless, updates] = timeAfter(row, "tapTimeBPMSeamless", new Counter<float>());
        EXPECT_FLOAT_EQ(seamless, plain);
        EXPECT_FLOAT_EQ(seamless, row.reached);
        EXPECT_EQ(updates, row.told ? 1 : 0);
    }
}

// The three-LFO synth's tempo moves each LFO by its own division: an init of 120 bpm with the
// filter LFO on "quarter", the pitch LFO on "eighth" and the volume LFO free at 7 Hz sends 2 Hz,
// 4 Hz and the free 7 Hz again, each with the init flag; a set of 90 bpm moves the two divided
// LFOs (to 1.5 and 3 Hz) with the flag clear and leaves the volume LFO at 7 Hz. The seamless tempo
// is the plain one, init and set. Each change calls the filter, pitch and volume LFO's rate setter
// in that order.
TEST(TempoUnits, TheGuitarSynthsTempoMovesEachLfoByItsOwnDivision) {
    const std::unique_ptr<IDspUnit> unit = acd::twins::create("ACD_GuitarSynth", kBlockSize, kSampleRate);
    const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
    ASSERT_NE(source, nullptr);
    const auto number = [&](const char* name) -> Parameter<float>& {
        return dynamic_cast<Parameter<float>&>(*unit->getParameter(name));
    };
    dynamic_cast<Parameter<std::string>&>(*unit->getParameter("noteDivision1")).set("quarter");
    dynamic_cast<Parameter<std::string>&>(*unit->getParameter("noteDivision2")).set("eighth");
    number("ratehz3").set(7.0f);
    const struct {
        const char* tempo;
        float bpm;
        bool init;
        float rates[3];
        amp::SetterFlag flag;
    } steps[] = {{"tapTimeBPM", 120.0f, true, {2.0f, 4.0f, 7.0f}, amp::SetterFlag::set},
                 {"tapTimeBPM", 90.0f, false, {1.5f, 3.0f, 7.0f}, amp::SetterFlag::cleared},
                 {"tapTimeBPMSeamless", 60.0f, true, {1.0f, 2.0f, 7.0f}, amp::SetterFlag::set},
                 {"tapTimeBPMSeamless", 120.0f, false, {2.0f, 4.0f, 7.0f}, amp::SetterFlag::cleared}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.tempo) + " " + std::to_string(step.bpm));
        const long before = source->algorithmSetterLog()->callCount();
        step.init ? number(step.tempo).init(step.bpm) : number(step.tempo).set(step.bpm);
        ASSERT_EQ(source->algorithmSetterLog()->callCount() - before, 3);
        const char* setters[] = {"setRateHz1", "setRateHz2", "setRateHz3"};
        const std::vector<std::string>& recent = source->algorithmSetterLog()->recentCalls();
        EXPECT_EQ(std::vector<std::string>(recent.end() - 3, recent.end()),
                  std::vector<std::string>(std::begin(setters), std::end(setters)));
        for (int i = 0; i < 3; ++i) {
            const amp::SetterCall* call = source->algorithmSetterLog()->lastCallOf(setters[i]);
            ASSERT_NE(call, nullptr) << setters[i];
            EXPECT_FLOAT_EQ(std::get<float>(call->value), step.rates[i]) << setters[i];
            EXPECT_EQ(call->flag, step.flag) << setters[i];
        }
    }
    EXPECT_FLOAT_EQ(number("ratehz3").get(), 7.0f);
}

// The pitch units' seamless tempo: the two pitch shifters ("seamless" units) take the new division
// time through their faded restart of the delay, the arpeggiator and the sequencer (no seamless
// slot of their own) through their plain time setter with the flag clear, as a tempo set.
TEST(TempoUnits, ThePitchShiftersFadeToASeamlessTempoAndTheOtherPitchUnitsGlide) {
    const struct {
        const char* id;
        const char* setter;
        amp::SetterFlag flag;
    } rows[] = {
        {"ACD_ChromaticPitchShifter", "changeDelay", amp::SetterFlag::none},
        {"ACD_DiatonicPitchShifter", "changeDelay", amp::SetterFlag::none},
        {"ACD_GranularArp", "setSyncTime", amp::SetterFlag::cleared},
        {"ACD_PitchSequencer", "setSyncTime", amp::SetterFlag::cleared},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(row.id, kBlockSize, kSampleRate);
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
        ASSERT_NE(source, nullptr);
        dynamic_cast<Parameter<std::string>&>(*unit->getParameter("noteDivision")).set("eighth");
        dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTimeBPMSeamless")).set(100.0f);
        const amp::SetterCall* call = source->algorithmSetterLog()->lastCall();
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->setter, row.setter);
        EXPECT_EQ(call->flag, row.flag);
        EXPECT_FLOAT_EQ(std::get<float>(call->value), 0.3f); // an eighth at 100 bpm
    }
}

// The step filter delay's step time is bounded by its tempo object, which has the delay time's
// limits, 1 ms to 2 s: a step time below the 20 ms the step control's range starts at is taken.
TEST(StepFilterDelay, TheStepTimeTakesTimesDownToOneMillisecond) {
    const std::unique_ptr<IDspUnit> unit = acd::twins::create("ACD_StepFilterDelay", kBlockSize, kSampleRate);
    const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
    ASSERT_NE(source, nullptr);
    const amp::SetterLog& algorithm = *source->algorithmSetterLog();
    auto& stepTime = dynamic_cast<Parameter<float>&>(*unit->getParameter("delaytimeright"));
    const struct {
        float set;
        float held;
    } rows[] = {{0.005f, 0.005f}, {0.0005f, 0.001f}, {0.02f, 0.02f}, {3.0f, 2.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        stepTime.set(row.set);
        EXPECT_FLOAT_EQ(stepTime.get(), row.held);
        const amp::SetterCall* call = algorithm.lastCallOf("setDelayTimeRight");
        ASSERT_NE(call, nullptr);
        EXPECT_FLOAT_EQ(std::get<float>(call->value), row.held);
    }
    // A tap sets the delay time and the step time alike, below 20 ms too.
    dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTime")).set(0.01f);
    EXPECT_FLOAT_EQ(stepTime.get(), 0.01f);
    EXPECT_FLOAT_EQ(dynamic_cast<Parameter<float>&>(*unit->getParameter("delaytimeleft")).get(), 0.01f);
}

// The mono halo unit builds its core with its sines starting at 90 and 0 degrees and the phase
// range 0 to 90 degrees (the second sine's offset at Rate 0 and at Rate 1), clearing 256 cells a
// sample in a time change.
TEST(HaloDelay, TheMonoUnitsCoreRunsItsPhaseRangeUpAndClearsInChunksOf256) {
    static AcdDspUnitDatabase database;
    const std::unique_ptr<ACD_HaloDelay> unit(
        dynamic_cast<ACD_HaloDelay*>(database.create("ACD_HaloDelay", kBlockSize, kSampleRate)));
    ASSERT_NE(unit, nullptr);
    HaloDelay& core = unit->getAlgorithm();
    EXPECT_EQ(core.getClearChunk(), 256u);
    EXPECT_EQ(core.getOscillator1PhaseDeg(), 90.0f);
    EXPECT_EQ(core.getOscillator2PhaseDeg(), 0.0f);
    core.setRate(0.0f, true);
    EXPECT_FLOAT_EQ(core.getPhaseOffsetTargetDeg(), 0.0f);
    core.setRate(1.0f, true);
    EXPECT_FLOAT_EQ(core.getPhaseOffsetTargetDeg(), 90.0f);
}

// Each unit's tempo object holds its own bounds, whatever the catalogue's ranges say: a value
// set past them, on the tempo control or through a tap, reaches the algorithm at the bound, to
// within a float's rounding (a clamp passes its bound on whole). The chorus and flanger rates have no other bound (their
// setRate stores what it gets); the JC vibrato's algorithm would take rates down to 0.62695 Hz;
// the prime delays' algorithms bound only the 2 s end.
TEST(TempoUnits, EachTempoObjectHoldsItsUnitsBounds) {
    const struct {
        const char* id;
        const char* control; // set directly, or "tapTime"
        const char* setter;
        float set;
        double reached; // a bound, or a rate or period the tempo object passes on unrounded
    } rows[] = {
        {"ACD_ChorusSine", "ratehz", "setRate", 0.05f, 0.08},
        {"ACD_ChorusSine", "ratehz", "setRate", 20.0f, 10.0},
        {"ACD_ChorusSine", "tapTime", "setRate", 11.0f, 1.0 / 11.0},
        {"ACD_ChorusSine", "tapTime", "setRate", 13.0f, 0.08},
        {"ACD_ChorusSine", "tapTime", "setRate", 0.05f, 10.0},
        {"ACD_ChorusTriangle", "ratehz", "setRate", 0.05f, 0.08},
        {"ACD_ChorusTriangle", "tapTime", "setRate", 11.0f, 1.0 / 11.0},
        {"ACD_ChorusTriangle", "ratehz", "setRate", 20.0f, 10.0},
        {"ACD_FlangerSine", "ratehz", "setRate", 0.05f, 0.08},
        {"ACD_FlangerSine", "ratehz", "setRate", 20.0f, 10.0},
        {"ACD_FlangerTriangle", "ratehz", "setRate", 0.05f, 0.08},
        {"ACD_FlangerTriangle", "tapTime", "setRate", 11.0f, 1.0 / 11.0},
        {"ACD_FlangerTriangle", "ratehz", "setRate", 20.0f, 10.0},
        {"ACD_JC120VibratoEffect", "speed", "setRate", 0.7f, 0.958},
        {"ACD_JC120VibratoEffect", "speed", "setRate", 20.0f, 8.26},
        {"ACD_JC120VibratoEffect", "tapTime", "setRate", 1.2f, 0.958},
        {"ACD_JC120VibratoEffect", "tapTime", "setRate", 0.1f, 8.26},
        {"ACD_UniVibe", "speed", "setRate", 0.0f, 0.0},
        {"ACD_UniVibe", "speed", "setRate", 20.0f, 8.3},
        {"ACD_UniVibe", "tapTime", "setRate", 0.05f, 8.3},
        {"ACD_MultiplyDelay", "delayleft", "setDelayTimeLeft", 0.001f, 0.005},
        {"ACD_MultiplyDelay", "delayright", "setDelayTimeRight", 0.001f, 0.005},
        {"ACD_MultiplyDelay", "delayleft", "setDelayTimeLeft", 3.0f, 2.0},
        {"ACD_MultiplyDelay", "tapTime", "setDelayTimeRight", 0.001f, 0.005},
        {"ACD_MultiplyDelay", "delayright", "setDelayTimeRight", 3.0f, 2.0},
        {"ACD_MultiplyDelayMono", "delay", "setDelayTime", 0.001f, 0.005},
        {"ACD_MultiplyDelayMono", "delay", "setDelayTime", 3.0f, 2.0},
        {"ACD_MultiplyDelayMono", "tapTime", "setDelayTime", 0.001f, 0.005},
        {"ACD_VibratoVB2", "ratehz", "setRate", 1.0f, 2.4},
        {"ACD_VibratoVB2", "ratehz", "setRate", 20.0f, 15.0},
        {"ACD_Ossiter", "ratehz", "setRate", 0.1f, 0.67},
        {"ACD_Ossiter", "ratehz", "setRate", 10.0f, 5.67},
        {"ACD_StereoPanner", "tapTime", "setRate", 4.0f, 0.5},
        {"ACD_StereoPanner", "tapTime", "setRate", 0.05f, 10.0},
        {"ACD_HaloDelay", "time", "setDelayTime", 5.0f, 2.0},
        {"ACD_HaloDelay", "time", "setDelayTime", 0.0f, 0.001},
        {"ACD_HaloDelayStereo", "time", "setDelayTime", 5.0f, 2.0},
        {"ACD_HaloDelayStereo", "tapTime", "setDelayTime", 0.0f, 0.001},
        {"ACD_ModDelayJUX", "dlytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_ModDelayJUX", "dlytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_GuitarSynthLite", "ratehz", "setRateHz", 0.001f, 0.01},
        {"ACD_GuitarSynthLite", "ratehz", "setRateHz", 30.0f, 20.0},
        {"ACD_StepFilter", "delaytime", "setStepTime", 0.5f, 0.5},
        {"ACD_TremoloBias", "tapTime", "setRate", 0.05f, 12.0},
        // The tremolos: a 2 s tap (a whole note at 120 bpm) reaches each one's lowest rate, a rate
        // past the top its highest.
        {"ACD_TremoloBias", "tapTime", "setRate", 2.0f, 0.75},
        {"ACD_TremoloHarmonic", "tapTime", "setRate", 2.0f, 1.75},
        {"ACD_TremoloHarmonic", "ratehz", "setRate", 20.0f, 8.5},
        {"ACD_TremoloSine", "tapTime", "setRate", 2.0f, 1.3},
        {"ACD_TremoloSine", "ratehz", "setRate", 20.0f, 10.0},
        {"ACD_TremoloVintage", "tapTime", "setRate", 2.0f, 1.3},
        {"ACD_TremoloVintage", "ratehz", "setRate", 20.0f, 10.0},
        {"ACD_TrisoletTremolo", "tapTime", "setRate", 2.0f, 0.975},
        {"ACD_TrisoletTremolo", "ratehz", "setRate", 20.0f, 10.8},
        {"ACD_RingModulator", "tapTime", "setRate", 0.0005f, 1000.0},
        {"ACD_RingModulator", "tapTime", "setRate", 20.0f, 0.1},
        {"ACD_StepTremolo", "tapTime", "setSyncTime", 5.0f, 2.0},
        {"ACD_StepTremolo", "tapTime", "setSyncTime", 0.0f, 0.02},
        {"ACD_ChorusCE2", "ratehz", "setRate", 10.0f, 4.0},
        {"ACD_ChorusCE2", "tapTime", "setRate", 10.0f, 0.3},
        {"ACD_ChorusCE2B", "ratehz", "setRate", 0.1f, 0.3},
        {"ACD_ChorusCE2B", "ratehz", "setRate", 10.0f, 4.0},
        {"ACD_ChorusCE3", "tapTime", "setRate", 0.1f, 4.0},
        {"ACD_ChorusCE3", "ratehz", "setRate", 0.1f, 0.3},
        {"ACD_Chorus_CE5Mono", "rate", "setRate", 20.0f, 8.747},
        {"ACD_Chorus_CE5Mono", "rate", "setRate", 0.1f, 0.257},
        {"ACD_Chorus_CE5Stereo", "rate", "setRate", 0.1f, 0.257},
        {"ACD_Chorus_CE5Stereo", "rate", "setRate", 20.0f, 8.747},
        {"ACD_Chorus_CE5Stereo", "tapTime", "setRate", 0.5f, 2.0},
        {"ACD_Flanger2p0Mono", "tapTime", "setRate", 0.05f, 12.0},
        {"ACD_Flanger2p0Stereo", "tapTime", "setRate", 0.25f, 4.0},
        {"ACD_Flanger2p0Stereo", "ratehz", "setRate", 0.01f, 0.1},
        {"ACD_ElectricMistress", "ratehz", "setRate", 20.0f, 11.5},
        {"ACD_ElectricMistress", "ratehz", "setRate", 0.01f, 0.0455},
        {"ACD_KdzFlanger", "speed", "setRate", 20.0f, 8.26},
        {"ACD_KdzFlanger", "tapTime", "setRate", 20.0f, 0.078},
        {"ACD_KdzFlanger", "speed", "setRate", 0.01f, 0.078},
        {"ACD_KdzFlanger", "tapTime", "setRate", 0.5f, 2.0},
        {"ACD_KdzFlanger", "tapTime", "setRate", 0.05f, 8.26}, // 20 Hz asked
        {"ACD_ElectricMistress", "tapTime", "setRate", 0.05f, 11.5},
        {"ACD_ElectricMistress", "tapTime", "setRate", 30.0f, 0.0455},
        {"ACD_Flanger2p0Mono", "ratehz", "setRate", 20.0f, 12.0},
        {"ACD_Flanger2p0Mono", "ratehz", "setRate", 0.01f, 0.1},
        {"ACD_Flanger2p0Stereo", "tapTime", "setRate", 20.0f, 0.1},
        {"ACD_StepFilter", "tapTime", "setStepTime", 0.0f, 0.02},
        {"ACD_StepFilter", "tapTime", "setStepTime", 5.0f, 2.0},
        {"ACD_StepFilter", "delaytime", "setStepTime", 0.001f, 0.02},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " " + row.control + " " + std::to_string(row.set));
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(row.id, kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr);
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
        ASSERT_NE(source, nullptr);
        dynamic_cast<Parameter<float>&>(*unit->getParameter(row.control)).set(row.set);
        const amp::SetterCall* call = source->algorithmSetterLog()->lastCallOf(row.setter);
        ASSERT_NE(call, nullptr);
        EXPECT_NEAR(std::get<float>(call->value), row.reached, 1e-6 * std::max(1.0, row.reached));
    }
    // The step tremolo's tap time is its step time: 0 s and 5 s are held at its 0.02 and 2 s ends,
    // from either handler, and never refused: no "nonsense value detected" as a rate unit logs.
    for (const bool byInit : {false, true}) {
        for (const auto& [tap, reached] : {std::pair{0.0f, 0.02f}, std::pair{5.0f, 2.0f}}) {
            SCOPED_TRACE(std::string("step tremolo tap ") + std::to_string(tap) + (byInit ? " init" : " set"));
            const std::unique_ptr<IDspUnit> unit = acd::twins::create("ACD_StepTremolo", kBlockSize, kSampleRate);
            const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
            ASSERT_NE(source, nullptr);
            auto& tapTime = dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTime"));
            vlx::testing::LogCapture capture;
            if (byInit) {
                tapTime.init(tap);
            } else {
                tapTime.set(tap);
            }
            for (const vlx::testing::LogRecord& record : capture.records()) {
                EXPECT_NE(record.text, "nonsense value detected") << vlx::testing::describe(record);
            }
            const amp::SetterCall* call = source->algorithmSetterLog()->lastCallOf("setSyncTime");
            ASSERT_NE(call, nullptr);
            EXPECT_EQ(std::get<float>(call->value), reached);
            EXPECT_EQ(tapTime.get(), reached);
        }
    }
    // The tap times the bounded rates read back as: 0.25 s for the bucket-brigade choruses' 4 Hz,
    // 0.11432491 s for the CE5's 8.747 Hz.
    const std::unique_ptr<IDspUnit> bucket = acd::twins::create("ACD_ChorusCE2", kBlockSize, kSampleRate);
    dynamic_cast<Parameter<float>&>(*bucket->getParameter("ratehz")).set(10.0f);
    EXPECT_NEAR(dynamic_cast<Parameter<float>&>(*bucket->getParameter("tapTime")).get(), 0.25, 1e-6);
    const std::unique_ptr<IDspUnit> ce5 = acd::twins::create("ACD_Chorus_CE5Mono", kBlockSize, kSampleRate);
    dynamic_cast<Parameter<float>&>(*ce5->getParameter("rate")).set(20.0f);
    EXPECT_NEAR(dynamic_cast<Parameter<float>&>(*ce5->getParameter("tapTime")).get(), 0.11432491, 5e-9);
    // The LFO choruses' and flangers' tempo objects hold periods of 0.1 .. 12.5 s: a rate of 0.05 Hz
    // keeps 12.5 s and reads back as 0.08 Hz, one of 20 Hz keeps 0.1 s and reads back as 10 Hz.
    for (const char* id : {"ACD_ChorusSine", "ACD_ChorusTriangle", "ACD_FlangerSine", "ACD_FlangerTriangle"}) {
        const std::unique_ptr<IDspUnit> lfoUnit = acd::twins::create(id, kBlockSize, kSampleRate);
        auto& rateHz = dynamic_cast<Parameter<float>&>(*lfoUnit->getParameter("ratehz"));
        auto& period = dynamic_cast<Parameter<float>&>(*lfoUnit->getParameter("tapTime"));
        for (const auto& [set, held, heldHz] : {std::tuple{0.05f, 12.5, 0.08}, std::tuple{20.0f, 0.1, 10.0}}) {
            rateHz.set(set);
            EXPECT_NEAR(period.get(), held, 5e-6 * held) << id << " " << set;
            EXPECT_NEAR(rateHz.get(), heldHz, 5e-6 * heldHz) << id << " " << set;
        }
    }
    // The vibrato's tap period reads back within 0.1211 .. 1.0438 s.
    const std::unique_ptr<IDspUnit> vibrato = acd::twins::create("ACD_JC120VibratoEffect", kBlockSize, kSampleRate);
    auto& speed = dynamic_cast<Parameter<float>&>(*vibrato->getParameter("speed"));
    auto& tap = dynamic_cast<Parameter<float>&>(*vibrato->getParameter("tapTime"));
    speed.set(0.5f);
    EXPECT_NEAR(tap.get(), 1.0438, 5e-5);
    speed.set(9.0f);
    EXPECT_NEAR(tap.get(), 0.1211, 5e-5);
}

// The phasers', the delays', the pitch units', the synths' and the modulation units' tempo objects: a rate or time set past
// an end of the model's range, directly or through a tap or a division, reaches the algorithm at
// that end, and one set at an end reaches it unchanged. The bounds are the models' own figures
// (the tests above take them from the tempo objects), held to within a float's rounding. A rate
// reaches its setter as the reciprocal of the held period.
TEST(TempoUnits, ThePhasersAndDelaysHoldTheirOwnBounds) {
    const struct {
        const char* id;
        const char* control; // set directly, "tapTime", or a division name set on "noteDivision"
        const char* setter;
        float set;
        double reached;
    } rows[] = {
        {"ACD_PhaserVelmar", "ratehz", "setRate", 0.05f, 0.08},
        {"ACD_PhaserVelmar", "ratehz", "setRate", 20.0f, 10.0},
        {"ACD_PhaserVelmar", "tapTime", "setRate", 20.0f, 0.08},
        {"ACD_PhaserP90", "ratehz", "setRate", 0.05f, 0.1},
        {"ACD_PhaserP90", "ratehz", "setRate", 20.0f, 10.0},
        {"ACD_PhaserP90", "sixtyFourthsNote", "setRate", 0.0f, 10.0}, // 0.03125 s at 120 bpm, 32 Hz
        {"ACD_PhaserPH3", "rate", "setRate", 30.0f, 22.0},
        {"ACD_PhaserPH3", "rate", "setRate", 0.05f, 0.1},
        {"ACD_PhaserPH3", "eighth", "setRate", 0.0f, 4.0},
        {"ACD_SmallStone", "tapTime", "setRate", 0.25f, 4.0},
        {"ACD_SmallStone", "tapTime", "setRate", 20.0f, 0.15},
        {"ACD_SmallStone", "ratehz", "setRate", 20.0f, 16.0},
        {"ACD_AutoSwellDelay", "delaytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_AutoSwellDelay", "delaytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_SpaceEcho", "delaytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_SpaceEcho", "delaytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_SpaceEcho", "whole", "setDelayTime", 0.0f, 1.5}, // 2 s at 120 bpm
        {"ACD_SpaceEcho", "quarter", "setDelayTime", 0.0f, 0.5},
        {"ACD_SpaceEchoStereo", "delaytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_SpaceEchoStereo", "tapTime", "setDelayTime", 0.01f, 0.03},
        {"ACD_SpaceEchoStereo", "whole", "setDelayTime", 0.0f, 1.5},
        {"ACD_BoilerPlateMono", "delaytime", "setDelayTime", 0.0005f, 0.001},
        {"ACD_BoilerPlateMono", "delaytime", "setDelayTime", 3.0f, 2.0},
        {"ACD_BoilerPlateMonoJUX", "delaytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_BoilerPlateMonoJUX", "delaytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_BoilerPlateStereo", "delaytimeleft", "setDelayTimeLeft", 0.0005f, 0.001},
        {"ACD_BoilerPlateStereo", "delaytimeleft", "setDelayTimeLeft", 3.0f, 2.0},
        {"ACD_BoilerPlateStereo", "delaytimeright", "setDelayTimeRight", 0.0005f, 0.001},
        {"ACD_BoilerPlateStereo", "delaytimeright", "setDelayTimeRight", 3.0f, 2.0},
        {"ACD_BoilerPlateDelayFilter", "time", "setDelayTime", 0.01f, 0.03},
        {"ACD_BoilerPlateDelayFilter", "time", "setDelayTime", 2.0f, 1.11},
        {"ACD_BoilerPlateStereoFilter", "time", "setDelayTime", 0.01f, 0.03},
        {"ACD_BoilerPlateStereoFilter", "time", "setDelayTime", 2.0f, 1.11},
        {"ACD_BoilerPlatePingPong", "dlytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_BoilerPlatePingPong", "dlytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_BoilerPlateReverse", "time", "setDelayTime", 0.01f, 0.03},
        {"ACD_BoilerPlateReverse", "time", "setDelayTime", 1.0f, 0.8},
        {"ACD_BoilerPlateTapeLite", "dlytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_BoilerPlateTapeLite", "dlytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_DM2", "delaytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_DM2", "delaytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_EchoMachine", "time", "setDelayTime", 0.01f, 0.03},
        {"ACD_EchoMachine", "time", "setDelayTime", 2.0f, 1.5},
        {"ACD_DuckingDelay", "time", "setDelayTime", 0.01f, 0.03},
        {"ACD_DuckingDelay", "time", "setDelayTime", 3.0f, 2.0},
        {"ACD_ModDelay", "dlytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_ModDelay", "dlytime", "setDelayTime", 3.0f, 2.0},
        {"ACD_DynamicDelay", "delaytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_DynamicDelay", "delaytime", "setDelayTime", 3.0f, 2.0},
        {"ACD_EchoplexEP3", "delaytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_EchoplexEP3", "delaytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_EchoplexEP3Stereo", "delaytimeleft", "setDelayTimeLeft", 0.01f, 0.03},
        {"ACD_EchoplexEP3Stereo", "delaytimeright", "setDelayTimeRight", 2.0f, 1.5},
        {"ACD_EchoplexEP3Stereo", "delaytimeleft", "setDelayTimeLeft", 2.0f, 1.5},
        {"ACD_EchoplexEP3Stereo", "delaytimeright", "setDelayTimeRight", 0.01f, 0.03},
        {"ACD_Ravell", "time", "setDelayTime", -1.0f, 0.0},
        {"ACD_Ravell", "time", "setDelayTime", 5.0f, 3.0},
        {"ACD_MemoryMan", "delay", "setDelayTime", 0.01f, 0.03},
        {"ACD_MemoryMan", "delay", "setDelayTime", 2.0f, 1.0},
        {"ACD_MemoryManStereo", "delayleft", "setDelayTimeLeft", 0.01f, 0.03},
        {"ACD_MemoryManStereo", "delayright", "setDelayTimeRight", 2.0f, 1.0},
        {"ACD_MemoryManStereo", "delayleft", "setDelayTimeLeft", 0.03f, 0.03},
        {"ACD_MemoryManStereo", "delayleft", "setDelayTimeLeft", 2.0f, 1.0},
        {"ACD_MemoryManStereo", "delayleft", "setDelayTimeLeft", 1.0f, 1.0},
        {"ACD_MemoryManStereo", "delayright", "setDelayTimeRight", 0.01f, 0.03},
        {"ACD_MemoryManStereo", "delayright", "setDelayTimeRight", 0.03f, 0.03},
        {"ACD_MemoryManStereo", "delayright", "setDelayTimeRight", 1.0f, 1.0},
        {"ACD_HoldDelay", "time", "setDelayTime", 0.001f, 0.005},
        {"ACD_HoldDelay", "time", "setDelayTime", 3.0f, 2.0},
        {"ACD_HoldDelayStereo", "delayleft", "setDelayTimeLeft", 0.001f, 0.005},
        {"ACD_HoldDelayStereo", "delayright", "setDelayTimeRight", 3.0f, 2.0},
        {"ACD_HoldDelayStereo", "delayleft", "setDelayTimeLeft", 3.0f, 2.0},
        {"ACD_HoldDelayStereo", "delayright", "setDelayTimeRight", 0.001f, 0.005},
        {"ACD_BVPingPong", "delaytime", "setDelayTime", 0.0005f, 0.001},
        {"ACD_BVPingPong", "delaytime", "setDelayTime", 3.0f, 2.0},
        {"ACD_BVReverse", "dlytime", "setDelayTime", 0.01f, 0.03},
        {"ACD_BVReverse", "tapTime", "setDelayTime", 2.0f, 1.5},
        {"ACD_BVReverse", "tapTime", "setDelayTime", 0.01f, 0.03},
        {"ACD_BVReverse", "dlytime", "setDelayTime", 2.0f, 1.5},
        // The rack delays' 5 ms .. 5 s, on the one time and on each side of the stereo unit.
        {"ACD_RackDelay", "time", "setDelayTime", 10.0f, 5.0},
        {"ACD_RackDelay", "time", "setDelayTime", 0.001f, 0.005},
        {"ACD_RackDelay", "tapTime", "setDelayTime", 0.001f, 0.005},
        {"ACD_RackDelayStereo", "delayleft", "setDelayTimeLeft", 10.0f, 5.0},
        {"ACD_RackDelayStereo", "delayleft", "setDelayTimeLeft", 0.001f, 0.005},
        {"ACD_RackDelayStereo", "delayright", "setDelayTimeRight", 10.0f, 5.0},
        {"ACD_RackDelayStereo", "delayright", "setDelayTimeRight", 0.001f, 0.005},
        {"ACD_BVDelayFilter", "delaytime", "setDelayTime", 0.0005f, 0.001},
        {"ACD_BVDelayFilter", "delaytime", "setDelayTime", 3.0f, 2.0},
        {"ACD_BVDelayFilterStereo", "delaytime", "setDelayTime", 3.0f, 2.0},
        {"ACD_BVDelayFilterStereo", "delaytime", "setDelayTime", 2.0f, 2.0},
        {"ACD_BVDelayFilterStereo", "delaytime", "setDelayTime", 0.0005f, 0.001},
        {"ACD_BVDelayFilterStereo", "delaytime", "setDelayTime", 0.001f, 0.001},
        {"ACD_BVDelayFilter", "eighth", "setDelayTime", 90.0f, 1.0 / 3.0}, // 90 bpm
        {"ACD_MultitapDelay", "time", "setDelayTime", 0.01f, 0.03},
        {"ACD_MultitapDelay", "time", "setDelayTime", 0.8f, 0.5},
        {"ACD_MultitapDelay", "eighth", "setDelayTime", 40.0f, 0.5}, // 0.75 s at 40 bpm
        {"ACD_SpectralDelay", "tapTime", "setDelayTime", 0.0f, 0.0},
        {"ACD_SpectralDelay", "delaytime", "setDelayTime", 2.0f, 1.5},
        {"ACD_Polyhedron", "delayleft", "setDelayTimeLeft", 0.0f, 0.001},
        {"ACD_Polyhedron", "delayright", "setDelayTimeRight", 3.0f, 2.0},
        {"ACD_Polyhedron", "delayleft", "setDelayTimeLeft", 0.001f, 0.001},
        {"ACD_Polyhedron", "delayleft", "setDelayTimeLeft", 3.0f, 2.0},
        {"ACD_Polyhedron", "delayleft", "setDelayTimeLeft", 2.0f, 2.0},
        {"ACD_Polyhedron", "delayright", "setDelayTimeRight", 0.0005f, 0.001},
        {"ACD_Polyhedron", "delayright", "setDelayTimeRight", 0.001f, 0.001},
        {"ACD_Polyhedron", "delayright", "setDelayTimeRight", 2.0f, 2.0},
        // The pitch units' step and delay times and the synths' LFO rates.
        {"ACD_ChromaticPitchShifter", "delay", "setSyncTime", 0.8f, 0.5},
        {"ACD_ChromaticPitchShifter", "delay", "setSyncTime", -0.2f, 0.0},
        {"ACD_ChromaticPitchShifter", "tapTime", "setSyncTime", 0.8f, 0.5},
        {"ACD_DiatonicPitchShifter", "delay", "setSyncTime", 0.8f, 0.5},
        {"ACD_DiatonicPitchShifter", "tapTime", "setSyncTime", -0.2f, 0.0},
        {"ACD_DiatonicPitchShifter", "quarter", "setSyncTime", 0.0f, 0.5},
        {"ACD_DiatonicPitchShifter", "whole", "setSyncTime", 0.0f, 0.5}, // 2 s at 120 bpm
        {"ACD_GranularArp", "time", "setSyncTime", -0.5f, 0.0},
        {"ACD_GranularArp", "time", "setSyncTime", 1.5f, 1.0},
        {"ACD_GranularArp", "tapTime", "setSyncTime", 1.5f, 1.0},
        {"ACD_GranularArp", "quarter", "setSyncTime", 0.0f, 0.5},
        {"ACD_GranularArp", "whole", "setSyncTime", 0.0f, 1.0}, // 2 s at 120 bpm
        {"ACD_PitchSequencer", "tapTime", "setSyncTime", 5.0f, 3.0},
        {"ACD_PitchSequencer", "tapTime", "setSyncTime", 0.0f, 0.001},
        {"ACD_PitchSequencer", "delaytime", "setSyncTime", 0.0005f, 0.001},
        {"ACD_PitchSequencer", "delaytime", "setSyncTime", 4.0f, 3.0},
        {"ACD_PitchSequencer", "quarter", "setSyncTime", 0.0f, 0.5},
        {"ACD_PitchSequencer", "quarter", "setSyncTime", 60.0f, 1.0},
        {"ACD_PitchSequencer", "eighth", "setSyncTime", 0.0f, 0.25},
        {"ACD_WaveMorphSynth", "ratehz", "setRateHz", 30.0f, 20.0},
        {"ACD_WaveMorphSynth", "ratehz", "setRateHz", 0.001f, 0.01},
        {"ACD_WaveMorphSynth", "tapTime", "setRateHz", 200.0f, 0.01},
        {"ACD_WaveMorphSynth", "tapTime", "setRateHz", 0.01f, 20.0},
        {"ACD_GuitarSynth", "ratehz1", "setRateHz1", 30.0f, 20.0},
        {"ACD_GuitarSynth", "ratehz1", "setRateHz1", 0.001f, 0.01},
        {"ACD_GuitarSynth", "ratehz2", "setRateHz2", 30.0f, 20.0},
        {"ACD_GuitarSynth", "ratehz2", "setRateHz2", 0.001f, 0.01},
        {"ACD_GuitarSynth", "ratehz3", "setRateHz3", 30.0f, 20.0},
        {"ACD_GuitarSynth", "ratehz3", "setRateHz3", 0.001f, 0.01},
        {"ACD_GuitarSynth", "tapTime", "setRateHz1", 200.0f, 0.01},
        {"ACD_GuitarSynth", "tapTime", "setRateHz1", 0.01f, 20.0},
        // The modulation units' divisions at 120 bpm (or the row's tempo), held where they pass an end.
        {"ACD_JC120VibratoEffect", "quarter", "setRate", 0.0f, 2.0},
        {"ACD_JC120VibratoEffect", "whole", "setRate", 0.0f, 0.958},
        {"ACD_UniVibe", "whole", "setRate", 0.0f, 0.5},                    // no lower end to reach
        {"ACD_UniVibe", "sixtyFourthsNoteTriplet", "setRate", 0.0f, 8.3}, // 1/48 s
        {"ACD_Ossiter", "quarter", "setRate", 0.0f, 2.0},
        {"ACD_Ossiter", "whole", "setRate", 0.0f, 0.67},
        {"ACD_Ossiter", "sixteenthNote", "setRate", 0.0f, 5.67}, // 8 Hz
        {"ACD_TremoloBias", "whole", "setRate", 0.0f, 0.75},
        {"ACD_TremoloHarmonic", "whole", "setRate", 0.0f, 1.75},
        {"ACD_TremoloSine", "whole", "setRate", 0.0f, 1.3},
        {"ACD_TremoloVintage", "whole", "setRate", 0.0f, 1.3},
        {"ACD_TrisoletTremolo", "whole", "setRate", 0.0f, 0.975},
        {"ACD_StepTremolo", "eighth", "setSyncTime", 0.0f, 0.25},
        {"ACD_StepTremolo", "whole", "setSyncTime", 0.0f, 2.0},
        {"ACD_StepTremolo", "sixtyFourthsNoteTriplet", "setSyncTime", 0.0f, 2.5 / 120.0},
        {"ACD_StepTremolo", "sixtyFourthsNoteTriplet", "setSyncTime", 240.0f, 0.02},
        {"ACD_StereoPanner", "whole", "setRate", 0.0f, 0.5},
        {"ACD_ElectricMistress", "quarter", "setRate", 0.0f, 2.0},
        {"ACD_KdzFlanger", "quarter", "setRate", 0.0f, 2.0},
        {"ACD_Flanger2p0Stereo", "sixtyFourthsNoteTriplet", "setRate", 0.0f, 12.0}, // 48 Hz asked
        {"ACD_RingModulator", "sixtyFourthsNoteTriplet", "setRate", 0.0f, 48.0},
        {"ACD_RingModulator", "whole", "setRate", 0.0f, 0.5},
        {"ACD_RingModulator", "whole", "setRate", 10.0f, 0.1}, // 24 s at 10 bpm
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " " + row.control + " " + std::to_string(row.set));
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(row.id, kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr);
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
        ASSERT_NE(source, nullptr);
        const std::string control = row.control;
        const bool division = control == "whole" || control == "quarter" || control == "eighth" ||
                              control == "sixteenthNote" || control == "sixtyFourthsNote" ||
                              control == "sixtyFourthsNoteTriplet";
        if (!division) {
            dynamic_cast<Parameter<float>&>(*unit->getParameter(control)).set(row.set);
        } else {
            // A division at 120 bpm, or at the row's tempo where it gives one.
            if (row.set > 0.0f) {
                dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTimeBPM")).set(row.set);
            }
            dynamic_cast<Parameter<std::string>&>(*unit->getParameter("noteDivision")).set(control);
        }
        const amp::SetterCall* call = source->algorithmSetterLog()->lastCallOf(row.setter);
        ASSERT_NE(call, nullptr);
        EXPECT_NEAR(std::get<float>(call->value), row.reached, 1e-6 * std::max(1.0, row.reached));
        // A rate or time set on its own control reads back as held, not as asked (the PH3's 30 Hz
        // as 22 Hz, the Velmar's 0.05 Hz as 0.08 Hz).
        if (!division && control != "tapTime") {
            EXPECT_NEAR(dynamic_cast<Parameter<float>&>(*unit->getParameter(control)).get(), row.reached,
                        1e-6 * std::max(1.0, row.reached));
        }
    }
    // The panner's whole note at 120 bpm (a 2 s period) is its lowest rate to the bit, 0.5 Hz sent
    // and read back: the tolerance above would let a bound a few float steps off pass.
    const std::unique_ptr<IDspUnit> panner = acd::twins::create("ACD_StereoPanner", kBlockSize, kSampleRate);
    ASSERT_NE(panner, nullptr);
    const auto* pannerLog = dynamic_cast<const acd::AlgorithmSetterLogSource*>(panner.get());
    ASSERT_NE(pannerLog, nullptr);
    dynamic_cast<Parameter<std::string>&>(*panner->getParameter("noteDivision")).set("whole");
    const amp::SetterCall* wholeNote = pannerLog->algorithmSetterLog()->lastCallOf("setRate");
    ASSERT_NE(wholeNote, nullptr);
    EXPECT_EQ(std::get<float>(wholeNote->value), 0.5f);
    EXPECT_EQ(dynamic_cast<Parameter<float>&>(*panner->getParameter("rate")).get(), 0.5f);
}

// The reverse delay's tempo object starts at 1 s, above the unit's 0.8 s end, and keeps that time
// until a time, a tap or a division sets one: a tempo change with the division "off" sends the
// unclamped 1 s on and reads it back. A division then brings the time inside the bounds.
TEST(TempoUnits, TheReverseDelayKeepsItsStartingSecondUntilATimeIsSet) {
    const std::unique_ptr<IDspUnit> unit = acd::twins::create("ACD_BoilerPlateReverse", kBlockSize, kSampleRate);
    ASSERT_NE(unit, nullptr);
    const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
    ASSERT_NE(source, nullptr);
    auto& time = dynamic_cast<Parameter<float>&>(*unit->getParameter("time"));
    auto& bpm = dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTimeBPM"));
    EXPECT_EQ(time.get(), 1.0f);
    for (const float tempo : {90.0f, 200.0f}) {
        bpm.set(tempo);
        EXPECT_EQ(time.get(), 1.0f) << tempo;
        const amp::SetterCall* call = source->algorithmSetterLog()->lastCallOf("setDelayTime");
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(std::get<float>(call->value), 1.0f) << tempo;
    }
    bpm.set(120.0f);
    dynamic_cast<Parameter<std::string>&>(*unit->getParameter("noteDivision")).set("whole"); // 2 s
    EXPECT_FLOAT_EQ(time.get(), 0.8f);
}

// The stereo digital delay's two tempo objects share the tempo but not the division: a tempo change
// moves the side on a division and leaves the free side's time, which its setter receives again.
TEST(TempoUnits, TheStereoDelaysTempoMovesOnlyTheSideOnADivision) {
    const std::unique_ptr<IDspUnit> unit = acd::twins::create("ACD_BoilerPlateStereo", kBlockSize, kSampleRate);
    ASSERT_NE(unit, nullptr);
    const amp::SetterLog& log = *dynamic_cast<const acd::AlgorithmSetterLogSource&>(*unit).algorithmSetterLog();
    auto& left = dynamic_cast<Parameter<float>&>(*unit->getParameter("delaytimeleft"));
    auto& right = dynamic_cast<Parameter<float>&>(*unit->getParameter("delaytimeright"));
    auto& bpm = dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTimeBPM"));
    dynamic_cast<Parameter<std::string>&>(*unit->getParameter("noteDivisionLeft")).set("quarter");
    right.set(0.3f);
    bpm.set(60.0f);
    EXPECT_FLOAT_EQ(left.get(), 1.0f);
    EXPECT_FLOAT_EQ(right.get(), 0.3f);
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter("noteDivisionRight")).get(), "off");
    ASSERT_NE(log.lastCallOf("setDelayTimeLeft"), nullptr);
    ASSERT_NE(log.lastCallOf("setDelayTimeRight"), nullptr);
    EXPECT_FLOAT_EQ(std::get<float>(log.lastCallOf("setDelayTimeLeft")->value), 1.0f);
    EXPECT_FLOAT_EQ(std::get<float>(log.lastCallOf("setDelayTimeRight")->value), 0.3f);
    EXPECT_EQ(log.lastCallOf("setDelayTimeRight")->flag, amp::SetterFlag::cleared);
    EXPECT_EQ(log.lastCallOf("setDelayTimeLeft")->flag, amp::SetterFlag::cleared);
    // A tempo init jumps both sides, the seamless one as the plain one.
    for (const char* tempo : {"tapTimeBPM", "tapTimeBPMSeamless"}) {
        SCOPED_TRACE(tempo);
        dynamic_cast<Parameter<float>&>(*unit->getParameter(tempo)).init(120.0f);
        EXPECT_FLOAT_EQ(std::get<float>(log.lastCallOf("setDelayTimeLeft")->value), 0.5f);
        EXPECT_FLOAT_EQ(std::get<float>(log.lastCallOf("setDelayTimeRight")->value), 0.3f);
        EXPECT_EQ(log.lastCallOf("setDelayTimeLeft")->flag, amp::SetterFlag::set);
        EXPECT_EQ(log.lastCallOf("setDelayTimeRight")->flag, amp::SetterFlag::set);
        bpm.set(60.0f);
    }
    // The tap sets both sides to its time and frees the division.
    dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTime")).set(0.4f);
    EXPECT_FLOAT_EQ(left.get(), 0.4f);
    EXPECT_FLOAT_EQ(right.get(), 0.4f);
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter("noteDivisionLeft")).get(), "off");
}

// The delays with two times, each with its own tempo object and division, as (unit, first time,
// second time); the first reaches setDelayTimeLeft and the second setDelayTimeRight (the step
// filter delay's second time is its step time).
struct TwoTimeDelay {
    const char* id;
    const char* first;
    const char* second;
};
constexpr TwoTimeDelay kTwoTimeDelays[] = {
    {"ACD_BoilerPlateStereo", "delaytimeleft", "delaytimeright"},
    {"ACD_Polyhedron", "delayleft", "delayright"},
    {"ACD_StepFilterDelay", "delaytimeleft", "delaytimeright"},
    {"ACD_RackDelayStereo", "delayleft", "delayright"},
    {"ACD_MultiplyDelay", "delayleft", "delayright"},
    {"ACD_EchoplexEP3Stereo", "delaytimeleft", "delaytimeright"},
    {"ACD_MemoryManStereo", "delayleft", "delayright"},
    {"ACD_HoldDelayStereo", "delayleft", "delayright"},
};

// A delay with two times links the tempo to the first time and then the second, each division to
// its own side's time, each time to its division and then to the tap time, the tap time to the
// first time and then the second, and the seamless tempo as the plain one: a change reaches its own
// observers first, then each linked parameter's in that order, depth first.
TEST(TempoUnits, TheTwoTimeDelaysParametersNotifyInTheOrderOfTheirLinks) {
    for (const TwoTimeDelay& d : kTwoTimeDelays) {
        SCOPED_TRACE(d.id);
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(d.id, kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr);
        std::vector<std::string> heard;
        const auto number = [&](const char* name) -> Parameter<float>& {
            return dynamic_cast<Parameter<float>&>(*unit->getParameter(name));
        };
        const auto division = [&](const char* name) -> Parameter<std::string>& {
            return dynamic_cast<Parameter<std::string>&>(*unit->getParameter(name));
        };
        for (const char* name : {d.first, d.second, "tapTime"}) {
            number(name).addOwnedObserver(new Recorder<float>(heard, name));
        }
        for (const char* name : {"noteDivisionLeft", "noteDivisionRight"}) {
            division(name).addOwnedObserver(new Recorder<std::string>(heard, name));
        }
        const auto order = [&](auto&& change) {
            heard.clear();
            change();
            return heard;
        };
        using Heard = std::vector<std::string>;
        const Heard firstFirst{d.first, "noteDivisionLeft", "tapTime", d.second, "noteDivisionRight"};
        const Heard secondFirst{d.second, "noteDivisionRight", "tapTime", d.first, "noteDivisionLeft"};
        EXPECT_EQ(order([&] { number("tapTimeBPM").set(90.0f); }), firstFirst);
        EXPECT_EQ(order([&] { number("tapTimeBPMSeamless").set(100.0f); }), firstFirst);
        EXPECT_EQ(order([&] { number(d.first).set(0.4f); }), firstFirst);
        EXPECT_EQ(order([&] { number(d.second).set(0.3f); }), secondFirst);
        EXPECT_EQ(order([&] { division("noteDivisionLeft").set("quarter"); }),
                  (Heard{"noteDivisionLeft", d.first, "tapTime", d.second, "noteDivisionRight"}));
        EXPECT_EQ(order([&] { division("noteDivisionRight").set("eighth"); }),
                  (Heard{"noteDivisionRight", d.second, "tapTime", d.first, "noteDivisionLeft"}));
        EXPECT_EQ(order([&] { number("tapTime").set(0.5f); }),
                  (Heard{"tapTime", d.first, "noteDivisionLeft", d.second, "noteDivisionRight"}));
    }
}

// A time unit's time control calls its class's own tap-time operations, the tapTime parameter
// calls them through the virtual table: a class derived from the unit that replaces the three
// changes what a tap does and leaves the time control as the unit defines it.
TEST(TempoUnits, TheTimeControlCallsItsClasssOwnTapOperationsTheTapTimeTheReplacedOnes) {
    class Replacing : public ACD_DM2 {
    public:
        Replacing() : ACD_DM2("ACD_DM2", kBlockSize, kSampleRate) {}
        float getTapTime() override { return 42.0f; }
        void setTapTime(const float& seconds) override { heard.push_back("set " + std::to_string(seconds)); }
        void initTapTime(const float& seconds) override { heard.push_back("init " + std::to_string(seconds)); }
        std::vector<std::string> heard;
    };
    Replacing unit;
    auto& time = dynamic_cast<Parameter<float>&>(*unit.getParameter("delaytime"));
    auto& tap = dynamic_cast<Parameter<float>&>(*unit.getParameter("tapTime"));
    EXPECT_EQ(time.get(), 1.0f);
    EXPECT_EQ(tap.get(), 42.0f);
    time.set(0.4f);
    EXPECT_EQ(unit.ACD_DM2::getTapTime(), 0.4f);
    time.init(0.5f);
    EXPECT_EQ(time.get(), 0.5f);
    EXPECT_TRUE(unit.heard.empty());
    tap.set(0.7f);
    tap.init(0.8f);
    EXPECT_EQ(unit.heard, (std::vector<std::string>{"set " + std::to_string(0.7f), "init " + std::to_string(0.8f)}));
    EXPECT_EQ(time.get(), 0.5f);
}

// The units with three tempo-linked rates, each with its own tempo object and division, as (unit,
// rates, divisions) in LFO order; the first rate is the one a tap sets.
struct ThreeRateUnit {
    const char* id;
    const char* rates[3];
    const char* divisions[3];
};
constexpr ThreeRateUnit kThreeRateUnits[] = {
    {"ACD_GuitarSynth", {"ratehz1", "ratehz2", "ratehz3"}, {"noteDivision1", "noteDivision2", "noteDivision3"}},
};

// A unit with three rates links the tempo to the first, second and third rate, each division to its
// own rate, each rate to its division and then to the tap time, and the tap time to the three rates;
// its seamless tempo links nothing. A change reaches its own observers first, then each linked
// parameter's in that order, depth first, so a rate is heard with its division beside it.
TEST(TempoUnits, TheThreeRateUnitsParametersNotifyInTheOrderOfTheirLinks) {
    std::vector<std::string> catalogued;
    for (const std::string& id : tempoModelIds()) {
        if (acd::findModelDefinition(id)->tapTempoParam3.value_or("none") != "none") {
            catalogued.push_back(id);
        }
    }
    std::vector<std::string> tabled;
    for (const ThreeRateUnit& u : kThreeRateUnits) {
        tabled.push_back(u.id);
    }
    EXPECT_EQ(tabled, catalogued);
    for (const ThreeRateUnit& u : kThreeRateUnits) {
        SCOPED_TRACE(u.id);
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(u.id, kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr);
        std::vector<std::string> heard;
        const auto number = [&](const char* name) -> Parameter<float>& {
            return dynamic_cast<Parameter<float>&>(*unit->getParameter(name));
        };
        const auto division = [&](const char* name) -> Parameter<std::string>& {
            return dynamic_cast<Parameter<std::string>&>(*unit->getParameter(name));
        };
        for (int i = 0; i < 3; ++i) {
            number(u.rates[i]).addOwnedObserver(new Recorder<float>(heard, u.rates[i]));
            division(u.divisions[i]).addOwnedObserver(new Recorder<std::string>(heard, u.divisions[i]));
        }
        number("tapTime").addOwnedObserver(new Recorder<float>(heard, "tapTime"));
        const auto order = [&](auto&& change) {
            heard.clear();
            change();
            return heard;
        };
        using Heard = std::vector<std::string>;
        const auto [r1, r2, r3] = u.rates;
        const auto [d1, d2, d3] = u.divisions;
        const Heard fromTheFirst{r1, d1, "tapTime", r2, d2, r3, d3};
        EXPECT_EQ(order([&] { number("tapTimeBPM").set(90.0f); }), fromTheFirst);
        EXPECT_EQ(order([&] { number("tapTimeBPMSeamless").set(100.0f); }), Heard{});
        EXPECT_EQ(order([&] { number(r1).set(2.0f); }), fromTheFirst);
        EXPECT_EQ(order([&] { number(r2).set(3.0f); }), (Heard{r2, d2, "tapTime", r1, d1, r3, d3}));
        EXPECT_EQ(order([&] { number(r3).set(4.0f); }), (Heard{r3, d3, "tapTime", r1, d1, r2, d2}));
        EXPECT_EQ(order([&] { division(d1).set("quarter"); }), (Heard{d1, r1, "tapTime", r2, d2, r3, d3}));
        EXPECT_EQ(order([&] { division(d2).set("eighth"); }), (Heard{d2, r2, "tapTime", r1, d1, r3, d3}));
        EXPECT_EQ(order([&] { division(d3).set("half"); }), (Heard{d3, r3, "tapTime", r1, d1, r2, d2}));
        EXPECT_EQ(order([&] { number("tapTime").set(0.5f); }), (Heard{"tapTime", r1, d1, r2, d2, r3, d3}));
    }
}

// A tempo init, plain or seamless, jumps both times of a delay with two times: the first side's
// setter and then the second's, each with its own time and the flag set. (The stereo digital
// delay's are held in its own test above.)
TEST(TempoUnits, ATempoInitJumpsBothTimesOfATwoTimeDelay) {
    for (const TwoTimeDelay& d : kTwoTimeDelays) {
        if (std::string(d.id) == "ACD_BoilerPlateStereo") {
            continue;
        }
        SCOPED_TRACE(d.id);
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(d.id, kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr);
        const amp::SetterLog& log = *dynamic_cast<const acd::AlgorithmSetterLogSource&>(*unit).algorithmSetterLog();
        const auto number = [&](const char* name) -> Parameter<float>& {
            return dynamic_cast<Parameter<float>&>(*unit->getParameter(name));
        };
        number(d.first).set(0.4f);
        number(d.second).set(0.3f);
        for (const char* tempo : {"tapTimeBPM", "tapTimeBPMSeamless"}) {
            SCOPED_TRACE(tempo);
            const long setCalls = log.callCount();
            number("tapTimeBPM").set(60.0f); // both sides' setters, the flag cleared
            ASSERT_EQ(log.callCount() - setCalls, 2);
            EXPECT_EQ(log.lastCallOf("setDelayTimeLeft")->flag, amp::SetterFlag::cleared);
            EXPECT_EQ(log.lastCallOf("setDelayTimeRight")->flag, amp::SetterFlag::cleared);
            const long calls = log.callCount();
            number(tempo).init(120.0f);
            ASSERT_EQ(log.callCount() - calls, 2);
            const std::vector<std::string>& recent = log.recentCalls();
            EXPECT_EQ(std::vector<std::string>(recent.end() - 2, recent.end()),
                      (std::vector<std::string>{"setDelayTimeLeft", "setDelayTimeRight"}));
            EXPECT_FLOAT_EQ(std::get<float>(log.lastCallOf("setDelayTimeLeft")->value), 0.4f);
            EXPECT_FLOAT_EQ(std::get<float>(log.lastCallOf("setDelayTimeRight")->value), 0.3f);
            EXPECT_EQ(log.lastCallOf("setDelayTimeLeft")->flag, amp::SetterFlag::set);
            EXPECT_EQ(log.lastCallOf("setDelayTimeRight")->flag, amp::SetterFlag::set);
        }
    }
}

// A tap init on the stereo digital delay, the pitch delay, the step filter delay (its delay time and
// its step time), the stereo rack delay, the stereo prime delay, the stereo tape echo, the stereo
// bucket-brigade delay and the stereo hold delay is a live change on both sides: the first side's
// setter and then the second's, each with the tapped time and the flag cleared (the rack delay
// cross-fades to a loaded tap rather than jumping), both divisions left "off" and both times equal.
TEST(TempoUnits, ATapInitGlidesBothSidesOfTheStereoDelays) {
    for (const TwoTimeDelay& d : kTwoTimeDelays) {
        SCOPED_TRACE(d.id);
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(d.id, kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr);
        const amp::SetterLog& log = *dynamic_cast<const acd::AlgorithmSetterLogSource&>(*unit).algorithmSetterLog();
        const auto number = [&](const char* name) -> Parameter<float>& {
            return dynamic_cast<Parameter<float>&>(*unit->getParameter(name));
        };
        const auto division = [&](const char* name) -> Parameter<std::string>& {
            return dynamic_cast<Parameter<std::string>&>(*unit->getParameter(name));
        };
        division("noteDivisionLeft").set("quarter");
        division("noteDivisionRight").set("eighth");
        const long calls = log.callCount();
        number("tapTime").init(0.4f);
        ASSERT_GE(log.callCount() - calls, 2);
        const std::vector<std::string>& recent = log.recentCalls();
        EXPECT_EQ(std::vector<std::string>(recent.end() - 2, recent.end()),
                  (std::vector<std::string>{"setDelayTimeLeft", "setDelayTimeRight"}));
        for (const char* setter : {"setDelayTimeLeft", "setDelayTimeRight"}) {
            EXPECT_FLOAT_EQ(std::get<float>(log.lastCallOf(setter)->value), 0.4f) << setter;
            EXPECT_EQ(log.lastCallOf(setter)->flag, amp::SetterFlag::cleared) << setter;
        }
        EXPECT_FLOAT_EQ(number(d.first).get(), 0.4f);
        EXPECT_FLOAT_EQ(number(d.second).get(), 0.4f);
        EXPECT_EQ(division("noteDivisionLeft").get(), "off");
        EXPECT_EQ(division("noteDivisionRight").get(), "off");
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, TempoUnit, testing::ValuesIn(tempoModelIds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Registry, RateTempoUnit, testing::ValuesIn(tempoModelIds(true)),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Registry, TwoTimeTempoUnit, testing::ValuesIn(twoTimeDelayIds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A time or rate set freely (division "off") is saved with the unit and a fresh unit reading the
// archive takes it back: the tempo and the division alone could not give it. The real units, as
// the model database builds them (hand-written classes included).
TEST(TempoUnits, AFreeTimeOrRateComesBackFromTheArchive) {
    AcdDspUnitDatabase database;
    for (const std::string& id : tempoModelIds()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        std::string controlId;
        for (const acd::ControlDefinition& entry : model->controls) {
            if (entry.name == model->tapTempoParam) {
                controlId = entry.controlId;
            }
        }
        ASSERT_FALSE(controlId.empty()) << id;
        const std::unique_ptr<IDspUnit> unit(database.create(id, kBlockSize, kSampleRate));
        ASSERT_EQ(unit->getName(), id);
        auto& control = dynamic_cast<Parameter<float>&>(*unit->getParameter(controlId));
        const acd::TempoDefinition& tempo = *model->tempo;
        const float value = tempo.lower + 0.37f * (tempo.upper - tempo.lower);
        control.set(value);
        ASSERT_NE(control.get(), tempo.initial) << id;

        DspArchive written;
        unit->getArchive(written);
        const std::unique_ptr<IDspUnit> fresh(database.create(id, kBlockSize, kSampleRate));
        DspArchive read{written.toString()};
        fresh->setArchive(read);
        EXPECT_FLOAT_EQ(dynamic_cast<Parameter<float>&>(*fresh->getParameter(controlId)).get(), control.get()) << id;
    }
}

// The tempo units of a family that list the same controls and tempo bounds keep one preset form:
// a preset saved from either loads into the other with every control, the tempo and the division
// as stored, so the reader writes the writer's archive back, bit for bit. The times sit near the top of their
// range, where bounds of their own would show; with a division the time is the division's.
TEST(TempoUnits, APresetLoadsIntoTheFamilyMemberListingTheSameControls) {
    const std::vector<std::pair<std::string, std::string>> families{
        {"ACD_HaloDelay", "ACD_HaloDelayStereo"},
        {"ACD_BoilerPlateDelayFilter", "ACD_BoilerPlateStereoFilter"},
        {"ACD_ChorusSine", "ACD_ChorusTriangle"},
        {"ACD_FlangerSine", "ACD_FlangerTriangle"},
    };
    const auto archiveOf = [](IDspUnit& unit) {
        DspArchive written;
        unit.getArchive(written);
        return written.toString();
    };
    for (const auto& [first, second] : families) {
        for (const auto& [writerId, readerId] : {std::pair{first, second}, std::pair{second, first}}) {
            for (const char* division : {"off", "dottedEighth"}) {
                SCOPED_TRACE(writerId + " into " + readerId + ", division " + division);
                const std::unique_ptr<IDspUnit> writer = acd::twins::create(writerId, kBlockSize, kSampleRate);
                ASSERT_NE(writer, nullptr);
                for (const acd::ControlDefinition& c : acd::findModelDefinition(writerId)->controls) {
                    IParameter* parameter = writer->getParameter(c.controlId);
                    if (c.ownedByBase || c.controlId == "tapTime" || parameter == nullptr) {
                        continue;
                    }
                    if (c.controlType == "continuous") {
                        dynamic_cast<Parameter<float>&>(*parameter).set(
                            static_cast<float>(*c.min + 0.9 * (*c.max - *c.min)));
                    } else if (c.controlType == "discrete") {
                        dynamic_cast<Parameter<int>&>(*parameter).set(static_cast<int>(*c.max));
                    } else if (c.controlType == "bool") {
                        auto& flag = dynamic_cast<Parameter<bool>&>(*parameter);
                        flag.set(!flag.get());
                    }
                }
                dynamic_cast<Parameter<float>&>(*writer->getParameter("tapTimeBPM")).set(100.0f);
                dynamic_cast<Parameter<std::string>&>(*writer->getParameter("noteDivision")).set(division);
                const std::string text = archiveOf(*writer);

                const std::unique_ptr<IDspUnit> reader = acd::twins::create(readerId, kBlockSize, kSampleRate);
                ASSERT_NE(reader, nullptr);
                DspArchive read{text};
                reader->setArchive(read);
                // Bit for bit: each value goes through the same tempo object and stored fields.
                EXPECT_EQ(nlohmann::json::parse(archiveOf(*reader)), nlohmann::json::parse(text));
            }
        }
    }
}

// The two echo filters keep their shared controls under the same keys: a preset of either loads
// into the other with every shared control, the tempo and the division as stored. The stereo
// unit, given the mono one's preset, keeps the spread and offset it held (a key the preset lacks
// re-applies the control's value); the mono one passes over the stereo keys it does not have.
TEST(TempoUnits, TheEchoFiltersPresetsLoadIntoEachOther) {
    const std::vector<std::string> shared{"delaytime",  "mixlevel",  "feedback", "sweepspeed",
                                          "sweepdepth", "resonance", "filtermix"};
    const auto number = [](IDspUnit& unit, const std::string& id) -> Parameter<float>& {
        return dynamic_cast<Parameter<float>&>(*unit.getParameter(id));
    };
    for (const auto& [writerId, readerId] :
         {std::pair<std::string, std::string>{"ACD_BVDelayFilter", "ACD_BVDelayFilterStereo"},
          std::pair<std::string, std::string>{"ACD_BVDelayFilterStereo", "ACD_BVDelayFilter"}}) {
        for (const char* division : {"off", "dottedEighth"}) {
            SCOPED_TRACE(writerId + " into " + readerId + ", division " + division);
            const std::unique_ptr<IDspUnit> writer = acd::twins::create(writerId, kBlockSize, kSampleRate);
            const std::unique_ptr<IDspUnit> reader = acd::twins::create(readerId, kBlockSize, kSampleRate);
            ASSERT_NE(writer, nullptr);
            ASSERT_NE(reader, nullptr);
            float value = 0.1f;
            for (const std::string& id : shared) {
                number(*writer, id).set(value);
                value += 0.1f;
            }
            const bool stereoReader = readerId == "ACD_BVDelayFilterStereo";
            if (stereoReader) {
                number(*reader, "stereospread").set(0.15f);
                number(*reader, "offset").set(0.85f);
            } else {
                number(*writer, "stereospread").set(0.15f);
                number(*writer, "offset").set(0.85f);
            }
            number(*writer, "tapTimeBPM").set(100.0f);
            dynamic_cast<Parameter<std::string>&>(*writer->getParameter("noteDivision")).set(division);
            DspArchive written;
            writer->getArchive(written);
            DspArchive read{written.toString()};
            reader->setArchive(read);
            for (const std::string& id : shared) {
                EXPECT_EQ(number(*reader, id).get(), number(*writer, id).get()) << id;
            }
            EXPECT_EQ(number(*reader, "tapTimeBPM").get(), 100.0f);
            EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*reader->getParameter("noteDivision")).get(), division);
            if (stereoReader) {
                EXPECT_EQ(number(*reader, "stereospread").get(), 0.15f);
                EXPECT_EQ(number(*reader, "offset").get(), 0.85f);
            }
        }
    }
}

// A modulation, reverb or delay unit without tap tempo keeps the base's tempo operations: a tap,
// a tempo or a seamless tempo, set or loaded, reaches none of its algorithm's setters (the optical
// tremolo's sound ignores them, as do the rotary speakers', the JC chorus's and the reverbs').
TEST(TempoUnits, AUnitWithoutTapTempoSendsNoTempoChangeToItsAlgorithm) {
    std::vector<std::string> run;
    for (const DspUnitRegistration* record : acd::builtInRegistrations()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(record->name);
        if (model == nullptr || model->tempo || model->tapTempo != "none" ||
            (model->algoCategory != "modulation" && model->algoCategory != "reverb" &&
             model->algoCategory != "delay")) {
            continue;
        }
        SCOPED_TRACE(record->name);
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(record->name, kBlockSize, kSampleRate);
        ASSERT_NE(unit, nullptr);
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
        if (source == nullptr || source->algorithmSetterLog() == nullptr) {
            continue;
        }
        const amp::SetterLog& log = *source->algorithmSetterLog();
        const long calls = log.callCount();
        for (const char* name : {"tapTime", "tapTimeBPM", "tapTimeBPMSeamless"}) {
            auto& tempo = dynamic_cast<Parameter<float>&>(*unit->getParameter(name));
            tempo.set(0.3f);
            tempo.init(0.3f);
            tempo.set(90.0f);
            tempo.init(90.0f);
        }
        EXPECT_EQ(log.callCount(), calls);
        run.push_back(record->name);
    }
    for (const char* id : {"ACD_BVWL65Tremolo", "ACD_JC120ChorusEffect", "ACD_TriStereoChorus", "ACD_TriStereoChorusLite",
                           "ACD_TorvaneLeslie122", "ACD_TorvaneLeslie147", "ACD_TorvaneOssiter", "ACD_BVTorvaneOssiter"}) {
        EXPECT_NE(std::find(run.begin(), run.end(), id), run.end()) << id;
    }
}

TEST(TempoUnits, EveryTapTempoUnitIsRun) {
    EXPECT_EQ(tempoModelIds().size(), 75u);
    EXPECT_EQ(tempoModelIds(true).size(), 31u);
    EXPECT_EQ(twoTimeDelayIds().size(), 8u);
}

} // namespace
