/*
 * Turns footswitch records into function objects and keeps them in five places that QML sees as
 * list rows. Records come in through setAssignments, onAssignmentChanged and onAssignmentCleared:
 * adopt builds the object, put stores it, then wireForSending connects its edits to the
 * assignments service. That order matters, because put drops the connection the place had before.
 * Edits go out as requests carrying address_ and a place number, and leave places_ as it is. The
 * methods that use firstPlaceholder as a count need the real functions to form an unbroken run
 * from place 0, so onAssignmentCleared closes the gap a cleared place leaves.
 */
#include "FootswitchFunctions/FootswitchFunctionsList.h"

#include <algorithm>

#include <QQmlEngine>

#include "ConnectionManager/ManagerInterfaces.h"

#include "FootswitchFunctions/BlockFootswitchFunctions.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchSceneFunction.h"
#include "FootswitchFunctions/MidiFootswitchFunctions.h"

namespace {

// Visitor that picks the function class from the kind a record holds. Overload resolution prefers
// the plain overloads to the template, so a kind without its own overload still compiles and falls
// through to UnsupportedFootswitchFunction. `whole` is a reference, so the factory must not
// outlive the record it was built from.
struct FunctionFactory {
    const vlx::FootswitchFunction& whole;

    std::unique_ptr<AbstractFootswitchFunction> operator()(const vlx::FtswAmpControl1Function& r) const {
        return std::make_unique<FootswitchAmpControl1Function>(r);
    }
    std::unique_ptr<AbstractFootswitchFunction> operator()(const vlx::FtswAmpControl2Function& r) const {
        return std::make_unique<FootswitchAmpControl2Function>(r);
    }
    std::unique_ptr<AbstractFootswitchFunction> operator()(const vlx::FtswMidiFunction& r) const {
        return std::make_unique<FootswitchMidiFunction>(r);
    }
    std::unique_ptr<AbstractFootswitchFunction> operator()(const vlx::FtswMidiPCFunction& r) const {
        return std::make_unique<FootswitchMidiPCFunction>(r);
    }
    std::unique_ptr<AbstractFootswitchFunction> operator()(const vlx::FtswOnOffFunction& r) const {
        return std::make_unique<FootswitchOnOffFunction>(r);
    }
    std::unique_ptr<AbstractFootswitchFunction> operator()(const vlx::FtswParameterChangeFunction& r) const {
        return std::make_unique<FootswitchParamChangeFunction>(r);
    }
    std::unique_ptr<AbstractFootswitchFunction> operator()(const vlx::FtswSceneFunction& r) const {
        return std::make_unique<FootswitchSceneFunction>(r);
    }
    std::unique_ptr<AbstractFootswitchFunction> operator()(const vlx::FtswLooperFunction& r) const {
        return std::make_unique<FootswitchLooperFunction>(r);
    }
    // Tap, tap tuner, tuner and mode.
    template <typename Other> std::unique_ptr<AbstractFootswitchFunction> operator()(const Other&) const {
        // The visitor receives just the held alternative; the complete record has to come from
        // `whole`.
        return std::make_unique<UnsupportedFootswitchFunction>(whole);
    }
};

} // namespace

std::unique_ptr<AbstractFootswitchFunction> createFootswitchFunction(const vlx::FootswitchFunction& record) {
    auto function = std::visit(FunctionFactory{record}, record);
    // The object has no QObject parent, and the QML engine may claim and garbage-collect such
    // objects once they reach script. Marking it as C++ owned leaves the unique_ptr as its sole
    // deleter.
    QQmlEngine::setObjectOwnership(function.get(), QQmlEngine::CppOwnership);
    return function;
}

// `assignments` is used without a check and must not be null. The list starts with no real
// function and stays so until the first report arrives.
FootswitchFunctionsList::FootswitchFunctionsList(IPresetFootswitchAssignmentsManager* assignments,
                                                 IScenesManager* scenes, CurrentSceneInfo* currentSceneInfo,
                                                 vlx::FootswitchAddress address)
    : address_(address), assignments_(assignments), scenes_(scenes), currentSceneInfo_(currentSceneInfo) {
    registerFootswitchMetaTypes();
    for (std::size_t place = 0; place < kPlaces; ++place) {
        // Place 0 starts open and places 1 to 4 start frozen.
        auto placeholder = std::make_unique<PlaceholderFootswitchFunction>(place != 0);
        QQmlEngine::setObjectOwnership(placeholder.get(), QQmlEngine::CppOwnership);
        places_[place].function = std::move(placeholder);
    }
    assignments_->subscribePresetFootswitchAssignmentChanged(
        this, [this](AssignmentSlot slot, const vlx::FootswitchFunction& record) { onAssignmentChanged(slot, record); });
    assignments_->subscribePresetFootswitchAssignmentCleared(this,
                                                             [this](AssignmentSlot slot) { onAssignmentCleared(slot); });
    if (scenes_ != nullptr) {
        // A load can change two functions at once, the one whose scene is left and the one whose
        // scene is entered, so the reported slot is ignored and all scene functions re-read their
        // state.
        scenes_->subscribeSceneLoaded(this, [this](vlx::SceneSlot, const QString&) {
            for (const auto& entry : places_) {
                if (auto* scene = qobject_cast<FootswitchSceneFunction*>(entry.function.get())) {
                    scene->refresh();
                }
            }
        });
    }
}

FootswitchFunctionsList::~FootswitchFunctionsList() = default;

// A valid parent has no rows: the places are a flat list, and item views walk the children of
// every row they are given.
int FootswitchFunctionsList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kPlaces);
}

QVariant FootswitchFunctionsList::data(const QModelIndex& index, int role) const {
    // The pointer handed out below stays owned by the list; the row check keeps the array access
    // within places 0 to 4.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    return QVariant::fromValue(places_[static_cast<std::size_t>(index.row())].function.get());
}

// Replaces the default role names, so a delegate reaches the function object through this one
// name. The key must stay the role that data() answers to.
QHash<int, QByteArray> FootswitchFunctionsList::roleNames() const {
    return {{Qt::DisplayRole, "footswitchFunctionModel"}};
}

// The pointers are borrowed: put destroys the object it replaces, so fetch them again after a
// report instead of keeping them.
std::array<AbstractFootswitchFunction*, FootswitchFunctionsList::kPlaces> FootswitchFunctionsList::functions() const {
    std::array<AbstractFootswitchFunction*, kPlaces> functions{};
    for (std::size_t place = 0; place < kPlaces; ++place) {
        functions[place] = places_[place].function.get();
    }
    return functions;
}

// Functions that give no record are skipped, so a position in the result equals the place number
// just as long as no such function stands before it.
std::vector<vlx::FootswitchFunction> FootswitchFunctionsList::functionRecords() const {
    std::vector<vlx::FootswitchFunction> records;
    for (const auto& entry : places_) {
        if (auto record = entry.function->toFootswitchFunction()) {
            records.push_back(std::move(*record));
        }
    }
    return records;
}

bool FootswitchFunctionsList::isPlaceholder(const AbstractFootswitchFunction* function) {
    return qobject_cast<const PlaceholderFootswitchFunction*>(function) != nullptr;
}

// The argument is compared by address and never dereferenced. Null and objects from outside the
// list, such as one built by QML, give nullopt.
std::optional<std::size_t> FootswitchFunctionsList::placeOf(const AbstractFootswitchFunction* function) const {
    for (std::size_t place = 0; place < kPlaces; ++place) {
        if (function != nullptr && places_[place].function.get() == function) {
            return place;
        }
    }
    return std::nullopt;
}

// Returns kPlaces when no placeholder is left. As the real functions come first, the result also
// serves as their count: with real functions in places 0 and 1 it is 2.
std::size_t FootswitchFunctionsList::firstPlaceholder() const {
    std::size_t place = 0;
    while (place < kPlaces && !isPlaceholder(places_[place].function.get())) {
        ++place;
    }
    return place;
}

// The scene setters do not refresh the function. Its name and active state are read live from then
// on, but its label stays the one from the record until the next refresh. Edits are not sent yet;
// the caller wires that after put, so nothing emitted while building goes back to the device.
FootswitchFunctionsList::FunctionPtr FootswitchFunctionsList::adopt(const vlx::FootswitchFunction& record) {
    auto function = createFootswitchFunction(record);
    if (auto* scene = qobject_cast<FootswitchSceneFunction*>(function.get())) {
        connect(scene, &AbstractFootswitchFunction::labelChanged, this, &FootswitchFunctionsList::itemChanged);
        scene->setCurrentSceneInfo(currentSceneInfo_);
        scene->setScenesManager(scenes_);
    }
    return function;
}

// Dropping the old connection first keeps one edit from being sent twice when a place is wired
// again. The lambda may hold the raw function pointer because that function is the sender: once it
// is destroyed, the connection is gone too.
void FootswitchFunctionsList::wireForSending(std::size_t place, std::optional<std::size_t> fixedIndex) {
    QObject::disconnect(places_[place].sending);
    AbstractFootswitchFunction* function = places_[place].function.get();
    places_[place].sending = connect(
        function, &AbstractFootswitchFunction::dataChanged, this,
        [this, function, fixedIndex](const vlx::FootswitchFunction& record) {
            // A fixed index must be renewed when places shift, while placeOf finds the present
            // place by itself. If the function is in no place, the edit is dropped.
            const auto index = fixedIndex ? fixedIndex : placeOf(function);
            if (index) {
                assignments_->setFootswitchAssignment({address_, static_cast<std::uint32_t>(*index)}, record, false);
            }
        });
}

// Destroys the function that was in the place. The caller has to wire the new one, because the
// connection is cut here and not replaced.
void FootswitchFunctionsList::put(std::size_t place, FunctionPtr function) {
    QObject::disconnect(places_[place].sending);
    places_[place].function = std::move(function);
}

// With real functions in places 0 and 1 and `from` at 1, place 2 opens and places 3 and 4 freeze.
// Places before `from` are not looked at.
void FootswitchFunctionsList::refreeze(std::size_t from) {
    bool openSeen = false;
    for (std::size_t place = from; place < kPlaces; ++place) {
        if (auto* placeholder = qobject_cast<PlaceholderFootswitchFunction*>(places_[place].function.get())) {
            placeholder->setFrozen(openSeen);
            openSeen = true;
        }
    }
}

void FootswitchFunctionsList::setAssignments(const std::vector<vlx::FootswitchFunction>& records) {
    // The old objects are destroyed inside the reset, so views drop their rows before the pointers
    // die.
    beginResetModel();
    const std::size_t count = std::min(records.size(), kPlaces);
    for (std::size_t place = 0; place < count; ++place) {
        put(place, adopt(records[place]));
        // Without a fixed index, the place is looked up at the moment of each edit.
        wireForSending(place, std::nullopt);
    }
    for (std::size_t place = count; place < kPlaces; ++place) {
        // Two records leave place 2 open and places 3 and 4 frozen; five records leave no
        // placeholder, and this loop does not run.
        auto placeholder = std::make_unique<PlaceholderFootswitchFunction>(place != count);
        QQmlEngine::setObjectOwnership(placeholder.get(), QQmlEngine::CppOwnership);
        put(place, std::move(placeholder));
    }
    endResetModel();
    Q_EMIT firstFunctionChanged(firstFunction());
}

void FootswitchFunctionsList::sendAssignments(const std::vector<vlx::FootswitchFunction>& records, bool swap) {
    const std::size_t count = std::min(records.size(), kPlaces);
    for (std::size_t index = 0; index < count; ++index) {
        assignments_->setFootswitchAssignment({address_, static_cast<std::uint32_t>(index)}, records[index], swap);
    }
    for (std::size_t i = count; i < kPlaces; ++i) {
        // The index is `count` each time, not `i`, because clearing a place moves the later
        // functions down into it. With two records, places 0 and 1 are set and place 2 is cleared
        // three times.
        assignments_->clearFootswitchAssignment({address_, static_cast<std::uint32_t>(count)});
    }
}

void FootswitchFunctionsList::onAssignmentChanged(AssignmentSlot slot, const vlx::FootswitchFunction& record) {
    // Reports for other footswitches arrive here as well and are dropped, as are indexes that
    // would run past the array.
    if (slot.footswitchAddress != address_ || slot.functionIndex >= kPlaces) {
        return;
    }
    const std::size_t place = slot.functionIndex;
    const auto held = places_[place].function->toFootswitchFunction();
    // Same kind of record: the object is kept and updated, so pointers held by QML and the sending
    // connection stay valid. The row still holds the same pointer, hence no dataChanged or
    // firstFunctionChanged.
    if (held && held->index() == record.index()) {
        places_[place].function->updateFrom(record);
        Q_EMIT itemChanged();
        return;
    }
    // A different kind, or a place that gave no record, needs a new object. The old one is
    // destroyed, so the row has to be announced as changed.
    put(place, adopt(record));
    wireForSending(place, place);
    Q_EMIT itemChanged();
    const QModelIndex row = index(static_cast<int>(place));
    Q_EMIT dataChanged(row, row, {});
    if (place == 0) {
        Q_EMIT firstFunctionChanged(firstFunction());
    }
    if (place + 1 < kPlaces) {
        // After place 1 is filled, a placeholder in place 2 becomes the open one. Place 4 has no
        // successor, which the bound check above covers.
        if (auto* next = qobject_cast<PlaceholderFootswitchFunction*>(places_[place + 1].function.get())) {
            next->setFrozen(false);
        }
    }
}

void FootswitchFunctionsList::onAssignmentCleared(AssignmentSlot slot) {
    if (slot.footswitchAddress != address_ || slot.functionIndex >= kPlaces) {
        return;
    }
    const std::size_t cleared = slot.functionIndex;
    auto placeholder = std::make_unique<PlaceholderFootswitchFunction>(true);
    QQmlEngine::setObjectOwnership(placeholder.get(), QQmlEngine::CppOwnership);
    put(cleared, std::move(placeholder));
    // Moves the new placeholder behind the remaining real functions and keeps their order. With A,
    // B, C in places 0 to 2, clearing place 1 gives A, C and three placeholders. Starting at the
    // cleared place leaves the earlier ones untouched.
    std::stable_partition(places_.begin() + static_cast<std::ptrdiff_t>(cleared), places_.end(),
                          [](const Place& entry) { return !isPlaceholder(entry.function.get()); });
    refreeze(cleared);
    // The places have shifted: every real function sends for its new place.
    for (std::size_t place = 0; place < firstPlaceholder(); ++place) {
        // Connections move along with their functions, but a fixed index inside one keeps its old
        // number: a function shifted from place 2 to 1 would go on sending for place 2.
        wireForSending(place, place);
    }
    Q_EMIT itemChanged();
    // The row count stays five, so the shift is reported as changed data from the cleared row to
    // the last, not as a removed row.
    Q_EMIT dataChanged(index(static_cast<int>(cleared)), index(static_cast<int>(kPlaces - 1)), {});
    Q_EMIT assignmentCleared();
    if (cleared == 0) {
        Q_EMIT firstFunctionChanged(firstFunction());
    }
}

// `newFunc` is read for its record and not taken over; the object that ends up in the place is
// built from the device's report. An unknown `currFunc` or a null `newFunc` does nothing.
void FootswitchFunctionsList::replace(AbstractFootswitchFunction* currFunc, AbstractFootswitchFunction* newFunc) {
    const auto place = placeOf(currFunc);
    if (!place || newFunc == nullptr) {
        return;
    }
    const auto record = newFunc->toFootswitchFunction();
    const AssignmentSlot slot{address_, static_cast<std::uint32_t>(*place)};
    if (auto* placeholder = qobject_cast<PlaceholderFootswitchFunction*>(currFunc)) {
        // A frozen placeholder refuses the function, since filling it would leave an empty place
        // before it.
        if (record && !placeholder->frozen()) {
            assignments_->setFootswitchAssignment(slot, *record, false);
        }
        return;
    }
    if (record) {
        assignments_->setFootswitchAssignment(slot, *record, false);
    } else {
        // A replacement without a record, put over a real function, means removal.
        assignments_->clearFootswitchAssignment(slot);
    }
}

void FootswitchFunctionsList::setSharedData(AbstractFootswitchFunction* dataSource) {
    if (dataSource == nullptr) {
        return;
    }
    const auto colorA = dataSource->colorA();
    const auto colorB = dataSource->colorB();
    const auto label = dataSource->label();
    const auto switchType = dataSource->switchType();
    const auto switchLink = dataSource->switchLink();
    const bool active = dataSource->active();
    for (const auto& entry : places_) {
        AbstractFootswitchFunction* function = entry.function.get();
        // Skips the source, which has these values already, and the placeholders, which stand for
        // no assignment.
        if (function != dataSource && !isPlaceholder(function)) {
            function->setCommonFields(colorA, colorB, label, switchType, switchLink, active);
        }
    }
}

// Gives a function built outside the list the same info that adopt passes to the list's own; the
// info may be null.
void FootswitchFunctionsList::shareCurrentSceneInfo(FootswitchSceneFunction* sceneFunction) {
    if (sceneFunction != nullptr) {
        sceneFunction->setCurrentSceneInfo(currentSceneInfo_);
    }
}

void FootswitchFunctionsList::shareScenesManager(FootswitchSceneFunction* sceneFunction) {
    if (sceneFunction != nullptr) {
        sceneFunction->setScenesManager(scenes_);
    }
}

void FootswitchFunctionsList::clear() {
    // The decrement sits in the condition because the index is unsigned: with three real functions
    // the body sees 2, 1, 0, and with none it does not run.
    for (std::size_t place = firstPlaceholder(); place-- > 0;) {
        if (auto* scene = qobject_cast<FootswitchSceneFunction*>(places_[place].function.get())) {
            scene->deleteAssociatedScene();
        } else {
            assignments_->clearFootswitchAssignment({address_, 0});
        }
    }
}

// Checks all five places instead of stopping at the first placeholder, so the count does not
// depend on their order.
uint FootswitchFunctionsList::actualAssignmentsCount() const {
    return static_cast<uint>(std::count_if(places_.begin(), places_.end(),
                                           [](const Place& entry) { return !isPlaceholder(entry.function.get()); }));
}
