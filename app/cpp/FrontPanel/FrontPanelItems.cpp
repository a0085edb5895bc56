/*
 * Connects on-screen items to the controls of a front panel in both directions. Sends pass canSend
 * and further checks before they reach the control's screen or LED ring; encoder events come back
 * through connections that drop them while the item is disabled. Attaching needs a connected panel
 * and an identifier, so setAttachedTo, setFrontPanel and the panel's connectedChanged(true) can
 * each bring it about, followed by refreshPanel. The concrete item keeps its format, texts, colour
 * and tempo as members, and their change signals do the sending.
 */
#include "FrontPanel/FrontPanelItems.h"

#include <map>
#include <utility>

#include "Logging/AppLogger.h"

namespace {

void logQmlWarning(const std::string& text) {
    AppLogger::instance().log(LogCategory::QML, spdlog::level::warn, text);
}

using Identifier = AbstractFrontPanelItem::Identifier;

// Identifier to (knob list?, position in that list).
const std::map<Identifier, std::pair<bool, std::size_t>>& attachmentTable() {
    static const std::map<Identifier, std::pair<bool, std::size_t>> table = [] {
        std::map<Identifier, std::pair<bool, std::size_t>> t;
        for (int i = 0; i < 10; ++i) {
            // Footswitch0 has the value 1, so the list position is the identifier less one:
            // Footswitch3 is 4 and maps to position 3 of the footswitch list.
            t.emplace(static_cast<Identifier>(static_cast<int>(Identifier::Footswitch0) + i),
                      std::make_pair(false, static_cast<std::size_t>(i)));
        }
        t.emplace(Identifier::LeftKnob, std::make_pair(true, std::size_t{0}));
        t.emplace(Identifier::RightKnob, std::make_pair(true, std::size_t{1}));
        return t;
    }();
    return table;
}

// The screen layouts and LED colours the device takes: the same numbers as the enumerations.
constexpr int kFormatCount = 12;
// The bound checks work because both enumerations run from 0 without gaps; a new value must raise
// its count, or its sends are refused.
constexpr int kColorCount = 19;

} // namespace

// ---- AbstractFrontPanelItem

AbstractFrontPanelItem::AbstractFrontPanelItem(QQuickItem* parent) : QQuickItem(parent) {
    // Sends are dropped while the item is disabled, so the state is sent afresh on enabling. The
    // virtual call runs the subclass's refreshPanel.
    connect(this, &QQuickItem::enabledChanged, this, [this] {
        if (isEnabled() && connected()) {
            refreshPanel();
        }
    });
}

AbstractFrontPanelItem::~AbstractFrontPanelItem() = default;

bool AbstractFrontPanelItem::connected() const {
    return frontPanel_ != nullptr && frontPanel_->isConnected();
}

bool AbstractFrontPanelItem::canSend() const {
    return connected() && isEnabled() && attachedTo_ != Identifier::None;
}

void AbstractFrontPanelItem::setScreen(Formats fmt, QString str1, QString str2) {
    if (!canSend()) {
        return;
    }
    const int layout = static_cast<int>(fmt);
    if (layout < 0 || layout >= kFormatCount) {
        logQmlWarning("AbstractFrontPanelItem::setScreen: unknown format " + std::to_string(layout));
        return;
    }
    // canSend does not look at control_, which is a guarded pointer and reads null once the
    // control has been deleted.
    if (control_ == nullptr) {
        logQmlWarning("AbstractFrontPanelItem::setScreen failed");
        return;
    }
    control_->screen()->setScreen(static_cast<std::uint32_t>(layout), str1, str2);
}

void AbstractFrontPanelItem::setColor(Colors color) {
    if (!canSend()) {
        return;
    }
    const int value = static_cast<int>(color);
    if (value < 0 || value >= kColorCount) {
        logQmlWarning("AbstractFrontPanelItem::setColor: unknown colour " + std::to_string(value));
        return;
    }
    if (control_ == nullptr || control_->ledRing() == nullptr) {
        logQmlWarning("AbstractFrontPanelItem::setColor failed");
        return;
    }
    control_->ledRing()->setColor(static_cast<std::uint32_t>(value));
}

void AbstractFrontPanelItem::setTempo(uint tempoMs) {
    if (!canSend()) {
        return;
    }
    if (control_ == nullptr || control_->ledRing() == nullptr) {
        logQmlWarning("AbstractFrontPanelItem::setTempo failed");
        return;
    }
    control_->ledRing()->setTempo(tempoMs);
}

// Looks up the control, routes its four encoder signals through this item and stores it for
// sending. Earlier connections are not dropped here: attaching twice to the same control would
// emit each event twice, so setAttachedTo detaches first.
void AbstractFrontPanelItem::attachToControl() {
    if (!connected() || attachedTo_ == Identifier::None) {
        return;
    }
    const auto entry = attachmentTable().find(attachedTo_);
    if (entry == attachmentTable().end()) {
        logQmlWarning("AbstractFrontPanelItem: unknown control " + std::to_string(static_cast<int>(attachedTo_)));
        return;
    }
    const std::vector<FrontPanelControl*> list = entry->second.first ? frontPanel_->knobs() : frontPanel_->footswitches();
    if (entry->second.second >= list.size() || list[entry->second.second] == nullptr) {
        return;
    }
    FrontPanelControl* control = list[entry->second.second];
    FrontPanelEncoder* encoder = control->encoder();
    // With the item as context object the connection ends when the item is destroyed, and
    // detachFromControl can remove these lambdas although no connection handles are kept.
    connect(encoder, &FrontPanelEncoder::pressed, this, [this] {
        if (isEnabled()) {
            Q_EMIT pressed();
        }
    });
    connect(encoder, &FrontPanelEncoder::held, this, [this] {
        if (isEnabled()) {
            Q_EMIT held();
        }
    });
    connect(encoder, &FrontPanelEncoder::released, this, [this] {
        if (isEnabled()) {
            Q_EMIT released();
        }
    });
    connect(encoder, &FrontPanelEncoder::turned, this, [this](int angle) {
        if (isEnabled()) {
            Q_EMIT turned(angle);
        }
    });
    control_ = control;
}

void AbstractFrontPanelItem::detachFromControl() {
    if (control_ != nullptr) {
        disconnect(control_->encoder(), nullptr, this, nullptr);
    }
}

void AbstractFrontPanelItem::setAttachedTo(Identifier id) {
    const Identifier previous = attachedTo_;
    attachedTo_ = id;
    if (id == previous) {
        return;
    }
    detachFromControl();
    if (connected() && id != Identifier::None) {
        attachToControl();
        refreshPanel();
    }
    Q_EMIT identifierChanged(id);
}

// Emits frontPanelChanged for a different panel, but connectedChanged only when the connected
// state differs: going from one connected panel to another emits just the first. The old state
// must therefore be read before frontPanel_ is overwritten.
void AbstractFrontPanelItem::setFrontPanel(FrontPanel* panel) {
    const bool wasConnected = connected();
    FrontPanel* previous = frontPanel_;
    frontPanel_ = panel;
    if (panel != previous) {
        if (previous != nullptr) {
            disconnect(previous, nullptr, this, nullptr);
            detachFromControl();
        }
        if (panel != nullptr) {
            connect(panel, &FrontPanel::connectedChanged, this, &AbstractFrontPanelItem::connectedChanged);
            // The controls exist only while the panel is connected, so attaching waits for a true
            // value.
            connect(panel, &FrontPanel::connectedChanged, this, [this](bool value) {
                if (value && attachedTo_ != Identifier::None) {
                    attachToControl();
                    refreshPanel();
                }
            });
            connect(panel, &QObject::destroyed, this, [this] {
                Q_EMIT connectedChanged(false);
                Q_EMIT frontPanelChanged(nullptr);
            });
            connect(panel, &FrontPanel::dualEncodersPressed, this, [this](int a, int b) {
                if (connected() && isEnabled()) {
                    Q_EMIT dualEncodersPressed(a, b);
                }
            });
            connect(panel, &FrontPanel::dualEncodersHeld, this, [this](int a, int b) {
                if (connected() && isEnabled()) {
                    Q_EMIT dualEncodersHeld(a, b);
                }
            });
            // The panel may have connected before it was given to this item, so attaching cannot
            // rely on the signal alone.
            if (connected() && attachedTo_ != Identifier::None) {
                attachToControl();
                refreshPanel();
            }
        }
        Q_EMIT frontPanelChanged(panel);
    }
    if (connected() != wasConnected) {
        Q_EMIT connectedChanged(connected());
    }
}

// ---- FrontPanelItem

namespace {

// Stores and announces a value only when it differs, so repeating the same screen or colour sends
// nothing to the panel.
template <typename T, typename Signal>
void writeMember(FrontPanelItem* item, T& member, const T& value, Signal changed) {
    if (member == value) {
        return;
    }
    member = value;
    Q_EMIT(item->*changed)(member);
}

} // namespace

FrontPanelItem::FrontPanelItem(QQuickItem* parent) : AbstractFrontPanelItem(parent) {
    // QML can write these members directly through the MEMBER properties, bypassing setScreen and
    // setColor; listening to the change signals makes both ways send.
    connect(this, &FrontPanelItem::formatChanged, this, &FrontPanelItem::refreshPanel);
    connect(this, &FrontPanelItem::topTextChanged, this, &FrontPanelItem::refreshPanel);
    connect(this, &FrontPanelItem::botTextChanged, this, &FrontPanelItem::refreshPanel);
    connect(this, &FrontPanelItem::colorChanged, this, &FrontPanelItem::refreshPanel);
    // The tempo goes out on its own, as refreshPanel covers only screen and colour. The call is
    // qualified because this class's own setTempo would find the value unchanged and send nothing.
    connect(this, &FrontPanelItem::tempoChanged, this,
            [this](uint tempoMs) { AbstractFrontPanelItem::setTempo(tempoMs); });
}

// The qualified calls reach the base versions, which do the sending. The overrides here would only
// compare the members with themselves.
void FrontPanelItem::refreshPanel() {
    AbstractFrontPanelItem::setScreen(format_, topText_, botText_);
    AbstractFrontPanelItem::setColor(color_);
}

// Each change refreshes by itself: when the format and both texts differ, three screens are
// requested, the first with the new format and the old texts.
void FrontPanelItem::setScreen(Formats fmt, QString str1, QString str2) {
    writeMember(this, format_, fmt, &FrontPanelItem::formatChanged);
    writeMember(this, topText_, str1, &FrontPanelItem::topTextChanged);
    writeMember(this, botText_, str2, &FrontPanelItem::botTextChanged);
}

void FrontPanelItem::setColor(Colors color) {
    writeMember(this, color_, color, &FrontPanelItem::colorChanged);
}

void FrontPanelItem::setTempo(uint tempoMs) {
    writeMember(this, tempoMs_, tempoMs, &FrontPanelItem::tempoChanged);
}
