#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

namespace {

// A preset of the ten-footswitch layout carries only the first set.
constexpr std::size_t firstSetCount = 10;

bool validAddress(FootswitchAddress address) {
    if (static_cast<uint32_t>(address) >= FootswitchAssignments::addressCount) {
        VLX_LOG_ERROR("Invalid footswitch address: %u", static_cast<uint32_t>(address));
        return false;
    }
    return true;
}

} // namespace

std::optional<std::reference_wrapper<const FootswitchFunction>>
FootswitchAssignments::getFunction(FootswitchAddress address, unsigned int place) const {
    if (!validAddress(address)) {
        return std::nullopt;
    }
    if (place >= placeCount) {
        VLX_LOG_ERROR("Footswitch function index too high.");
        return std::nullopt;
    }
    const auto& list = lists_[static_cast<uint32_t>(address)];
    if (place >= list.size()) {
        VLX_LOG_ERROR("Empty footswitch function index requested.");
        return std::nullopt;
    }
    return std::cref(list[place]);
}

std::size_t FootswitchAssignments::getFunctionCount(FootswitchAddress address) const {
    if (!validAddress(address)) {
        return 0;
    }
    return lists_[static_cast<uint32_t>(address)].size();
}

bool FootswitchAssignments::setFunction(FootswitchAddress address, unsigned int place,
                                        const FootswitchFunction& function) {
    if (!validAddress(address)) {
        return false;
    }
    if (place >= placeCount) {
        VLX_LOG_ERROR("Ftsw function index too high.");
        return false;
    }
    auto& list = lists_[static_cast<uint32_t>(address)];
    if (list.size() < place + 1) {
        list.resize(place + 1);
    }
    list[place] = function;
    return true;
}

bool FootswitchAssignments::clearFunction(FootswitchAddress address, unsigned int place) {
    if (!validAddress(address)) {
        return false;
    }
    if (place >= placeCount) {
        VLX_LOG_ERROR("Ftsw function index too high.");
        return false;
    }
    auto& list = lists_[static_cast<uint32_t>(address)];
    if (place >= list.size()) {
        return false;
    }
    list.erase(list.begin() + place);
    return true;
}

void to_json(nlohmann::json& json, const FootswitchAssignments& assignments) {
    for (const auto& list : assignments.getAssignments()) {
        auto footswitch = nlohmann::json::array();
        for (const auto& function : list) {
            footswitch.push_back(function);
        }
        json.push_back(std::move(footswitch));
    }
}

void from_json(const nlohmann::json& json, FootswitchAssignments& assignments) {
    // Iterating anything but an array (or null, which has no elements) would take an object's
    // members or a single value as footswitches; such a document is refused.
    if (!json.is_array() && !json.is_null()) {
        VLX_THROW("Footswitch assignments are not an array: %s", json.type_name());
    }
    std::size_t address = 0;
    for (const auto& footswitch : json) {
        if (address == FootswitchAssignments::addressCount) {
            VLX_THROW("Too many footswitches in preset.");
        }
        if (!footswitch.is_array() && !footswitch.is_null()) {
            VLX_THROW("Footswitch assignments are not an array: %s", footswitch.type_name());
        }
        std::size_t entries = 0;
        for (const auto& entry : footswitch) {
            ++entries;
            if (entry.empty()) {
                continue;
            }
            FootswitchFunction function;
            from_json(entry, function);
            assignments.lists_[address].push_back(std::move(function));
        }
        if (entries > FootswitchAssignments::placeCount) {
            VLX_THROW("Too many footswitch assignments in preset.");
        }
        ++address;
    }
    if (address != FootswitchAssignments::addressCount && address != firstSetCount) {
        VLX_THROW("Incorrect footswitch count in preset. Count: %u", static_cast<unsigned int>(address));
    }
}

} // namespace vlx
