#pragma once

#include <map>
#include <string>

class DspArchive;

// One product's processor budget document, read once: the budget of a preset and the cost of
// each listed model, both in percent of the DSP processor. Document form:
//   {"productId": ..., "utilizationBudget": <number>,
//    "modules": [{"velmarId": <model id>, "utilizationPercentage": <number>}, ...]}
// Reading is forgiving: a document that cannot be read gives the budget 100 and no costs, and a
// model that is not listed costs 20 (kUnknownModelCost).
//
// Fixed after construction; used by the thread that uses its host.
class ProcessorUtilizationData {
public:
    // What a model without an entry costs, and what an entry without a readable cost stores.
    static constexpr float kUnknownModelCost = 20.0f;
    // The budget of a document that cannot be read or that names none.
    static constexpr float kDefaultBudget = 100.0f;

    // Reads the document from a file. An empty or unreadable path gives the default budget
    // and no costs.
    explicit ProcessorUtilizationData(const std::string& path);
    // Reads a copy of the archive, from its root.
    explicit ProcessorUtilizationData(const DspArchive& archive);

    float getUtilizationBudget() const { return utilizationBudget; }
    // The model's cost, or kUnknownModelCost when the document does not list it.
    float getUtilization(const std::string& velmarId) const;

private:
    void readDocument(DspArchive& archive);

    std::map<std::string, float> utilizations;
    float utilizationBudget = kDefaultBudget;
};
