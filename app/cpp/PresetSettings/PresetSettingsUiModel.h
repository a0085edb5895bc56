#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <QObject>

#include "Core/EnumWrappers.h"

// The settings of the current preset: level, spillover, the two amp-control outputs, the input
// impedance and the preset's own footswitch colours. Two sources fill it: the service's change
// reports and the whole signal-chain record of each preset load (updateFromPresetSettings). A
// write sends a request and leaves the property as it is until the device reports the value.
//
// GUI thread only; the service delivers its reports queued to this thread.
class PresetSettingsUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(float presetLevel READ presetLevel WRITE setPresetLevel NOTIFY presetLevelChanged)
    Q_PROPERTY(bool presetSpillover READ presetSpillover WRITE setPresetSpillover NOTIFY presetSpilloverChanged)
    Q_PROPERTY(bool ampControl1 READ ampControl1 WRITE setAmpControl1 NOTIFY ampControl1Changed)
    Q_PROPERTY(bool ampControl2 READ ampControl2 WRITE setAmpControl2 NOTIFY ampControl2Changed)
    Q_PROPERTY(
        InputImpedance::Value inputImpedance READ inputImpedance WRITE setInputImpedance NOTIFY inputImpedanceChanged)
    Q_PROPERTY(FootswitchColors::Rgb presetFootswitchActiveColor READ presetFootswitchActiveColor WRITE
                   setPresetFootswitchActiveColor NOTIFY presetFootswitchColorActiveChanged)
    Q_PROPERTY(FootswitchColors::Rgb presetFootswitchInactiveColor READ presetFootswitchInactiveColor WRITE
                   setPresetFootswitchInactiveColor NOTIFY presetFootswitchColorInactiveChanged)

public:
    explicit PresetSettingsUiModel(IPresetSettingsManager* service, QObject* parent = nullptr);

    float presetLevel() const { return presetLevel_; }
    bool presetSpillover() const { return presetSpillover_; }
    bool ampControl1() const { return ampControl1_; }
    bool ampControl2() const { return ampControl2_; }
    InputImpedance::Value inputImpedance() const { return inputImpedance_; }
    FootswitchColors::Rgb presetFootswitchActiveColor() const { return activeColor_; }
    FootswitchColors::Rgb presetFootswitchInactiveColor() const { return inactiveColor_; }

    // The level and the impedance are sent when they differ from the stored value (a NaN level
    // always differs), the others always. An impedance without a device text (Unknown) is logged
    // and not sent; colours pass as their numbers.
    void setPresetLevel(float level);
    void setPresetSpillover(bool value);
    void setAmpControl1(bool value);
    void setAmpControl2(bool value);
    void setInputImpedance(InputImpedance::Value value);
    void setPresetFootswitchActiveColor(FootswitchColors::Rgb color);
    void setPresetFootswitchInactiveColor(FootswitchColors::Rgb color);

    // For the footswitch functions of the current scene; always sent.
    void setSceneAmpControl1(bool value);
    void setSceneAmpControl2(bool value);

    // Applies a preset's signal-chain record, announcing each property that changed. Unlike a
    // colour report, this never emits presetFootswitchColorsChanged.
    void updateFromPresetSettings(const vlx::SignalChain& chain);

Q_SIGNALS:
    void presetLevelChanged(float);
    void presetSpilloverChanged(bool);
    void ampControl1Changed(bool);
    void ampControl2Changed(bool);
    void inputImpedanceChanged(InputImpedance::Value);
    void presetFootswitchColorActiveChanged(FootswitchColors::Rgb);
    void presetFootswitchColorInactiveChanged(FootswitchColors::Rgb);
    void presetFootswitchColorsChanged();

private:
    void applyLevel(float level);
    void applySpillover(bool value);
    void applyAmpControl1(bool value);
    void applyAmpControl2(bool value);
    void applyImpedance(const std::string& mode);
    // Each returns whether the colour changed.
    bool applyActiveColor(vlx::RgbColor color);
    bool applyInactiveColor(vlx::RgbColor color);

    IPresetSettingsManager* service_;
    float presetLevel_ = 0.0f;
    bool presetSpillover_ = false;
    bool ampControl1_ = false;
    bool ampControl2_ = false;
    InputImpedance::Value inputImpedance_ = InputImpedance::Auto;
    FootswitchColors::Rgb activeColor_ = FootswitchColors::Default;
    FootswitchColors::Rgb inactiveColor_ = FootswitchColors::Default;
};
