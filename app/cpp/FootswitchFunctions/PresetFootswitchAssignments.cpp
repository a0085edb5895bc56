/*
 * Owns one functions list per footswitch address and serves them to QML by address, by page or by
 * hardware footswitch. The constructor creates the lists before it subscribes to the assignments
 * service, then spreads whole-set reports over them and turns the other reports into signals. Swap
 * and replace work on copies of the records and go back out through the lists. The page index only
 * shifts which ten lists the hardware footswitches map to.
 */
#include "FootswitchFunctions/PresetFootswitchAssignments.h"

#include <algorithm>

#include <QQmlEngine>

#include "ConnectionManager/ManagerInterfaces.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"

PresetFootswitchAssignments::PresetFootswitchAssignments(IPresetFootswitchAssignmentsManager* assignments,
                                                         IScenesManager* scenes, CurrentSceneInfo* currentSceneInfo)
    : assignments_(assignments) {
    registerFootswitchMetaTypes();
    for (std::size_t address = 0; address < kLists; ++address) {
        lists_[address] = std::make_unique<FootswitchFunctionsList>(assignments, scenes, currentSceneInfo,
                                                                    static_cast<vlx::FootswitchAddress>(address));
        // The lists have no QObject parent and reach QML through invokable methods. Without
        // explicit C++ ownership the QML engine could garbage-collect an object that the
        // unique_ptr still owns.
        QQmlEngine::setObjectOwnership(lists_[address].get(), QQmlEngine::CppOwnership);
        connect(lists_[address].get(), &FootswitchFunctionsList::itemChanged, this,
                &PresetFootswitchAssignments::assignmentsChanged);
    }
    assignments_->subscribePresetFootswitchAssignmentsChanged(this, [this](const vlx::FootswitchAssignments& all) {
        // The reported set and lists_ share the same address index, so entry 13 goes to the list
        // of address 13.
        for (std::size_t address = 0; address < kLists; ++address) {
            lists_[address]->setAssignments(all.getAssignments()[address]);
        }
    });
    assignments_->subscribePresetFootswitchAssignmentChanged(
        this,
        [this](AssignmentSlot slot, const vlx::FootswitchFunction& record) { Q_EMIT assignmentChanged(slot, record); });
    assignments_->subscribePresetFootswitchAssignmentCleared(
        this, [this](AssignmentSlot slot) { Q_EMIT assignmentCleared(slot); });
    assignments_->subscribeAssignmentsModifiedFromAnotherDevice(
        this, [this] { Q_EMIT assignmentsModifiedFromAnotherDevice(); });
}

// Defined here because the header only forward-declares FootswitchFunctionsList, and unique_ptr
// needs the complete type to delete it.
PresetFootswitchAssignments::~PresetFootswitchAssignments() = default;

// A valid parent has no rows: the addresses are a flat list.
int PresetFootswitchAssignments::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kLists);
}

QVariant PresetFootswitchAssignments::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0) {
        return {};
    }
    // A row of 20 or more passes the check above and gets its invalid value from getFunctionsList.
    return getFunctionsList(static_cast<uint>(index.row()));
}

QHash<int, QByteArray> PresetFootswitchAssignments::roleNames() const {
    return {{Qt::DisplayRole, "footswitchAssignmentsModel"}};
}

void PresetFootswitchAssignments::setPageIndex(uint pageIndex) {
    // Limiting comes before the comparison, so asking for page 7 while page 1 is shown emits
    // nothing.
    const uint limited = std::min(pageIndex, kPagesCount - 1);
    if (limited != pageIndex_) {
        pageIndex_ = limited;
        Q_EMIT pageIndexChanged(pageIndex_);
    }
}

QVector<QVariant> PresetFootswitchAssignments::page(uint pageIndex) const {
    QVector<QVariant> lists;
    if (pageIndex >= kPagesCount) {
        return lists;
    }
    for (std::size_t i = 0; i < kListsPerPage; ++i) {
        // Addresses run on across pages: page 1, place 3 is address 1 * 10 + 3 = 13.
        lists.push_back(QVariant::fromValue(lists_[pageIndex * kListsPerPage + i].get()));
    }
    return lists;
}

bool PresetFootswitchAssignments::pageIsEmpty(uint pageIndex) const {
    if (pageIndex >= kPagesCount) {
        return true;
    }
    for (std::size_t i = 0; i < kListsPerPage; ++i) {
        if (lists_[pageIndex * kListsPerPage + i]->actualAssignmentsCount() != 0) {
            return false;
        }
    }
    return true;
}

FootswitchFunctionsList* PresetFootswitchAssignments::list(std::size_t address) const {
    return address < kLists ? lists_[address].get() : nullptr;
}

std::vector<std::array<AbstractFootswitchFunction*, 5>>
PresetFootswitchAssignments::linkedFunctions(SwitchLink::Link link) const {
    std::vector<std::array<AbstractFootswitchFunction*, 5>> linked;
    if (link == SwitchLink::Off) {
        return linked;
    }
    for (const auto& list : lists_) {
        // Only place 0 decides. A matching list contributes all five places, so a caller must
        // still expect placeholders in the later ones, and a link set only on a later function is
        // not found.
        const auto functions = list->functions();
        // A placeholder's link is its record's and may be anything; only real functions count.
        if (functions[0]->toFootswitchFunction() && functions[0]->switchLink() == link) {
            linked.push_back(functions);
        }
    }
    return linked;
}

void PresetFootswitchAssignments::sendMidiCCMessage(unsigned int channel, unsigned int number, unsigned int value) {
    assignments_->sendMidiCCMessage(channel, number, value);
}

void PresetFootswitchAssignments::sendMidiPCMessage(unsigned int channel, unsigned int program) {
    assignments_->sendMidiPCMessage(channel, program);
}

void PresetFootswitchAssignments::swap(FootswitchFunctionsList* source, FootswitchFunctionsList* target) {
    if (source == nullptr || target == nullptr) {
        return;
    }
    // Both sets are read before the first request goes out, so neither depends on what sending
    // does. If the source holds A and the target B, the source then asks for B and the target for
    // A.
    const auto sourceRecords = source->functionRecords();
    const auto targetRecords = target->functionRecords();
    source->sendAssignments(targetRecords, true);
    target->sendAssignments(sourceRecords, true);
}

void PresetFootswitchAssignments::replace(FootswitchFunctionsList* source, FootswitchFunctionsList* target) {
    if (source == nullptr || target == nullptr) {
        return;
    }
    // The copy must be taken before clear(), as the records are needed again for the target
    // afterwards.
    const auto records = source->functionRecords();
    source->clear();
    target->sendAssignments(records, false);
}

QVariant PresetFootswitchAssignments::getFunctionsList(uint index) const {
    if (index >= kLists) {
        return {};
    }
    return QVariant::fromValue(lists_[index].get());
}

QVariant PresetFootswitchAssignments::getFunctionsListForHwFootswitch(uint hwFootswitchIndex) const {
    // Index 3 on page 1 gives 3 + 10 * 1 = 13. Index 12 gives address 12 on page 0, but 22 on page
    // 1, which getFunctionsList answers with an invalid value.
    return getFunctionsList(hwFootswitchIndex + static_cast<uint>(kListsPerPage) * pageIndex_);
}
