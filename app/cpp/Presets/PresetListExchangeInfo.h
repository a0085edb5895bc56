#pragma once

#include <cstdint>
#include <vector>

#include <QList>
#include <QMetaType>
#include <QString>

// One row of a preset list as the list models, the preset-list selector and the screens exchange
// it. QML passes it along without reading its fields.
struct PresetListExchangeInfo {
    static constexpr int kPresetRowSceneSlot = 8; // the base scene: a preset row, not a scene row

    QString id; // a new UUID text per list entry; empty for placeholders
    QString name;
    bool isEmpty = false;
    int listIndex = 0;    // 0-based position among the presets of the list; -1 on scene rows
    int displayIndex = 0; // the slot shown to the user; -1 on scene rows
    std::vector<QString> sceneNames;
    int sceneSlot = kPresetRowSceneSlot;
    std::uint32_t activeColor = 0;
    std::uint32_t inactiveColor = 0;
    bool scenesRevealed = false;
};

Q_DECLARE_METATYPE(PresetListExchangeInfo)

// Registers the preset lists' value types under the names their signals and invokables spell
// (Selection::Choice, PresetListExchangeInfo, QList<PresetListExchangeInfo>, std::vector<int>).
// Idempotent; the preset objects call it on construction, on the GUI thread.
void registerPresetMetaTypes();
