#pragma once

// On-screen items placed over the device's front-panel controls. An item attached to a control
// of the FrontPanel writes its screen, lights its LED ring and re-emits its encoder's events
// while enabled. The items draw nothing themselves.
//
// GUI thread only; QML creates and destroys the items, which never own the panel or controls.

#include "FrontPanel/FrontPanel.h"

#include <QQuickItem>

class AbstractFrontPanelItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(FrontPanel* frontPanel READ frontPanel WRITE setFrontPanel NOTIFY frontPanelChanged)
    Q_PROPERTY(Identifier attachedTo READ attachedTo WRITE setAttachedTo NOTIFY identifierChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged STORED false)

public:
    enum class Identifier {
        None = 0,
        Footswitch0 = 1,
        Footswitch1 = 2,
        Footswitch2 = 3,
        Footswitch3 = 4,
        Footswitch4 = 5,
        Footswitch5 = 6,
        Footswitch6 = 7,
        Footswitch7 = 8,
        Footswitch8 = 9,
        Footswitch9 = 10,
        LeftKnob = 11,
        RightKnob = 12
    };
    Q_ENUM(Identifier)
    enum class Formats {
        BigCenteredFormat = 0,
        BigTopSmallBotFormat = 1,
        SmallTopSmallBotFormat = 2,
        SmallTopBigBotFormat = 3,
        BigTopInvertedSmallBotFormat = 4,
        SmallTopBigBotInvertedFormat = 5,
        SmallCenteredFormat = 6,
        BigCenteredHatchedFormat = 7,
        SmallCenteredHatchedFormat = 8,
        BigCenteredInvertedFormat = 9,
        MegaPlusCenteredFormat = 10,
        MegaMinusCenteredFormat = 11
    };
    Q_ENUM(Formats)
    enum class Colors {
        Off = 0,
        PinkFullColor = 1,
        PinkDimmedColor = 2,
        RedFullColor = 3,
        RedDimmedColor = 4,
        OrangeFullColor = 5,
        OrangeDimmedColor = 6,
        YellowFullColor = 7,
        YellowDimmedColor = 8,
        GreenFullColor = 9,
        GreenDimmedColor = 10,
        CyanFullColor = 11,
        CyanDimmedColor = 12,
        BlueFullColor = 13,
        BlueDimmedColor = 14,
        PurpleFullColor = 15,
        PurpleDimmedColor = 16,
        WhiteFullColor = 17,
        WhiteDimmedColor = 18
    };
    Q_ENUM(Colors)

    explicit AbstractFrontPanelItem(QQuickItem* parent = nullptr);
    ~AbstractFrontPanelItem() override;

    FrontPanel* frontPanel() const { return frontPanel_; }
    void setFrontPanel(FrontPanel* panel);
    Identifier attachedTo() const { return attachedTo_; }
    void setAttachedTo(Identifier id);
    bool connected() const;

    // Each acts only while connected, enabled and attached; QML calls reach the subclass's
    // version. A value outside its enumeration is refused with a warning and sends nothing.
    Q_INVOKABLE virtual void setScreen(Formats fmt, QString str1, QString str2 = QString());
    Q_INVOKABLE virtual void setColor(Colors color);
    Q_INVOKABLE virtual void setTempo(uint tempoMs);
    // Re-sends the item's state to its control; nothing here.
    virtual void refreshPanel() {}

Q_SIGNALS:
    void frontPanelChanged(FrontPanel* panel);
    void identifierChanged(Identifier id);
    void connectedChanged(bool connected);
    void pressed();
    void held();
    void released();
    void turned(int angle);
    void dualEncodersPressed(int address1, int address2);
    void dualEncodersHeld(int address1, int address2);

protected:
    bool canSend() const;

private:
    void attachToControl();
    void detachFromControl();

    QPointer<FrontPanel> frontPanel_;
    QPointer<FrontPanelControl> control_;
    Identifier attachedTo_ = Identifier::None;
};

class FrontPanelItem : public AbstractFrontPanelItem {
    Q_OBJECT
    Q_PROPERTY(Formats format MEMBER format_ NOTIFY formatChanged)
    Q_PROPERTY(QString topText MEMBER topText_ NOTIFY topTextChanged)
    Q_PROPERTY(QString botText MEMBER botText_ NOTIFY botTextChanged)
    Q_PROPERTY(Colors color MEMBER color_ NOTIFY colorChanged)
    Q_PROPERTY(uint tempoMs MEMBER tempoMs_ NOTIFY tempoChanged)

public:
    explicit FrontPanelItem(QQuickItem* parent = nullptr);

    void setScreen(Formats fmt, QString str1, QString str2 = QString()) override;
    void setColor(Colors color) override;
    void setTempo(uint tempoMs) override;
    void refreshPanel() override;

Q_SIGNALS:
    void formatChanged(Formats format);
    void topTextChanged(QString text);
    void botTextChanged(QString text);
    void colorChanged(Colors color);
    void tempoChanged(uint tempoMs);

private:
    Formats format_ = Formats::BigTopSmallBotFormat;
    QString topText_;
    QString botText_;
    Colors color_ = Colors::Off;
    uint tempoMs_ = 0;
};
