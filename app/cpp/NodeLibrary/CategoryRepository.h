#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

#include "Constants/SpecialBlockIds.h"
#include "Core/NodeId.h"
#include "source/Shared/ChainRules.h"
#include "source/Shared/CurrentPresetStructs.h"

class AssetsProvider;
class INodeInfoProvider;

// The node library's store: one entry per model and category of the device's product profile,
// with each model's block presets kept up to date from the device. The category nodes loader
// owns it and rebuilds it on every product profile; the list models read it through a guarded
// pointer. GUI thread only.

// Model ids the node library treats apart, as its own text. Converted when asked rather than held
// in statics of their own: the ids are read only after start-up, never by another static
// initialiser. Internal linkage, like the ids they read: each file's code reads its own copies.
namespace node_library_ids {
static inline QString dualCab() { return QString::fromStdString(CAB_SIM_VELMAR_ID); }
static inline QString externalCab() { return QString::fromStdString(EXTERNAL_CAB_VELMAR_ID); }
} // namespace node_library_ids

// The node library's own key of a category: its display name and its number, as the screens name
// it. It lives in its own namespace because the application's category enumeration of the same
// name (Core/NodeId.h) numbers the categories for the device's product profile, from which this
// key is made.
namespace node_library {

struct CategoryId {
    QString name; // the display name
    int id = 0;   // the category number
};

// Equal when both the name and the number are.
inline bool operator==(const CategoryId& a, const CategoryId& b) { return a.id == b.id && a.name == b.name; }
inline bool operator!=(const CategoryId& a, const CategoryId& b) { return !(a == b); }
// By number, then name: the standalone categories are kept in this order.
inline bool operator<(const CategoryId& a, const CategoryId& b) {
    return a.id != b.id ? a.id < b.id : a.name < b.name;
}
inline uint qHash(const CategoryId& category, uint seed = 0) {
    return ::qHash(category.name, seed) ^ uint(2 * category.id);
}

// The key of a category number, named from the category display names.
CategoryId categoryIdOf(::CategoryId number);

// One constant per library category, 0 to 15, and the answer for a model that no category holds.
inline const CategoryId ComboAmps = categoryIdOf(::CategoryId::Combos);
inline const CategoryId HalfStacks = categoryIdOf(::CategoryId::HalfStacks);
inline const CategoryId BassAmps = categoryIdOf(::CategoryId::BassAmps);
inline const CategoryId AmpHeads = categoryIdOf(::CategoryId::Heads);
inline const CategoryId Stompbox = categoryIdOf(::CategoryId::Stompbox);
inline const CategoryId Modulation = categoryIdOf(::CategoryId::Modulation);
inline const CategoryId Delay = categoryIdOf(::CategoryId::Delay);
inline const CategoryId Reverb = categoryIdOf(::CategoryId::Reverb);
inline const CategoryId Dynamics = categoryIdOf(::CategoryId::DynamicRange);
inline const CategoryId Eq = categoryIdOf(::CategoryId::Eq);
inline const CategoryId Filter = categoryIdOf(::CategoryId::Filter);
inline const CategoryId Pitch = categoryIdOf(::CategoryId::Pitch);
inline const CategoryId Synth = categoryIdOf(::CategoryId::Synth);
inline const CategoryId Cabinets = categoryIdOf(::CategoryId::Cabinets);
inline const CategoryId ImpulseResponse = categoryIdOf(::CategoryId::ImpulseResponse);
inline const CategoryId FxLoops = categoryIdOf(::CategoryId::FxLoops);
inline const CategoryId Unknown = categoryIdOf(::CategoryId::Unknown);

// The sixteen library categories by number and by display name.
inline const QHash<int, CategoryId> CategoryIdByNumber = [] {
    QHash<int, CategoryId> table;
    for (const CategoryId& category :
         {ComboAmps, HalfStacks, BassAmps, AmpHeads, Stompbox, Modulation, Delay, Reverb, Dynamics, Eq, Filter, Pitch,
          Synth, Cabinets, ImpulseResponse, FxLoops}) {
        table.insert(category.id, category);
    }
    return table;
}();
inline const QHash<QString, CategoryId> CategoryIdByName = [] {
    QHash<QString, CategoryId> table;
    for (const CategoryId& category : CategoryIdByNumber) {
        table.insert(category.name, category);
    }
    return table;
}();

// The categories that share one list, in display order.
inline const std::vector<CategoryId> AmpCategories{ComboAmps, HalfStacks, BassAmps};
inline const std::vector<CategoryId> EffectCategories{Stompbox, Modulation, Delay,  Reverb, Dynamics,
                                                      Eq,       Filter,     Pitch, Synth};

} // namespace node_library

// One node-library entry: a model, or (on rows that the list models make) one of its block
// presets or a user impulse response.
struct CategoryNode {
    QString velmarId;
    QString name;
    QVector<QString> tags; // search tags; not part of equality
    QString thumbnail;
    QString cabinet; // image of the model's default cabinet, or empty
    bool dualCabEnabled = false;
    bool favorite = false;
    // The model's own block presets, without the device's entry 0 (the model itself).
    std::vector<vlx::BlockPresetData> blockPresets;
    int presetIndex = -1; // 1-based block-preset number on a preset row; below 1 on a model's row
    int irFileIndex = -1; // row of the user IR in the IR list, on user-IR rows

    bool operator==(const CategoryNode& other) const;
    bool operator!=(const CategoryNode& other) const { return !(*this == other); }
};

bool sameBlockPresets(const std::vector<vlx::BlockPresetData>& a, const std::vector<vlx::BlockPresetData>& b);

inline bool isDualCabNode(const CategoryNode& node) { return node.velmarId == node_library_ids::dualCab(); }
inline bool isBaseNode(const CategoryNode& node) { return node.presetIndex < 1; }
inline bool isExternalCabId(const QString& velmarId) { return velmarId == node_library_ids::externalCab(); }

// A slice of a node vector: the vector (a copy) and the half-open range of the slice.
struct NodeRange {
    std::vector<CategoryNode> nodes;
    int first = 0;
    int last = 0; // one past the slice
};

// Categories that share one list of entries (the screens scroll through them as one list).
class CategoryGroup {
public:
    CategoryGroup() = default;
    explicit CategoryGroup(const std::vector<node_library::CategoryId>& categories);

    bool contains(const node_library::CategoryId& id) const;
    // The category's slice; nothing when the group does not list it or it has no entry.
    std::optional<std::pair<int, int>> range(const node_library::CategoryId& id) const;
    // Where the category's slice starts; nothing when the group does not list it.
    std::optional<int> offset(const node_library::CategoryId& id) const;
    std::optional<int> count(const node_library::CategoryId& id) const;
    // Appends the entries at the end of the category's slice; false when the group does not list it.
    bool insert(const node_library::CategoryId& id, const std::vector<CategoryNode>& entries);
    // The category whose slice holds the first entry with that model id.
    std::optional<node_library::CategoryId> categoryOf(const QString& velmarId) const;
    bool isLast(const node_library::CategoryId& id) const;
    // Whether the category has a favourite entry and no category after it in the group has one.
    bool isLastFavoriteCategory(const node_library::CategoryId& id) const;
    int favoriteCountIn(int first, int last) const;

    const std::vector<std::pair<node_library::CategoryId, int>>& categories() const { return categories_; }
    const std::vector<CategoryNode>& nodes() const { return nodes_; }
    std::vector<CategoryNode>& nodes() { return nodes_; }

private:
    std::vector<std::pair<node_library::CategoryId, int>> categories_;
    std::vector<CategoryNode> nodes_;
};

class CategoryRepository : public QObject {
    Q_OBJECT

public:
    CategoryRepository() = default;

    // Replaces the groups and empties the standalone categories.
    void setGroups(std::vector<CategoryGroup> groups);
    // Into the first group listing the category, else as a standalone category; false when the
    // standalone category is already there.
    bool insertNodes(const node_library::CategoryId& id, const std::vector<CategoryNode>& entries);

    // A standalone category's whole vector (also when empty), else a group category's slice
    // (nothing when it has no entry).
    std::optional<NodeRange> nodes(const node_library::CategoryId& id) const;
    // The whole list of the group holding the category; nothing for a standalone category.
    std::optional<NodeRange> groupNodes(const node_library::CategoryId& id) const;
    std::optional<int> nodeCount(const node_library::CategoryId& id) const;
    std::optional<int> favoriteCount(const node_library::CategoryId& id) const;
    // 0 for a category that no group holds.
    std::optional<int> categoryOffset(const node_library::CategoryId& id) const;
    // Unknown when no category holds the model.
    node_library::CategoryId categoryOf(const QString& velmarId) const;
    bool isLastInGroup(const node_library::CategoryId& id) const;
    bool inSameGroup(const node_library::CategoryId& a, const node_library::CategoryId& b) const;
    // The device's list for one model: its entry 0 is the model itself (its favourite flag), the
    // rest the user's block presets. Updates the first entry with that model id; false when no
    // entry has it.
    bool updateBlockPresets(const QString& velmarId, const std::vector<vlx::BlockPresetData>& list);

    const std::vector<CategoryGroup>& groups() const { return groups_; }

Q_SIGNALS:
    // A node of the category changed its favourite flag or its block presets.
    void categoryContentChanged(const node_library::CategoryId& id);

private:
    const CategoryGroup* groupOf(const node_library::CategoryId& id) const;

    std::vector<CategoryGroup> groups_;
    // Ordered by category number, so that lookups across the standalone categories are repeatable.
    std::map<node_library::CategoryId, std::vector<CategoryNode>> standalone_;
};

// Builds a repository from the device's product profile and the assets catalogue. Neither
// provider is owned; both must outlive the call.
class CategoryRepositoryBuilder {
public:
    struct Result {
        std::unique_ptr<CategoryRepository> repository; // null on failure
        QString error;                                  // why, on failure
    };

    CategoryRepositoryBuilder(const INodeInfoProvider& nodeInfo, const AssetsProvider& assets,
                              std::vector<CategoryGroup> groups);

    // The amp group, then the effects group, every count 0.
    static std::vector<CategoryGroup> defaultGroups();

    // Fails for a profile category outside 0 to 15 (14 and 18 are skipped) or one that cannot be
    // inserted; then no repository is returned.
    Result build() const;

    static CategoryNode makeDualCabNode();
    CategoryNode makeNode(const std::string& velmarId) const;

private:
    const INodeInfoProvider& nodeInfo_;
    const AssetsProvider& assets_;
    std::vector<CategoryGroup> groups_;
};
