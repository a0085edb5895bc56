#pragma once

// Loads presets on the device by list and place, and announces every preset load as one signal.
// A partial load (the user browses to a preset without loading it on the device) sends nothing
// and is announced at once, marked partial. Also starts the detached load of a cloud preset
// given as text.
//
// Threading: GUI thread only, emissions included (see SdkAttachment).

#include <cstddef>
#include <memory>

#include "Core/ConnectionTypes.h"
#include "Core/Selection.h"

#include <QObject>
#include <QString>

namespace vlx {
class BrevikStomp;
class PresetInterface;
} // namespace vlx
class PresetRequests;
class SdkAttachment;

class PresetsLoadingAdapter : public QObject {
    Q_OBJECT

public:
    explicit PresetsLoadingAdapter(QObject* parent = nullptr);
    ~PresetsLoadingAdapter() override;

    void setStomp(vlx::BrevikStomp* stomp);
    // The same, on a preset interface and its requests directly (the tests' seam).
    void attach(vlx::PresetInterface* notifications, PresetRequests* requests);

    // `list` is one of the six lists Factory (1) to Setlists (6); any other value, or no device,
    // does nothing.
    void loadPreset(Selection::Choice list, int index, bool partially);
    void auditionCloudPreset(const QString& presetText);

    std::size_t subscriptionCount() const;

Q_SIGNALS:
    void presetLoaded(LoadedPresetInfo loadedPresetInfo);

private:
    void subscribe();

    std::unique_ptr<SdkAttachment> attachment_;
};
