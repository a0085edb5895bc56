#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

// The model catalogue's family files (<folder>/<family>.json under VARNOCK_MODEL_CATALOGUE_DIR),
// read as they stand, for the facts the generated units do not carry: each control's flag and
// setter, a family's sweep bound.
inline std::vector<nlohmann::json> catalogueFamilies() {
    std::vector<nlohmann::json> families;
    for (const auto& folder : std::filesystem::directory_iterator(VARNOCK_MODEL_CATALOGUE_DIR)) {
        if (!folder.is_directory()) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            if (file.path().extension() == ".json") {
                families.push_back(nlohmann::json::parse(std::ifstream(file.path())));
            }
        }
    }
    return families;
}
