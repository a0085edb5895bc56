#pragma once

// The rules a signal chain keeps besides the processor budget: one convolution model, two
// cabinets, two loopers, and the FX loops that may share the device's send and return jacks.
// One definition for both askers: the application's model library asks them of one block about
// to be inserted or swapped, the SDK of a whole preset document from the device before it builds
// a single unit of it.
//
// Plain functions over constant tables; any thread.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "source/Shared/CurrentPresetStructs.h"

namespace vlx::chainrules {

// The device runs one convolution engine: at most one of these models per chain.
const std::set<std::string>& convolutionModelIds();
bool isConvolutionModel(const std::string& modelId);
// A count of convolution blocks (what the chain holds, with a candidate and less a block it
// replaces) keeps the rule at 0 or 1; -1, a replaced block the chain does not hold, does not.
inline bool withinConvolutionLimit(int count) { return count == 0 || count == 1; }

inline constexpr const char* kLooperModelId = "ACD_Ravell";
inline constexpr int kMaxLoopers = 2;
inline bool withinLooperLimit(int count) { return count <= kMaxLoopers; }

// The cabinet that is the device's own cabinet output, which no limit counts.
inline constexpr const char* kExternalCabId = "ACD_ExternalCab";
inline constexpr int kMaxCabinets = 2;
// The product profile's category names whose blocks carry a cabinet: the combo amps, half
// stacks, bass amps, cabinets and impulse responses.
const std::set<std::string>& cabinetCategoryNames();
bool isCabinetCategory(const std::string& categoryName);
// 0 for a block outside the cabinet categories and for the external cabinet; otherwise 1, plus
// 1 when its second cabinet is on.
int cabinetWeight(bool inCabinetCategory, const std::string& modelId, bool secondCabinetOn);
inline bool withinCabinetLimit(int total) { return total <= kMaxCabinets; }

// The lines of the chain, as the application numbers them.
enum Line : int { Guitar = 0, Mic = 1, Split = 2, Mix = 3 };
// By position in the FX-loop list: whether the loop at `candidate` may be chosen while the loop
// at `present` is in the chain. Loops beyond the device's five exclude only a second block of
// themselves.
bool fxLoopPairAllowed(int candidate, int present);
// Whether the loop at `candidate` may sit on `line` (the split and mix lines take none).
bool fxLoopLineAllowed(int line, int candidate);

// The product profile's categories by name, as the rules and the model library read them: the
// profile's own, the user impulse response under "IR", and the amp's two effects loops ahead of
// the profile's "fxLoops" where it has that category (so that list is the FX loops in the
// device's order). The first of two categories of one name wins.
using CategoryTable = std::map<std::string, std::vector<std::string>>;
CategoryTable categoryTable(const ProductProfile& profile);
inline constexpr const char* kUserIrModelId = "ACD_UserIRBVS";
inline constexpr const char* kAmpFxLoopIds[2] = {"ACD_FxLoop1", "ACD_FxLoop2"};
inline constexpr const char* kDualCabModelId = "ACD_CabSimBVS";
// The category a model is filed under (the dual-cabinet unit under "cabinets"); nothing for a
// model of no category.
std::optional<std::string> categoryOf(const CategoryTable& categories, const std::string& modelId);

// One block of a whole chain.
struct Block {
    std::string modelId;
    int line = Guitar;
    bool secondCabinetOn = false;
};

// The blocks of a preset document's "audioGraph": every record of its guitar and microphone
// groups that names a model, with its second-cabinet switch ("cabsim2enabled") where it has one.
// Throws what the JSON library throws on a record of the wrong shape.
std::vector<Block> blocksOf(const nlohmann::json& audioGraph);

// The first rule the chain breaks, as words that follow "the chain has" in the log ("more than
// one convolution model (2)", "ACD_FxLoop1 on the microphone line"); nothing when it keeps them
// all. A block of no category weighs nothing against the cabinet limit, as in the model library.
std::optional<std::string> brokenRule(const std::vector<Block>& blocks, const CategoryTable& categories);

} // namespace vlx::chainrules
