#pragma once

#include <QList>
#include <QObject>

#include "Presets/PresetListExchangeInfo.h"
#include "Core/Selection.h"

class PresetsModel;

// The preset lists as other models read them (the presets manager, the songs and footswitch
// models). Implemented by the preset-list selector; GUI thread only.
class PresetsProvider {
public:
    // The preset rows (no scene rows) of the factory, user, favourite or cloud list; an empty list
    // for every other choice.
    virtual QList<PresetListExchangeInfo> getPresets(Selection::Choice choice) = 0;
    // The list of downloaded cloud presets.
    virtual PresetsModel* myDownloadsList() = 0;

protected:
    ~PresetsProvider() = default; // never deleted through this interface
};

// The selector answers a cast by this name, so that models handed it as a QObject reach the lists.
Q_DECLARE_INTERFACE(PresetsProvider, "PresetsProvider")
