#pragma once

// The routing grid of the current preset: one row per audio source of the device, whether the
// source is active in the preset's signal-path template, and whether it feeds the headphones,
// output 1 and output 2. Refilled by every new chain; single flags follow the device's
// output-state events; a flag the user writes goes to the device at once and the device's event
// confirms it later.
//
// GUI thread only; the state events arrive there through queued connections.

#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

#include <QAbstractListModel>

class OutputsListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { InputName = Qt::UserRole + 1, InputEnabled, Headphones, Out1, Out2 };
    Q_ENUM(Roles)

    // `outputAssign` is not owned and may be null (then nothing is sent or subscribed).
    explicit OutputsListModel(IOutputAssignManager* outputAssign);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    void updateFromSignalChain(const vlx::SignalChain& chain);

private:
    struct Row {
        QString inputName;
        bool inputEnabled = false;
        bool headphones = false;
        bool out1 = false;
        bool out2 = false;
    };

    // The row whose flags row `row` shows and edits: in the microphone-only templates the
    // upper path shows the lower path's flags.
    int flagRowOf(int row) const;
    void onOutputStateChanged(bool state, vlx::OutputType source, int role);
    static bool& flagOf(Row& row, int role);
    static bool flagOf(const Row& row, int role);

    IOutputAssignManager* outputAssign_;
    std::vector<Row> rows_;
    int templateType_ = 0;
};
