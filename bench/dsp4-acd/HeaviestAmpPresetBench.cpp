// Building the device's unit host for the heaviest legal preset of real model units: each chain
// template's groups filled with the costliest amps the "bvStomp" budget (76.5 %) admits, by the
// profile's costs. The amps are those the model database can create whose descriptor says
// "amp" and whose cost the profile lists (an unlisted model is charged a flat 20, which is no
// measure of its weight), so the preset grows heavier by itself as more amp units are built.
// The fill is greedy, dearest first, under the host's own test (the rounded total stays within
// the budget); an amp may appear more than once. Each node carries the archive a fresh unit of
// its model writes, so the load applies every control as a real preset does.
//
// Beside them, the heaviest legal presets of any model units, by load time and by memory: each
// model the database creates is built at start-up (its bytes counted; its build timed together
// with the release of the unit it replaces, the least of five in a row, as the repeated loads below
// replace their units: a single build's time swings with the state of the allocator), then an
// unbounded knapsack over the profile's costs (in tenths of a percent, an unlisted model at the
// flat 20) picks the multiset of units with the largest total build time, or bytes, whose total
// the host admits and which keeps the chain rules: at most one convolution model, two cabinets (a
// model of a cabinet category counts 1, 2 with its second cabinet on, by the simulated device's
// product profile) and two loopers; any number of other units per group, each node id once. A
// model charged 0 is left out: it would fit any number of times.
// Each row reports the preset's units and the bytes the host holds once it is loaded.
//
// And the heaviest legal chain by this machine's block cost: the same knapsack over each unit's
// own block time (measured once at start-up: noise in, warmed up, the median of seven blocks),
// loaded into the host, its four inputs fed noise; "deadline_share" is the share of the block
// deadline one block of the whole host takes on one core.
//
// Beside each figure stands the audio block period the device works in (512 samples at
// 44,100 Hz): loading a preset happens on the SDK worker, off the audio path, but a load that
// takes many periods delays everything queued behind it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "LiveBytes.h"
#include "source/DemoDevice/DemoProductProfile.h"
#include "source/Shared/ChainRules.h"

#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/ChainTemplates.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHostBVS.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"

namespace {

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;
constexpr double kBlockPeriodUs = 1e6 * kBlockSize / kSampleRate;

struct Amp {
    std::string id;
    double cost;
    nlohmann::json parameters; // the archive of a fresh unit
};

struct Plan {
    std::vector<Amp> candidates;     // dearest first
    std::vector<const Amp*> chosen;  // the preset's amps, dearest first
    double total = 0.0;
};

bool fits(double total, double cost, double budget) {
    return std::round(total + cost) <= budget;
}

// The descriptors and the profile are parsed once per process, here.
const Plan& heaviestPlan(AcdDspUnitDatabase& database) {
    static const Plan plan = [&database] {
        const auto profile = nlohmann::json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
        const double budget = profile.at("utilizationBudget").get<double>();
        std::map<std::string, double> costs;
        for (const auto& entry : profile.at("modules")) {
            costs[entry.at("velmarId").get<std::string>()] = entry.at("utilizationPercentage").get<double>();
        }
        const auto creatable = database.getModelIds();
        Plan result;
        for (const char* text : acd::acdDocuments()) {
            const auto descriptor = nlohmann::json::parse(text);
            const std::string id = descriptor.value("VelmarId", "");
            const auto cost = costs.find(id);
            if (descriptor.at("info").value("algoCategory", "") != "amp" || cost == costs.end() ||
                creatable.count(id) == 0) {
                continue;
            }
            std::unique_ptr<IDspUnit> unit(database.create(id, kBlockSize, kSampleRate));
            DspArchive archive;
            unit->getArchive(archive);
            result.candidates.push_back({id, cost->second, nlohmann::json::parse(archive.toString())});
        }
        std::sort(result.candidates.begin(), result.candidates.end(), [](const Amp& a, const Amp& b) {
            return a.cost != b.cost ? a.cost > b.cost : a.id < b.id;
        });
        for (const Amp& amp : result.candidates) {
            while (fits(result.total, amp.cost, budget)) {
                result.chosen.push_back(&amp);
                result.total += amp.cost;
            }
        }
        return result;
    }();
    return plan;
}

// The plan's amps dealt round-robin over the groups the template wires, in its run order.
nlohmann::json heaviestPreset(const Plan& plan, const std::string& templateName) {
    std::vector<std::string> groups;
    for (const std::string& node : vlx::templateRunlists.at(templateName)) {
        if (node[0] == 'G' || node[0] == 'M') {
            groups.push_back(node);
        }
    }
    nlohmann::json graph = {{"presetLevel", 1.0},
                            {"template", templateName},
                            {"spillover", true},
                            {"splitMix", {{"splitPoints", nlohmann::json::array()},
                                          {"mixPoints", nlohmann::json::array()}}},
                            {"guitarNodes", nlohmann::json::object()},
                            {"micNodes", nlohmann::json::object()}};
    for (std::size_t n = 0; n < plan.chosen.size(); ++n) {
        const std::string& group = groups[n % groups.size()];
        const Amp& amp = *plan.chosen[n];
        graph[group[0] == 'G' ? "guitarNodes" : "micNodes"][group].push_back(
            {{"nodeId", amp.id + "_" + std::to_string(n)},
             {"nodeType", "dspUnit"},
             {"VelmarId", amp.id},
             {"dspUnitParameters", amp.parameters}});
    }
    return graph;
}

void BM_LoadHeaviestAmpPreset(benchmark::State& state, const std::string& templateName) {
    AcdDspUnitDatabase database;
    const Plan& plan = heaviestPlan(database);
    if (plan.chosen.empty()) {
        state.SkipWithError("the model database creates no amp the profile lists");
        return;
    }
    DspUnitHostBVS host("DspUnitHost", kBlockSize, kSampleRate, &database,
                        DspArchive(vlx::UTILIZATION_PROFILE_BVSTOMP));
    const nlohmann::json preset = heaviestPreset(plan, templateName);
    for (auto _ : state) {
        host.loadPreset(preset, 120.0f);
    }
    if (std::abs(host.getCpuUsage() - plan.total) > 0.01) {
        state.SkipWithError("the host's total differs from the plan's");
    }
    state.counters["units"] = static_cast<double>(plan.chosen.size());
    state.counters["amp_models"] = static_cast<double>(plan.candidates.size());
    state.counters["cpu_used_percent"] = host.getCpuUsage();
    state.counters["dearest_amp_percent"] = plan.chosen.front()->cost;
    state.counters["block_period_us"] = kBlockPeriodUs;
}

// ---- The heaviest presets of any units ------------------------------------------------------

constexpr double kUnknownModelCost = 20.0;

struct Unit {
    std::string id;
    int tenths; // the profile's cost in tenths of a percent
    double buildUs;
    double blockUs;
    double bytes;
    nlohmann::json parameters;
    int cabinets;    // its weight under the cabinet rule
    int loopers;     // 1 for the looper
    int convolution; // 1 for a convolution model
};

bool secondCabinetOn(const nlohmann::json& parameters) {
    const auto value = parameters.find("cabsim2enabled");
    if (value == parameters.end()) {
        return false;
    }
    return value->is_boolean() ? value->get<bool>() : value->is_number() && value->get<double>() != 0.0;
}

double leastBuildUs(AcdDspUnitDatabase& database, const std::string& id) {
    // A new unit replaces the one before, as a load replaces the preset before it: the memory the
    // old one frees serves the next.
    std::unique_ptr<IDspUnit> unit(database.create(id, kBlockSize, kSampleRate));
    double least = 0.0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<IDspUnit> next(database.create(id, kBlockSize, kSampleRate));
        unit = std::move(next);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        least = run == 0 ? us : std::min(least, us);
    }
    return least;
}

// Noise in [-0.5, 0.5) from a fixed seed, one block of it.
std::vector<float> noiseBlock(unsigned seed) {
    std::vector<float> block(kBlockSize);
    unsigned state = seed * 2654435761u + 1u;
    for (float& x : block) {
        state = state * 1664525u + 1013904223u;
        x = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    return block;
}

// One block of a unit loaded with its fresh archive, on stereo noise: the median of seven timed
// blocks after eight untimed ones (the units mute their inputs in place, so each block starts
// from the noise again).
double medianBlockUs(AcdDspUnitDatabase& database, const std::string& id, DspArchive& archive) {
    std::unique_ptr<IDspUnit> unit(database.create(id, kBlockSize, kSampleRate));
    unit->setArchive(archive);
    const std::vector<float> noiseLeft = noiseBlock(1);
    const std::vector<float> noiseRight = noiseBlock(2);
    std::vector<float> left(kBlockSize);
    std::vector<float> right(kBlockSize);
    unit->connectInput(0, left.data(), 1);
    unit->connectInput(1, right.data(), 2);
    std::vector<double> times;
    for (int block = 0; block < 15; ++block) {
        left = noiseLeft;
        right = noiseRight;
        const auto start = std::chrono::steady_clock::now();
        unit->process();
        const auto end = std::chrono::steady_clock::now();
        if (block >= 8) {
            times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

const std::vector<Unit>& allUnits(AcdDspUnitDatabase& database) {
    static const std::vector<Unit> units = [&database] {
        const auto profile = nlohmann::json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
        std::map<std::string, double> costs;
        for (const auto& entry : profile.at("modules")) {
            costs[entry.at("velmarId").get<std::string>()] = entry.at("utilizationPercentage").get<double>();
        }
        std::vector<Unit> result;
        for (const std::string& id : database.getModelIds()) {
            const auto listed = costs.find(id);
            const double cost = listed == costs.end() ? kUnknownModelCost : listed->second;
            const int tenths = static_cast<int>(std::lround(cost * 10.0));
            if (tenths <= 0) {
                continue;
            }
            // A first build makes the tables a process shares; the second is the unit's own.
            double bytes = 0.0;
            DspArchive archive;
            {
                const live_bytes::Counting counting;
                std::unique_ptr<IDspUnit> first(database.create(id, kBlockSize, kSampleRate));
                const long long before = live_bytes::held();
                std::unique_ptr<IDspUnit> unit(database.create(id, kBlockSize, kSampleRate));
                bytes = static_cast<double>(live_bytes::held() - before);
                unit->getArchive(archive);
            }
            const auto parameters = nlohmann::json::parse(archive.toString());
            const bool cabinet = vlx::chainrules::isCabinetCategory(vlx::demoProfileCategoryOf(id));
            const double blockUs = medianBlockUs(database, id, archive);
            result.push_back({id, tenths, leastBuildUs(database, id), blockUs, bytes, parameters,
                              vlx::chainrules::cabinetWeight(cabinet, id, secondCabinetOn(parameters)),
                              id == vlx::chainrules::kLooperModelId ? 1 : 0,
                              vlx::chainrules::isConvolutionModel(id) ? 1 : 0});
        }
        return result;
    }();
    return units;
}

// The largest total of `weight` over multisets of units whose cost the host admits and which keep
// the chain rules: a table over (cost in tenths, cabinets, loopers, convolution models) used.
template <typename Weight> std::vector<const Unit*> heaviestUnits(const std::vector<Unit>& units, Weight weight) {
    const auto profile = nlohmann::json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
    const double budget = profile.at("utilizationBudget").get<double>();
    int capacity = 0;
    while (fits(0.0, (capacity + 1) / 10.0, budget)) {
        ++capacity;
    }
    constexpr int kCabinets = vlx::chainrules::kMaxCabinets + 1;
    constexpr int kLoopers = vlx::chainrules::kMaxLoopers + 1;
    constexpr int kConvolutions = 2;
    const auto at = [](int c, int cab, int loop, int conv) {
        return static_cast<std::size_t>(((c * kCabinets + cab) * kLoopers + loop) * kConvolutions + conv);
    };
    const std::size_t states = at(capacity + 1, 0, 0, 0);
    std::vector<double> best(states, 0.0);
    std::vector<int> choice(states, -1); // -1: the same resources less one tenth (or nothing)
    for (int c = 1; c <= capacity; ++c) {
        for (int cab = 0; cab < kCabinets; ++cab) {
            for (int loop = 0; loop < kLoopers; ++loop) {
                for (int conv = 0; conv < kConvolutions; ++conv) {
                    const std::size_t here = at(c, cab, loop, conv);
                    best[here] = best[at(c - 1, cab, loop, conv)];
                    for (std::size_t u = 0; u < units.size(); ++u) {
                        const Unit& unit = units[u];
                        if (unit.tenths > c || unit.cabinets > cab || unit.loopers > loop || unit.convolution > conv) {
                            continue;
                        }
                        const double total =
                            best[at(c - unit.tenths, cab - unit.cabinets, loop - unit.loopers, conv - unit.convolution)] +
                            weight(unit);
                        if (total > best[here]) {
                            best[here] = total;
                            choice[here] = static_cast<int>(u);
                        }
                    }
                }
            }
        }
    }
    std::vector<const Unit*> chosen;
    int c = capacity;
    int cab = kCabinets - 1;
    int loop = kLoopers - 1;
    int conv = kConvolutions - 1;
    while (c > 0) {
        const int u = choice[at(c, cab, loop, conv)];
        if (u < 0) {
            --c;
            continue;
        }
        const Unit& unit = units[static_cast<std::size_t>(u)];
        chosen.push_back(&unit);
        c -= unit.tenths;
        cab -= unit.cabinets;
        loop -= unit.loopers;
        conv -= unit.convolution;
    }
    return chosen;
}

nlohmann::json presetOf(const std::vector<const Unit*>& chosen, const std::string& templateName) {
    Plan plan;
    std::vector<Amp> nodes;
    nodes.reserve(chosen.size());
    for (const Unit* unit : chosen) {
        nodes.push_back({unit->id, unit->tenths / 10.0, unit->parameters});
    }
    for (const Amp& node : nodes) {
        plan.chosen.push_back(&node);
    }
    return heaviestPreset(plan, templateName);
}

// The chosen units, counted by model: "3xACD_A 1xACD_B".
std::string labelOf(const std::vector<const Unit*>& chosen) {
    std::map<std::string, int> counts;
    for (const Unit* unit : chosen) {
        ++counts[unit->id];
    }
    std::string label;
    for (const auto& [id, count] : counts) {
        label += (label.empty() ? "" : " ") + std::to_string(count) + "x" + id;
    }
    return label;
}

enum class Heaviest { byLoadTime, byMemory };

void BM_LoadHeaviestPreset(benchmark::State& state, Heaviest kind) {
    AcdDspUnitDatabase database;
    const std::vector<Unit>& units = allUnits(database);
    const auto chosen = kind == Heaviest::byLoadTime
                            ? heaviestUnits(units, [](const Unit& u) { return u.buildUs; })
                            : heaviestUnits(units, [](const Unit& u) { return u.bytes; });
    if (chosen.empty()) {
        state.SkipWithError("no unit fits the budget");
        return;
    }
    const std::string templateName = "gtrMicSeries"; // the template a new host wires
    const nlohmann::json preset = presetOf(chosen, templateName);
    long long loadedBytes = 0;
    {
        DspUnitHostBVS host("DspUnitHost", kBlockSize, kSampleRate, &database,
                            DspArchive(vlx::UTILIZATION_PROFILE_BVSTOMP));
        {
            // One load, counted and not timed: the bytes of the loaded chain.
            const live_bytes::Counting counting;
            const long long before = live_bytes::held();
            host.loadPreset(preset, 120.0f);
            loadedBytes = live_bytes::held() - before;
        }
        for (auto _ : state) {
            host.loadPreset(preset, 120.0f);
        }
        state.counters["cpu_used_percent"] = host.getCpuUsage();
    }
    double plannedUs = 0.0;
    for (const Unit* unit : chosen) {
        plannedUs += unit->buildUs;
    }
    state.SetLabel(labelOf(chosen));
    state.counters["units"] = static_cast<double>(chosen.size());
    state.counters["host_bytes"] = static_cast<double>(loadedBytes);
    state.counters["planned_build_us"] = plannedUs;
    state.counters["block_period_us"] = kBlockPeriodUs;
}

void BM_RunHeaviestChain(benchmark::State& state) {
    AcdDspUnitDatabase database;
    const std::vector<Unit>& units = allUnits(database);
    const auto chosen = heaviestUnits(units, [](const Unit& u) { return u.blockUs; });
    if (chosen.empty()) {
        state.SkipWithError("no unit fits the budget");
        return;
    }
    const std::string templateName = "gtrMicSeries";
    DspUnitHostBVS host("DspUnitHost", kBlockSize, kSampleRate, &database,
                        DspArchive(vlx::UTILIZATION_PROFILE_BVSTOMP));
    host.loadPreset(presetOf(chosen, templateName), 120.0f);
    std::vector<std::vector<float>> noise;
    std::vector<std::vector<float>> inputs(4, std::vector<float>(kBlockSize));
    for (int c = 0; c < 4; ++c) {
        noise.push_back(noiseBlock(static_cast<unsigned>(c + 1)));
        host.connectInput(c, inputs[static_cast<std::size_t>(c)].data(), -1 - c);
    }
    const auto processBlock = [&] {
        for (std::size_t c = 0; c < inputs.size(); ++c) {
            inputs[c] = noise[c];
        }
        host.process();
    };
    for (int block = 0; block < 16; ++block) {
        processBlock();
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        processBlock();
        benchmark::ClobberMemory();
    }
    const double blockUs = state.iterations() > 0
                               ? std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                                         .count() /
                                     static_cast<double>(state.iterations())
                               : 0.0;
    double plannedUs = 0.0;
    for (const Unit* unit : chosen) {
        plannedUs += unit->blockUs;
    }
    state.SetLabel(labelOf(chosen));
    state.counters["units"] = static_cast<double>(chosen.size());
    state.counters["cpu_used_percent"] = host.getCpuUsage();
    state.counters["block_us"] = blockUs;
    state.counters["planned_block_us"] = plannedUs;
    state.counters["deadline_share"] = blockUs / kBlockPeriodUs;
}

// One benchmark per chain template, in template-type order, registered before main runs.
const bool kRegistered = [] {
    for (const auto& entry : vlx::generated::chainTemplateTexts) {
        const std::string name = entry.name;
        benchmark::RegisterBenchmark(("BM_LoadHeaviestAmpPreset/" + name).c_str(), BM_LoadHeaviestAmpPreset, name)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_LoadHeaviestPreset/byLoadTime", BM_LoadHeaviestPreset, Heaviest::byLoadTime)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LoadHeaviestPreset/byMemory", BM_LoadHeaviestPreset, Heaviest::byMemory)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RunHeaviestChain/byBlockCost", BM_RunHeaviestChain)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
