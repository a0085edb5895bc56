#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "dsp4-core/DspUnitSystem/generated/ChainTemplateTexts.h"

namespace vlx {

// The order in which the unit host runs each template's top-level nodes: every node after the
// nodes that feed it. Where the graph leaves the order open (the guitar chain beside the
// microphone chain, the two branches of a split) this table decides; it is data, not derived
// from the graphs. "preset" never appears. Look names up with at(): the host only asks for the
// template it has just made current, which is always one of the twelve.
//
// Every source file that includes this header holds a copy of its own (internal linkage), built
// during that file's static initialisation before the template documents below (the two form one
// block in this order; neither reads the other) and never changed: any thread may read it without
// a lock. No audio-file table follows the block: the program's audio-file reader decodes AIFF and
// WAV through libsndfile and keeps no sample-rate table of its own.
static const std::unordered_map<std::string, std::vector<std::string>> templateRunlists = {
    {"gtrSeries", {"G1", "G2", "G3", "G4", "G5", "G6", "G7"}},
    {"gtrParallel1", {"G1", "split1", "G2", "G3", "mix1", "G4", "G5", "G6", "G7"}},
    {"gtrParallel2", {"G1", "split1", "G2", "G3", "mix1", "G4", "split2", "G5", "G6", "mix2", "G7"}},
    {"gtrMicSeries", {"G1", "M1", "G2", "M2", "G3", "M3", "G4", "M4", "G5", "G6", "G7"}},
    {"micSeries", {"M1", "M2", "M3", "M4"}},
    {"micParallel1", {"M1", "split3", "M2", "M3", "mix3", "M4"}},
    {"gtrMicParallel",
     {"G1", "M1", "split1", "split3", "G2", "M2", "G3", "M3", "mix1", "mix3", "G4", "M4", "G5", "G6", "G7"}},
    {"gtrMicMix", {"G1", "M1", "M2", "M3", "M4", "mix1", "G2", "G3", "G4", "G5", "G6", "G7"}},
    {"gtrMicMix2", {"G1", "M1", "split1", "G2", "M2", "G3", "M3", "mix1", "G4", "M4", "mix2", "G5", "G6", "G7"}},
    {"gtrMicMix3",
     {"G1", "M1", "split1", "split3", "G2", "M2", "G3", "M3", "mix1", "mix3", "G4", "M4", "mix2", "G5", "G6", "G7"}},
    {"gtrSplit", {"G1", "split1", "G2", "G3", "G4", "G5", "G6", "G7"}},
    {"micSplit", {"M1", "split3", "M2", "M3", "M4"}},
};

// The same table under its second name.
static const auto& templateNodeOrder = templateRunlists;

// The device's twelve signal-chain layouts, template name -> the compact JSON text of the
// template document. A document wires the unit host ("preset": inputs 0-1 the guitar pair,
// 2-3 the microphone pair; outputs 0-1 and 2-3), the guitar groups G1-G7, the microphone
// groups M1-M4, the splits split1-split3 and the mixes mix1-mix3 through the records of
// "audioGraph"."connections": "input" is the end the signal leaves, "output" the end it enters.
// "numInputs" and "numOutputs" only describe the document; no reader uses them. They are stored as
// the device's documents carry them: "gtrMicParallel" declares 2 and 2, not 4 and 4, although it
// reads and writes all four host channels, like "micSeries" and "micParallel1", which declare 2
// while they use channels 2 and 3. Counting the channels "gtrMicParallel" uses would give 4 and 4,
// which is what the counting rule of the other templates would lead one to write; where the two
// differ, the device's own document holds: it carries 2 and 2, and its text (2959 characters) is
// kept byte for byte, since the host and the device exchange these documents and no reader uses
// the counts.
//
// The texts live in ChainTemplates/<name>.json and are compacted into the program at build
// time; the map only points at them. Names compare byte-wise, letter case included. The
// template type numbers (0 "gtrSeries" to 11 "micSplit") follow generated::chainTemplateTexts,
// not this map's order.
//
// Each including source file holds a copy of its own (internal linkage), built during its static
// initialisation right after the run order above from the generated texts (constant data, not
// another file's constant), and never changed: any thread may read it without a lock.
static const std::map<std::string, const char*> signalChainTemplates = [] {
    std::map<std::string, const char*> templates;
    for (const auto& entry : generated::chainTemplateTexts) {
        templates.emplace(entry.name, entry.text);
    }
    return templates;
}();

// The same table under its second name.
static const auto& templateJsonByName = signalChainTemplates;

// The twelve templates parsed into documents, filed under their names: a fresh parse on every call.
// Each unit host calls it when it is built and keeps the result as its own for its lifetime.
std::map<std::string, nlohmann::ordered_json> parseChainTemplates();

} // namespace vlx
