#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchFunctions.h"

namespace vlx {

// What the footswitches of a preset do: for each of the twenty footswitch addresses, its
// functions in place order. Places 0 to 4 can be set, read and cleared. Addresses and places
// are compared as unsigned numbers, so a negative address counts as too high.
class FootswitchAssignments {
public:
    static constexpr std::size_t addressCount = 20;
    static constexpr std::size_t placeCount = 5;

    using FunctionList = std::vector<FootswitchFunction>;
    using Lists = std::array<FunctionList, addressCount>;

    std::optional<std::reference_wrapper<const FootswitchFunction>> getFunction(FootswitchAddress address,
                                                                                unsigned int place) const;
    std::size_t getFunctionCount(FootswitchAddress address) const;
    // Fills the places before `place` with default functions when the list is shorter.
    bool setFunction(FootswitchAddress address, unsigned int place, const FootswitchFunction& function);
    // Later functions move up one place. An empty place is refused without a record.
    bool clearFunction(FootswitchAddress address, unsigned int place);
    const Lists& getAssignments() const { return lists_; }

private:
    friend void from_json(const nlohmann::json& json, FootswitchAssignments& assignments);

    Lists lists_;
};

// An array of twenty footswitch arrays, each holding its address's function objects.
void to_json(nlohmann::json& json, const FootswitchAssignments& assignments);
// Reads 10 or 20 footswitch arrays of at most 5 entries each into a model whose lists are
// empty; throws vlx::Exception or the JSON library's exceptions for a malformed document, in
// which case the model is left partly filled.
void from_json(const nlohmann::json& json, FootswitchAssignments& assignments);

} // namespace vlx
