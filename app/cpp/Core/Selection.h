#pragma once

#include "source/Shared/PresetTabListTypes.h"

#include <QObject>

// The lists of the preset browser and its neighbouring tabs, as the screens name them
// ("Selection.Factory"). The values are fixed: the device's tab numbers map onto them.
class Selection : public QObject {
    Q_OBJECT

public:
    enum Choice {
        Undefined = 0,
        Factory = 1,
        My = 2,
        Favorite = 3,
        Cloud = 4,
        Songs = 5,
        Setlists = 6,
        IRManager = 7,
        Empty = 8
    };
    Q_ENUM(Choice)

    using QObject::QObject;

    // The list of a device tab. A tab the browser has no list for (NotSet, or a number the
    // device should not send) is logged and read as the user's list.
    static Choice fromTabType(vlx::TabType tabType);
};
