// The block presets: the device's whole map of them, one model's list at a time, and the
// block a model loads by default.

#include "source/Handlers/BlockPresetsPart.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "PresetMessage.pb.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Interfaces/PresetInterface.h"

namespace vlx {
namespace {

// Keeps the members in the order of the text: the models are reported in the device's order.
using OrderedJson = nlohmann::ordered_json;

// Block presets of this model also carry the ids of their two cabinets.
constexpr const char* kCabinetModelId = "ACD_CabSimBVS";

// Each key is mandatory: at() throws when one is missing and get() throws when its type is wrong.
// The two cabinet ids are therefore needed here for every model, whereas a one-model update
// carries them for the cabinet model alone.
BlockPresetData readBlockPreset(const OrderedJson& entry) {
    return {entry.at("name").get<std::string>(), entry.at("dualCabsEnabled").get<bool>(),
            entry.at("cab1Id").get<std::string>(), entry.at("cab2Id").get<std::string>(),
            entry.at("favorite").get<bool>()};
}

} // namespace

void BlockPresetsPart::handleAllBlockPresetsResponse(const AllBlockPresetsResponse& message) {
    const std::optional<std::string> text = decompressionBuffer_.decompress(message.blockpresetsmap());
    if (!text) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to decompressed preset json.");
        return;
    }
    // Filled locally and raised only once the whole text has been read, so one bad entry in the
    // last model drops the entire map and no receiver sees half of it.
    PresetInterface::BlockPresetMap blockPresets;
    try {
        const OrderedJson document = parseJsonInput<OrderedJson>(*text);
        for (const auto& [modelId, entries] : document.get_ref<const OrderedJson::object_t&>()) {
            // The list is made before its entries are read, so a model with an empty array is
            // still reported, with no presets.
            std::vector<BlockPresetData>& presets = blockPresets[modelId];
            for (const OrderedJson& entry : entries.get_ref<const OrderedJson::array_t&>()) {
                presets.push_back(readBlockPreset(entry));
            }
        }
    } catch (const std::exception& error) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Invalid block preset map received: %s", error.what());
        return;
    }
    presetInterface_.allBlockPresetsReceived(std::move(blockPresets));
}

void BlockPresetsPart::handleBlockPresetUpdated(const BlockPresetUpdated& message) {
    // The message holds parallel arrays joined by index, and the names set the length. Three names
    // with two favorite flags are refused whole; zero of each passes and reports an empty list.
    const int count = message.blocknames_size();
    if (message.dualcabsenabled_size() != count || message.favoriteblocks_size() != count) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Mismatched block preset names and dual cab or favorite block data.");
        return;
    }
    const bool cabinet = message.velmarid() == kCabinetModelId;
    // Checked only for the cabinet model, because the loop below reads these two arrays for no
    // other; other models get empty cabinet ids whatever the arrays hold.
    if (cabinet && (message.cab1names_size() != count || message.cab2names_size() != count)) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Mismatched block preset names and dual cab data.");
        return;
    }
    std::vector<BlockPresetData> presets;
    presets.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        presets.push_back({message.blocknames(index), message.dualcabsenabled(index),
                           cabinet ? message.cab1names(index) : std::string(),
                           cabinet ? message.cab2names(index) : std::string(), message.favoriteblocks(index)});
    }
    presetInterface_.blockPresetUpdated(message.velmarid(), std::move(presets));
}

void BlockPresetsPart::handleOnLoadDefaultChanged(const OnLoadDefaultChanged& message) {
    // The index is forwarded without a range check, as no preset list is held here to compare it
    // with.
    presetInterface_.onLoadDefaultChanged(message.velmarid(), static_cast<int>(message.index()));
}

} // namespace vlx
