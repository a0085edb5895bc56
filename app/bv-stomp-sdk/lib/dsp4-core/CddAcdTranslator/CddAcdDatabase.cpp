// Filling the control catalogue: the two built-in document lists, the pairs added one by one,
// and the preparation of the user impulse-response model.

#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "dsp4-utility/VelmarLogger.h"

using nlohmann::json;

namespace {

constexpr const char* kSearchTag = "CddAcdTranslatorSearch";
// Loading the user-IR records belongs with the translator's operations: its record names the
// translator's file, where the catalogue's own records name this one.
constexpr const char* kTranslatorSource = "app/bv-stomp-sdk/lib/dsp4-core/CddAcdTranslator/CddAcdTranslator";

// Strict: no comments, nothing after the value. A null entry reads as an empty text and fails.
json parseDocument(const char* text) {
    return vlx::parseJsonInput(text == nullptr ? "" : text);
}

} // namespace

CddAcdTranslator::CddAcdTranslator(const std::vector<const char*>& controlDescriptions,
                                   const std::vector<const char*>& modelDescriptors) {
    // Each document on its own: one that does not read is skipped and the others still count.
    for (const char* text : controlDescriptions) {
        try {
            CddData data = parseDocument(text).get<CddData>();
            vlx::VelmarLogger::log(kSearchTag, "Adding ccd To translator:cddId = %s, VelmarId = %s",
                                   data.velmarId.c_str(), data.velmarId.c_str());
            const std::string id = data.velmarId;
            cddDataMap.store(id, std::move(data));
        } catch (const std::exception& error) {
            VLX_LOG_ERROR("Failed to parse CDD - %s\r\n%s\r\n", error.what(), text == nullptr ? "" : text);
        }
    }
    for (const char* text : modelDescriptors) {
        try {
            AcdData data = parseDocument(text).get<AcdData>();
            // The record's format reads "% s", which printf takes as "%s".
            vlx::VelmarLogger::logStrings(kSearchTag,
                                          "Adding Acd Data To translator: VelmarId = " + data.velmarId + " ");
            const std::string id = data.velmarId;
            acdDataMap.store(id, std::move(data));
        } catch (const std::exception& error) {
            VLX_LOG_ERROR("Failed to parse ACD - %s\r\n%s\r\n", error.what(), text == nullptr ? "" : text);
        }
    }
}

CddAcdTranslator::CddAcdTranslator(Records records)
    : cddDataMap(std::move(records.controlDescriptions)), acdDataMap(std::move(records.modelDescriptors)) {}

CddAcdTranslator::CddAcdTranslator(SharedRecords records)
    : cddDataMap(std::move(records.controlDescriptions)), acdDataMap(std::move(records.modelDescriptors)) {}

// The ACD map goes first, then the CDD map (reverse order of the members).
CddAcdTranslator::~CddAcdTranslator() = default;

void CddAcdTranslator::storePair(CddData controlDescription, AcdData modelDescriptor) {
    const std::string cddId = controlDescription.velmarId;
    const std::string acdId = modelDescriptor.velmarId;
    cddDataMap.store(cddId, std::move(controlDescription));
    acdDataMap.store(acdId, std::move(modelDescriptor));
}

void CddAcdTranslator::addCddAcdPair(json controlDescription, json modelDescriptor) {
    // Read outside the lock: a failure stores nothing and readers are not held up by the parse.
    CddData cdd = controlDescription.get<CddData>();
    AcdData acd = modelDescriptor.get<AcdData>();
    std::unique_lock lock(mutex);
    storePair(std::move(cdd), std::move(acd));
}

void CddAcdTranslator::addCddAcdPair(std::string controlDescription, std::string modelDescriptor) {
    addCddAcdPair(vlx::parseJsonInput(controlDescription), vlx::parseJsonInput(modelDescriptor));
}

void CddAcdTranslator::addCddAcdText(std::string controlDescription, std::string modelDescriptor) {
    addCddAcdPair(std::move(controlDescription), std::move(modelDescriptor));
}

void CddAcdTranslator::loadUserIrCddAcd(const std::string& velmarId) {
    // One exclusive section from reading the records to storing them again, so that no other
    // store falls in between.
    std::unique_lock lock(mutex);
    try {
        const CddData* storedDescription = cddDataMap.find(velmarId);
        const AcdData* storedDescriptor = acdDataMap.find(velmarId);
        if (storedDescription == nullptr || storedDescriptor == nullptr) {
            throw std::out_of_range("map::at");
        }
        json controlDescription = *storedDescription;
        json modelDescriptor = *storedDescriptor;
        for (json& element : controlDescription.at("ui")) {
            if (element.at("controlId") == "file") {
                element["displayType"] = "multi";
                element["displayListItems"] = json::array();
                break;
            }
        }
        for (json& parameter : modelDescriptor.at("parameters")) {
            if (parameter.at("controlId") == "file") {
                parameter["controlType"] = "list";
                parameter["listItems"] = json::array();
                break;
            }
        }
        CddData cdd = controlDescription.get<CddData>();
        AcdData acd = modelDescriptor.get<AcdData>();
        storePair(std::move(cdd), std::move(acd));
    } catch (const std::exception& error) {
        VLX_LOG_ERROR_AT(kTranslatorSource, "Failed to load user IR CDD or ACD: %s.", error.what());
    }
}

CddAcdTranslator::CddDataMap CddAcdTranslator::getCddDataMap() const {
    std::shared_lock lock(mutex);
    return cddDataMap.copy();
}

CddAcdTranslator::AcdDataMap CddAcdTranslator::getAcdDataMap() const {
    std::shared_lock lock(mutex);
    return acdDataMap.copy();
}

std::optional<CddData> CddAcdTranslator::controlDescription(const std::string& velmarId) const {
    std::shared_lock lock(mutex);
    const CddData* record = cddDataMap.find(velmarId);
    return record != nullptr ? std::optional<CddData>(*record) : std::nullopt;
}

std::optional<AcdData> CddAcdTranslator::modelDescriptor(const std::string& velmarId) const {
    std::shared_lock lock(mutex);
    const AcdData* record = acdDataMap.find(velmarId);
    return record != nullptr ? std::optional<AcdData>(*record) : std::nullopt;
}

CddAcdTranslator::SharedRecords CddAcdTranslator::shareRecords() const {
    std::shared_lock lock(mutex);
    return SharedRecords{cddDataMap.share(), acdDataMap.share()};
}

bool CddAcdTranslator::hasControlDescription(const std::string& velmarId) const {
    std::shared_lock lock(mutex);
    return cddDataMap.find(velmarId) != nullptr;
}

bool CddAcdTranslator::hasModelDescriptor(const std::string& velmarId) const {
    std::shared_lock lock(mutex);
    return acdDataMap.find(velmarId) != nullptr;
}

std::size_t CddAcdTranslator::controlDescriptionCount() const {
    std::shared_lock lock(mutex);
    return cddDataMap.size();
}

std::size_t CddAcdTranslator::modelDescriptorCount() const {
    std::shared_lock lock(mutex);
    return acdDataMap.size();
}
