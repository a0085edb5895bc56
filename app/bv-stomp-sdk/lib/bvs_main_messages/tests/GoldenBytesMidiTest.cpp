// Wire forms of the MIDI area.

#include "GoldenWireTable.h"

#include "MidiMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;

// Pairs MIDI messages, built field by field in small lambdas, with the hex bytes they stand for,
// and hands the table to the shared checkCases. The rows rest on one proto3 rule: a plain field
// holding 0 is left out, while a chosen container member is still written, with length 0 if its
// body is empty.
TEST(GoldenBytesMidi, WorkedExamples) {
    goldenwire::checkCases({
        {"a DAW transport note is on channel 0, so field 1 is absent", build<MidiMessage>([](auto& m) {
             // 42 is member 8 (8*8+2 = 66), 04 the body length, 10 5A note 90 in field 2 and 18 7F
             // velocity 127 in field 3.
             auto* note = m.mutable_sendmidinoteon();
             note->set_note(90);
             note->set_velocity(127);
         }),
         "42 04 10 5A 18 7F"},
        {"the release of return to zero has velocity 0: no field 3 either",
         build<MidiMessage>([](auto& m) { m.mutable_sendmidinoteon()->set_note(94); }), "42 02 10 5E"},
        {"a program-change footswitch turning off sends no field 2",
         build<MidiMessage>([](auto& m) { m.mutable_sendmidipc()->set_channel(1); }), "1A 02 08 01"},
        {"a control change", build<MidiMessage>([](auto& m) {
             // Values below 128 fit in one varint byte, so three fields give a body of six bytes.
             auto* cc = m.mutable_sendmidicc();
             cc->set_channel(16);
             cc->set_cc(64);
             cc->set_value(127);
         }),
         "12 06 08 10 10 40 18 7F"},
        {"an unbypass request for controller 3 is the member alone",
         build<MidiMessage>([](auto& m) { m.mutable_setunbypassmidiexp3effects(); }), "22 00"},
        {"an unbypass request for controller 4 is the member alone",
         build<MidiMessage>([](auto& m) { m.mutable_setunbypassmidiexp4effects(); }), "2A 00"},
        {"a bypass request with autoOnState 0 is empty",
         build<MidiMessage>([](auto& m) { m.mutable_setbypassmidiexp3effects(); }), "32 00"},
        {"midiMessageResponse with status 0 is empty",
         build<MidiMessage>([](auto& m) { m.mutable_midimessageresponse(); }), "0A 00"},
        {"a received note-on in envelope member 14", build<VelmarMessageBVS>([](auto& m) {
             // 72 is envelope member 14 and 4A member 9 inside it. The outer length 6 counts the
             // inner tag, the inner length byte and the four body bytes.
             auto* note = m.mutable_midimessage()->mutable_midinoteonreceived();
             note->set_note(96);
             note->set_velocity(127);
         }),
         "72 06 4A 04 10 60 18 7F"},
    });
}

} // namespace
