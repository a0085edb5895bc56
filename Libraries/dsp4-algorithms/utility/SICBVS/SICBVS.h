#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/SICBVSBase.h"
#include "common/UserImpedance.h"

// The speaker-impedance model set: one model of every cabinet the library models (all but
// "TwoRock2x12Vertical", which the name list offers but the set has no model for) and the user
// model under "User", each built once at construction; `setSICID` selects one by its exact name
// and `process` runs it over the mono mix of the two inputs. "None" selects no model: the outputs
// carry the mono mix itself. Both outputs always carry the same signal.
//
// Switching is a pointer change: no reset, no cross-fade; a model selected again continues from
// the states it had when it last ran. An unknown name is logged as an error and changes nothing.
//
// 44,100 Hz only: the coefficient-table models throw vlx::Exception at any other rate (NaN
// included), so no set exists there. One thread (or calls serialised by the owner) selects,
// sets the user model and processes; `process` allocates, locks, logs and throws nothing.
class SICBVS {
public:
    // What the set found when it checked its names against the speaker-impedance name list plus
    // "None" at construction; it logs one error for a size mismatch and one per unknown name.
    struct NameListCheck {
        std::size_t expected = 0;         // names in the list, "None" included
        std::size_t received = 0;         // names the set answers to
        std::vector<std::string> unknown; // names of the set that the list lacks
    };

    SICBVS(int blockSize, float sampleRate);
    SICBVS(const SICBVS&) = delete;
    SICBVS& operator=(const SICBVS&) = delete;

    // Case and every byte count; the default until the first known name is
    // "Marshall_JCM800_1960A".
    void setSICID(const std::string& id);

    // One block of the block size. outL and outR may be inL and inR.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    // The model "User" selects; the impulse-response stages set its resonances.
    UserImpedance& getUserImpedance() { return *userModel; }

    const NameListCheck& getNameListCheck() const { return nameListCheck; }

    // The check itself, over the names a set answers to (its map's keys, "User" and "None" among
    // them, in the map's order): their count against the speaker-impedance name list with "None"
    // appended (71), and each name's membership in it. A count that differs logs one error, with the
    // list's count first; each name the list lacks logs one error of its own. Nothing else changes.
    static NameListCheck checkNames(const std::vector<std::string>& names);

private:
    void setSICIDList();

    int blockSize;
    std::vector<float> mono;
    std::unordered_map<std::string, SICBVSBase*> nameMap; // "None" maps to null
    SICBVSBase* activeModel = nullptr;                    // null: the mono mix passes
    std::vector<std::unique_ptr<SICBVSBase>> models;
    UserImpedance* userModel = nullptr; // one of `models`
    NameListCheck nameListCheck;
};
