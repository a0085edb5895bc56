#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <optional>
#include <vector>

#include <QAbstractListModel>

// The MIDI messages the current preset sends when it loads, with the one the user picked. The
// list always shows five rows (the rows past the messages are empty placeholders). Every edit is
// a request; the list follows only the device's reports. Numbers outside the MIDI ranges are
// logged and not sent.
//
// GUI thread only; the service delivers its reports queued to this thread.
class PresetMidiSettingsUiModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    Q_PROPERTY(int capacity READ capacity CONSTANT)

public:
    // The roles reuse the numbers of Qt's first six standard roles.
    enum Roles { EmptyRole, SelectedRole, ChannelRole, ProgramChangeRole, NumberRole, ValueRole };
    static constexpr int kCapacity = 5;

    explicit PresetMidiSettingsUiModel(IPresetMidiSettingsManager* service, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int size() const { return static_cast<int>(entries_.size()); }
    int capacity() const { return kCapacity; }

    // Asks for a message on `channel` with program 0 and no control change.
    Q_INVOKABLE void addAssignment(int channel);
    // Each asks for the selected message with one number replaced; nothing without a selection.
    Q_INVOKABLE void changeMidiChannel(int channel);
    Q_INVOKABLE void changeMidiPCNumber(int number);
    // 128 means no control change, which also clears the value.
    Q_INVOKABLE void changeMidiCCNumber(int number);
    Q_INVOKABLE void changeMidiCCValue(int value);
    Q_INVOKABLE void removeCurrentAssignment();
    // An index past the messages is logged and clears the selection.
    Q_INVOKABLE void select(int index);

Q_SIGNALS:
    void sizeChanged(int size);

private:
    struct Entry {
        bool empty = false;
        bool selected = false;
        int channel = 0;
        int programChange = 0;
        int number = 0;
        int value = 0;
    };

    static Entry entryFrom(const vlx::OnLoadMidiMessageFunction& message);
    std::optional<int> selectedIndex() const;
    std::optional<vlx::OnLoadMidiMessageFunction> selectedMessage() const;
    void clearSelection();
    void announceAllRows();

    void onAdded(const vlx::OnLoadMidiMessageFunction& message);
    void onChanged(unsigned int index, const vlx::OnLoadMidiMessageFunction& message);
    void onRemoved(unsigned int index);
    void onUpdated(const vlx::OnLoadMidiMsgAssignments& messages);

    IPresetMidiSettingsManager* service_;
    std::vector<Entry> entries_;
};
