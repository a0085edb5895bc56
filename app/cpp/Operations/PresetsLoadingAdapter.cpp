// PresetsLoadingAdapter: the load requests, partial loads and the preset-loaded notification.

#include "Operations/SdkAttachment.h"
#include "source/Interfaces/PresetInterface.h"

#include "Operations/PresetsLoadingAdapter.h"

namespace {

// The tab a partial load of each list announces, by list number 1 to 6.
constexpr vlx::TabType kPartialLoadTabs[] = {vlx::TabType::FactoryPresets,  vlx::TabType::UserPresets,
                                             vlx::TabType::FavoritePresets, vlx::TabType::CloudPresets,
                                             vlx::TabType::Songs,           vlx::TabType::Setlists};

} // namespace

// The attachment exists from construction on, though detached, so the other methods use it without
// a null check. The types are registered before any signal can be emitted, since Qt can queue an
// argument only when its type is known to the meta-type system.
PresetsLoadingAdapter::PresetsLoadingAdapter(QObject* parent)
    : QObject(parent), attachment_(std::make_unique<SdkAttachment>()) {
    // Its signals reach the connection manager through queued connections.
    registerConnectionMetaTypes();
}

// Defined here because the header only forward-declares SdkAttachment, and unique_ptr needs the
// complete type to delete it.
PresetsLoadingAdapter::~PresetsLoadingAdapter() = default;

void PresetsLoadingAdapter::setStomp(vlx::BrevikStomp* stomp) {
    // False means the same core object again, whose subscription is still in place; subscribing
    // anyway would announce each load twice.
    if (attachment_->attachCore(stomp)) {
        subscribe();
    }
}

void PresetsLoadingAdapter::attach(vlx::PresetInterface* notifications, PresetRequests* requests) {
    if (attachment_->attach(notifications, requests)) {
        subscribe();
    }
}

void PresetsLoadingAdapter::subscribe() {
    vlx::PresetInterface* preset = attachment_->notifications();
    // A detach also counts as a change and leads here, but leaves no interface to subscribe to.
    if (preset == nullptr) {
        return;
    }
    // Capturing `this` relies on SdkAttachment: the handler runs on the GUI thread and is skipped
    // once the attachment has ended, which includes the adapter's destruction.
    attachment_->subscribe(preset->presetLoaded,
                           [this](vlx::TabType tab, unsigned int setlistSlot, unsigned int setlistSongSlot,
                                  unsigned int songSlot, unsigned int songPresetSlot, unsigned int presetSlot,
                                  bool sync) {
                               LoadedPresetInfo info;
                               info.tabType = tab;
                               info.setlistSlot = setlistSlot;
                               info.setlistSongSlot = setlistSongSlot;
                               info.songSlot = songSlot;
                               info.songPresetSlot = songPresetSlot;
                               info.presetSlot = presetSlot;
                               // Loads reported by the device are marked as full ones; only
                               // loadPreset announces partial ones.
                               info.partially = false;
                               info.sync = sync;
                               Q_EMIT presetLoaded(info);
                           });
}

std::size_t PresetsLoadingAdapter::subscriptionCount() const {
    return attachment_->subscriptionCount();
}

void PresetsLoadingAdapter::loadPreset(Selection::Choice list, int index, bool partially) {
    PresetRequests* requests = attachment_->requests();
    // The range check also protects the table lookup below: list 1 reads entry 0 and list 6 reads
    // entry 5. Without a device even a partial load is not announced.
    if (requests == nullptr || list < 1 || list > 6) {
        return;
    }
    const auto slot = static_cast<unsigned int>(index);
    // Only the tab, preset slot and partial mark are filled in; the other fields keep their
    // initial values. List 2 with index 7 announces tab UserPresets, slot 7.
    if (partially) {
        LoadedPresetInfo info;
        info.tabType = kPartialLoadTabs[list - 1];
        info.presetSlot = slot;
        info.partially = true;
        Q_EMIT presetLoaded(info);
        return;
    }
    // A full load emits nothing here. Its announcement comes from the presetLoaded notification
    // handled in subscribe().
    switch (list) {
    case Selection::Factory:
        requests->loadFactoryPreset(slot);
        break;
    case Selection::My:
        requests->loadUserPreset(slot);
        break;
    case Selection::Favorite:
        requests->loadFavoritePreset(slot);
        break;
    case Selection::Cloud:
        requests->loadCloudPreset(slot);
        break;
    case Selection::Songs:
        requests->loadSongPreset(0, 0, slot);
        break;
    // Only Setlists can arrive here, since the check above has rejected values outside 1 to 6.
    default:
        requests->loadSetlistSongPreset(0, 0, 0, 0, slot);
        break;
    }
}

// The text is converted to UTF-8 for the SDK. While detached the call does nothing.
void PresetsLoadingAdapter::auditionCloudPreset(const QString& presetText) {
    if (PresetRequests* requests = attachment_->requests()) {
        requests->loadCloudPresetDetached(presetText.toStdString());
    }
}
