/*
 * Gathers the model entries into one list on first use and derives from it the sorted tables, the
 * registration records and two lists of document texts. Each list is a function-local static
 * filled once by a lambda, which C++ makes safe against concurrent first calls, and is handed out
 * by const reference. The tables are sorted by model id, while the records keep the order in which
 * the entries were gathered.
 */
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"

#include <algorithm>

#include "dsp4-acd/Catalogue/CatalogueIndex.h"
#include "dsp4-acd/Acds/utility/RUVO_UnknownModel.h"
#include "dsp4-core/DspUnitSystem/RUVO_Unknown.h"

namespace acd {

namespace {

// Every model: the hand-written ones here, then those the catalogue generates, family by
// family (the generated index lists the families).
const std::vector<ModelEntry>& models() {
    static const std::vector<ModelEntry> entries = [] {
        // Order matters for a repeated id: the database's addFactory keeps the first record it
        // sees, so an entry listed here wins over a catalogue entry of the same id.
        std::vector<ModelEntry> all{
            {&ruvoUnknownDefinition,
             [] { return static_cast<const DspUnitRegistration*>(&RUVO_Unknown::databaseEntry()); }},
        };
        for (const auto addFamily : catalogue::kFamilies) {
            addFamily(all);
        }
        return all;
    }();
    return entries;
}

// An id shorter than four characters compares unequal and comes back whole. "ACD_Beta" gives
// "Beta"; "Alpha" stays as it is.
std::string withoutPrefix(const std::string& modelId) {
    return modelId.compare(0, 4, "ACD_") == 0 ? modelId.substr(4) : modelId;
}

} // namespace

const std::vector<const ModelDefinition*>& builtInModelDefinitions() {
    static const std::vector<const ModelDefinition*> definitions = [] {
        std::vector<const ModelDefinition*> all;
        for (const ModelEntry& entry : models()) {
            all.push_back(&entry.definition());
        }
        std::sort(all.begin(), all.end(),
                  [](const ModelDefinition* a, const ModelDefinition* b) { return a->modelId < b->modelId; });
        return all;
    }();
    return definitions;
}

const ModelDefinition* findModelDefinition(const std::string& modelId) {
    for (const ModelDefinition* model : builtInModelDefinitions()) {
        if (model->modelId == modelId) {
            return model;
        }
    }
    return nullptr;
}

const std::vector<const DspUnitRegistration*>& builtInRegistrations() {
    static const std::vector<const DspUnitRegistration*> records = [] {
        std::vector<const DspUnitRegistration*> all;
        for (const ModelEntry& entry : models()) {
            all.push_back(entry.registration());
        }
        return all;
    }();
    return records;
}

const std::vector<const char*>& acdDocuments() {
    // The strings must be static too: documents holds pointers into them, so this vector is built
    // first and never changed afterwards.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (const ModelDefinition* model : builtInModelDefinitions()) {
            all.push_back(descriptorText(*model));
        }
        return all;
    }();
    static const std::vector<const char*> documents = [] {
        std::vector<const char*> all;
        for (const std::string& text : texts) {
            all.push_back(text.c_str());
        }
        return all;
    }();
    return documents;
}

const std::vector<const char*>& cddDocuments() {
    static const std::vector<std::string> texts = [] {
        std::vector<const ModelDefinition*> shown;
        for (const ModelDefinition* model : builtInModelDefinitions()) {
            if (model->displayNames) {
                shown.push_back(model);
            }
        }
        // The input is already in full id order, which puts "ACD_Beta" before "Alpha"; comparing
        // without the prefix puts "Alpha" first. The stable sort keeps ids that differ only by the
        // prefix in their full id order, so "ACD_Beta" stays ahead of "Beta".
        std::stable_sort(shown.begin(), shown.end(), [](const ModelDefinition* a, const ModelDefinition* b) {
            return withoutPrefix(a->modelId) < withoutPrefix(b->modelId);
        });
        std::vector<std::string> all;
        for (const ModelDefinition* model : shown) {
            all.push_back(controlDescriptionText(*model));
        }
        return all;
    }();
    static const std::vector<const char*> documents = [] {
        std::vector<const char*> all;
        for (const std::string& text : texts) {
            all.push_back(text.c_str());
        }
        return all;
    }();
    return documents;
}

} // namespace acd
