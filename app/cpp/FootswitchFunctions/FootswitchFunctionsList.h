#pragma once

// The functions of one footswitch address of the current preset: always five places, the real
// functions first and placeholders after them. The first placeholder is where the user may add a
// function; the ones after it are frozen.
//
// The list follows the device: it changes its places only on the device's reports (a full set,
// one changed or one cleared assignment). User edits become requests: a function's
// `dataChanged` sets its place, `replace` and `clear` set and clear places, and nothing changes
// here until the device reports the result.
//
// GUI thread only; the services deliver their reports queued to this thread.

#include "FootswitchFunctions/AbstractFootswitchFunction.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractListModel>
#include <QMetaObject>

class CurrentSceneInfo;
class FootswitchSceneFunction;
class IPresetFootswitchAssignmentsManager;
class IScenesManager;

// A new function object for a record, by the record's kind; owned by the caller.
std::unique_ptr<AbstractFootswitchFunction> createFootswitchFunction(const vlx::FootswitchFunction& record);

class FootswitchFunctionsList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(AbstractFootswitchFunction* firstFunction READ firstFunction NOTIFY firstFunctionChanged)

public:
    static constexpr std::size_t kPlaces = 5;

    // The services and the info must outlive the list. `scenes` and `currentSceneInfo` may be
    // null (scene functions then stay nameless and inactive).
    FootswitchFunctionsList(IPresetFootswitchAssignmentsManager* assignments, IScenesManager* scenes,
                            CurrentSceneInfo* currentSceneInfo, vlx::FootswitchAddress address);
    ~FootswitchFunctionsList() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    vlx::FootswitchAddress address() const { return address_; }
    AbstractFootswitchFunction* firstFunction() const { return places_[0].function.get(); }
    std::array<AbstractFootswitchFunction*, kPlaces> functions() const;
    // The records of the real functions in place order.
    std::vector<vlx::FootswitchFunction> functionRecords() const;

    // Full reset from the device: at most five records (more are ignored).
    void setAssignments(const std::vector<vlx::FootswitchFunction>& records);
    // Asks the device to give this footswitch exactly these records: sets places 0 to k-1, then
    // clears place k once for each remaining place.
    void sendAssignments(const std::vector<vlx::FootswitchFunction>& records, bool swap);

    void onAssignmentChanged(AssignmentSlot slot, const vlx::FootswitchFunction& record);
    void onAssignmentCleared(AssignmentSlot slot);

    Q_INVOKABLE void replace(AbstractFootswitchFunction* currFunc, AbstractFootswitchFunction* newFunc);
    Q_INVOKABLE void setSharedData(AbstractFootswitchFunction* dataSource);
    Q_INVOKABLE void shareCurrentSceneInfo(FootswitchSceneFunction* sceneFunction);
    Q_INVOKABLE void shareScenesManager(FootswitchSceneFunction* sceneFunction);
    // Asks the device to clear every real function: scene functions delete their scenes, each
    // other function clears place 0 once (the device closes the gap after each clear).
    Q_INVOKABLE void clear();
    Q_INVOKABLE uint actualAssignmentsCount() const;

Q_SIGNALS:
    void firstFunctionChanged(AbstractFootswitchFunction* function);
    void itemChanged();
    void assignmentCleared();

private:
    using FunctionPtr = std::unique_ptr<AbstractFootswitchFunction>;
    // A function and the connection that sends its edits; they move together when places shift.
    struct Place {
        FunctionPtr function;
        QMetaObject::Connection sending;
    };

    static bool isPlaceholder(const AbstractFootswitchFunction* function);
    std::optional<std::size_t> placeOf(const AbstractFootswitchFunction* function) const;
    std::size_t firstPlaceholder() const;
    // Creates the object for a record, marked as owned here, and wires a scene function.
    FunctionPtr adopt(const vlx::FootswitchFunction& record);
    // A function's edits are sent for `fixedIndex`, or for its place at the time of the edit.
    void wireForSending(std::size_t place, std::optional<std::size_t> fixedIndex);
    void put(std::size_t place, FunctionPtr function);
    // The first placeholder from `from` on is open, the later ones frozen.
    void refreeze(std::size_t from);

    vlx::FootswitchAddress address_;
    IPresetFootswitchAssignmentsManager* assignments_;
    IScenesManager* scenes_;
    CurrentSceneInfo* currentSceneInfo_;
    std::array<Place, kPlaces> places_;
};
