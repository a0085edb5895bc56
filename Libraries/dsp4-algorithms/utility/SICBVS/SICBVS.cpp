#include "utility/SICBVS/SICBVS.h"

#include <algorithm>
#include <string_view>

#include "common/ImpedanceModelFactory.h"
#include "common/SicNames.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kDefaultModel = "Marshall_JCM800_1960A";
constexpr const char* kNone = "None";
constexpr const char* kUser = "User";
// The user model stands after this cabinet's model.
constexpr std::string_view kUserFollows = "Sol_4x12_Slant_G12H";
// Offered by the name list, but the set has no model for it.
constexpr impedance::ImpedanceId kLeftOut = impedance::ImpedanceId::TwoRock2x12Vertical;

} // namespace

SICBVS::SICBVS(int blockSize, float sampleRate)
    : blockSize(blockSize), mono(static_cast<std::size_t>(std::max(blockSize, 0))) {
    for (const impedance::ImpedanceModelInfo& info : impedance::impedanceModels()) {
        if (info.id == kLeftOut) {
            continue;
        }
        models.push_back(impedance::makeImpedanceModel(info.className, blockSize, sampleRate));
        nameMap.emplace(info.cabinetName, models.back().get());
        if (info.cabinetName == kUserFollows) {
            auto user = std::make_unique<UserImpedance>(blockSize, sampleRate);
            userModel = user.get();
            models.push_back(std::move(user));
        }
    }
    setSICIDList();
}

void SICBVS::setSICIDList() {
    activeModel = nameMap.at(kDefaultModel);
    nameMap.emplace(kUser, userModel);
    nameMap.emplace(kNone, nullptr);

    std::vector<std::string> names;
    names.reserve(nameMap.size());
    for (const auto& entry : nameMap) {
        names.push_back(entry.first);
    }
    nameListCheck = checkNames(names);
}

SICBVS::NameListCheck SICBVS::checkNames(const std::vector<std::string>& names) {
    std::vector<std::string> reference = sicIdList;
    reference.push_back(kNone);
    NameListCheck check;
    check.expected = reference.size();
    check.received = names.size();
    if (check.expected != check.received) {
        VLX_LOG_ERROR("SICBVS: Not all speakers initialized. Expected %d but received %d.",
                      static_cast<int>(check.expected), static_cast<int>(check.received));
    }
    for (const std::string& name : names) {
        if (std::find(reference.begin(), reference.end(), name) == reference.end()) {
            check.unknown.push_back(name);
            // The record is the cabinet simulator's own unknown-cabinet record, name and all: both
            // checks walk the same speaker-impedance name list, and one text for a name missing from
            // it lets a log search find every such cabinet, whichever set reported it.
            VLX_LOG_ERROR("Cabinet initialized with string not found in CabSimBVS::setCabSimIDList: %s", name.c_str());
        }
    }
    return check;
}

void SICBVS::setSICID(const std::string& id) {
    vlx::VelmarLogger::log("SICBVS", "%s(%s)", "setSICID", id.c_str());
    const auto found = nameMap.find(id);
    if (found == nameMap.end()) {
        VLX_LOG_ERROR("Invalid SIC string. Double check input string against those in SICBVS::setSICIDList: %s",
                      id.c_str());
        return;
    }
    activeModel = found->second; // null for "None"
}

void SICBVS::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize;
    for (int i = 0; i < n; ++i) {
        mono[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    if (activeModel != nullptr) {
        activeModel->process(mono.data(), outL);
    } else {
        std::copy(mono.begin(), mono.end(), outL);
    }
    if (outR != outL) {
        std::copy(outL, outL + n, outR);
    }
}
