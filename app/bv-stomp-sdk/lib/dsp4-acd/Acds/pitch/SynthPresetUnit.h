#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dsp4-acd/AcdDatabase/AcdDescriptorUnit.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/Parameter/ParameterArchive.h"

namespace acd {

// One LFO rate of a sound: a note division, or with the division "off" a rate in Hz.
struct SynthRate {
    float rateHz = 1.0f;
    std::string division = "off";
};

// One sound of a synth: its sound controls' values in the table's order, and one rate per LFO.
struct SynthSound {
    std::vector<float> values;
    std::vector<SynthRate> rates;
};

// One LFO of a synth: its rate control (the tempo control of its tempo object, in tempo-object
// order) and where a sound applies its rate: before soundControls[slot] (after the last at the
// end).
struct SynthLfo {
    std::string rateControl;
    std::size_t slot = 0;
};

// What a synth's preset control applies.
struct SynthPresetTable {
    std::vector<std::string> soundControls; // in the order a sound applies them
    std::vector<SynthLfo> lfos;             // in tempo-object order
    std::vector<SynthSound> builtInSounds;  // presets 1 to N
    SynthSound initialSnapshot;             // the custom sound before the first load
    bool snapshotDivisionImmediate = false; // the flag a snapshot's division reaches the rate setter with
    // The controls preset links, in the order it tells them after a change; empty: every own control
    // but preset, tapTime and the divisions in declaration order, then the divisions.
    std::vector<std::string> presetLinks;
};

} // namespace acd

// A synth with a `preset` control, on its generated unit (the table handlers and one tempo
// object per LFO rate). Preset 0 ("Custom") applies the custom snapshot, 1 to N a built-in sound;
// any other index is stored and changes no sound. A sound writes each sound control's setter
// (flag false, also when loaded) and stored value without running its handler, and the LFO
// rates. Setting a sound control, the rate, the division or tapping makes the sound custom:
// preset goes back to 0 without telling anyone (its observers read 0 when they next read it);
// init handlers and tempo changes leave it. The snapshot is the sound a load left; the preset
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
        for (const acd::SynthLfo& lfo : table.lfos) {
            rateControls.push_back(this->ownControlIndex(lfo.rateControl));
        }
        IParameter* preset = this->getParameter("preset");
        if (!table.presetLinks.empty()) {
            for (const std::string& id : table.presetLinks) {
                preset->linkParameter(this->getParameter(id));
            }
            return;
        }
        for (IParameter* parameter : ownOrderWithoutPreset()) {
            preset->linkParameter(parameter);
        }
        for (IParameter* division : divisions()) {
            preset->linkParameter(division);
        }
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
            acd::withTypedParameter(*parameter, [&](auto& typed) { readParameterFromArchive(archive, typed); });
        }
        for (std::size_t i = 0; i < soundControls.size(); ++i) {
            const vlx::WireValueVariant& stored = this->storedValue(soundControls[i]);
            snapshot.values[i] = std::holds_alternative<int>(stored) ? static_cast<float>(std::get<int>(stored))
                                                                     : std::get<float>(stored);
        }
        for (std::size_t lfo = 0; lfo < snapshot.rates.size(); ++lfo) {
            snapshot.rates[lfo] = {this->rateTempoObject(lfo)->getHz(), this->rateTempoObject(lfo)->getNoteDivision()};
        }
    }

    void writeModel(DspArchive& archive) override {
        for (IParameter* parameter : archiveOrder()) {
            acd::withTypedParameter(*parameter, [&](auto& typed) { writeParameterToArchive(archive, typed); });
        }
    }

private:
    // "noteDivision", or one of an LFO's "noteDivision1" to "noteDivision3".
    static bool isDivision(const std::string& id) { return id.rfind("noteDivision", 0) == 0; }

    // The own controls in declaration order without preset, tapTime and the divisions.
    std::vector<IParameter*> ownOrderWithoutPreset() {
        std::vector<IParameter*> order;
        for (const acd::ControlDefinition& control : Generated::definition().controls) {
            const std::string& id = control.controlId;
            if (!control.ownedByBase && id != "preset" && id != "tapTime" && !isDivision(id)) {
                order.push_back(this->getParameter(id));
            }
        }
        return order;
    }

    // The divisions in declaration order.
    std::vector<IParameter*> divisions() {
        std::vector<IParameter*> order;
        for (const acd::ControlDefinition& control : Generated::definition().controls) {
            if (!control.ownedByBase && isDivision(control.controlId)) {
                order.push_back(this->getParameter(control.controlId));
            }
        }
        return order;
    }

    // Preset, the other own controls without tapTime, the base's tapTimeBPM, the divisions.
    std::vector<IParameter*> archiveOrder() {
        std::vector<IParameter*> order{this->getParameter("preset")};
        for (IParameter* parameter : ownOrderWithoutPreset()) {
            order.push_back(parameter);
        }
        order.push_back(&this->tapTimeBPM);
        for (IParameter* division : divisions()) {
            order.push_back(division);
        }
        return order;
    }

    void applySound(const acd::SynthSound& sound, bool fromSnapshot) {
        for (std::size_t i = 0; i <= soundControls.size(); ++i) {
            for (std::size_t lfo = 0; lfo < table.lfos.size(); ++lfo) {
                if (table.lfos[lfo].slot == i) {
                    applyRate(lfo, sound.rates[lfo], fromSnapshot);
                }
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

    // The rate reaches the LFO's rate setter through the rate control's table forwarder, whose
    // flag follows `init` (the rate controls pass theirs as initTrue).
    void applyRate(std::size_t lfo, const acd::SynthRate& rate, bool fromSnapshot) {
        NoteDivisionAndBpmHz& tempo = *this->rateTempoObject(lfo);
        if (rate.division != "off") {
            tempo.setNoteDivision(rate.division);
            Generated::forward(rateControls[lfo], vlx::WireValueVariant(tempo.getHz()),
                               fromSnapshot && table.snapshotDivisionImmediate);
        } else {
            tempo.setHz(rate.rateHz);
            Generated::forward(rateControls[lfo], vlx::WireValueVariant(rate.rateHz), false);
        }
    }

    // The stored index alone: the sound is unchanged, and no observer is told.
    void resetPresetToCustom() { this->storedValue(presetControl) = 0; }

    const acd::SynthPresetTable& table; // static storage
    std::size_t presetControl;
    std::vector<std::size_t> soundControls;
    std::vector<std::size_t> rateControls; // one per LFO
    acd::SynthSound snapshot;
    bool inTempoOperation = false; // a tempo change is no edit of the sound
};
