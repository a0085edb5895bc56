#pragma once

// All footswitch assignments of the current preset: twenty functions lists, one per footswitch
// address, shown as two pages of ten (addresses 0 to 9 are the ten hardware footswitches, 10 to
// 19 their second set of functions). The preset's whole set arrives here and is handed to the
// lists; single changes and clears go to the lists directly (each list subscribes itself, before
// this model, so whoever hears this model's signals sees the lists already updated). Swap and
// move between two footswitches are requests: nothing changes until the device reports.
//
// The signal-chain model holds one for the whole run. GUI thread only; the services deliver their
// reports queued to this thread.

#include "FootswitchFunctions/AbstractFootswitchFunction.h"

#include <array>
#include <memory>
#include <vector>

#include <QAbstractListModel>
#include <QVariant>
#include <QVector>

class CurrentSceneInfo;
class FootswitchFunctionsList;
class IPresetFootswitchAssignmentsManager;
class IScenesManager;

class PresetFootswitchAssignments : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QVector<QVariant> page1 READ page1 CONSTANT)
    Q_PROPERTY(QVector<QVariant> page2 READ page2 CONSTANT)
    Q_PROPERTY(uint pagesCount READ pagesCount CONSTANT)
    Q_PROPERTY(uint pageIndex READ pageIndex WRITE setPageIndex NOTIFY pageIndexChanged)

public:
    static constexpr std::size_t kLists = 20;
    static constexpr std::size_t kListsPerPage = 10;
    static constexpr uint kPagesCount = 2;

    // The services and the info must outlive the model; `scenes` and `currentSceneInfo` may be
    // null.
    PresetFootswitchAssignments(IPresetFootswitchAssignmentsManager* assignments, IScenesManager* scenes,
                                CurrentSceneInfo* currentSceneInfo);
    ~PresetFootswitchAssignments() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVector<QVariant> page1() const { return page(0); }
    QVector<QVariant> page2() const { return page(1); }
    uint pagesCount() const { return kPagesCount; }
    uint pageIndex() const { return pageIndex_; }
    // 2 and more become 1.
    void setPageIndex(uint pageIndex);
    // Back to page 1; the signal-chain model calls it after every preset load.
    void resetPageIndex() { setPageIndex(0); }

    // The ten lists of page 0 or 1; empty for any other page.
    QVector<QVariant> page(uint pageIndex) const;
    // Whether no list of the page holds a real function; true for a page other than 0 or 1.
    bool pageIsEmpty(uint pageIndex) const;
    // The list of an address, null outside 0 to 19.
    FootswitchFunctionsList* list(std::size_t address) const;
    // The five functions of every list, in address order, whose first function has the link;
    // nothing for Off.
    std::vector<std::array<AbstractFootswitchFunction*, 5>> linkedFunctions(SwitchLink::Link link) const;

    void sendMidiCCMessage(unsigned int channel, unsigned int number, unsigned int value);
    void sendMidiPCMessage(unsigned int channel, unsigned int program);

    // Each footswitch asks for the other's functions, every set with the swap flag.
    Q_INVOKABLE void swap(FootswitchFunctionsList* source, FootswitchFunctionsList* target);
    // Moves the source's functions to the target: the source is cleared (scene functions delete
    // their scenes), the target set to the records taken before.
    Q_INVOKABLE void replace(FootswitchFunctionsList* source, FootswitchFunctionsList* target);
    // The list of an address; an invalid value outside 0 to 19.
    Q_INVOKABLE QVariant getFunctionsList(uint index) const;
    // The list of a hardware footswitch on the current page (any index is accepted).
    Q_INVOKABLE QVariant getFunctionsListForHwFootswitch(uint hwFootswitchIndex) const;

Q_SIGNALS:
    void assignmentChanged(AssignmentSlot, vlx::FootswitchFunction);
    void assignmentsChanged();
    void assignmentCleared(AssignmentSlot);
    void assignmentsModifiedFromAnotherDevice();
    void pageIndexChanged(uint);

private:
    IPresetFootswitchAssignmentsManager* assignments_;
    std::array<std::unique_ptr<FootswitchFunctionsList>, kLists> lists_;
    uint pageIndex_ = 0;
};
