#pragma once

// The application-side model of the device's front panel: twelve controls (ten footswitches
// with a screen, an LED ring and an encoder each; two knobs with a screen and an encoder), which
// exist while a front panel is connected. The controls pass the on-screen items' screen, colour
// and tempo requests to the front-panel connector and turn its encoder events into signals.
//
// GUI thread only: the connector's events arrive through queued connections. The connector is
// held as a guarded QObject and reached through its Qt interface id on every call, so a connector
// destroyed meanwhile only makes the sends do nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

#include <QObject>
#include <QPointer>
#include <QString>

// A display brightness level, 0 to 31.
class FrontPanelBrightness {
public:
    static constexpr std::uint32_t kMaxLevel = 31;

    // A level above 31 is logged (critical, Backend) and held as 31.
    explicit FrontPanelBrightness(std::uint32_t level);
    // x × 31 cut toward zero. A negative or NaN value gives 0, never full brightness; above 1
    // the level is out of range as above.
    static FrontPanelBrightness fromNormalized(float normalized);

    std::uint32_t level() const { return level_; }

private:
    std::uint32_t level_;
};

class FrontPanelScreen : public QObject {
    Q_OBJECT

public:
    FrontPanelScreen(QObject* connector, std::uint32_t address);
    void setScreen(std::uint32_t layout, const QString& top, const QString& bottom);
    std::uint32_t address() const { return address_; }

private:
    QPointer<QObject> connector_;
    std::uint32_t address_;
};

class FrontPanelLedRing : public QObject {
    Q_OBJECT

public:
    FrontPanelLedRing(QObject* connector, std::uint32_t address);
    void setColor(std::uint32_t color);
    void setTempo(std::uint32_t periodMs);
    std::uint32_t address() const { return address_; }

private:
    QPointer<QObject> connector_;
    std::uint32_t address_;
};

class FrontPanelEncoder : public QObject {
    Q_OBJECT

public:
    // Subscribes to the connector's encoder events and re-emits those of its own address.
    FrontPanelEncoder(std::uint32_t address, IFrontPanelConnector* connector);
    std::uint32_t address() const { return address_; }

Q_SIGNALS:
    void pressed();
    void held();
    void released();
    void turned(int angle);

private:
    std::uint32_t address_;
};

class FrontPanelControl : public QObject {
    Q_OBJECT

public:
    // Control ids 0 to 9 are the footswitches (with an LED ring), 10 and 11 the knobs.
    FrontPanelControl(std::uint32_t id, QObject* connectorObject, IFrontPanelConnector* connector);
    ~FrontPanelControl() override;

    FrontPanelScreen* screen() { return &screen_; }
    FrontPanelEncoder* encoder() { return &encoder_; }
    // None for the knobs.
    FrontPanelLedRing* ledRing() { return ledRing_.get(); }

private:
    FrontPanelScreen screen_;
    FrontPanelEncoder encoder_;
    std::unique_ptr<FrontPanelLedRing> ledRing_;
};

class FrontPanel : public QObject {
    Q_OBJECT

public:
    static constexpr std::uint32_t kFootswitchCount = 10;
    static constexpr std::uint32_t kFirstKnobId = 10;
    static constexpr std::uint32_t kKnobCount = 2;

    explicit FrontPanel(QObject* parent = nullptr);
    ~FrontPanel() override;

    // Attaches the panel to a connector object implementing IFrontPanelConnector (non-null).
    // Attaching again first drops the earlier subscriptions, so each event has one.
    void setConnector(QObject* connector);

    bool isConnected() const { return !knobs_.empty() && !footswitches_.empty(); }
    std::vector<FrontPanelControl*> footswitches() const { return footswitches_; }
    std::vector<FrontPanelControl*> knobs() const { return knobs_; }

    void setBrightness(FrontPanelBrightness brightness);
    void setFlag(bool flag);

Q_SIGNALS:
    void connectedChanged(bool value);
    void lightingChanged(float value);
    void dualEncodersPressed(int index1, int index2);
    void dualEncodersHeld(int index1, int index2);

private:
    IFrontPanelConnector* connector() const;
    void createControls();
    void deleteControls();

    QPointer<QObject> connector_;
    std::vector<FrontPanelControl*> knobs_;       // owned
    std::vector<FrontPanelControl*> footswitches_; // owned
};
