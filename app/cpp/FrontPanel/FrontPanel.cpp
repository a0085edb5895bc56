#include "FrontPanel/FrontPanel.h"

#include <cmath>
#include <map>
#include <string>

#include "Logging/AppLogger.h"

namespace {

IFrontPanelConnector* connectorOf(QObject* object) {
    return object != nullptr ? qobject_cast<IFrontPanelConnector*>(object) : nullptr;
}

// Control id to screen address, and footswitch id to LED-ring address: the same numbers.
const std::map<std::uint32_t, std::uint32_t>& screenAddresses() {
    static const std::map<std::uint32_t, std::uint32_t> table = [] {
        std::map<std::uint32_t, std::uint32_t> t;
        for (std::uint32_t id = 0; id < 12; ++id) {
            t.emplace(id, id);
        }
        return t;
    }();
    return table;
}

const std::map<std::uint32_t, std::uint32_t>& ledRingAddresses() {
    static const std::map<std::uint32_t, std::uint32_t> table = [] {
        std::map<std::uint32_t, std::uint32_t> t;
        for (std::uint32_t id = 0; id < 10; ++id) {
            t.emplace(id, id);
        }
        return t;
    }();
    return table;
}

} // namespace

// ---- FrontPanelBrightness

FrontPanelBrightness::FrontPanelBrightness(std::uint32_t level) : level_(level) {
    if (level > kMaxLevel) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::critical,
                                  "The specified brightness value is out of range: " + std::to_string(level));
        level_ = kMaxLevel;
    }
}

FrontPanelBrightness FrontPanelBrightness::fromNormalized(float normalized) {
    if (!(normalized > 0.0f)) {
        return FrontPanelBrightness(0);
    }
    const float scaled = std::trunc(normalized * static_cast<float>(kMaxLevel));
    // Anything beyond the 32-bit range is out of range all the same.
    const std::uint32_t level = scaled >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(scaled);
    return FrontPanelBrightness(level);
}

// ---- Screen, LED ring, encoder, control

FrontPanelScreen::FrontPanelScreen(QObject* connector, std::uint32_t address)
    : connector_(connector), address_(address) {}

void FrontPanelScreen::setScreen(std::uint32_t layout, const QString& top, const QString& bottom) {
    const std::string bottomText = bottom.toStdString();
    const std::string topText = top.toStdString();
    if (IFrontPanelConnector* connector = connectorOf(connector_)) {
        connector->setScreen(address_, layout, topText, bottomText);
    }
}

FrontPanelLedRing::FrontPanelLedRing(QObject* connector, std::uint32_t address)
    : connector_(connector), address_(address) {}

void FrontPanelLedRing::setColor(std::uint32_t color) {
    if (IFrontPanelConnector* connector = connectorOf(connector_)) {
        connector->setColor(address_, color);
    }
}

void FrontPanelLedRing::setTempo(std::uint32_t periodMs) {
    if (IFrontPanelConnector* connector = connectorOf(connector_)) {
        connector->setTempo(address_, periodMs);
    }
}

FrontPanelEncoder::FrontPanelEncoder(std::uint32_t address, IFrontPanelConnector* connector) : address_(address) {
    if (connector == nullptr) {
        return;
    }
    connector->subscribeFrontPanelEncoderPressed(this, [this](vlx::EncoderAddress a) {
        if (a == address_) {
            Q_EMIT pressed();
        }
    });
    connector->subscribeFrontPanelEncoderHeld(this, [this](vlx::EncoderAddress a) {
        if (a == address_) {
            Q_EMIT held();
        }
    });
    connector->subscribeFrontPanelEncoderReleased(this, [this](vlx::EncoderAddress a) {
        if (a == address_) {
            Q_EMIT released();
        }
    });
    connector->subscribeFrontPanelEncoderTurned(this, [this](vlx::EncoderAddress a, int angle) {
        if (a == address_) {
            Q_EMIT turned(angle);
        }
    });
}

FrontPanelControl::FrontPanelControl(std::uint32_t id, QObject* connectorObject, IFrontPanelConnector* connector)
    : screen_(connectorObject, screenAddresses().at(id)), encoder_(id, connector) {
    const auto ring = ledRingAddresses().find(id);
    if (ring != ledRingAddresses().end()) {
        ledRing_ = std::make_unique<FrontPanelLedRing>(connectorObject, ring->second);
    }
}

FrontPanelControl::~FrontPanelControl() = default;

// ---- FrontPanel

FrontPanel::FrontPanel(QObject* parent) : QObject(parent) {}

FrontPanel::~FrontPanel() {
    for (FrontPanelControl* control : knobs_) {
        delete control;
    }
    for (FrontPanelControl* control : footswitches_) {
        delete control;
    }
}

IFrontPanelConnector* FrontPanel::connector() const {
    return connectorOf(connector_);
}

void FrontPanel::setConnector(QObject* connectorObject) {
    IFrontPanelConnector* connector = connectorOf(connectorObject);
    if (connector == nullptr) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                                  "FrontPanel::setConnector: no front-panel connector given.");
        return;
    }
    disconnect(connectorObject, nullptr, this, nullptr);
    connector->subscribeFrontPanelLightSensorChanged(this, [this](float value) { Q_EMIT lightingChanged(value); });
    connector->subscribeFrontPanelConnectedChanged(this, [this](bool connected) {
        if (connected) {
            createControls();
        } else {
            deleteControls();
        }
    });
    connector_ = connectorObject;
    connector->subscribeFrontPanelDualEncodersPressed(this, [this](vlx::EncoderAddress a, vlx::EncoderAddress b) {
        Q_EMIT dualEncodersPressed(static_cast<int>(a), static_cast<int>(b));
    });
    connector->subscribeFrontPanelDualEncodersHeld(this, [this](vlx::EncoderAddress a, vlx::EncoderAddress b) {
        Q_EMIT dualEncodersHeld(static_cast<int>(a), static_cast<int>(b));
    });
}

void FrontPanel::createControls() {
    if (isConnected()) {
        return; // a repeated connection report keeps the controls the items are attached to
    }
    IFrontPanelConnector* connector = this->connector();
    for (std::uint32_t id = kFirstKnobId; id < kFirstKnobId + kKnobCount; ++id) {
        knobs_.push_back(new FrontPanelControl(id, connector_, connector));
    }
    for (std::uint32_t id = 0; id < kFootswitchCount; ++id) {
        footswitches_.push_back(new FrontPanelControl(id, connector_, connector));
    }
    Q_EMIT connectedChanged(true);
}

void FrontPanel::deleteControls() {
    for (FrontPanelControl* control : knobs_) {
        delete control;
    }
    for (FrontPanelControl* control : footswitches_) {
        delete control;
    }
    knobs_.clear();
    footswitches_.clear();
    Q_EMIT connectedChanged(false);
}

void FrontPanel::setBrightness(FrontPanelBrightness brightness) {
    if (IFrontPanelConnector* connector = this->connector()) {
        connector->setBrightness(brightness.level());
    }
}

void FrontPanel::setFlag(bool flag) {
    if (IFrontPanelConnector* connector = this->connector()) {
        connector->setFlag(flag);
    }
}
