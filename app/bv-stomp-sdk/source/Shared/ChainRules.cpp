/*
 * Decides whether the blocks of a preset's signal chain may stand together: limits on convolution
 * models, cabinets and loopers, and which FX loops may share a chain or sit on a line.
 * categoryTable turns a product profile into lists of model ids by category, and blocksOf flattens
 * the audio graph into blocks. brokenRule takes both and gives the first broken rule as text, or
 * nothing. FX loops are judged by their position in the "fxLoops" list, so the order categoryTable
 * gives that list must agree with the two tables here.
 */
#include "source/Shared/ChainRules.h"

#include <array>
#include <cstddef>

namespace vlx::chainrules {
namespace {

// Categories whose models count towards the cabinet limit. "IR" must stay spelled as in
// categoryTable, which adds that category.
const std::set<std::string> kCabinetCategories{"combos", "halfstacks", "bassAmps", "cabinets", "IR"};

// By position in the FX-loop list: whether the loop at i may be chosen while the loop at j is
// in the chain (the loops share the device's send and return jacks).
constexpr int kFxLoopCount = 5;
// The table is symmetric and its diagonal is false, so no loop may be used twice. Position 4
// excludes 2 and 3, while 2 and 3 may stand together. Keep the symmetry when editing, or the
// answer would depend on which loop is the candidate.
constexpr std::array<std::array<bool, kFxLoopCount>, kFxLoopCount> kFxLoopPairs{{
    {false, true, true, true, true},
    {true, false, true, true, true},
    {true, true, false, true, false},
    {true, true, true, false, false},
    {true, true, false, false, false},
}};
// Whether the loop at i may sit on the guitar line (row 0) or the microphone line (row 1).
constexpr std::array<std::array<bool, kFxLoopCount>, 2> kFxLoopLines{{
    {true, true, true, true, true},
    {false, false, true, true, true},
}};

// Reads the flag as a boolean or a number: true and 1 mean on, 0 means off. A missing flag, a
// string or a parameters group that is not an object counts as off.
bool secondCabinetOn(const nlohmann::json& record) {
    const auto parameters = record.find("dspUnitParameters");
    if (parameters == record.end() || !parameters->is_object()) {
        return false;
    }
    const auto value = parameters->find("cabsim2enabled");
    if (value == parameters->end()) {
        return false;
    }
    return value->is_boolean() ? value->get<bool>() : value->is_number() && value->get<double>() != 0.0;
}

} // namespace

const std::set<std::string>& convolutionModelIds() {
    static const std::set<std::string> ids{
        "ACD_SablinReverb65IvrelVibratoCabIRConvRvb",
        "ACD_SablinReverb65VibratoCabIRConvRvb",
        "ACD_KelderanReverb65CabIRConvRvb",
        "ACD_MorvelReverb65VibratoCabIRConvRvb",
        "ACD_MorvelReverb65IvrelVibratoCabIRConvRvb",
        "ACD_BVAlcornVibratoCabIRConRvb",
        "ACD_SablinReverb68CustomCabIRConvRvb",
        "ACD_MorvelReverbCustom15VibratoCabIRConvRvb",
        "ACD_BVSpring63Conv",
        "ACD_BVSpring65Conv",
        "ACD_BVCathedralConv",
        "ACD_BVHallOfDoomConv",
        "ACD_BVRichPlateConv",
        "ACD_BVAmbienceConv",
        "ACD_BVChamberConv",
        "ACD_BVNewAgeHallConv",
        "ACD_BVEtherealHallConv",
        "ACD_BVWarmPlateConv",
        "ACD_HarwickDriveConv",
    };
    return ids;
}

bool isConvolutionModel(const std::string& modelId) {
    return convolutionModelIds().count(modelId) != 0;
}

const std::set<std::string>& cabinetCategoryNames() {
    return kCabinetCategories;
}

bool isCabinetCategory(const std::string& categoryName) {
    return kCabinetCategories.count(categoryName) != 0;
}

// The external cabinet and models outside the cabinet categories weigh nothing, whatever the flag
// says. A combo (1) beside a cabinet model with its second cabinet on (2) adds up to 3.
int cabinetWeight(bool inCabinetCategory, const std::string& modelId, bool secondCabinetOn) {
    if (!inCabinetCategory || modelId == kExternalCabId) {
        return 0;
    }
    return secondCabinetOn ? 2 : 1;
}

// Positions past the table have no row, so there only a loop beside itself is refused: (5, 2) is
// allowed, (5, 5) is not. Two unknown positions of -1 are refused as equal, so callers filter
// negatives first.
bool fxLoopPairAllowed(int candidate, int present) {
    if (candidate >= 0 && present >= 0 && candidate < kFxLoopCount && present < kFxLoopCount) {
        return kFxLoopPairs[static_cast<std::size_t>(candidate)][static_cast<std::size_t>(present)];
    }
    return candidate != present;
}

// The line serves as row index and is checked first. Positions 0 and 1 are refused on the
// microphone line, positions from 5 up are allowed on both lines, and a negative one is refused.
bool fxLoopLineAllowed(int line, int candidate) {
    if (line != Guitar && line != Mic) {
        return false;
    }
    return candidate >= kFxLoopCount ||
           (candidate >= 0 && kFxLoopLines[static_cast<std::size_t>(line)][static_cast<std::size_t>(candidate)]);
}

CategoryTable categoryTable(const ProductProfile& profile) {
    CategoryTable table;
    for (const EffectCategory& category : profile.effectCategories) {
        table.emplace(category.categoryName, category.dspUnits);
    }
    // emplace leaves an existing entry alone, so an "IR" category in the profile is kept.
    table.emplace("IR", std::vector<std::string>{kUserIrModelId});
    const auto loops = table.find("fxLoops");
    if (loops != table.end()) {
        // The amp's loops go in front and shift the profile's own loops back; the rule tables
        // count positions in this combined order. Without an "fxLoops" category nothing is added.
        loops->second.insert(loops->second.begin(), std::begin(kAmpFxLoopIds), std::end(kAmpFxLoopIds));
    }
    return table;
}

// The dual cabinet model counts as a cabinet even if no category lists it. For a model listed
// twice, the first category in table order wins.
std::optional<std::string> categoryOf(const CategoryTable& categories, const std::string& modelId) {
    if (modelId == kDualCabModelId) {
        return std::string("cabinets");
    }
    for (const auto& [name, modelIds] : categories) {
        for (const std::string& id : modelIds) {
            if (id == modelId) {
                return name;
            }
        }
    }
    return std::nullopt;
}

// Gives the guitar line's blocks first, then the microphone line's. An audioGraph that is not an
// object yields an empty list, since find then returns end().
std::vector<Block> blocksOf(const nlohmann::json& audioGraph) {
    std::vector<Block> blocks;
    // A group or record of the wrong shape is left for the host to refuse, with its own message.
    const std::pair<const char*, int> paths[] = {{"guitarNodes", Guitar}, {"micNodes", Mic}};
    for (const auto& [key, line] : paths) {
        const auto path = audioGraph.find(key);
        if (path == audioGraph.end() || !path->is_object()) {
            continue;
        }
        for (const auto& group : path->items()) {
            if (!group.value().is_array()) {
                continue;
            }
            for (const nlohmann::json& record : group.value()) {
                if (!record.is_object()) {
                    continue;
                }
                const auto model = record.find("VelmarId");
                if (model == record.end() || !model->is_string()) {
                    continue;
                }
                blocks.push_back(Block{model->get<std::string>(), line, secondCabinetOn(record)});
            }
        }
    }
    return blocks;
}

// Limits are tested in the order convolution, cabinets, loopers, then FX loops, so a chain
// breaking several rules reports just the first.
std::optional<std::string> brokenRule(const std::vector<Block>& blocks, const CategoryTable& categories) {
    int convolutions = 0;
    int loopers = 0;
    int cabinets = 0;
    for (const Block& block : blocks) {
        convolutions += isConvolutionModel(block.modelId) ? 1 : 0;
        loopers += block.modelId == kLooperModelId ? 1 : 0;
        const std::optional<std::string> category = categoryOf(categories, block.modelId);
        // A model without a category weighs nothing; testing category first also keeps the empty
        // optional from being read.
        cabinets += cabinetWeight(category && isCabinetCategory(*category), block.modelId, block.secondCabinetOn);
    }
    if (!withinConvolutionLimit(convolutions)) {
        return "more than one convolution model (" + std::to_string(convolutions) + ")";
    }
    if (!withinCabinetLimit(cabinets)) {
        return "more than " + std::to_string(kMaxCabinets) + " cabinets (" + std::to_string(cabinets) + ")";
    }
    if (!withinLooperLimit(loopers)) {
        return "more than " + std::to_string(kMaxLoopers) + " loopers (" + std::to_string(loopers) + ")";
    }
    const auto found = categories.find("fxLoops");
    // Without a loop list no block can be recognised as a loop, so the remaining rules do not
    // apply.
    if (found == categories.end()) {
        return std::nullopt;
    }
    const std::vector<std::string>& loops = found->second;
    const auto positionOf = [&loops](const std::string& modelId) {
        for (std::size_t k = 0; k < loops.size(); ++k) {
            if (loops[k] == modelId) {
                return static_cast<int>(k);
            }
        }
        return -1;
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const int candidate = positionOf(blocks[i].modelId);
        if (candidate < 0) {
            continue;
        }
        if (!fxLoopLineAllowed(blocks[i].line, candidate)) {
            // The wording fits because the guitar row allows every loop and blocksOf sets no other
            // line.
            return blocks[i].modelId + " on the microphone line";
        }
        for (std::size_t j = 0; j < blocks.size(); ++j) {
            const int present = positionOf(blocks[j].modelId);
            // j != i keeps a block from being compared with itself, which the diagonal would
            // refuse. Two blocks of the same loop have different indexes but equal positions, so
            // they are still caught.
            if (j != i && present >= 0 && !fxLoopPairAllowed(candidate, present)) {
                return blocks[i].modelId + " beside " + blocks[j].modelId;
            }
        }
    }
    return std::nullopt;
}

} // namespace vlx::chainrules
