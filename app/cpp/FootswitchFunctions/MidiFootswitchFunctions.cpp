/*
 * Both functions are int views over the record kept by AbstractFootswitchFunction. A getter reads
 * one field through recordAs; the matching setter hands applyEdit that field, the new value, the
 * emitDataChanged flag and a lambda that emits the property's signal. Whole records come in
 * through updateFrom, which runs the same setters with the flag off and then passes the record to
 * the base class.
 */
#include "FootswitchFunctions/MidiFootswitchFunctions.h"

namespace {

// The conversion is modular and nothing is clamped: 5 stays 5, while -1 is stored as 4294967295.
std::uint32_t toField(int value) {
    return static_cast<std::uint32_t>(value);
}

// Only the program differs from a default record; the other fields keep the defaults of the record
// type.
vlx::FtswMidiPCFunction defaultProgramChange() {
    vlx::FtswMidiPCFunction record;
    record.pc = 1;
    return record;
}

} // namespace

FootswitchMidiFunction::FootswitchMidiFunction(QObject* parent)
    : FootswitchMidiFunction(vlx::FtswMidiFunction{}, parent) {}

FootswitchMidiFunction::FootswitchMidiFunction(const vlx::FtswMidiFunction& record, QObject* parent)
    : AbstractFootswitchFunction(record, parent) {}

int FootswitchMidiFunction::channel() const {
    return static_cast<int>(recordAs<vlx::FtswMidiFunction>().channel);
}

int FootswitchMidiFunction::number() const {
    return static_cast<int>(recordAs<vlx::FtswMidiFunction>().cc);
}

int FootswitchMidiFunction::activeValue() const {
    return static_cast<int>(recordAs<vlx::FtswMidiFunction>().valueA);
}

int FootswitchMidiFunction::inactiveValue() const {
    return static_cast<int>(recordAs<vlx::FtswMidiFunction>().valueB);
}

void FootswitchMidiFunction::setChannel(int value, bool emitDataChanged) {
    // The lambda calls the getter when it runs, so the signal carries what the record holds at
    // that moment, not the argument.
    applyEdit(recordAs<vlx::FtswMidiFunction>().channel, toField(value), emitDataChanged,
              [this] { Q_EMIT channelChanged(channel()); });
}

void FootswitchMidiFunction::setNumber(int value, bool emitDataChanged) {
    applyEdit(recordAs<vlx::FtswMidiFunction>().cc, toField(value), emitDataChanged,
              [this] { Q_EMIT numberChanged(number()); });
}

void FootswitchMidiFunction::setActiveValue(int value, bool emitDataChanged) {
    applyEdit(recordAs<vlx::FtswMidiFunction>().valueA, toField(value), emitDataChanged,
              [this] { Q_EMIT activeValueChanged(activeValue()); });
}

void FootswitchMidiFunction::setInactiveValue(int value, bool emitDataChanged) {
    applyEdit(recordAs<vlx::FtswMidiFunction>().valueB, toField(value), emitDataChanged,
              [this] { Q_EMIT inactiveValueChanged(inactiveValue()); });
}

void FootswitchMidiFunction::updateFrom(const vlx::FootswitchFunction& record) {
    const auto* midi = std::get_if<vlx::FtswMidiFunction>(&record);
    // Leaving here also skips the base class, so a record of another kind changes nothing at all.
    if (midi == nullptr) {
        return;
    }
    // Going through the setters gives an incoming record the same property notifications as an
    // edit, but with emitDataChanged off. The base class gets the record last; it also has fields
    // that no setter here covers, such as colorA, colorB and isActive.
    setChannel(static_cast<int>(midi->channel), false);
    setNumber(static_cast<int>(midi->cc), false);
    setActiveValue(static_cast<int>(midi->valueA), false);
    setInactiveValue(static_cast<int>(midi->valueB), false);
    AbstractFootswitchFunction::updateFrom(record);
}

FootswitchMidiPCFunction::FootswitchMidiPCFunction(QObject* parent)
    : FootswitchMidiPCFunction(defaultProgramChange(), parent) {}

FootswitchMidiPCFunction::FootswitchMidiPCFunction(const vlx::FtswMidiPCFunction& record, QObject* parent)
    : AbstractFootswitchFunction(record, parent) {}

int FootswitchMidiPCFunction::channel() const {
    return static_cast<int>(recordAs<vlx::FtswMidiPCFunction>().channel);
}

int FootswitchMidiPCFunction::number() const {
    return static_cast<int>(recordAs<vlx::FtswMidiPCFunction>().pc);
}

void FootswitchMidiPCFunction::setChannel(int value, bool emitDataChanged) {
    applyEdit(recordAs<vlx::FtswMidiPCFunction>().channel, toField(value), emitDataChanged,
              [this] { Q_EMIT channelChanged(channel()); });
}

void FootswitchMidiPCFunction::setNumber(int value, bool emitDataChanged) {
    // The number property maps to pc here and to cc in FootswitchMidiFunction, so the two setters
    // are not interchangeable.
    applyEdit(recordAs<vlx::FtswMidiPCFunction>().pc, toField(value), emitDataChanged,
              [this] { Q_EMIT numberChanged(number()); });
}

void FootswitchMidiPCFunction::updateFrom(const vlx::FootswitchFunction& record) {
    const auto* programChange = std::get_if<vlx::FtswMidiPCFunction>(&record);
    if (programChange == nullptr) {
        return;
    }
    // As in the control-change class, field setters first with emitDataChanged off, then the base
    // class with the whole record.
    setChannel(static_cast<int>(programChange->channel), false);
    setNumber(static_cast<int>(programChange->pc), false);
    AbstractFootswitchFunction::updateFrom(record);
}
