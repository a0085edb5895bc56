/*
 * Fills a map from model id to registration record at construction, then builds units through the
 * record's factory. An unknown id is raised as an exception inside create, so it takes the same
 * catch path as a factory that throws, and both end at the fallback record.
 */
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"

#include <exception>
#include <stdexcept>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kFallbackId = "RUVO_Unknown";

} // namespace

AcdDspUnitDatabase::AcdDspUnitDatabase() {
    for (const DspUnitRegistration* registration : acd::builtInRegistrations()) {
        addFactory(*registration);
    }
}

AcdDspUnitDatabase::~AcdDspUnitDatabase() = default;

void AcdDspUnitDatabase::addFactory(const DspUnitRegistration& registration) {
    if (factories.count(registration.name) != 0) {
        return;
    }
    factories[registration.name] = &registration;
    // Changed together with the map, so getModelIds lists exactly the ids that create can look up.
    modelIds.insert(registration.name);
}

IDspUnit* AcdDspUnitDatabase::create(std::string modelId, int blockSize, float sampleRate) {
    try {
        const auto found = factories.find(modelId);
        if (found == factories.end()) {
            throw std::out_of_range("invalid map<K, T> key");
        }
        return found->second->create(modelId, blockSize, sampleRate);
    } catch (const std::exception& error) {
        VLX_LOG_WARN("Unable to create ACD: %s", error.what());
    }
    // Runs outside the try block: at throws std::out_of_range to the caller if no record was
    // registered under the fallback id.
    IDspUnit* unit = factories.at(kFallbackId)->create(kFallbackId, blockSize, sampleRate);
    VLX_LOG_WARN("can't find %s in database", modelId.c_str());
    return unit;
}

const char* AcdDspUnitDatabase::getPresetData(std::string) {
    VLX_LOG_ERROR("getPresetData deprecated in AcdDspUnitDatabase");
    return "";
}

std::set<std::string> AcdDspUnitDatabase::getModelIds() const {
    return modelIds;
}
