/*
 * Carries edits of the global EQ page to the service and the device's reports back into the models
 * and properties. A slider or knob edit leaves the band list as levelChanged, and onLevelEdited
 * turns it into a band request or an overall gain request. In the other direction, a display-info
 * report clears the user slots, refills the levels and is compared with the built-in curves to
 * find the preset type. Slots and outputs each funnel user and device changes through one apply
 * method, which sends only what came from the user.
 */
#include "SettingsPages/GlobalEqUiSettings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QQmlEngine>

#include "Logging/AppLogger.h"
#include "SettingsPages/CheckedLookup.h"
#include "SettingsPages/StripFootswitches.h"

namespace tables = constant_tables;
using settings_pages::assignIfChanged;
using settings_pages::fuzzyEqual;

namespace {

constexpr int kDeviceBandCount = 10;
// Two reported levels closer than this are the same slider step of the device.
constexpr float kCurveTolerance = 1.0f / 240.0f;

// Called from the page's initialiser list, so a null service throws before the user slots'
// constructor subscribes through the pointer.
IGlobalEqSettingsManager* requireService(IGlobalEqSettingsManager* service) {
    if (service == nullptr) {
        throw std::invalid_argument("Settings manager can't be nullptr");
    }
    return service;
}

} // namespace

// ---- GlobalEqBandsList ----

GlobalEqBandsList::GlobalEqBandsList() {
    // Until the first display-info report every row, the overall volume included, reads as the
    // centre.
    levels_.fill(0.5f);
}

int GlobalEqBandsList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kBandCount;
}

QVariant GlobalEqBandsList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= kBandCount) {
        return {};
    }
    switch (role) {
    case NameRole:
        return tables::globalEqBandLabels.at(index.row());
    case LevelRole:
        return level(index.row());
    default:
        return {};
    }
}

bool GlobalEqBandsList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() < 0 || index.row() >= kBandCount || role != LevelRole ||
        !value.canConvert<float>()) {
        return false;
    }
    const float newLevel = value.toFloat();
    // The comparison is with the last stored level, not the last request. Since an edit here
    // stores nothing, setting the same new level twice before the device reports announces it
    // twice.
    if (fuzzyEqual(level(index.row()), newLevel)) {
        return false;
    }
    // The stored level waits for the device's display-info report.
    Q_EMIT levelChanged(static_cast<Bands>(index.row()), newLevel);
    return true;
}

Qt::ItemFlags GlobalEqBandsList::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> GlobalEqBandsList::roleNames() const {
    return {{NameRole, "name"}, {LevelRole, "level"}};
}

QVariantList GlobalEqBandsList::getSubset(uint startIndex, uint endIndex) {
    // Bounding the end and requiring start <= end bounds both. With eleven rows, 8 to 10 gives
    // three entries, while 8 to 11 and 5 to 4 give an empty list.
    if (endIndex >= static_cast<uint>(kBandCount) || endIndex < startIndex) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, "Index out of range for Eq bands. ");
        return {};
    }
    QVariantList subset;
    for (uint band = startIndex; band <= endIndex; ++band) {
        subset.append(QVariantMap{{QStringLiteral("band"), tables::globalEqBandLabels.at(static_cast<int>(band))},
                                  {QStringLiteral("level"), level(static_cast<int>(band))}});
    }
    return subset;
}

AbstractFrontPanelItem::Identifier GlobalEqBandsList::getFtswForIndex(uint index) {
    return stripFootswitchIdentifier(index);
}

void GlobalEqBandsList::setBandLevel(QString bandName, float level) {
    // NaN has to be caught before the clamp, because both comparisons in std::clamp are false for
    // it and it would pass through. Infinity is refused here too rather than clamped to an end of
    // the range.
    if (!std::isfinite(level)) {
        settings_pages::warnRefused("Global EQ band level", "it is not a number; nothing sent");
        return;
    }
    const float clamped = std::clamp(level, 0.0f, 1.0f);
    // The looked-up number serves both as index into levels_ and as Bands value, so the label
    // table must number its bands as the enum does.
    const auto band = settings_pages::deviceValueOf(tables::globalEqBandLabels, bandName);
    if (!band) {
        return;
    }
    float& stored = levels_[static_cast<std::size_t>(*band)];
    // The clamped value is compared, so a knob pushed past the end goes quiet: with 1.0 stored, a
    // level of 1.3 clamps to 1.0 and nothing is announced.
    if (fuzzyEqual(stored, clamped)) {
        return;
    }
    stored = clamped;
    Q_EMIT levelChanged(static_cast<Bands>(*band), clamped);
}

void GlobalEqBandsList::applyDisplayInfo(const GlobalEqBandLevels& bandLevels, float overallVolume) {
    levels_[Volume] = overallVolume;
    for (const auto& [band, level] : bandLevels) {
        const auto number = static_cast<int>(band);
        // The upper bound is 9, not the last row: a reported band 10 would otherwise overwrite the
        // volume stored above. Bands missing from the report keep their level.
        if (settings_pages::checkRange(number, 0, kDeviceBandCount - 1, "Global EQ band reported by the device")) {
            levels_[static_cast<std::size_t>(number)] = level;
        }
    }
    // All rows are announced, even unchanged ones, so views reread the stored level after an edit
    // that the device did not take over.
    Q_EMIT dataChanged(index(0), index(kBandCount - 1), {LevelRole});
}

// ---- GlobalEqUserSlots ----

GlobalEqUserSlots::GlobalEqUserSlots(IGlobalEqSettingsManager* service) : service_(service) {
    service_->subscribeUserEqStateChanged(this, [this](vlx::UserEq slot) {
        const auto number = static_cast<int>(slot);
        // apply indexes active_ without a check of its own, so the reported number is checked
        // first.
        if (settings_pages::checkRange(number, 0, kSlotCount - 1, "User EQ slot reported by the device")) {
            apply(number, true, Origin::Device);
        }
    });
}

void GlobalEqUserSlots::saveToSlot(int slotIndex) {
    if (slotIndex >= 0 && slotIndex < kSlotCount) {
        service_->saveGlobalUserEq(static_cast<vlx::UserEq>(slotIndex));
    }
}

void GlobalEqUserSlots::reset() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // apply sends activations only, so clearing with Origin::User causes no request.
        apply(slot, false, Origin::User);
    }
}

void GlobalEqUserSlots::apply(int slot, bool value, Origin origin) {
    // Choosing the slot that is already active ends here, with no signal and no request.
    if (active_[static_cast<std::size_t>(slot)] == value) {
        return;
    }
    active_[static_cast<std::size_t>(slot)] = value;
    announce(slot, value);
    // With slot 0 active, a user's choice of slot 2 emits user3StateChanged(true), then
    // user1StateChanged(false), then sends slot 2. A listener to the first signal still sees both
    // flags set. When a slot is being cleared, the loop finds nothing, as at most one was active.
    for (int other = 0; other < kSlotCount; ++other) {
        if (other != slot && active_[static_cast<std::size_t>(other)]) {
            active_[static_cast<std::size_t>(other)] = false;
            announce(other, false);
        }
    }
    if (origin == Origin::User && value) {
        service_->setGlobalUserEq(static_cast<vlx::UserEq>(slot));
    }
}

void GlobalEqUserSlots::announce(int slot, bool value) {
    switch (slot) {
    case 0:
        Q_EMIT user1StateChanged(value);
        break;
    case 1:
        Q_EMIT user2StateChanged(value);
        break;
    case 2:
        Q_EMIT user3StateChanged(value);
        break;
    default:
        Q_EMIT user4StateChanged(value);
        break;
    }
}

// ---- GlobalEqUiSettings ----

GlobalEqUiSettings::GlobalEqUiSettings(IGlobalEqSettingsManager* service)
    : service_(requireService(service)), userSlots_(service_) {
    // Placeholder names, USER 1 to USER 4, shown until the device reports its own.
    for (int slot = 0; slot < GlobalEqUserSlots::kSlotCount; ++slot) {
        userEqNames_[static_cast<std::size_t>(slot)] = QStringLiteral("USER %1").arg(slot + 1);
    }
    // Both objects are members of the page, so the QML engine must not delete them.
    QQmlEngine::setObjectOwnership(&bands_, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&userSlots_, QQmlEngine::CppOwnership);
    // A direct connection runs onLevelEdited inside the emit, so the request is made before
    // setData or setBandLevel returns.
    connect(&bands_, &GlobalEqBandsList::levelChanged, this, &GlobalEqUiSettings::onLevelEdited, Qt::DirectConnection);
    service_->subscribeGlobalEqDisplayInfoChanged(this,
                                                  [this](const GlobalEqBandLevels& bandLevels, float overallVolume) {
                                                      onDisplayInfo(bandLevels, overallVolume);
                                                  });
    service_->subscribeUserEqNamesChagned(this, [this](const std::string& name1, const std::string& name2,
                                                       const std::string& name3, const std::string& name4) {
        userEqNames_ = {QString::fromStdString(name1), QString::fromStdString(name2), QString::fromStdString(name3),
                        QString::fromStdString(name4)};
        Q_EMIT userEqNamesChanged();
    });
    service_->subscribeEqChannelStateChanged(this, [this](vlx::MixerOutputID output, bool value) {
        // Device output 0 is the first output; every other number counts as the second. Passing
        // false keeps a report from being sent back as a request.
        applyOutput(static_cast<int>(output) == 0 ? 0 : 1, value, false);
    });
}

GlobalEqUiSettings::EqPresetType GlobalEqUiSettings::recogniseCurve(const GlobalEqBandLevels& bandLevels) {
    // Together with the in-order check below, this makes sure that bands 0 to 9 are each present
    // once. A shorter or longer report is custom at once.
    if (bandLevels.size() != static_cast<std::size_t>(kDeviceBandCount)) {
        return EqPresetType::EqCustom;
    }
    for (const auto& [type, curve] : tables::globalEqPresetLevels) {
        bool matches = true;
        int band = 0;
        for (const auto& [reportedBand, level] : bandLevels) {
            // 1/240 is about 0.0042, so against a curve level of 0.5 a reported 0.503 matches and
            // 0.505 does not. The negated comparison also makes a NaN level a mismatch.
            if (static_cast<int>(reportedBand) != band ||
                !(std::fabs(level - curve[static_cast<std::size_t>(band)]) < kCurveTolerance)) {
                matches = false;
                break;
            }
            ++band;
        }
        if (matches) {
            return static_cast<EqPresetType>(type);
        }
    }
    return EqPresetType::EqCustom;
}

void GlobalEqUiSettings::setPresetType(EqPresetType type) {
    const auto* curve = tables::globalEqPresetLevels.find(static_cast<int>(type));
    if (curve == nullptr) {
        return; // EqCustom has no curve
    }
    // Only the ten bands are sent; the overall gain stays as it is. The type is not compared with
    // the current one, so picking the same curve again resends all its levels.
    for (int band = 0; band < kDeviceBandCount; ++band) {
        service_->setGlobalEqBandLevel(static_cast<vlx::BVSGlobalEQBands>(band),
                                       (*curve)[static_cast<std::size_t>(band)]);
    }
}

void GlobalEqUiSettings::setOutput1(bool value) {
    applyOutput(0, value, true);
}

void GlobalEqUiSettings::setOutput2(bool value) {
    applyOutput(1, value, true);
}

void GlobalEqUiSettings::setUserEqName(int slot, QString name) {
    if (slot >= 0 && slot < GlobalEqUserSlots::kSlotCount) {
        service_->setUserEqName(static_cast<vlx::UserEq>(slot), name.toStdString());
    }
}

void GlobalEqUiSettings::onLevelEdited(GlobalEqBandsList::Bands band, float level) {
    // Volume is not a device band and has its own request. The other values, 0 to 9, convert to
    // the device's band enumeration by number.
    if (band == GlobalEqBandsList::Volume) {
        service_->setGlobalEqOverallGain(level);
    } else {
        service_->setGlobalEqBandLevel(static_cast<vlx::BVSGlobalEQBands>(band), level);
    }
}

void GlobalEqUiSettings::onDisplayInfo(const GlobalEqBandLevels& bandLevels, float overallVolume) {
    // A new curve ends any user slot; the device's next slot report sets the active one again.
    userSlots_.reset();
    bands_.applyDisplayInfo(bandLevels, overallVolume);
    // The curve is matched against the report itself, not against levels_, so a report with a band
    // outside the ten yields EqCustom even though its valid levels were stored.
    if (assignIfChanged(presetType_, recogniseCurve(bandLevels))) {
        Q_EMIT presetTypeChanged(presetType_);
    }
}

void GlobalEqUiSettings::applyOutput(int output, bool value, bool fromUser) {
    bool& stored = output == 0 ? output1_ : output2_;
    // After a user's change is stored, a device report of the same value stops here, with no
    // second signal.
    if (!assignIfChanged(stored, value)) {
        return;
    }
    if (output == 0) {
        Q_EMIT output1Changed(value);
    } else {
        Q_EMIT output2Changed(value);
    }
    if (fromUser) {
        service_->setChannelGlobalEqState(static_cast<vlx::MixerOutputID>(output), value);
    }
}
