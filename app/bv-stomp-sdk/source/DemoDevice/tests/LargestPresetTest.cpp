// What building the largest legal preset allocates. The preset is the heaviest by memory that
// the device can hold: a knapsack over the processor profile's costs (bvStomp, the budget the
// unit host charges), under the chain rules the SDK checks on every document, with the device's
// categories (the simulated device's product profile) deciding which blocks carry a cabinet. The
// weight of a model is what building one of its units allocates, measured here; the unit host
// must build the whole preset for no more than those units' bytes and a small bound per document.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "PresetTestSupport.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"
#include "source/DemoDevice/DemoProductProfile.h"
#include "source/Shared/ChainRules.h"

namespace {

using json = nlohmann::json;
namespace rules = vlx::chainrules;

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;

vlx::ProductProfile demoProfile() {
    vlx::ProductProfile profile;
    const json document = json::parse(vlx::demoProductProfileJson());
    for (const json& category : document.at("effectCategories")) {
        vlx::EffectCategory entry;
        entry.categoryName = category.at("categoryName").get<std::string>();
        for (const json& unit : category.at("dspUnits")) {
            entry.dspUnits.push_back(unit.at("VelmarId").get<std::string>());
        }
        profile.effectCategories.push_back(std::move(entry));
    }
    return profile;
}

// A model the knapsack may pick: its cost in tenths of a percent, the bytes and allocations of
// building one unit, and what the chain rules count of it.
struct Candidate {
    std::string modelId;
    int costTenths = 0;
    std::size_t bytes = 0;
    std::size_t allocations = 0;
    int cabinets = 0;
    int convolutions = 0;
    int loopers = 0;
};

// The knapsack's state beside the cost: cabinets 0..2, convolution models 0..1, loopers 0..2.
constexpr int kStates = (rules::kMaxCabinets + 1) * 2 * (rules::kMaxLoopers + 1);
int stateOf(int cabinets, int convolutions, int loopers) {
    return (cabinets * 2 + convolutions) * (rules::kMaxLoopers + 1) + loopers;
}

// The heaviest multiset of candidates whose cost stays within `capacityTenths` and whose counts
// keep the rules: an unbounded knapsack over (cost, cabinets, convolutions, loopers).
std::vector<const Candidate*> heaviest(const std::vector<Candidate>& candidates, int capacityTenths) {
    struct Cell {
        long long bytes = -1; // unreachable
        int item = -1;
        int fromCost = 0;
        int fromState = 0;
    };
    std::vector<std::array<Cell, kStates>> best(static_cast<std::size_t>(capacityTenths) + 1);
    best[0][static_cast<std::size_t>(stateOf(0, 0, 0))].bytes = 0;
    for (int cost = 1; cost <= capacityTenths; ++cost) {
        for (int k = 0; k <= rules::kMaxCabinets; ++k) {
            for (int v = 0; v <= 1; ++v) {
                for (int l = 0; l <= rules::kMaxLoopers; ++l) {
                    const int s = stateOf(k, v, l);
                    Cell cell = best[static_cast<std::size_t>(cost) - 1][static_cast<std::size_t>(s)];
                    cell.item = -1; // the same set at a lower cost
                    cell.fromCost = cost - 1;
                    cell.fromState = s;
                    for (std::size_t i = 0; i < candidates.size(); ++i) {
                        const Candidate& c = candidates[i];
                        const int rest = cost - c.costTenths;
                        const int k0 = k - c.cabinets, v0 = v - c.convolutions, l0 = l - c.loopers;
                        if (rest < 0 || k0 < 0 || v0 < 0 || l0 < 0) {
                            continue;
                        }
                        const Cell& from = best[static_cast<std::size_t>(rest)][static_cast<std::size_t>(stateOf(k0, v0, l0))];
                        if (from.bytes >= 0 && from.bytes + static_cast<long long>(c.bytes) > cell.bytes) {
                            cell = Cell{from.bytes + static_cast<long long>(c.bytes), static_cast<int>(i), rest,
                                        stateOf(k0, v0, l0)};
                        }
                    }
                    best[static_cast<std::size_t>(cost)][static_cast<std::size_t>(s)] = cell;
                }
            }
        }
    }
    int cost = capacityTenths;
    int state = 0;
    for (int s = 0; s < kStates; ++s) {
        if (best[static_cast<std::size_t>(cost)][static_cast<std::size_t>(s)].bytes >
            best[static_cast<std::size_t>(cost)][static_cast<std::size_t>(state)].bytes) {
            state = s;
        }
    }
    std::vector<const Candidate*> picked;
    while (cost > 0) {
        const Cell& cell = best[static_cast<std::size_t>(cost)][static_cast<std::size_t>(state)];
        if (cell.item >= 0) {
            picked.push_back(&candidates[static_cast<std::size_t>(cell.item)]);
        }
        cost = cell.fromCost;
        state = cell.fromState;
    }
    return picked;
}

TEST(LargestPreset, BuildingItAllocatesWhatItsUnitsNeedAndABoundedRest) {
    presettest::DescribedModel described;
    vlx::CurrentPresetModel& model = described.model;
    const rules::CategoryTable categories = rules::categoryTable(demoProfile());
    const json profile = json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);

    // Every model of the profile the device offers, built once to weigh it.
    std::vector<Candidate> candidates;
    std::vector<Candidate> fxLoops;
    for (const json& module : profile.at("modules")) {
        const std::string id = module.at("velmarId").get<std::string>();
        const std::optional<std::string> category = rules::categoryOf(categories, id);
        if (!category) {
            continue;
        }
        Candidate c;
        c.modelId = id;
        c.costTenths = static_cast<int>(std::lround(module.at("utilizationPercentage").get<double>() * 10.0));
        {
            const AllocationCounter allocations;
            const std::unique_ptr<IDspUnit> unit(model.database.create(id, kBlockSize, kSampleRate));
            c.bytes = allocations.bytes();
            c.allocations = allocations.count();
        }
        c.cabinets = rules::cabinetWeight(rules::isCabinetCategory(*category), id, false);
        c.convolutions = rules::isConvolutionModel(id) ? 1 : 0;
        c.loopers = id == rules::kLooperModelId ? 1 : 0;
        (c.costTenths == 0 ? fxLoops : candidates).push_back(c);
    }
    ASSERT_GT(candidates.size(), 300u);

    // The host keeps a preset whose total rounds to no more than the budget: 76.5 % takes 76.4.
    const double budget = profile.at("utilizationBudget").get<double>();
    const int capacityTenths = static_cast<int>(std::ceil(budget * 10.0 - 0.5)) - 1;
    std::vector<const Candidate*> preset = heaviest(candidates, capacityTenths);
    // The zero-cost FX loops: the heavier of the mono pair and the stereo loop, which excludes them.
    std::map<std::string, const Candidate*> loops;
    for (const Candidate& c : fxLoops) {
        loops[c.modelId] = &c;
    }
    if (loops.count("ACD_FxLoop3") && loops.count("ACD_FxLoop4") && loops.count("ACD_FxLoop3_4")) {
        if (loops["ACD_FxLoop3"]->bytes + loops["ACD_FxLoop4"]->bytes >= loops["ACD_FxLoop3_4"]->bytes) {
            preset.push_back(loops["ACD_FxLoop3"]);
            preset.push_back(loops["ACD_FxLoop4"]);
        } else {
            preset.push_back(loops["ACD_FxLoop3_4"]);
        }
    }

    json graph = presettest::audioGraph("gtrSeries", json::array());
    std::vector<rules::Block> blocks;
    std::size_t unitBytes = 0;
    std::size_t unitAllocations = 0;
    const std::array<const char*, 7> groups{"G1", "G2", "G3", "G4", "G5", "G6", "G7"};
    for (std::size_t i = 0; i < preset.size(); ++i) {
        const Candidate& c = *preset[i];
        graph["guitarNodes"][groups[i % groups.size()]].push_back(
                  {{"nodeId", "n" + std::to_string(i)}, {"nodeType", "dspUnit"}, {"VelmarId", c.modelId},
                   {"dspUnitParameters", json::object()}});
        blocks.push_back({c.modelId, rules::Guitar, false});
        unitBytes += c.bytes;
        unitAllocations += c.allocations;
    }
    ASSERT_FALSE(rules::brokenRule(blocks, categories)) << *rules::brokenRule(blocks, categories);

    // What loading a document costs besides its units: an empty one, on a host of its own.
    std::size_t emptyBytes = 0, emptyAllocations = 0;
    {
        presettest::DescribedModel other;
        const json empty = presettest::audioGraph("gtrSeries", json::array());
        const AllocationCounter counter;
        other.model.host.loadPreset(empty, 120.0f);
        emptyBytes = counter.bytes();
        emptyAllocations = counter.count();
    }
    std::size_t bytes = 0;
    std::size_t allocations = 0;
    {
        const AllocationCounter counter;
        ASSERT_NO_THROW(model.host.loadPreset(graph, 120.0f)) << "over the budget or refused by the host";
        bytes = counter.bytes();
        allocations = counter.count();
    }
    for (std::size_t i = 0; i < preset.size(); ++i) {
        EXPECT_TRUE(dynamic_cast<DspUnitHost&>(*model.host.getNode(groups[i % groups.size()]))
                              .nodeExists("n" + std::to_string(i)))
                  << preset[i]->modelId;
    }

    // The bound: the units' own bytes, what an empty document costs (the host builds a fresh set
    // of its eleven groups beside the live chain and swaps them in), and per node the host's
    // bookkeeping of its record (the node id, the walk over its parameters, its place in the
    // group), measured at about 2.5 kB and 42 allocations and bounded here at 8 KiB and 64.
    // A unit built twice, a copy of one, or units built to be thrown away would cost a multiple
    // of the units' bytes, far past it.
    constexpr std::size_t kBytesPerNode = 8 * 1024;
    constexpr std::size_t kAllocationsPerNode = 64;
    EXPECT_LE(bytes, unitBytes + emptyBytes + kBytesPerNode * preset.size())
              << preset.size() << " units of " << unitBytes << " bytes";
    EXPECT_LE(allocations, unitAllocations + emptyAllocations + kAllocationsPerNode * preset.size())
              << preset.size() << " units of " << unitAllocations << " allocations";
    // The preset is as heavy as its budget allows: no single model fills it heavier.
    for (const Candidate& c : candidates) {
        if (c.costTenths > 0 && c.cabinets == 0 && c.convolutions == 0 && c.loopers == 0) {
            EXPECT_GE(unitBytes, c.bytes * static_cast<std::size_t>(capacityTenths / c.costTenths)) << c.modelId;
        }
    }
    RecordProperty("units", static_cast<int>(preset.size()));
    RecordProperty("unitBytes", std::to_string(unitBytes));
    RecordProperty("hostBytes", std::to_string(bytes));
}

} // namespace
