#include "source/DemoDevice/DemoProductProfile.h"

#include <array>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"

namespace vlx {
namespace {

// The profile's category names in the order the device lists them.
constexpr std::array<const char*, 16> kCategoryOrder{
    "combos",       "halfstacks", "bassAmps", "head",  "stompbox", "modulation", "delay", "reverb",
    "dynamicRange", "eq",         "filter",   "pitch", "synth",    "cabinets",   "IR",    "fxLoops"};

// The unit that stands in for an unknown model id: the database holds it, but it is no model a
// device offers (a chain keeps such a block whatever the profile says).
constexpr const char* kFallbackUnitId = "RUVO_Unknown";

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The model database knows a model's processing family (algoCategory) but not the shelf the
// device files it under; the amps are told apart by their cabinet and their name.
std::string categoryOf(const acd::ModelDefinition& model) {
    const std::string& id = model.modelId;
    const std::string& family = model.algoCategory;
    if (family == "amp") {
        if (contains(id, "Bass")) {
            return "bassAmps";
        }
        return contains(model.acdCategory, "Cabsim") ? "combos" : "head";
    }
    if (family == "cabsim") {
        return "cabinets";
    }
    if (family == "utility") {
        return contains(id, "UserIR") ? "IR" : "cabinets";
    }
    if (family == "dist") {
        return "stompbox";
    }
    if (family == "filter") {
        return contains(id, "EQ") ? "eq" : "filter";
    }
    if (family == "pitch") {
        return contains(id, "Synth") || contains(id, "WaveMorph") || contains(id, "Arp") ? "synth" : "pitch";
    }
    // "modulation", "delay", "reverb" and "dynamicRange" are profile names already.
    return family;
}

std::string buildProfile() {
    std::map<std::string, std::vector<std::string>> byCategory;
    for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
        if (model->modelId != kFallbackUnitId) {
            byCategory[categoryOf(*model)].push_back(model->modelId);
        }
    }
    nlohmann::ordered_json categories = nlohmann::ordered_json::array();
    for (const char* name : kCategoryOrder) {
        const auto found = byCategory.find(name);
        if (found == byCategory.end()) {
            continue;
        }
        nlohmann::ordered_json units = nlohmann::ordered_json::array();
        for (const std::string& id : found->second) {
            units.push_back({{"VelmarId", id}});
        }
        categories.push_back({{"categoryName", name}, {"dspUnits", std::move(units)}});
    }
    return nlohmann::ordered_json{{"effectCategories", std::move(categories)}}.dump();
}

} // namespace

const std::string& demoProductProfileJson() {
    static const std::string profile = buildProfile();
    return profile;
}

std::string demoProfileCategoryOf(const std::string& modelId) {
    for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
        if (model->modelId == modelId) {
            return categoryOf(*model);
        }
    }
    return std::string();
}

} // namespace vlx
