/*
 * Turns the device's list, move, favourite and scene events into edits of four preset models.
 * Whole lists pass through rowsOf, which numbers the rows and replaces a model's content, while
 * entry events patch a copy of a row and write it back. The favourites are built from the rows of
 * the user list, so that list has to be there first. Scene events do not say which preset they
 * belong to: their row is found through the record kept by onPresetLoaded, so a load must be
 * handled before the scene events that follow it.
 */
#include "Presets/PresetListSelector.h"

#include <QQmlEngine>
#include <QUuid>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Logging/AppLogger.h"

namespace {

// The name alone decides, compared exactly and case-sensitively, so a preset that carries this
// name counts as empty whatever it holds.
bool isEmptyName(const QString& name) {
    return name == QStringLiteral("Empty");
}

// The rows of a device list: its element 0 is not a preset, element k is display index k.
QList<PresetListExchangeInfo> rowsOf(const std::vector<vlx::PresetDisplayData>& list) {
    // The two numbers of a row differ by one: listIndex is the zero-based position, displayIndex
    // the device's slot. A list of three elements gives two rows, (0, 1) and (1, 2). A list with
    // no element, or with element 0 alone, gives no rows.
    QList<PresetListExchangeInfo> rows;
    for (std::size_t element = 1; element < list.size(); ++element) {
        PresetListExchangeInfo row;
        row.id = QUuid::createUuid().toString();
        row.name = QString::fromStdString(list[element].displayName);
        row.isEmpty = isEmptyName(row.name);
        row.listIndex = static_cast<int>(element) - 1;
        row.displayIndex = static_cast<int>(element);
        row.activeColor = list[element].activeColor;
        row.inactiveColor = list[element].inactiveColor;
        rows.append(row);
    }
    return rows;
}

} // namespace

// The scene callbacks look up the target models when the event arrives, not when they are
// subscribed, so they follow whichever preset was loaded last.
PresetListSelector::PresetListSelector(IPresetsManager* presetsManager, IScenesManager* scenesManager, QObject* parent)
    : QObject(parent), presetsManager_(presetsManager), scenesManager_(scenesManager) {
    registerPresetMetaTypes();
    for (PresetsModel* model : {&my_, &favorite_, &factory_, &cloud_}) {
        // QML may take ownership of a parentless QObject returned from an invokable such as
        // getPresetsModel and delete it. The models are members of the selector, so ownership is
        // pinned to C++.
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    }
    cloud_.setMaximumListSize(kCloudListSize);

    presetsManager_->subscribeNextEmptyPresetSlotReceived(this,
                                                          [this](int slot) { Q_EMIT nextEmptySlotReceived(slot); });
    scenesManager_->subscribeSceneListResponse(this, [this](std::vector<std::string> names) { onSceneList(names); });
    scenesManager_->subscribeSceneCreated(this, [this](vlx::SceneSlot slot, QString name) {
        for (PresetsModel* model : modelsOfLastLoadedPreset()) {
            model->addPresetScene(lastLoadedSlot(), static_cast<int>(slot), name);
        }
    });
    scenesManager_->subscribeSceneNameChanged(this, [this](vlx::SceneSlot slot, QString name) {
        for (PresetsModel* model : modelsOfLastLoadedPreset()) {
            model->renamePresetScene(lastLoadedSlot(), static_cast<int>(slot), name);
        }
    });
    scenesManager_->subscribeSceneDeleted(this, [this](vlx::SceneSlot slot) {
        for (PresetsModel* model : modelsOfLastLoadedPreset()) {
            model->removePresetScene(lastLoadedSlot(), static_cast<int>(slot));
        }
    });
}

// The rows are returned by value, so a caller can keep them while the model changes. A choice
// without a model gives an empty list.
QList<PresetListExchangeInfo> PresetListSelector::getPresets(Selection::Choice choice) {
    PresetsModel* model = getPresetsModel(choice);
    return model != nullptr ? model->getPresetsWithoutScenes() : QList<PresetListExchangeInfo>{};
}

void PresetListSelector::getNextEmptySlot(uint afterSlot) {
    presetsManager_->getNextEmptyPresetSlot(afterSlot);
}

PresetsModel* PresetListSelector::getPresetsModel(Selection::Choice selection) {
    switch (selection) {
    case Selection::Factory:
        return &factory_;
    case Selection::My:
        return &my_;
    case Selection::Favorite:
        return &favorite_;
    case Selection::Cloud:
        return &cloud_;
    default:
        return nullptr;
    }
}

// In the favourites the display index is the user slot, not the position in the list, so the
// question there is whether that user preset is a favourite.
bool PresetListSelector::containsDisplayIndex(Selection::Choice presetType, int displayIndex) {
    const QList<PresetListExchangeInfo> rows = getPresets(presetType);
    return std::any_of(rows.begin(), rows.end(),
                       [displayIndex](const PresetListExchangeInfo& row) { return row.displayIndex == displayIndex; });
}

void PresetListSelector::onUserPresetListUpdated(std::vector<vlx::PresetDisplayData> userPresets) {
    my_.resetList(rowsOf(userPresets));
}

void PresetListSelector::onFactoryPresetsListUpdated(std::vector<vlx::PresetDisplayData> factoryPresets) {
    factory_.resetList(rowsOf(factoryPresets));
}

void PresetListSelector::onCloudPresetListUpdated(std::vector<vlx::PresetDisplayData> cloudPresets) {
    cloud_.resetList(rowsOf(cloudPresets));
}

// Element 0 is skipped as in rowsOf, and each further element holds the user slot of one
// favourite.
void PresetListSelector::onFavoritePresetListUpdated(std::vector<uint> favoritePresets) {
    // Favourites only name user slots; without the user list they would all be placeholders, so
    // both lists are asked for again, twice in a row at most. Any arrival that builds the view (the
    // third empty one or one with the user list there) ends the run, so the next run gets both tries.
    if (my_.isEmpty()) {
        // The counter is raised before the test. With the user list still empty, the first and
        // second arrivals see 0 and 1 and ask again; the third sees 2 and falls through to build
        // placeholder rows.
        const int before = favoriteRetries_++;
        if (before < kFavoriteRetries) {
            AppLogger::instance().log(
                LogCategory::Generic, spdlog::level::warn,
                "Favorite presets received, but My Presets list is empty. Requesting both lists again. Try " +
                    std::to_string(favoriteRetries_) + "/" + std::to_string(kFavoriteRetries));
            presetsManager_->requestPresetLists();
            return;
        }
    }
    favoriteRetries_ = 0;
    const QList<PresetListExchangeInfo> user = my_.getPresetsWithoutScenes();
    QList<PresetListExchangeInfo> rows;
    for (std::size_t element = 1; element < favoritePresets.size(); ++element) {
        const int userSlot = static_cast<int>(favoritePresets[element]);
        const int position = static_cast<int>(element) - 1;
        PresetListExchangeInfo row;
        // Slots count from 1 and the user rows from 0, so slot 12 reads user[11]. The lower bound
        // also keeps slot 0 from becoming index -1.
        if (userSlot >= 1 && userSlot <= user.size()) {
            row = user[userSlot - 1];
        } else {
            row.name = QStringLiteral("Undefined");
            row.displayIndex = userSlot;
        }
        // The row copied from the user list still has its position there, so it is replaced by the
        // position among the favourites. displayIndex stays the user slot.
        row.listIndex = position;
        rows.append(row);
    }
    favorite_.resetList(rows);
}

void PresetListSelector::onPresetListEntriesChanged(std::vector<vlx::PresetSlot> listEntries) {
    for (const vlx::PresetSlot& entry : listEntries) {
        if (entry.listType != vlx::PresetListType::UserPresets) {
            continue;
        }
        const int listIndex = static_cast<int>(entry.slot) - 1;
        // entryAt hands out a copy, so the changes below reach the model only through
        // updatePresetEntry. Fields not set here, such as the id and the scene names, keep their
        // values.
        std::optional<PresetListExchangeInfo> row = my_.entryAt(listIndex);
        if (!row) {
            continue;
        }
        row->name = QString::fromStdString(entry.displayName);
        row->displayIndex = static_cast<int>(entry.slot);
        row->isEmpty = isEmptyName(row->name);
        row->activeColor = entry.activeColor;
        row->inactiveColor = entry.inactiveColor;
        my_.updatePresetEntry(listIndex, *row, false);
    }
    // Sent once after the loop, so a batch of changed entries leads to one notification here
    // rather than one for each entry.
    Q_EMIT my_.updated(false);
    Q_EMIT listEntriesChanged(Selection::My);
}

void PresetListSelector::onFavoriteListEntriesChanged(std::vector<vlx::FavoriteSlot> listEntries) {
    for (const vlx::FavoriteSlot& entry : listEntries) {
        const int listIndex = static_cast<int>(entry.favoriteSlot) - 1;
        std::optional<PresetListExchangeInfo> row = favorite_.entryAt(listIndex);
        if (!row) {
            continue;
        }
        row->name = QString::fromStdString(entry.displayName);
        // A favourite entry carries two slots: favoriteSlot finds the row, userSlot says which
        // user preset it now shows.
        row->displayIndex = static_cast<int>(entry.userSlot);
        row->isEmpty = isEmptyName(row->name);
        row->activeColor = entry.activeColor;
        row->inactiveColor = entry.inactiveColor;
        favorite_.updatePresetEntry(listIndex, *row, false);
    }
    Q_EMIT favorite_.updated(false);
    Q_EMIT listEntriesChanged(Selection::Favorite);
}

void PresetListSelector::onPresetMoved(uint oldSlot, uint newSlot) {
    // movePreset takes the display index of the row and the zero-based target position. Moving
    // slot 5 to slot 2 passes 5 and 1.
    my_.movePreset(static_cast<int>(oldSlot), static_cast<int>(newSlot) - 1, true);
}

void PresetListSelector::onFavoritePresetMoved(uint oldSlot, uint newSlot) {
    // The event gives favourite slots, but movePreset finds a row by display index, which here is
    // the user slot, so it is looked up first. If favourite 3 shows user slot 12 and moves to 1,
    // entryAt(2) yields 12 and the call is movePreset(12, 0).
    const std::optional<PresetListExchangeInfo> row = favorite_.entryAt(static_cast<int>(oldSlot) - 1);
    if (row) {
        favorite_.movePreset(row->displayIndex, static_cast<int>(newSlot) - 1, true);
    }
}

void PresetListSelector::onFavoritePresetAdded(uint favoriteSlot, uint userSlot, vlx::PresetDisplayData displayData) {
    PresetListExchangeInfo row;
    row.name = QString::fromStdString(displayData.displayName);
    row.isEmpty = isEmptyName(row.name);
    row.listIndex = static_cast<int>(favoriteSlot) - 1;
    row.displayIndex = static_cast<int>(userSlot);
    // The event brings no scene names, so they are taken from the user row. Without one the
    // favourite starts with no scenes.
    if (const auto user = my_.entryAtDisplayIndex(static_cast<int>(userSlot))) {
        row.sceneNames = user->sceneNames;
    }
    row.activeColor = displayData.activeColor;
    row.inactiveColor = displayData.inactiveColor;
    favorite_.appendPreset(row);
    // The loaded preset may have its scenes on show already, so its new favourite row reveals them
    // too.
    if (userSlot == lastLoaded_.presetSlot) {
        favorite_.revealPresetScenes(userSlot);
    }
}

void PresetListSelector::onFavoritePresetRemoved(uint, uint userSlot) {
    // The row is found by its user slot; the favourite slot in the event is not used.
    favorite_.removePresetAt(static_cast<int>(userSlot), false);
    Q_EMIT listEntriesChanged(Selection::Favorite);
}

void PresetListSelector::onCloudPresetAdded(vlx::PresetDisplayData displayData) {
    PresetListExchangeInfo row;
    row.id = QUuid::createUuid().toString();
    row.name = QString::fromStdString(displayData.displayName);
    row.isEmpty = isEmptyName(row.name);
    // A new download becomes the first row of the cloud list, hence position 0 and display index
    // 1.
    row.listIndex = 0;
    row.displayIndex = 1;
    row.activeColor = displayData.activeColor;
    row.inactiveColor = displayData.inactiveColor;
    cloud_.insertPreset(row, true);
}

void PresetListSelector::onCloudPresetRemoved(uint presetSlot) {
    cloud_.removePresetAt(static_cast<int>(presetSlot), true);
    Q_EMIT listEntriesChanged(Selection::Cloud);
}

void PresetListSelector::onPresetLoaded(LoadedPresetInfo loadedPresetInfo) {
    // Compared with the previous load, so lastLoaded_ must be overwritten only afterwards. A full
    // load from the same tab leaves the revealed scenes as they are.
    if (loadedPresetInfo.partially || loadedPresetInfo.tabType != lastLoaded_.tabType) {
        for (PresetsModel* model : {&my_, &favorite_, &factory_, &cloud_}) {
            model->hideAllPresetScenes();
        }
    }
    lastLoaded_ = loadedPresetInfo;
}

std::vector<PresetsModel*> PresetListSelector::modelsOfLastLoadedPreset() {
    switch (lastLoaded_.tabType) {
    case vlx::TabType::CloudPresets:
        return {&cloud_};
    case vlx::TabType::FactoryPresets:
        return {&factory_};
    default:
        return {&my_, &favorite_}; // a user preset shows in both
    }
}

void PresetListSelector::onSceneList(const std::vector<std::string>& names) {
    // Cloud rows receive their scene names but are not revealed, whatever the setting says.
    const bool reveal = revealScenesOnPresetLoad_ && lastLoaded_.tabType != vlx::TabType::CloudPresets;
    for (PresetsModel* model : modelsOfLastLoadedPreset()) {
        // The names go in before the reveal, so that the row opens with the new scenes and not the
        // old ones.
        model->setPresetScenes(lastLoadedSlot(), names);
        if (reveal) {
            model->revealPresetScenes(lastLoaded_.presetSlot);
        }
    }
}
