/*
 * Keeps one row model per expression pedal list in step with the service's reports, and sends the
 * user's edits back to the service. An edit travels from a row's function object through its list,
 * which adds the row number, to ExpPedalAssignments, which adds the pedal and calls the service.
 * Reports come the other way and append, replace, remove or reset rows. Add and remove requests do
 * not touch the rows themselves; these follow when the service reports. The row number is the
 * index sent to the service, so each object's connection must carry its present row.
 */
#include "ExpressionPedals/ExpPedalAssignments.h"

#include <QQmlEngine>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Logging/AppLogger.h"

namespace {

// The device's lists by name. The order of the device's record (toe switch first) is not the
// order of the pedal numbers (toe switch last), so neither is ever taken for the other.
struct NamedList {
    vlx::ExpPedalType device;
    ExpPedalAssignmentType::Type screen;
};
// Conversions between the two enums go through this table. It must name every list number below
// kLists, because the constructor uses the lookup result unchecked.
constexpr std::array<NamedList, 5> kListsByName{{
    {vlx::ExpPedalType::ToeSwitch, ExpPedalAssignmentType::Type::ToeSwitch},
    {vlx::ExpPedalType::Exp1, ExpPedalAssignmentType::Type::Exp1},
    {vlx::ExpPedalType::Exp2, ExpPedalAssignmentType::Type::Exp2},
    {vlx::ExpPedalType::ExpMidi1, ExpPedalAssignmentType::Type::MidiExp1},
    {vlx::ExpPedalType::ExpMidi2, ExpPedalAssignmentType::Type::MidiExp2},
}};

// Empty for a value the table does not name, so methods that take the type from a caller must test
// the result before they use it.
std::optional<vlx::ExpPedalType> deviceType(ExpPedalAssignmentType::Type type) {
    for (const auto& named : kListsByName) {
        if (named.screen == type) {
            return named.device;
        }
    }
    return std::nullopt;
}

void logWarning(const std::string& text) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, text);
}

} // namespace

// ---- One list ----

ExpPedalAssignmentFunctionsList::ExpPedalAssignmentFunctionsList(QObject* parent) : QAbstractListModel(parent) {
    registerExpPedalMetaTypes();
}

int ExpPedalAssignmentFunctionsList::rowCount(const QModelIndex& parent) const {
    // The model is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ExpPedalAssignmentFunctionsList::data(const QModelIndex& index, int role) const {
    if (role != AssignmentFunctionRole || !index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    // Hands out a plain pointer; the shared pointer in rows_ is what keeps the object alive.
    return QVariant::fromValue(rows_[static_cast<std::size_t>(index.row())].get());
}

QHash<int, QByteArray> ExpPedalAssignmentFunctionsList::roleNames() const {
    return {{AssignmentFunctionRole, "assignmentFunction"}};
}

// The kind held by the variant picks the class of the row's object. A kind added to the variant
// needs an overload here, otherwise std::visit does not compile. The translator is passed on to
// parameter functions alone.
std::shared_ptr<AbstractExpPedalFunction>
ExpPedalAssignmentFunctionsList::create(Translator* translator, const vlx::ExpressionPedalFunction& function) {
    struct Factory {
        Translator* translator;
        std::shared_ptr<AbstractExpPedalFunction> operator()(const vlx::ExpMidiFunction& r) const {
            return std::make_shared<ExpPedalMidiFunction>(r);
        }
        std::shared_ptr<AbstractExpPedalFunction> operator()(const vlx::ExpOnOffFunction& r) const {
            return std::make_shared<ExpPedalOnOffFunction>(r);
        }
        std::shared_ptr<AbstractExpPedalFunction> operator()(const vlx::ExpParamFunction& r) const {
            return std::make_shared<ExpPedalParamFunction>(translator, r);
        }
    };
    auto object = std::visit(Factory{translator}, function);
    // Lifetime belongs to the shared pointers. Without this the QML engine could take over an
    // object handed to it and delete it while a row still holds it.
    QQmlEngine::setObjectOwnership(object.get(), QQmlEngine::CppOwnership);
    return object;
}

// Binds the object's edits to its present row, captured by value. It has to run again whenever the
// object's position changes.
void ExpPedalAssignmentFunctionsList::wire(std::size_t row) {
    AbstractExpPedalFunction* function = rows_[row].get();
    // Drops the earlier connection first; otherwise one edit would be sent twice, once with the
    // old row number.
    disconnect(function, nullptr, this, nullptr);
    connect(function, &AbstractExpPedalFunction::functionChanged, this,
            [this, row](const vlx::ExpressionPedalFunction& edited) {
                Q_EMIT functionChanged(edited, static_cast<int>(row));
            });
}

void ExpPedalAssignmentFunctionsList::appendFunction(Translator* translator,
                                                     const vlx::ExpressionPedalFunction& function) {
    // The count before the insertion is the new row's number: with two rows present, the new one
    // is row 2. Views must be told before rows_ grows.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back(create(translator, function));
    wire(rows_.size() - 1);
    endInsertRows();
    Q_EMIT assignmentFunctionsChanged(rows_);
}

void ExpPedalAssignmentFunctionsList::setFunctionAt(int row, Translator* translator,
                                                    const vlx::ExpressionPedalFunction& function) {
    if (row < 0 || row >= rowCount()) {
        logWarning("Expression pedal assignment change for a row the list does not have");
        return;
    }
    auto& held = rows_[static_cast<std::size_t>(row)];
    // Compares the kind of function, not its values. For the same kind the object stays, so the
    // pointer that data() returns is still right and no dataChanged is needed.
    if (held->function().index() == function.index()) {
        held->setFunction(function);
    } else {
        // Another kind: the row's object cannot show it, so the row gets a new object.
        held = create(translator, function);
        // The new object has no connection yet; without this its edits would never leave the list.
        wire(static_cast<std::size_t>(row));
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed, {AssignmentFunctionRole});
    }
    Q_EMIT assignmentFunctionsChanged(rows_);
}

void ExpPedalAssignmentFunctionsList::removeFunctionAt(int row) {
    if (row < 0 || row >= rowCount()) {
        logWarning("Expression pedal assignment removal for a row the list does not have");
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    // The rows behind the removed one have moved up. After row 0 of three goes, the object from
    // row 1 is row 0 and would otherwise still report its edits as row 1.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        wire(r);
    }
    endRemoveRows();
    Q_EMIT assignmentFunctionRemoved(row);
    Q_EMIT assignmentFunctionsChanged(rows_);
}

// Builds new objects for all rows, even where a function is unchanged, so pointers taken from
// data() earlier must not be kept across a reset.
void ExpPedalAssignmentFunctionsList::resetFunctions(Translator* translator,
                                                     const std::vector<vlx::ExpressionPedalFunction>& functions) {
    beginResetModel();
    rows_.clear();
    for (const auto& function : functions) {
        rows_.push_back(create(translator, function));
        wire(rows_.size() - 1);
    }
    endResetModel();
    Q_EMIT assignmentFunctionsChanged(rows_);
}

// The first row speaks for the whole list. An empty list, or a first row that is not a parameter
// function, reads as Off.
ExpAutoOn::Type ExpPedalAssignmentFunctionsList::autoOn() const {
    if (!rows_.empty()) {
        if (auto* param = qobject_cast<ExpPedalParamFunction*>(rows_.front().get())) {
            return param->autoOn();
        }
    }
    return ExpAutoOn::Type::Off;
}

bool ExpPedalAssignmentFunctionsList::liveMode() const {
    if (rows_.empty()) {
        return false;
    }
    // Unlike auto-on, live mode is read from MIDI functions as well as parameter functions.
    if (auto* param = qobject_cast<ExpPedalParamFunction*>(rows_.front().get())) {
        return param->liveMode();
    }
    if (auto* midi = qobject_cast<ExpPedalMidiFunction*>(rows_.front().get())) {
        return midi->liveMode();
    }
    return false;
}

void ExpPedalAssignmentParamFunctionsList::setAutoOn(ExpAutoOn::Type autoOn) {
    // The copy holds shared pointers, so each object also outlives the loop step that uses it,
    // even if its row is removed meanwhile.
    const auto rows = functions(); // a write may lead to a report that changes the rows
    for (const auto& function : rows) {
        if (auto* param = qobject_cast<ExpPedalParamFunction*>(function.get())) {
            param->setAutoOn(autoOn);
        }
    }
}

void ExpPedalAssignmentParamFunctionsList::setLiveMode(bool active) {
    const auto rows = functions();
    for (const auto& function : rows) {
        if (auto* param = qobject_cast<ExpPedalParamFunction*>(function.get())) {
            param->setLiveMode(active);
        } else if (auto* midi = qobject_cast<ExpPedalMidiFunction*>(function.get())) {
            midi->setLiveMode(active);
        }
    }
}

// ---- The five lists ----

ExpPedalAssignments::ExpPedalAssignments(Translator* translator, IExpPedalAssignmentsManager* service)
    : translator_(translator), service_(service) {
    registerExpPedalMetaTypes();
    for (std::size_t type = 0; type < kLists; ++type) {
        const auto screenType = static_cast<ExpPedalAssignmentType::Type>(type);
        // The toe switch gets the plain list type. Casts to the parameter list type further down
        // therefore give null for it, and its additions use default sweep settings.
        if (screenType == ExpPedalAssignmentType::Type::ToeSwitch) {
            lists_[type] = std::make_unique<ExpPedalAssignmentFunctionsList>(this);
        } else {
            lists_[type] = std::make_unique<ExpPedalAssignmentParamFunctionsList>(this);
        }
        // The unique pointers in lists_ delete the lists, so the QML engine must not.
        QQmlEngine::setObjectOwnership(lists_[type].get(), QQmlEngine::CppOwnership);
        const auto pedal = *deviceType(screenType);
        // The pedal is fixed for each list and captured by value, while the row number arrives
        // with each signal.
        connect(lists_[type].get(), &ExpPedalAssignmentFunctionsList::functionChanged, this,
                [this, pedal](const vlx::ExpressionPedalFunction& function, int index) {
                    service_->changeExpPedalAssignment({pedal, index}, function);
                });
    }
    service_->subscribeExpPedalAssignmentsUpdated(
        this, [this](const vlx::ExpPedalAssignments& assignments) { onAssignmentsUpdated(assignments); });
    service_->subscribeExpPedalAssignmentAdded(
        this, [this](vlx::ExpPedalType type, const vlx::ExpressionPedalFunction& function) {
            // The list is updated before the signal goes out, so its handlers see the new row. A
            // type without a list is logged by listOf, and the signal is still sent.
            if (auto* list = listOf(type)) {
                list->appendFunction(translator_, function);
            }
            Q_EMIT assignmentAdded(type, function);
        });
    service_->subscribeExpPedalAssignmentChanged(
        this, [this](ExpPedalAssignmentSlot slot, const vlx::ExpressionPedalFunction& function) {
            if (auto* list = listOf(slot.expPedalType)) {
                list->setFunctionAt(slot.functionIndex, translator_, function);
            }
            Q_EMIT assignmentChanged(slot, function);
        });
    service_->subscribeExpPedalAssignmentRemoved(this, [this](ExpPedalAssignmentSlot slot) {
        if (auto* list = listOf(slot.expPedalType)) {
            list->removeFunctionAt(slot.functionIndex);
        }
        Q_EMIT assignmentRemoved(slot);
    });
    service_->subscribeAssignmentsModifiedFromAnotherDevice(this,
                                                            [this] { Q_EMIT assignmentsModifiedFromAnotherDevice(); });
}

// The lists have this object as their Qt parent but are owned by the table: they are destroyed
// here, before QObject's destructor would reach them.
ExpPedalAssignments::~ExpPedalAssignments() = default;

ExpPedalAssignmentFunctionsList* ExpPedalAssignments::list(ExpPedalAssignmentType::Type type) const {
    // Lists are stored at their enum value. A negative value turns into a huge index, so it fails
    // the bound check and gives null too.
    const auto index = static_cast<std::size_t>(type);
    return index < kLists ? lists_[index].get() : nullptr;
}

ExpPedalAssignmentFunctionsList* ExpPedalAssignments::listOf(vlx::ExpPedalType type) const {
    for (const auto& named : kListsByName) {
        if (named.device == type) {
            return list(named.screen);
        }
    }
    logWarning("Expression pedal report for a list that does not exist");
    return nullptr;
}

// Replaces the content of all lists in the table. A list without functions in the report is reset
// as well, which clears its old rows.
void ExpPedalAssignments::onAssignmentsUpdated(const vlx::ExpPedalAssignments& assignments) {
    for (const auto& named : kListsByName) {
        std::vector<vlx::ExpressionPedalFunction> functions;
        const std::size_t count = assignments.getFunctionCount(named.device);
        for (unsigned int index = 0; index < count; ++index) {
            // An entry for which no function comes back is left out.
            if (auto function = assignments.getFunction(named.device, index)) {
                functions.push_back(std::move(*function));
            }
        }
        list(named.screen)->resetFunctions(translator_, functions);
    }
}

// Only asks the service; the row goes when the removal report arrives. An unknown type is ignored
// without a log entry.
void ExpPedalAssignments::removeAssignment(ExpPedalAssignmentType::Type assignmentType, int assignmentIndex) {
    if (const auto pedal = deviceType(assignmentType)) {
        service_->removeExpPedalAssignment({*pedal, assignmentIndex});
    }
}

// Fills in only the node and its group, given by name; the record's other fields keep their
// defaults.
void ExpPedalAssignments::addToeSwitchAssignment(NodeId nodeId) {
    vlx::ExpOnOffFunction record;
    record.nodeId = nodeId.name;
    record.groupId = nodeGroupName(nodeId.group);
    service_->addExpPedalAssignment(vlx::ExpPedalType::ToeSwitch, record);
}

void ExpPedalAssignments::addExpAssignment(ExpPedalAssignmentType::Type assignmentType, NodeId nodeId,
                                           AbstractParameter* parameter) {
    const auto pedal = deviceType(assignmentType);
    if (!pedal) {
        logWarning("Parameter assignment for a list that does not exist");
        return;
    }
    // A new parameter joins the sweep mode of the list: its first row's auto-on and live mode.
    int expAutoOn = 0;
    bool liveMode = false;
    if (auto* paramList = qobject_cast<ExpPedalAssignmentParamFunctionsList*>(list(assignmentType))) {
        try {
            // A value that cannot be converted ends the request here, before anything is sent.
            expAutoOn = autoOnToDevice(paramList->autoOn());
        } catch (const std::invalid_argument& error) {
            logWarning(error.what());
            return;
        }
        liveMode = paramList->liveMode();
    }
    try {
        // The record is built before the call is made, so if building throws, no request goes out.
        // The two handlers are separate because std::invalid_argument is not a std::runtime_error.
        service_->addExpPedalAssignment(
            *pedal, buildExpParamFunction(translator_, nodeId, parameter, expAutoOn, "t50", liveMode));
    } catch (const std::runtime_error& error) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::critical, error.what());
    }
}

// Adds a MIDI function with fixed starting values; only the channel comes from the caller, and it
// is passed on unchecked.
void ExpPedalAssignments::addMidiCCMessageAssignment(ExpPedalAssignmentType::Type assignmentType, int channel) {
    const auto pedal = deviceType(assignmentType);
    if (!pedal) {
        logWarning("MIDI CC assignment for a list that does not exist");
        return;
    }
    vlx::ExpMidiFunction record;
    record.channel = channel;
    record.cc = 0;
    // Heel to toe spans the full range of a MIDI controller value, 0 to 127.
    record.heel = 0;
    record.toe = 127;
    record.taper = "t50";
    auto* paramList = qobject_cast<ExpPedalAssignmentParamFunctionsList*>(list(assignmentType));
    // Live mode follows the list's first row, as for a parameter; auto-on is not carried over. For
    // the toe switch the cast gives null and live mode is false.
    record.liveMode = paramList != nullptr && paramList->liveMode();
    service_->addExpPedalAssignment(*pedal, record);
}
