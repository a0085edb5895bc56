#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dsp4-acd/AcdDatabase/AcdDescriptorUnit.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/Parameter/ParameterArchive.h"

namespace acd {

// One sound of a synth: its sound controls' values in the table's order, and the LFO rate: a
// note division, or with the division "off" a rate in Hz.
struct SynthSound {
    std::vector<float> values;
    float rateHz = 1.0f;
    std::string division = "off";
};

// What a synth's preset control applies.
struct SynthPresetTable {
    std::vector<std::string> soundControls; // in the order a sound applies them
    std::size_t rateSlot = 0;               // the LFO rate comes before soundControls[rateSlot]
    std::vector<SynthSound> builtInSounds;  // presets 1 to N
    SynthSound initialSnapshot;             // the custom sound before the first load
    bool snapshotDivisionImmediate = false; // the flag a snapshot's division reaches the rate setter with
};

} // namespace acd

// A synth with a `preset` control, on its generated unit (the table handlers and the LFO rate's
// one tempo object). Preset 0 ("Custom") applies the custom snapshot, 1 to N a built-in sound;
// any other index is stored and changes no sound. A sound writes each sound control's setter
// (flag false, also when loaded) and stored value without running its handler, and the LFO
// rate. Setting a sound control, the rate, the division or tapping makes the sound custom:
// preset goes back to 0 and its own observers are told, so an editor shows "Custom"; init
// handlers and tempo changes leave it. The snapshot is the sound a load left; the preset
// handlers never change it. A preset change notifies every sound control's observers.
//
// Used by the one thread that owns the unit host.
template <typename Generated> class AcdSynthPresetUnit : public Generated {
public:
    AcdSynthPresetUnit(const acd::SynthPresetTable& table, std::string name, int blockSize, float sampleRate)
        : Generated(std::move(name), blockSize, sampleRate), table(table),
          presetControl(this->ownControlIndex("preset")), snapshot(table.initialSnapshot) {
        for (const std::string& id : table.soundControls) {
            soundControls.push_back(this->ownControlIndex(id));
        }
        IParameter* preset = this->getParameter("preset");
        for (IParameter* parameter : ownOrderWithoutPreset()) {
            preset->linkParameter(parameter);
        }
        preset->linkParameter(this->getParameter("noteDivision"));
    }

    void setTapTimeBPM(const float& bpm) override {
        inTempoOperation = true;
        Generated::setTapTimeBPM(bpm);
        inTempoOperation = false;
    }

protected:
    void forward(std::size_t control, const vlx::WireValueVariant& value, bool init) override {
        Generated::forward(control, value, init);
        if (control == presetControl) {
            const int index = std::get<int>(value);
            if (index == 0) {
                applySound(snapshot, true);
            } else if (index >= 1 && index <= static_cast<int>(table.builtInSounds.size())) {
                applySound(table.builtInSounds[static_cast<std::size_t>(index - 1)], false);
            }
        } else if (!init && !inTempoOperation) {
            resetPresetToCustom();
        }
    }

    // Preset first, so a load applies its sound before the stored values, which win; then the
    // loaded sound becomes the custom one.
    void readModel(DspArchive& archive) override {
        for (IParameter* parameter : archiveOrder()) {
            withTyped(*parameter, [&](auto& typed) { readParameterFromArchive(archive, typed); });
        }
        for (std::size_t i = 0; i < soundControls.size(); ++i) {
            const vlx::WireValueVariant& stored = this->storedValue(soundControls[i]);
            snapshot.values[i] = std::holds_alternative<int>(stored) ? static_cast<float>(std::get<int>(stored))
                                                                     : std::get<float>(stored);
        }
        snapshot.rateHz = this->rateTempoObject(0)->getHz();
        snapshot.division = this->rateTempoObject(0)->getNoteDivision();
    }

    void writeModel(DspArchive& archive) override {
        for (IParameter* parameter : archiveOrder()) {
            withTyped(*parameter, [&](auto& typed) { writeParameterToArchive(archive, typed); });
        }
    }

private:
    template <typename Function> static void withTyped(IParameter& parameter, Function&& function) {
        if (auto* number = dynamic_cast<Parameter<float>*>(&parameter)) {
            function(*number);
        } else if (auto* whole = dynamic_cast<Parameter<int>*>(&parameter)) {
            function(*whole);
        } else if (auto* flag = dynamic_cast<Parameter<bool>*>(&parameter)) {
            function(*flag);
        } else if (auto* text = dynamic_cast<Parameter<std::string>*>(&parameter)) {
            function(*text);
        }
    }

    // The own controls in declaration order without preset, tapTime and noteDivision.
    std::vector<IParameter*> ownOrderWithoutPreset() {
        std::vector<IParameter*> order;
        for (const acd::ControlDefinition& control : Generated::definition().controls) {
            const std::string& id = control.controlId;
            if (!control.ownedByBase && id != "preset" && id != "tapTime" && id != "noteDivision") {
                order.push_back(this->getParameter(id));
            }
        }
        return order;
    }

    // Preset, the other own controls without tapTime, the base's tapTimeBPM, noteDivision.
    std::vector<IParameter*> archiveOrder() {
        std::vector<IParameter*> order{this->getParameter("preset")};
        for (IParameter* parameter : ownOrderWithoutPreset()) {
            order.push_back(parameter);
        }
        order.push_back(&this->tapTimeBPM);
        order.push_back(this->getParameter("noteDivision"));
        return order;
    }

    void applySound(const acd::SynthSound& sound, bool fromSnapshot) {
        for (std::size_t i = 0; i <= soundControls.size(); ++i) {
            if (i == table.rateSlot) {
                applyRate(sound, fromSnapshot);
            }
            if (i == soundControls.size()) {
                break;
            }
            vlx::WireValueVariant& stored = this->storedValue(soundControls[i]);
            stored = std::holds_alternative<int>(stored) ? vlx::WireValueVariant(static_cast<int>(sound.values[i]))
                                                         : vlx::WireValueVariant(sound.values[i]);
            // The table's setter with the flag false (the set path), without the custom reset.
            Generated::forward(soundControls[i], stored, false);
        }
    }

    void applyRate(const acd::SynthSound& sound, bool fromSnapshot) {
        NoteDivisionAndBpmHz& lfo = *this->rateTempoObject(0);
        if (sound.division != "off") {
            lfo.setNoteDivision(sound.division);
            this->getAlgorithm().setRateHz(lfo.getHz(), fromSnapshot && table.snapshotDivisionImmediate);
        } else {
            lfo.setHz(sound.rateHz);
            this->getAlgorithm().setRateHz(sound.rateHz, false);
        }
    }

    void resetPresetToCustom() {
        vlx::WireValueVariant& preset = this->storedValue(presetControl);
        if (std::get<int>(preset) == 0) {
            return; // already custom: nothing changes, nothing to tell
        }
        preset = 0;
        // Preset's own observers only: the sound controls did not change with it, so its links
        // to them are not followed.
        std::set<IParameter*> visited;
        for (const std::string& name : this->getParameterList()) {
            visited.insert(this->getParameter(name));
        }
        IParameter* presetParameter = this->getParameter("preset");
        visited.erase(presetParameter);
        presetParameter->notify(visited);
    }

    const acd::SynthPresetTable& table; // static storage
    std::size_t presetControl;
    std::vector<std::size_t> soundControls;
    acd::SynthSound snapshot;
    bool inTempoOperation = false; // a tempo change is no edit of the sound
};
