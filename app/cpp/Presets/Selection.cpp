/*
 * Translates the SDK's tab types into the program's own list choices, and registers with Qt the
 * types that carry presets and choices through signals and QML calls.
 */
#include "Core/Selection.h"

#include "Logging/AppLogger.h"
#include "Presets/PresetListExchangeInfo.h"

Selection::Choice Selection::fromTabType(vlx::TabType tabType) {
    switch (tabType) {
    case vlx::TabType::UserPresets:
        return My;
    case vlx::TabType::FavoritePresets:
        return Favorite;
    case vlx::TabType::CloudPresets:
        return Cloud;
    case vlx::TabType::FactoryPresets:
        return Factory;
    case vlx::TabType::Songs:
        return Songs;
    case vlx::TabType::Setlists:
        return Setlists;
    default:
        // The caller cannot tell this fallback from a real user-preset tab; only the log entry
        // shows it.
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::info,
                                  "Selection::fromTabType given unhandled enum value. Defaulting to "
                                  "Selection::Choice::My");
        return My;
    }
}

// Qt looks types up by these exact names, for instance when a call is queued.
void registerPresetMetaTypes() {
    qRegisterMetaType<Selection::Choice>("Selection::Choice");
    qRegisterMetaType<PresetListExchangeInfo>("PresetListExchangeInfo");
    qRegisterMetaType<QList<PresetListExchangeInfo>>("QList<PresetListExchangeInfo>");
    qRegisterMetaType<std::vector<int>>("std::vector<int>");
}
