#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <QObject>

#include "Core/EnumWrappers.h"

// The page of the device's global footswitch settings. Every property mirrors the device's value
// as the footswitch settings service reports it; a write sends a request and leaves the property
// as it is until the report comes back. The exception is `modeLayout`, which the screens set
// locally (the device's own mode reports overwrite it the same way).
//
// GUI thread only; the service delivers its reports queued to this thread.
class FootswitchUiSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(PresetModeLayout::Layout presetModeLayout READ presetModeLayout WRITE setPresetModeLayout NOTIFY
                   presetModeLayoutChanged)
    Q_PROPERTY(SongsModeLayout::Layout songsModeLayout READ songsModeLayout WRITE setSongsModeLayout NOTIFY
                   songsModeLayoutChanged)
    Q_PROPERTY(SongsLabelDisplay::Display songsLabelDisplay READ songsLabelDisplay WRITE setSongsLabelDisplay NOTIFY
                   songsLabelDisplayChanged)
    Q_PROPERTY(EffectsModeLayout::Layout effectsModeLayout READ effectsModeLayout WRITE setEffectsModeLayout NOTIFY
                   effectsModeLayoutChanged)
    Q_PROPERTY(ModeLayout::Layout modeLayout MEMBER modeLayout_ NOTIFY modeLayoutChanged)
    Q_PROPERTY(TapLed::Value tapLed READ tapLed WRITE setTapLed NOTIFY tapLedChanged)
    Q_PROPERTY(TapTempoMode::Mode tapTempoMode READ tapTempoMode WRITE setTapTempoMode NOTIFY tapTempoModeChanged)
    Q_PROPERTY(FootswitchColors::Rgb defaultActiveColor READ defaultActiveColor WRITE setDefaultActiveColor NOTIFY
                   defaultActiveColorChanged)
    Q_PROPERTY(FootswitchColors::Rgb defaultInactiveColor READ defaultInactiveColor WRITE setDefaultInactiveColor NOTIFY
                   defaultInactiveColorChanged)
    Q_PROPERTY(FootswitchColors::Rgb defaultPresetColor READ defaultPresetColor WRITE setDefaultPresetColor NOTIFY
                   defaultPresetColorChanged)
    Q_PROPERTY(FootswitchColors::Rgb defaultPresetColorInactive READ defaultPresetColorInactive WRITE
                   setDefaultPresetColorInactive NOTIFY defaultPresetColorInactiveChanged)
    Q_PROPERTY(SceneChangeBehavior::Behavior sceneChangeBehavior READ sceneChangeBehavior WRITE setSceneChangeBehavior
                   NOTIFY sceneChangeBehaviorChanged)
    Q_PROPERTY(bool closeTunerOnPresetLoad READ closeTunerOnPresetLoad WRITE setCloseTunerOnPresetLoad NOTIFY
                   closeTunerOnPresetLoadChanged)

public:
    // `service` must outlive the page; the subscriptions are made here, once.
    explicit FootswitchUiSettings(IFootswitchSettingsManager* service);

    PresetModeLayout::Layout presetModeLayout() const { return presetModeLayout_; }
    SongsModeLayout::Layout songsModeLayout() const { return songsModeLayout_; }
    SongsLabelDisplay::Display songsLabelDisplay() const { return songsLabelDisplay_; }
    EffectsModeLayout::Layout effectsModeLayout() const { return effectsModeLayout_; }
    ModeLayout::Layout modeLayout() const { return modeLayout_; }
    TapLed::Value tapLed() const { return tapLed_; }
    TapTempoMode::Mode tapTempoMode() const { return tapTempoMode_; }
    FootswitchColors::Rgb defaultActiveColor() const { return defaultActiveColor_; }
    FootswitchColors::Rgb defaultInactiveColor() const { return defaultInactiveColor_; }
    FootswitchColors::Rgb defaultPresetColor() const { return defaultPresetColor_; }
    FootswitchColors::Rgb defaultPresetColorInactive() const { return defaultPresetColorInactive_; }
    SceneChangeBehavior::Behavior sceneChangeBehavior() const { return sceneChangeBehavior_; }
    bool closeTunerOnPresetLoad() const { return closeTunerOnPresetLoad_; }

    // Each sends the device value of a page value that differs from the stored one; a page value
    // without a device counterpart is logged and sends nothing.
    void setPresetModeLayout(PresetModeLayout::Layout value);
    void setSongsModeLayout(SongsModeLayout::Layout value);
    void setSongsLabelDisplay(SongsLabelDisplay::Display value);
    void setEffectsModeLayout(EffectsModeLayout::Layout value);
    void setTapLed(TapLed::Value value);
    void setTapTempoMode(TapTempoMode::Mode value);
    void setDefaultActiveColor(FootswitchColors::Rgb value);
    void setDefaultInactiveColor(FootswitchColors::Rgb value);
    void setDefaultPresetColor(FootswitchColors::Rgb value);
    void setDefaultPresetColorInactive(FootswitchColors::Rgb value);
    void setSceneChangeBehavior(SceneChangeBehavior::Behavior value);
    void setCloseTunerOnPresetLoad(bool value);

Q_SIGNALS:
    void presetModeLayoutChanged(PresetModeLayout::Layout);
    void songsModeLayoutChanged(SongsModeLayout::Layout);
    void songsLabelDisplayChanged(SongsLabelDisplay::Display);
    void effectsModeLayoutChanged(EffectsModeLayout::Layout);
    void modeLayoutChanged(ModeLayout::Layout);
    void tapLedChanged(TapLed::Value);
    void tapTempoModeChanged(TapTempoMode::Mode);
    void defaultActiveColorChanged(FootswitchColors::Rgb);
    void defaultInactiveColorChanged(FootswitchColors::Rgb);
    void defaultPresetColorChanged(FootswitchColors::Rgb);
    void defaultPresetColorInactiveChanged(FootswitchColors::Rgb);
    void sceneChangeBehaviorChanged(SceneChangeBehavior::Behavior);
    void closeTunerOnPresetLoadChanged(bool);

private:
    IFootswitchSettingsManager* service_;
    PresetModeLayout::Layout presetModeLayout_ = PresetModeLayout::Unknown;
    SongsModeLayout::Layout songsModeLayout_ = SongsModeLayout::Unknown;
    SongsLabelDisplay::Display songsLabelDisplay_ = SongsLabelDisplay::Unknown;
    EffectsModeLayout::Layout effectsModeLayout_ = EffectsModeLayout::SixEffects;
    ModeLayout::Layout modeLayout_ = ModeLayout::Preset;
    TapLed::Value tapLed_ = TapLed::On;
    TapTempoMode::Mode tapTempoMode_ = TapTempoMode::Global;
    FootswitchColors::Rgb defaultActiveColor_ = FootswitchColors::RedFull;
    FootswitchColors::Rgb defaultInactiveColor_ = FootswitchColors::Off;
    FootswitchColors::Rgb defaultPresetColor_ = FootswitchColors::BlueFull;
    FootswitchColors::Rgb defaultPresetColorInactive_ = FootswitchColors::Off;
    SceneChangeBehavior::Behavior sceneChangeBehavior_ = SceneChangeBehavior::Retain;
    bool closeTunerOnPresetLoad_ = true;
};

// Published to the screens beside the footswitch settings; it carries nothing (the default
// colours use FootswitchColors::Rgb).
class DefaultFootswitchColor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};
