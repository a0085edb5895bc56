#pragma once

// The current preset's expression-pedal assignments: one list of functions per pedal (exp 1 and
// 2), per MIDI expression input (1 and 2) and for the toe switch. Every add, remove and edit is a
// request to the assignments service; the lists change only on the device's reports.
//
// The signal-chain model holds one for the whole run. GUI thread only; the service delivers its
// reports queued to this thread.

#include "ExpressionPedals/ExpPedalFunctions.h"

#include <array>
#include <memory>
#include <vector>

#include <QAbstractListModel>

class AbstractParameter;
class IExpPedalAssignmentsManager;

// The functions of one assignment type, in the device's order. Each row's edits come out as
// `functionChanged` with the row's current index.
class ExpPedalAssignmentFunctionsList : public QAbstractListModel {
    Q_OBJECT

public:
    enum AssignmentRole { AssignmentFunctionRole = Qt::UserRole };
    Q_ENUM(AssignmentRole)

    explicit ExpPedalAssignmentFunctionsList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<std::shared_ptr<AbstractExpPedalFunction>>& functions() const { return rows_; }

    // The device's reports. A row outside the list is ignored; a record of another kind than the
    // row's object gets a new object in that row.
    void appendFunction(Translator* translator, const vlx::ExpressionPedalFunction& function);
    void setFunctionAt(int row, Translator* translator, const vlx::ExpressionPedalFunction& function);
    void removeFunctionAt(int row);
    void resetFunctions(Translator* translator, const std::vector<vlx::ExpressionPedalFunction>& functions);

    // The first row's auto-on when it is a parameter function, else Off; its live mode when it is a
    // parameter or MIDI function, else false.
    ExpAutoOn::Type autoOn() const;
    bool liveMode() const;

Q_SIGNALS:
    void assignmentFunctionsChanged(std::vector<std::shared_ptr<AbstractExpPedalFunction> >);
    void assignmentFunctionRemoved(int index);
    void functionChanged(vlx::ExpressionPedalFunction function, int functionIndex);

private:
    std::shared_ptr<AbstractExpPedalFunction> create(Translator* translator,
                                                     const vlx::ExpressionPedalFunction& function);
    void wire(std::size_t row);

    std::vector<std::shared_ptr<AbstractExpPedalFunction>> rows_;
};

// The list of one pedal or MIDI input, with the edits that apply to all of its rows.
class ExpPedalAssignmentParamFunctionsList : public ExpPedalAssignmentFunctionsList {
    Q_OBJECT

public:
    using ExpPedalAssignmentFunctionsList::ExpPedalAssignmentFunctionsList;

    // One change request per parameter row (and MIDI row for the live mode), in row order.
    Q_INVOKABLE void setAutoOn(ExpAutoOn::Type autoOn);
    Q_INVOKABLE void setLiveMode(bool active);
};

class ExpPedalAssignments : public QObject {
    Q_OBJECT
    Q_PROPERTY(ExpPedalAssignmentFunctionsList* toeSwitchAssignments READ toeSwitchAssignments CONSTANT)
    Q_PROPERTY(ExpPedalAssignmentFunctionsList* exp1Assignments READ exp1Assignments CONSTANT)
    Q_PROPERTY(ExpPedalAssignmentFunctionsList* exp2Assignments READ exp2Assignments CONSTANT)
    Q_PROPERTY(ExpPedalAssignmentFunctionsList* midiExp1Assignments READ midiExp1Assignments CONSTANT)
    Q_PROPERTY(ExpPedalAssignmentFunctionsList* midiExp2Assignments READ midiExp2Assignments CONSTANT)

public:
    static constexpr std::size_t kLists = static_cast<std::size_t>(ExpPedalAssignmentType::Type::Count);

    // `translator` (may be null) and `service` must outlive the model.
    ExpPedalAssignments(Translator* translator, IExpPedalAssignmentsManager* service);
    ~ExpPedalAssignments() override;

    // Null for Count or any other number outside the five types.
    ExpPedalAssignmentFunctionsList* list(ExpPedalAssignmentType::Type type) const;
    ExpPedalAssignmentFunctionsList* toeSwitchAssignments() const { return list(ExpPedalAssignmentType::Type::ToeSwitch); }
    ExpPedalAssignmentFunctionsList* exp1Assignments() const { return list(ExpPedalAssignmentType::Type::Exp1); }
    ExpPedalAssignmentFunctionsList* exp2Assignments() const { return list(ExpPedalAssignmentType::Type::Exp2); }
    ExpPedalAssignmentFunctionsList* midiExp1Assignments() const {
        return list(ExpPedalAssignmentType::Type::MidiExp1);
    }
    ExpPedalAssignmentFunctionsList* midiExp2Assignments() const {
        return list(ExpPedalAssignmentType::Type::MidiExp2);
    }

    Q_INVOKABLE void removeAssignment(ExpPedalAssignmentType::Type assignmentType, int assignmentIndex);
    Q_INVOKABLE void addToeSwitchAssignment(NodeId nodeId);
    // The record takes the list's auto-on and live mode and taper "t50"; a record that cannot be
    // built is logged and nothing is sent.
    Q_INVOKABLE void addExpAssignment(ExpPedalAssignmentType::Type assignmentType, NodeId nodeId,
                                      AbstractParameter* parameter);
    Q_INVOKABLE void addMidiCCMessageAssignment(ExpPedalAssignmentType::Type assignmentType, int channel);

Q_SIGNALS:
    void assignmentAdded(vlx::ExpPedalType pedalType, vlx::ExpressionPedalFunction function);
    void assignmentChanged(ExpPedalAssignmentSlot slot, vlx::ExpressionPedalFunction function);
    void assignmentRemoved(ExpPedalAssignmentSlot slot);
    void assignmentsModifiedFromAnotherDevice();

private:
    ExpPedalAssignmentFunctionsList* listOf(vlx::ExpPedalType type) const;
    void onAssignmentsUpdated(const vlx::ExpPedalAssignments& assignments);

    Translator* translator_;
    IExpPedalAssignmentsManager* service_;
    std::array<std::unique_ptr<ExpPedalAssignmentFunctionsList>, kLists> lists_;
};
