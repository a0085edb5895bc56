/*
 * Turns expression-pedal records into Qt properties, and property writes into edited records. Two
 * constant tables translate taper texts and auto-on numbers both ways; the getters use the reading
 * side, the setters the writing side, which can throw. An edit leaves through `emitEdited` as a
 * signal, and the held record is replaced after construction only in `setFunction`. A parameter
 * function can also emit a wholly new record from `buildExpParamFunction` when it is pointed at
 * another parameter. Failed table lookups and the builder's runtime errors are caught in the
 * setters and logged, so the edit is dropped.
 */
#include "ExpressionPedals/ExpPedalFunctions.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "Logging/AppLogger.h"
#include "Parameters/ContinuousParameters.h"
#include "Parameters/DiscreteParameters.h"
#include "Parameters/Translator.h"

namespace {

// Both directions search from the top, so each text and each enumerator should stand here once;
// with a duplicate the first row would win. The match is exact and case-sensitive: "t30r" reads as
// Fast, "T30R" as Unknown.
constexpr std::array<std::pair<const char*, Taper::Type>, 5> kTapers{{
    {"t10", Taper::Type::Slower},
    {"t30", Taper::Type::Slow},
    {"t50", Taper::Type::Normal},
    {"t30r", Taper::Type::Fast},
    {"t10r", Taper::Type::Faster},
}};

// Pairs instead of a cast, so the enumerators' own values need not equal the record's numbers. Toe
// writes 2 and 2 reads as Toe, while 3 reads as Unknown.
constexpr std::array<std::pair<int, ExpAutoOn::Type>, 3> kAutoOn{{
    {0, ExpAutoOn::Type::Off},
    {1, ExpAutoOn::Type::Heel},
    {2, ExpAutoOn::Type::Toe},
}};

void logBackend(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Backend, level, text);
}

} // namespace

Taper::Type taperFromName(const std::string& name) {
    for (const auto& [text, taper] : kTapers) {
        // Compares contents, not pointers, because one side is a std::string.
        if (name == text) {
            return taper;
        }
    }
    // Reading does not fail on a text outside the table. The record keeps that text, so an edit of
    // some other field sends it back unchanged.
    return Taper::Type::Unknown;
}

std::string taperName(Taper::Type taper) {
    for (const auto& [text, value] : kTapers) {
        if (value == taper) {
            return text;
        }
    }
    // Unknown has no row and ends here, so it can't be written into a record as a made-up text.
    throw std::invalid_argument("Cannot retrieve map key for a given value of type Taper::Type");
}

ExpAutoOn::Type autoOnFromDevice(int value) {
    for (const auto& [number, autoOn] : kAutoOn) {
        if (number == value) {
            return autoOn;
        }
    }
    return ExpAutoOn::Type::Unknown;
}

int autoOnToDevice(ExpAutoOn::Type autoOn) {
    for (const auto& [number, value] : kAutoOn) {
        if (value == autoOn) {
            return number;
        }
    }
    throw std::invalid_argument("Cannot retrieve map key for a given value of type ExpAutoOn::Type");
}

// Copies the plain fields first, then chooses the two ends by the control's dynamic type. The
// record is local until it is returned, so a throw part-way leaves the caller with nothing
// half-filled.
vlx::ExpParamFunction buildExpParamFunction(Translator* translator, const NodeId& node,
                                            const AbstractParameter* parameter, int expAutoOn,
                                            const std::string& taper, bool liveMode) {
    if (parameter == nullptr) {
        throw std::runtime_error("Trying to build Exp assignment with null parameter");
    }
    vlx::ExpParamFunction record;
    record.nodeId = node.name;
    record.groupId = nodeGroupName(node.group);
    record.paramId = parameter->id();
    record.valueType = parameter->parameterValueTypeName();
    record.taper = taper;
    record.expAutoOn = expAutoOn;
    record.liveMode = liveMode;

    // A list's ends are its first and last entry, whatever its entries are.
    const auto setIndexRange = [&record](std::size_t entries) {
        record.heel = 0;
        // Cast before subtracting, so the arithmetic is signed: four entries give 3, one entry
        // gives 0 (heel and toe equal), and none gives -1 instead of a huge wrapped number.
        record.toe = static_cast<int>(entries) - 1;
    };
    if (const auto* toggle = qobject_cast<const SwitchParameter*>(parameter)) {
        // A switch stores either a bool or an entry index, depending on its value type. The choice
        // lasts: `expValueFromVariant` later converts each edit into the kind stored here.
        if (record.valueType == "bool") {
            record.heel = false;
            record.toe = true;
        } else {
            setIndexRange(toggle->values().size());
        }
    } else if (qobject_cast<const KnobParameter*>(parameter) != nullptr ||
               qobject_cast<const SliderParameter*>(parameter) != nullptr) {
        // Checked here and not on entry, because the switch and list branches never use the
        // translator.
        if (translator == nullptr) {
            throw std::runtime_error("Unable to set default heel and toe values");
        }
        // The condition above has settled the type, so no run-time check is needed. Any control
        // kind added to that condition must also derive from AbstractRegularParameter.
        const auto* control = static_cast<const AbstractRegularParameter*>(parameter);
        // The translator's result is a different variant from the record's field, so the value is
        // unpacked and wrapped again. This compiles only while every wire alternative can
        // initialise a FtswParameterValue.
        const auto toRecordValue = [](const vlx::WireValueVariant& value) {
            return std::visit([](const auto& v) { return vlx::FtswParameterValue{v}; }, value);
        };
        const std::string velmarId = control->velmarId().toStdString();
        // Positions 0 and 1 are the two ends of the control's travel; the record stores the
        // parameter values found there, not the positions.
        record.heel = toRecordValue(translator->translatePositionValVlx(velmarId, parameter->id(), 0.0F));
        record.toe = toRecordValue(translator->translatePositionValVlx(velmarId, parameter->id(), 1.0F));
    } else if (const auto* list = qobject_cast<const MultiParameter*>(parameter)) {
        setIndexRange(list->values().size());
    } else {
        throw std::runtime_error("Unable to set default heel and toe values");
    }
    return record;
}

void registerExpPedalMetaTypes() {
    // A static initialised by a lambda runs its body on the first call only, which makes the call
    // in every constructor cheap.
    static const bool registered = [] {
        qRegisterMetaType<vlx::ExpressionPedalFunction>("vlx::ExpressionPedalFunction");
        qRegisterMetaType<Taper::Type>("Taper::Type");
        qRegisterMetaType<ExpAutoOn::Type>("ExpAutoOn::Type");
        qRegisterMetaType<NodeId>("NodeId");
        // Goes in under the alias, because moc keeps type names as the header spells them and the
        // header writes `vlx::ParameterId`.
        qRegisterMetaType<std::string>("vlx::ParameterId");
        qRegisterMetaType<std::monostate>("std::monostate");
        qRegisterMetaType<AbstractExpPedalFunction*>("AbstractExpPedalFunction*");
        return true;
    }();
    (void)registered;
}

// Takes no Qt parent because the lists hold these objects by shared_ptr; a parent would be a
// second owner and delete them too.
AbstractExpPedalFunction::AbstractExpPedalFunction(vlx::ExpressionPedalFunction function)
    : QObject(nullptr), function_(std::move(function)) {
    registerExpPedalMetaTypes();
}

// The record is replaced before any signal goes out, so a slot that reads another property already
// gets the new value. Unchanged properties are announced as well, which brings a control showing
// an unconfirmed edit back to the stored value.
void AbstractExpPedalFunction::setFunction(vlx::ExpressionPedalFunction function) {
    function_ = std::move(function);
    notifyAllChanged();
}

// Turns the exception into an empty optional, so the taper setters can skip the emit with a plain
// `if`.
std::optional<std::string> AbstractExpPedalFunction::editedTaper(Taper::Type taper) {
    try {
        return taperName(taper);
    } catch (const std::invalid_argument& error) {
        logBackend(spdlog::level::warn, error.what());
        return std::nullopt;
    }
}

// ---- MIDI ----

ExpPedalMidiFunction::ExpPedalMidiFunction(const vlx::ExpMidiFunction& record) : AbstractExpPedalFunction(record) {}

// Like the setters below, sends a complete record with one field changed. With channel 1 and cc 7
// held, `setCc(11)` emits channel 1 and cc 11, while `cc()` still returns 7 until `setFunction`
// brings a new record.
void ExpPedalMidiFunction::setChannel(int channel) {
    emitEdited<vlx::ExpMidiFunction>([channel](auto& r) { r.channel = channel; });
}

void ExpPedalMidiFunction::setCc(int cc) {
    emitEdited<vlx::ExpMidiFunction>([cc](auto& r) { r.cc = cc; });
}

void ExpPedalMidiFunction::setHeel(int heel) {
    emitEdited<vlx::ExpMidiFunction>([heel](auto& r) { r.heel = heel; });
}

void ExpPedalMidiFunction::setToe(int toe) {
    emitEdited<vlx::ExpMidiFunction>([toe](auto& r) { r.toe = toe; });
}

void ExpPedalMidiFunction::setTaper(Taper::Type taper) {
    if (auto text = editedTaper(taper)) {
        // Capturing the local by reference works because `emitEdited` runs the lambda before it
        // returns.
        emitEdited<vlx::ExpMidiFunction>([&text](auto& r) { r.taper = *text; });
    }
}

void ExpPedalMidiFunction::setLiveMode(bool liveMode) {
    emitEdited<vlx::ExpMidiFunction>([liveMode](auto& r) { r.liveMode = liveMode; });
}

// A new property needs a line here, otherwise views bound to it keep the old value after a device
// report.
void ExpPedalMidiFunction::notifyAllChanged() {
    Q_EMIT channelChanged(channel());
    Q_EMIT ccChanged(cc());
    Q_EMIT toeChanged(toe());
    Q_EMIT heelChanged(heel());
    Q_EMIT taperChanged(taper());
    Q_EMIT liveModeChanged(liveMode());
}

// ---- On/off ----

ExpPedalOnOffFunction::ExpPedalOnOffFunction(const vlx::ExpOnOffFunction& record)
    : AbstractExpPedalFunction(record) {}

NodeId ExpPedalOnOffFunction::nodeId() const {
    const auto& r = recordAs<vlx::ExpOnOffFunction>();
    return NodeId::tryMake(r.nodeId, r.groupId).value_or(NodeId{});
}

// Name and group change in one emit, so no record goes out that pairs the new name with the old
// group.
void ExpPedalOnOffFunction::setNodeId(const NodeId& node) {
    emitEdited<vlx::ExpOnOffFunction>([&node](auto& r) {
        r.nodeId = node.name;
        r.groupId = nodeGroupName(node.group);
    });
}

void ExpPedalOnOffFunction::notifyAllChanged() {
    Q_EMIT nodeIdChanged(nodeId());
}

// ---- Parameter ----

QVariant expValueToVariant(const vlx::FtswParameterValue& value) {
    struct Visitor {
        // Built by type id: Qt's QVariant::fromValue turns a monostate into an invalid QVariant.
        QVariant operator()(std::monostate v) const { return QVariant(qMetaTypeId<std::monostate>(), &v); }
        QVariant operator()(int v) const { return v; }
        QVariant operator()(float v) const { return QVariant::fromValue(v); }
        QVariant operator()(bool v) const { return v; }
        // Stays a std::string, the type that `expValueFromVariant` takes back without a detour
        // through QString.
        QVariant operator()(const std::string& v) const { return QVariant::fromValue(v); }
    };
    return std::visit(Visitor{}, value);
}

// Only the kind held by `current` counts; its value is ignored. With an int 3 held, writing "12"
// gives the int 12, and writing "abc" gives 0, not 3.
vlx::FtswParameterValue expValueFromVariant(const vlx::FtswParameterValue& current, const QVariant& value) {
    struct Visitor {
        const QVariant& value;

        // An unset value stays unset, whatever is written.
        vlx::FtswParameterValue operator()(std::monostate) const { return std::monostate{}; }
        vlx::FtswParameterValue operator()(int) const {
            bool ok = false;
            const int converted = value.toInt(&ok);
            return ok ? converted : 0;
        }
        vlx::FtswParameterValue operator()(float) const {
            bool ok = false;
            const float converted = value.toFloat(&ok);
            return ok ? converted : 0.0f;
        }
        vlx::FtswParameterValue operator()(bool) const {
            // Texts convert too: Qt reads an empty text, "0" and "false" as false and other texts
            // as true.
            return value.canConvert<bool>() ? value.toBool() : false;
        }
        vlx::FtswParameterValue operator()(const std::string&) const {
            // Tested first because std::string is a custom type to QVariant. Other values go
            // through QString, so an int 5 becomes "5".
            if (value.userType() == qMetaTypeId<std::string>()) {
                return value.value<std::string>();
            }
            return value.canConvert<QString>() ? value.toString().toStdString() : std::string();
        }
    };
    return std::visit(Visitor{value}, current);
}

ExpPedalParamFunction::ExpPedalParamFunction(Translator* translator, const vlx::ExpParamFunction& record)
    : AbstractExpPedalFunction(record), translator_(translator) {}

NodeId ExpPedalParamFunction::nodeId() const {
    const auto& r = recordAs<vlx::ExpParamFunction>();
    return NodeId::tryMake(r.nodeId, r.groupId).value_or(NodeId{});
}

QVariant ExpPedalParamFunction::heel() const {
    return expValueToVariant(recordAs<vlx::ExpParamFunction>().heel);
}

QVariant ExpPedalParamFunction::toe() const {
    return expValueToVariant(recordAs<vlx::ExpParamFunction>().toe);
}

void ExpPedalParamFunction::setHeel(const QVariant& value) {
    // Only logged: the emit below still happens, with the heel left unset.
    if (std::holds_alternative<std::monostate>(recordAs<vlx::ExpParamFunction>().heel)) {
        logBackend(spdlog::level::debug, "Uninitialized variant recieved.");
    }
    emitEdited<vlx::ExpParamFunction>([&value](auto& r) { r.heel = expValueFromVariant(r.heel, value); });
}

void ExpPedalParamFunction::setToe(const QVariant& value) {
    if (std::holds_alternative<std::monostate>(recordAs<vlx::ExpParamFunction>().toe)) {
        logBackend(spdlog::level::debug, "Uninitialized variant recieved.");
    }
    emitEdited<vlx::ExpParamFunction>([&value](auto& r) { r.toe = expValueFromVariant(r.toe, value); });
}

void ExpPedalParamFunction::setTaper(Taper::Type taper) {
    if (auto text = editedTaper(taper)) {
        emitEdited<vlx::ExpParamFunction>([&text](auto& r) { r.taper = *text; });
    }
}

void ExpPedalParamFunction::setAutoOn(ExpAutoOn::Type autoOn) {
    int number = 0;
    try {
        // Translated before the edit, so a refused value returns without emitting.
        number = autoOnToDevice(autoOn);
    } catch (const std::invalid_argument& error) {
        logBackend(spdlog::level::warn, error.what());
        return;
    }
    emitEdited<vlx::ExpParamFunction>([number](auto& r) { r.expAutoOn = number; });
}

void ExpPedalParamFunction::setLiveMode(bool liveMode) {
    emitEdited<vlx::ExpParamFunction>([liveMode](auto& r) { r.liveMode = liveMode; });
}

// Heel, toe and value type are built anew, since the old ones belong to the previous parameter.
// `current` refers into the held record, but the new record is complete before the signal goes
// out, so a slot may replace the held one.
void ExpPedalParamFunction::changeNode(NodeId nodeId, AbstractParameter* parameter) {
    const auto& current = recordAs<vlx::ExpParamFunction>();
    try {
        Q_EMIT functionChanged(vlx::ExpressionPedalFunction{
            buildExpParamFunction(translator_, nodeId, parameter, current.expAutoOn, current.taper, current.liveMode)});
    } catch (const std::runtime_error& error) {
        logBackend(spdlog::level::critical, error.what());
    }
}

void ExpPedalParamFunction::changeParameter(AbstractParameter* parameter) {
    changeNode(nodeId(), parameter);
}

// The signals carry the getters' converted values: an expAutoOn of 1 goes out as Heel.
void ExpPedalParamFunction::notifyAllChanged() {
    Q_EMIT nodeIdChanged(nodeId());
    Q_EMIT parameterIdChanged(parameterId());
    Q_EMIT valueTypeChanged(valueType());
    Q_EMIT heelChanged(heel());
    Q_EMIT toeChanged(toe());
    Q_EMIT taperChanged(taper());
    Q_EMIT autoOnChanged(autoOn());
    Q_EMIT liveModeChanged(liveMode());
}
