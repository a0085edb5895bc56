#pragma once

// What the sweep and fingerprint tests share: a registered unit with its two inputs wired to buffers
// the test refills before every block (the units mute their inputs in place), each block counted for
// allocations, and the control values a test drives a unit to through its parameters, as an edit
// from the screens does.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "AllocationCounter.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace unitrig {

class UnitRig {
public:
    UnitRig(AcdDspUnitDatabase& database, const std::string& id, int blockSize, float sampleRate)
        : unit(database.create(id, blockSize, sampleRate)), blockSize(blockSize), inputs{std::vector<float>(blockSize),
                                                                                         std::vector<float>(blockSize)} {
        unit->connectInput(0, inputs[0].data(), 1);
        unit->connectInput(1, inputs[1].data(), 2);
    }

    IDspUnit& operator*() const { return *unit; }
    IDspUnit* operator->() const { return unit.get(); }
    int size() const { return blockSize; }
    float* input(int channel) { return inputs[channel].data(); }

    // Reads back the archive the unit writes as built, as a preset load of its defaults does: every
    // control goes through its setter once (a unit as built may hold values its setters never saw).
    void loadOwnArchive() {
        DspArchive written;
        unit->getArchive(written);
        DspArchive read{written.toString()};
        unit->setArchive(read);
    }

    // Runs one block over what the inputs hold now; counts what it allocated.
    void process() {
        const AllocationCounter counter;
        unit->process();
        allocations += counter.count();
    }

    // Operator new calls made inside process() since the rig was built.
    std::size_t allocationsInProcess() const { return allocations; }

private:
    std::unique_ptr<IDspUnit> unit;
    int blockSize;
    std::vector<float> inputs[2];
    std::size_t allocations = 0;
};

// A delay, or a unit with a feedback, regeneration or repeats control: its sound builds up or dies
// away over seconds, not blocks.
inline bool hasFeedback(const acd::ModelDefinition& model) {
    if (model.algoCategory == "delay") {
        return true;
    }
    return std::any_of(model.controls.begin(), model.controls.end(), [](const acd::ControlDefinition& c) {
        std::string id = c.controlId;
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return std::tolower(ch); });
        return id.find("feedback") != std::string::npos || id.find("regen") != std::string::npos ||
               id.find("repeat") != std::string::npos;
    });
}

inline std::string text(const vlx::WireValueVariant& value) {
    std::ostringstream out;
    std::visit([&](const auto& v) { out << v; }, value);
    return out.str();
}

// Both ends of a control's range or of its item list; none for a text control.
inline std::vector<vlx::WireValueVariant> endsOf(const acd::ControlDefinition& control) {
    if (control.controlType == "continuous" && control.min && control.max) {
        return {static_cast<float>(*control.min), static_cast<float>(*control.max)};
    }
    if (control.controlType == "discrete" && control.min && control.max) {
        return {static_cast<int>(*control.min), static_cast<int>(*control.max)};
    }
    if (control.controlType == "bool") {
        return {false, true};
    }
    if (control.controlType == "list" && !control.listItems.empty()) {
        return {control.listItems.front(), control.listItems.back()};
    }
    return {};
}

// The value at `fraction` (0..1) of a control's range or item list; a switch is flipped from its default
// where fraction is below one half and left at it otherwise. Empty for a text control.
inline std::vector<vlx::WireValueVariant> valueAt(const acd::ControlDefinition& control, double fraction) {
    if (control.controlType == "continuous" && control.min && control.max) {
        return {static_cast<float>(*control.min + fraction * (*control.max - *control.min))};
    }
    if (control.controlType == "discrete" && control.min && control.max) {
        return {static_cast<int>(*control.min + fraction * (*control.max - *control.min) + 0.5)};
    }
    if (control.controlType == "bool") {
        const bool standing = std::get<bool>(control.defaultValue);
        return {fraction < 0.5 ? !standing : standing};
    }
    if (control.controlType == "list" && !control.listItems.empty()) {
        const auto last = static_cast<double>(control.listItems.size() - 1);
        return {control.listItems[static_cast<std::size_t>(fraction * last + 0.5)]};
    }
    return {};
}

// Hands the value to the parameter's set handler (byInit false) or its init handler (byInit true).
// False when the parameter does not hold the value's type.
inline bool applyTo(IParameter& parameter, const vlx::WireValueVariant& value, bool byInit) {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            auto* typed = dynamic_cast<Parameter<T>*>(&parameter);
            if (typed == nullptr) {
                return false;
            }
            if (byInit) {
                typed->init(v);
            } else {
                typed->set(v);
            }
            return true;
        },
        value);
}

// Sets the parameter through its set handler. False when the parameter does not hold the value's type.
inline bool setTo(IParameter& parameter, const vlx::WireValueVariant& value) {
    return applyTo(parameter, value, false);
}

// As setTo, through the parameter's init handler (what a preset load calls): the value takes hold at once,
// without a glide.
inline bool initTo(IParameter& parameter, const vlx::WireValueVariant& value) {
    return applyTo(parameter, value, true);
}

} // namespace unitrig
