#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-math/SmoothedValue.h"

class DU_BVS_StereoMix;
class DU_BVS_StereoSplit;

enum class SignalType : int { Guitar = 0, Mic = 1 };

// The unit host of the device's signal chain: seven guitar groups G1-G7 and four mic groups
// M1-M4 (each a plain 2-in 2-out host holding a chain of model units), split1-split3 and
// mix1-mix3, and the run-list node under "preset" for the terminals (channels 0/1 guitar,
// 2/3 mic). One of twelve chain templates decides which of them are wired and in which order
// they run; a new host uses "gtrMicSeries".
//
// Chain edits name a group by id ("G3", "M1"); an id that names no group is refused with an
// Error log and changes nothing. Adding or replacing a unit is refused (std::out_of_range)
// when its cost would exceed the processor budget.
//
// loadPreset replaces the group objects themselves (the new chain is built beside the old one
// and swapped in), so callers look groups up with getNode each time rather than keep pointers.
// No locks: the caller serialises every load, save, edit and query.
class DspUnitHostBVS : public DspUnitHost {
public:
    DspUnitHostBVS(std::string name, int blockSize, float sampleRate, DspUnitDatabase* database);
    // The processor profile from a JSON file; throws vlx::Exception "%s not found" or
    // "Problems reading %s".
    DspUnitHostBVS(std::string name, int blockSize, float sampleRate, DspUnitDatabase* database,
                   const std::string& profilePath);
    DspUnitHostBVS(std::string name, int blockSize, float sampleRate, DspUnitDatabase* database,
                   const DspArchive& profile);
    ~DspUnitHostBVS() override;

    void process() override;
    // Deprecated on this host: logs an Error and does nothing; loadPreset reads presets.
    void setArchive(DspArchive& archive) override;
    // Stores the "audioGraph" object of the device preset under the archive root's
    // "audioGraph". Unused split and mix nodes are reset to defaults and groups of a path the
    // template lacks are emptied while saving.
    void getArchive(DspArchive& archive) override;

    // Deprecated on this host: each logs an Error and does nothing.
    std::string addNode(DspArchive& record) override;
    std::string insertNode(std::string nodeIdInsertLocation, DspArchive& record) override;
    void moveNode(std::string nodeIdToMove, std::string nodeIdInsertLocation) override;
    std::string replaceNode(std::string nodeIdToReplace, DspArchive& record) override;
    void deleteNode(std::string nodeId) override;
    void removeNode(std::string nodeId) override;

    // ---- Chain editing -------------------------------------------------------------------
    std::string addNode(std::string groupId, DspArchive& record);
    std::string insertNode(std::string groupId, std::string position, DspArchive& record);
    // Both groups, the node and the position are checked before anything changes; returns the
    // node's id in the destination group.
    std::string moveNode(std::string sourceGroupId, std::string destinationGroupId, std::string nodeId,
                         std::string position);
    std::string replaceNode(std::string groupId, std::string nodeId, DspArchive& record);
    void removeNode(std::string groupId, std::string nodeId);
    void deleteNode(std::string groupId, std::string nodeId);
    std::string getNodeJson(std::string nodeId, std::string groupId);

    // ---- Templates and groups ------------------------------------------------------------
    // Throws vlx::Exception "Trying to switch to an invalid template with id: %s" for an id
    // that is not one of the twelve; the host is then unchanged.
    void switchTemplate(std::string templateId);
    std::string getTemplateId() const { return templateId; }
    bool templateHasNodesInPath(const std::string& templateId, SignalType type) const;
    void stripNodesInPath(SignalType type);
    // Index of "<kind><n>" with the number clamped into range (logged); throws
    // std::out_of_range for an id shorter than two characters.
    int getGroupIndex(const std::string& groupId, char kind) const;
    std::vector<std::string> getGroupIds() const;
    std::vector<std::string> getSplitMixIds() const;
    bool templateUsesSplit1() const;
    std::pair<float, float> getGuitarInputLoad();

    // ---- Presets -------------------------------------------------------------------------
    // Loads the device preset's "audioGraph" object. The new chain is built and checked
    // before the current one is touched: a document that fails (a missing key, a wrong type,
    // a "presetLevel" number that is no finite float, an unknown split or mix id, a group key
    // that is not exactly one of the path's ids, a group that is not a list, a node id twice
    // in a group or equal to the group's own, a node record the groups cannot take) throws and
    // leaves the host exactly as it was. The shape is checked before any unit is built. Units
    // whose cost exceeds the processor budget log the Error "Preset cpu usage is over budget"
    // and load all the same; getCpuUsage then reports their whole total. A boolean
    // "presetLevel" is the level 0 or 1.
    void loadPreset(const nlohmann::json& audioGraph, float bpm);
    float getPresetLevel() const { return presetLevel; }
    // Glides to the level over 3.2 ms, stepped once per block.
    void setPresetLevel(float level);
    bool getSpillover() const { return spillover; }
    void setSpillover(bool value) { spillover = value; }
    // Sets "tapTimeBPMSeamless" (seamless) or "tapTimeBPM" of every unit of every group.
    void setTempo(float bpm, bool seamless);

    void setSleepFunction(SleepFunction function);

private:
    void initialiseGraph(const DspArchive& profile);
    void applyRunOrder(const std::string& templateId);
    // Wires the current template; the top-level nodes must be disconnected already.
    void connectTemplate();
    void disconnectTopLevel();
    // The group an edit names, or null (with the Error log) when it names none.
    DspUnitHost* findGroup(const std::string& groupId, const char* invalidGroupFormat) const;
    std::vector<DspUnitHost*> groupsOf(SignalType type) const;
    void writeSplitMix(nlohmann::ordered_json& audioGraph);
    void writeGroupNodes(nlohmann::ordered_json& audioGraph, SignalType type);
    std::unique_ptr<DspUnitHost> makeGroup(const std::string& groupId) const;
    // Empty groups, one per group, that the next preset is loaded into.
    void prepareSpareGroups();

    float presetLevel = 1.0f;
    SmoothedValue presetLevelSmoother;
    bool spillover = true;
    std::string templateId = "gtrMicSeries";
    // The twelve chain templates, parsed when the host is built, by template name.
    std::map<std::string, nlohmann::ordered_json> templateDocuments;
    std::array<std::string, 7> guitarGroupIds{{"G1", "G2", "G3", "G4", "G5", "G6", "G7"}};
    std::array<std::string, 4> micGroupIds{{"M1", "M2", "M3", "M4"}};
    std::vector<std::unique_ptr<DspUnitHost>> guitarGroups;
    std::vector<std::unique_ptr<DspUnitHost>> micGroups;
    std::vector<std::unique_ptr<DspUnitHost>> spareGuitarGroups;
    std::vector<std::unique_ptr<DspUnitHost>> spareMicGroups;
    std::array<std::string, 3> mixIds{{"mix1", "mix2", "mix3"}};
    std::array<std::string, 3> splitIds{{"split1", "split2", "split3"}};
    std::unordered_map<std::string, std::unique_ptr<DU_BVS_StereoMix>> mixNodes;
    std::unordered_map<std::string, std::unique_ptr<DU_BVS_StereoSplit>> splitNodes;
    // The processor profile the host was built with.
    DspArchive profile;
};
