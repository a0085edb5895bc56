#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QList>
#include <QString>

#include "Presets/PresetListExchangeInfo.h"
#include "UiModels/StompListModel.h"

// One preset list tab as the screens show it: a row per preset, and, below at most one preset at
// a time, a row per scene of that preset (its scenes are then "revealed"). Presets are addressed
// by display index (the slot shown) or list index (the position among the presets); scene rows
// carry -1 for both.
//
// Invariants: scene rows follow their preset directly, in slot order; at most one preset has its
// scenes revealed; every preset's list index is its position among the presets.
//
// GUI thread only. The owner keeps ownership; the QML engine never deletes it.
class PresetsModel : public StompListModel {
    Q_OBJECT
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    enum PresetRole {
        NameRole = 0,
        IdRole = Qt::UserRole,
        IsEmptyRole,
        ListIndexRole,
        DisplayIndexRole,
        SceneSlotRole,
        IsSceneRole,
        PrevSceneRole,
        NextSceneRole
    };
    Q_ENUM(PresetRole)

    explicit PresetsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int size() const { return rowCount(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    // True while any preset slot of the list is empty.
    bool hasEmptySlots() const override;

    Q_INVOKABLE void resetList(QList<PresetListExchangeInfo> presets);
    Q_INVOKABLE void clear();
    Q_INVOKABLE QString getListItemName(int row) const override;
    Q_INVOKABLE int getDisplayIndex(int row) const;
    Q_INVOKABLE int getListIndexByDisplayIndex(int displayIndex) const;
    // The neighbouring presets, cyclic; -1 when no row has the display index.
    Q_INVOKABLE int getPresetDisplayIndexBefore(int displayIndex) const;
    Q_INVOKABLE int getPresetDisplayIndexAfter(int displayIndex) const;
    Q_INVOKABLE void revealPresetScenes(uint displayIndex);
    Q_INVOKABLE void hideAllPresetScenes();
    // The presets whose name holds every word of the text (case ignored), numbered from 0, each
    // with its revealed scene rows.
    Q_INVOKABLE QList<PresetListExchangeInfo> getPresetsForFilter(QString filterText) const;
    Q_INVOKABLE QList<PresetListExchangeInfo> getAllPresets() const { return rows_; }
    Q_INVOKABLE QList<PresetListExchangeInfo> getPresetsWithoutScenes() const;
    // The rows as compact JSON: {"items": [{"id", "name", "listIndex", "displayIndex", "isScene"}]}.
    Q_INVOKABLE QString convertToDictionary() const;

    // For the preset-list selector.
    void appendPreset(const PresetListExchangeInfo& entry);
    // At the top; the presets below move one list position down (and one display index up when
    // `renumberDisplay` is set).
    void insertPreset(const PresetListExchangeInfo& entry, bool renumberDisplay);
    void removePresetAt(int displayIndex, bool renumberDisplay);
    void removeRow(int row, bool renumberDisplay);
    // Moves a preset (with its revealed scene rows) to a new list position; display indices stay.
    void movePreset(int displayIndex, int newListIndex, bool emitUpdated);
    void updatePresetEntry(int listIndex, const PresetListExchangeInfo& entry, bool emitUpdated);
    void replaceRow(int row, const PresetListExchangeInfo& entry, bool emitUpdated);
    std::optional<PresetListExchangeInfo> entryAt(int listIndex) const;
    std::optional<PresetListExchangeInfo> entryAtDisplayIndex(int displayIndex) const;
    PresetListExchangeInfo entryAtRow(int row) const;
    void addPresetScene(int displayIndex, int sceneSlot, const QString& name);
    void removePresetScene(int displayIndex, int sceneSlot);
    void renamePresetScene(int displayIndex, int sceneSlot, const QString& name);
    void setPresetScenes(int displayIndex, const std::vector<std::string>& names);

Q_SIGNALS:
    void isEmptyChanged(bool);
    void sizeChanged(int);
    void presetAppended();

private:
    bool isPresetRow(int row) const { return rows_[row].sceneSlot == PresetListExchangeInfo::kPresetRowSceneSlot; }
    int presetRowByDisplayIndex(int displayIndex) const;
    int presetRowByListIndex(int listIndex) const;
    int sceneRowsBelow(int presetRow) const;
    void emitSizeSignals();

    QList<PresetListExchangeInfo> rows_;
    bool hasRevealedScenes_ = false;
};
