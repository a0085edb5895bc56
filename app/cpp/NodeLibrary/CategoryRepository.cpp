/*
 * Stores the node library's entries and answers where each category lies inside the list it shares
 * with others. A group keeps one flat vector plus an ordered list of category counts, and every
 * slice position is summed from those counts, so entries and counts have to change together.
 * Categories that no group lists get a vector of their own in the repository. The builder fills a
 * fresh repository from the product profile, with groups set before entries go in. Later, device
 * preset lists change entries in place, and a signal names the affected category when something
 * really changed.
 */
#include "ConnectionManager/ManagerInterfaces.h"
#include "NodeLibrary/CategoryRepository.h"

#include <algorithm>

#include "Assets/AssetsProvider.h"
#include "Constants/AppConstantTables.h"
#include "Constants/InlineConstants.h"
#include "Core/NodeId.h"

namespace {

// These five fields decide what counts as a preset change: a difference elsewhere in the data
// makes updateBlockPresets neither store the list nor signal.
bool samePreset(const vlx::BlockPresetData& a, const vlx::BlockPresetData& b) {
    return a.name == b.name && a.dualCabEnabled == b.dualCabEnabled && a.cab1Id == b.cab1Id && a.cab2Id == b.cab2Id &&
           a.favorite == b.favorite;
}

// Counts over the half-open range first to last; both must lie within the vector, as nothing is
// checked here.
int favoritesIn(const std::vector<CategoryNode>& nodes, int first, int last) {
    return static_cast<int>(std::count_if(nodes.begin() + first, nodes.begin() + last,
                                          [](const CategoryNode& node) { return node.favorite; }));
}

} // namespace

// Order matters, and lists of different length are unequal: the four-iterator form of std::equal
// never reads past the shorter one.
bool sameBlockPresets(const std::vector<vlx::BlockPresetData>& a, const std::vector<vlx::BlockPresetData>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), samePreset);
}

bool CategoryNode::operator==(const CategoryNode& other) const {
    return velmarId == other.velmarId && name == other.name && thumbnail == other.thumbnail &&
           cabinet == other.cabinet && dualCabEnabled == other.dualCabEnabled && favorite == other.favorite &&
           sameBlockPresets(blockPresets, other.blockPresets) && presetIndex == other.presetIndex &&
           irFileIndex == other.irFileIndex;
}

// The leading :: is needed because CategoryId alone means the struct once the name is qualified
// with node_library. This runs during static initialisation, for the constants in the header, so
// the display-name lookup has to work before main.
node_library::CategoryId node_library::categoryIdOf(::CategoryId number) {
    return {nodeCategoryDisplayName(number), static_cast<int>(number)};
}

// ---- CategoryGroup ----

CategoryGroup::CategoryGroup(const std::vector<node_library::CategoryId>& categories) {
    // The order given here fixes the order of the slices in the shared vector; each starts empty
    // and grows through insert.
    for (const node_library::CategoryId& id : categories) {
        categories_.emplace_back(id, 0);
    }
}

bool CategoryGroup::contains(const node_library::CategoryId& id) const { return offset(id).has_value(); }

// The start is the sum of the counts before the category: with counts 3, 0 and 2 the offsets are
// 0, 3 and 3. A listed category without entries still has an offset, which is why contains can
// rely on this.
std::optional<int> CategoryGroup::offset(const node_library::CategoryId& id) const {
    int start = 0;
    for (const auto& [category, count] : categories_) {
        if (category == id) {
            return start;
        }
        start += count;
    }
    return std::nullopt;
}

std::optional<int> CategoryGroup::count(const node_library::CategoryId& id) const {
    for (const auto& [category, count] : categories_) {
        if (category == id) {
            return count;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> CategoryGroup::range(const node_library::CategoryId& id) const {
    const auto start = offset(id);
    const auto size = count(id);
    // offset and count both answer for an empty category; here it is treated like an unlisted one,
    // so a returned range always holds at least one entry.
    if (!start || !size || *size == 0) {
        return std::nullopt;
    }
    return std::make_pair(*start, *start + *size);
}

bool CategoryGroup::insert(const node_library::CategoryId& id, const std::vector<CategoryNode>& entries) {
    const auto start = offset(id);
    if (!start) {
        return false;
    }
    for (auto& [category, count] : categories_) {
        if (category == id) {
            // Inserting at the slice's end shifts the later categories, whose offsets follow once
            // count grows. With counts 3 and 2, adding two entries to the first puts them at index
            // 3 and moves the second's start from 3 to 5. The entries must not come from nodes_
            // itself, and references into nodes_ held elsewhere become invalid.
            nodes_.insert(nodes_.begin() + *start + count, entries.begin(), entries.end());
            count += static_cast<int>(entries.size());
            break;
        }
    }
    return true;
}

std::optional<node_library::CategoryId> CategoryGroup::categoryOf(const QString& velmarId) const {
    const auto found = std::find_if(nodes_.begin(), nodes_.end(),
                                    [&](const CategoryNode& node) { return node.velmarId == velmarId; });
    if (found == nodes_.end()) {
        return std::nullopt;
    }
    const int position = static_cast<int>(found - nodes_.begin());
    int end = 0;
    for (const auto& [category, count] : categories_) {
        end += count;
        // Compares with the running end of each slice; the strict test steps over empty
        // categories. With counts 3, 0 and 2 the ends are 3, 3 and 5, so position 3 belongs to the
        // third category.
        if (position < end) {
            return category;
        }
    }
    return std::nullopt;
}

// Goes by the listed order alone, so the last category counts as last even without entries.
bool CategoryGroup::isLast(const node_library::CategoryId& id) const { return !categories_.empty() && categories_.back().first == id; }

int CategoryGroup::favoriteCountIn(int first, int last) const { return favoritesIn(nodes_, first, last); }

// Walks the slices once, noting the category when it has favourites and giving up at a later one
// that has some too. With favourite counts 2, 0 and 1 the answer is false for the first and true
// for the third; with 2, 0 and 0 it is true for the first.
bool CategoryGroup::isLastFavoriteCategory(const node_library::CategoryId& id) const {
    int start = 0;
    bool seen = false;
    for (const auto& [category, count] : categories_) {
        const int favorites = favoriteCountIn(start, start + count);
        if (category == id) {
            if (favorites == 0) {
                return false;
            }
            seen = true;
        } else if (seen && favorites > 0) {
            return false;
        }
        start += count;
    }
    return seen;
}

// ---- CategoryRepository ----

void CategoryRepository::setGroups(std::vector<CategoryGroup> groups) {
    groups_ = std::move(groups);
    standalone_.clear();
}

// The pointer leads into groups_ and is valid until setGroups replaces them. If several groups
// list the category, the first one wins.
const CategoryGroup* CategoryRepository::groupOf(const node_library::CategoryId& id) const {
    for (const auto& group : groups_) {
        if (group.contains(id)) {
            return &group;
        }
    }
    return nullptr;
}

bool CategoryRepository::insertNodes(const node_library::CategoryId& id, const std::vector<CategoryNode>& entries) {
    for (auto& group : groups_) {
        if (group.contains(id)) {
            return group.insert(id, entries);
        }
    }
    // emplace leaves an existing standalone category untouched and reports false, whereas a second
    // insert into a group category appends.
    return standalone_.emplace(id, entries).second;
}

std::optional<NodeRange> CategoryRepository::nodes(const node_library::CategoryId& id) const {
    if (const auto found = standalone_.find(id); found != standalone_.end()) {
        return NodeRange{found->second, 0, static_cast<int>(found->second.size())};
    }
    if (const CategoryGroup* group = groupOf(id)) {
        if (const auto slice = group->range(id)) {
            // Copies the group's whole vector, not just the slice, so first and last index into
            // that copy and edits to it don't reach the store.
            return NodeRange{group->nodes(), slice->first, slice->second};
        }
    }
    return std::nullopt;
}

std::optional<NodeRange> CategoryRepository::groupNodes(const node_library::CategoryId& id) const {
    if (const CategoryGroup* group = groupOf(id)) {
        // The range covers the full group even when the category asked for has no entries.
        return NodeRange{group->nodes(), 0, static_cast<int>(group->nodes().size())};
    }
    return std::nullopt;
}

std::optional<int> CategoryRepository::nodeCount(const node_library::CategoryId& id) const {
    if (const CategoryGroup* group = groupOf(id)) {
        return group->count(id);
    }
    if (const auto found = standalone_.find(id); found != standalone_.end()) {
        return static_cast<int>(found->second.size());
    }
    return std::nullopt;
}

std::optional<int> CategoryRepository::favoriteCount(const node_library::CategoryId& id) const {
    if (const CategoryGroup* group = groupOf(id)) {
        // Both optionals hold a value here, since groupOf returns only a group that lists the
        // category.
        const int start = *group->offset(id);
        return group->favoriteCountIn(start, start + *group->count(id));
    }
    if (const auto found = standalone_.find(id); found != standalone_.end()) {
        return favoritesIn(found->second, 0, static_cast<int>(found->second.size()));
    }
    return std::nullopt;
}

std::optional<int> CategoryRepository::categoryOffset(const node_library::CategoryId& id) const {
    if (const CategoryGroup* group = groupOf(id)) {
        return group->offset(id);
    }
    return 0;
}

node_library::CategoryId CategoryRepository::categoryOf(const QString& velmarId) const {
    for (const auto& [category, entries] : standalone_) {
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const CategoryNode& node) { return node.velmarId == velmarId; })) {
            return category;
        }
    }
    for (const auto& group : groups_) {
        if (const auto category = group.categoryOf(velmarId)) {
            return *category;
        }
    }
    return node_library::Unknown;
}

bool CategoryRepository::isLastInGroup(const node_library::CategoryId& id) const {
    return std::any_of(groups_.begin(), groups_.end(), [&id](const CategoryGroup& group) { return group.isLast(id); });
}

// A standalone category shares no group, not even with itself.
bool CategoryRepository::inSameGroup(const node_library::CategoryId& a, const node_library::CategoryId& b) const {
    return std::any_of(groups_.begin(), groups_.end(),
                       [&a, &b](const CategoryGroup& group) { return group.contains(a) && group.contains(b); });
}

bool CategoryRepository::updateBlockPresets(const QString& velmarId, const std::vector<vlx::BlockPresetData>& list) {
    CategoryNode* entry = nullptr;
    std::optional<node_library::CategoryId> category;
    const auto hasId = [&](const CategoryNode& node) { return node.velmarId == velmarId; };
    for (auto& group : groups_) {
        auto& nodes = group.nodes();
        if (const auto found = std::find_if(nodes.begin(), nodes.end(), hasId); found != nodes.end()) {
            entry = &*found;
            // categoryOf also stops at the first entry with this id, so it names the category of
            // the very entry found above.
            category = group.categoryOf(velmarId);
            break;
        }
    }
    if (entry == nullptr) {
        for (auto& [id, nodes] : standalone_) {
            if (const auto found = std::find_if(nodes.begin(), nodes.end(), hasId); found != nodes.end()) {
                entry = &*found;
                category = id;
                break;
            }
        }
    }
    if (entry == nullptr || !category) {
        return false;
    }
    // Entry 0 carries the model's own flag and the rest become its presets: a list of the model, A
    // and B stores A and B. An empty list has no flag to read, so the favourite state stays, but
    // the stored presets are cleared.
    const bool favorite = list.empty() ? entry->favorite : list.front().favorite;
    const std::vector<vlx::BlockPresetData> presets = list.empty()
                                                          ? std::vector<vlx::BlockPresetData>{}
                                                          : std::vector<vlx::BlockPresetData>(list.begin() + 1, list.end());
    // An unchanged list emits nothing, which spares listeners a needless refresh. Both fields are
    // written before the signal, so a directly connected slot already reads the new state.
    if (favorite != entry->favorite || !sameBlockPresets(presets, entry->blockPresets)) {
        entry->favorite = favorite;
        entry->blockPresets = presets;
        Q_EMIT categoryContentChanged(*category);
    }
    return true;
}

// ---- CategoryRepositoryBuilder ----

CategoryRepositoryBuilder::CategoryRepositoryBuilder(const INodeInfoProvider& nodeInfo, const AssetsProvider& assets,
                                                     std::vector<CategoryGroup> groups)
    : nodeInfo_(nodeInfo), assets_(assets), groups_(std::move(groups)) {}

// Heads, cabinets and FX loops are in neither group, so insertNodes keeps them as standalone
// categories.
std::vector<CategoryGroup> CategoryRepositoryBuilder::defaultGroups() {
    return {CategoryGroup(node_library::AmpCategories), CategoryGroup(node_library::EffectCategories)};
}

CategoryNode CategoryRepositoryBuilder::makeDualCabNode() {
    CategoryNode node;
    node.velmarId = node_library_ids::dualCab();
    node.name = QStringLiteral("Dual Cabs");
    node.thumbnail = AssetsConstants::kDualCabinetImage;
    node.dualCabEnabled = true;
    return node;
}

CategoryNode CategoryRepositoryBuilder::makeNode(const std::string& velmarId) const {
    CategoryNode node;
    node.velmarId = QString::fromStdString(velmarId);
    const std::string displayName = nodeInfo_.getNodeInfo(velmarId).first;
    // A model without a display name still gets an entry, under the fallback name. Favourite flag
    // and presets keep their defaults until updateBlockPresets delivers them.
    node.name = displayName.empty() ? unknownNodeName : QString::fromStdString(displayName);
    node.tags = assets_.tags(node.velmarId).toVector();
    node.thumbnail = isExternalCabId(node.velmarId) ? AssetsConstants::kSpeakerCabinetSettingsImage
                                                    : assets_.staticImageOrPlaceholder(node.velmarId);
    // Filled for every model regardless of category; build clears it where the cabinet isn't to be
    // shown.
    node.cabinet = assets_.staticImageOrPlaceholder(assets_.defaultCabinet(node.velmarId));
    return node;
}

CategoryRepositoryBuilder::Result CategoryRepositoryBuilder::build() const {
    auto repository = std::make_unique<CategoryRepository>();
    // Has to come before the first insert: without groups every category would turn standalone,
    // and setting them later would drop those. The groups are copied, so build can run again from
    // the same empty ones.
    repository->setGroups(groups_);
    for (const auto& [number, modelIds] : nodeInfo_.getNodeCategories()) {
        // Skipped before the lookup because Unknown isn't in the table and would fail the whole
        // build, while ImpulseResponse is in it and would be inserted.
        if (number == CategoryId::ImpulseResponse || number == CategoryId::Unknown) {
            continue;
        }
        const auto found = node_library::CategoryIdByNumber.constFind(static_cast<int>(number));
        if (found == node_library::CategoryIdByNumber.constEnd()) {
            return {nullptr, QStringLiteral("product profile category %1 is no node-library category")
                                 .arg(static_cast<int>(number))};
        }
        const node_library::CategoryId& category = found.value();
        std::vector<CategoryNode> entries;
        if (number == CategoryId::Cabinets) {
            // Goes in first, so it heads the cabinets even when the profile lists no cabinet
            // model.
            entries.push_back(makeDualCabNode());
        }
        for (const auto& modelId : modelIds) {
            entries.push_back(makeNode(modelId));
        }
        // Only half stacks show their cabinet beside the head; a bass amp does unless it is a combo.
        for (auto& entry : entries) {
            const bool keepCabinet = number == CategoryId::HalfStacks ||
                                     (number == CategoryId::BassAmps && !assets_.isComboImage(entry.velmarId));
            if (!keepCabinet) {
                entry.cabinet.clear();
            }
        }
        // Fails when a standalone category turns up twice in the profile; the partly filled
        // repository is then discarded. Slices follow the group's order, whatever order the
        // profile lists the categories in.
        if (!repository->insertNodes(category, entries)) {
            return {nullptr, QStringLiteral("Impossible to insert nodes")};
        }
    }
    return {std::move(repository), QString()};
}
