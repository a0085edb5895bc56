#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "dsp4-core/DspUnitSystem/ProcessorUtilizationData.h"

class DspArchive;

// A unit host's running account of processor use against its product's budget. It answers
// whether a node or a whole preset fits and keeps the total; it refuses nothing by itself: the
// host decides what a "no" means.
//
// The budget test rounds the total to the nearest whole percent (halves away from zero) and
// admits it when the budget is at least that: with the budget 76.5 a total of 76.49 fits and
// 76.5 does not.
//
// `used` is a plain sum of what was added minus what was removed; nothing keeps it at or
// above 0. The cost table is read-only and may be shared: the groups of a device host all
// count against the one table read from the host's profile, and a copy of a manager (a total
// saved before an edit) shares its table. Used by the thread that uses its host.
class ProcessorUtilizationManager {
public:
    explicit ProcessorUtilizationManager(const std::string& path);
    explicit ProcessorUtilizationManager(const DspArchive& archive);
    explicit ProcessorUtilizationManager(std::shared_ptr<const ProcessorUtilizationData> table);

    // Adds the model's cost without a budget test; returns the new total.
    float add(const std::string& velmarId);
    // Adds the model's cost when the total then still fits; otherwise changes nothing.
    bool tryAdd(const std::string& velmarId);
    // Takes the model's cost off the total; returns the cost.
    float remove(const std::string& velmarId);
    void reset() { used = 0.0f; }

    float getUsed() const { return used; }
    float getBudget() const { return data->getUtilizationBudget(); }
    float getRemaining() const;
    float getUtilization(const std::string& velmarId) const { return data->getUtilization(velmarId); }
    // The cost table, to build another manager on the same one.
    const std::shared_ptr<const ProcessorUtilizationData>& getTable() const { return data; }

    // Totals a host preset archive (cursor at the document's root; it ends there again): the
    // nodes of "audioGraph"."nodes" and of the arrays "group1".."groupN" of "guitarNodes" and
    // "micNodes", N being the member count. Sets the total whether or not it fits.
    bool checkPreset(DspArchive& archive);
    // Totals a device preset's audio graph: every node of every group of "guitarNodes" and
    // "micNodes"; null, empty object and empty array nodes are skipped. Sets the total whether
    // or not it fits. A graph of the wrong shape throws the JSON library's error and leaves
    // the total unchanged.
    bool checkAudioGraph(const nlohmann::json& audioGraph);

private:
    bool fitsBudget(float total) const;
    bool settleTotal(float total);

    std::shared_ptr<const ProcessorUtilizationData> data;
    float used = 0.0f;
};
