// Wire forms of the tuner area. Float values of -0.0 are stored as +0.0 here: this runtime
// writes a negative zero, while the device's runtime leaves both zeros out; the +0.0 cases
// carry the byte form the device expects.

#include "GoldenWireTable.h"

#include "TunerMessage.pb.h"
#include "TunerNoteStatus.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;

// checkCases serialises each built message, compares it with the hex and parses the hex back. Many
// rows pin one rule: a chosen member is written even with an empty body, because its oneof records
// which member is set, while a proto3 scalar at its default leaves no bytes. For member 1 that
// gives tag 1 * 8 + 2 = 0A, then length 00.
TEST(GoldenBytesTuner, WorkedExamples) {
    goldenwire::checkCases({
        {"ActivateTuner false still selects member 1", build<TunerMessage>([](auto& m) { m.mutable_activatetuner(); }),
         "0A 00"},
        {"ActivateTuner false in the envelope",
         build<VelmarMessageBVS>([](auto& m) { m.mutable_tunermessage()->mutable_activatetuner(); }), "32 02 0A 00"},
        {"ActivateTuner true in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The lengths nest: 08 01 is the flag, 0A 02 wraps it as member 1 into four bytes,
             // and 32 04 wraps those as envelope member 6, since 6 * 8 + 2 = 0x32.
             m.mutable_tunermessage()->mutable_activatetuner()->set_isactive(true);
         }),
         "32 04 0A 02 08 01"},
        {"TunerActivated false", build<TunerMessage>([](auto& m) { m.mutable_tuneractivated(); }), "12 00"},
        {"TunerNoteStatusRequest false", build<TunerMessage>([](auto& m) { m.mutable_requesttunernotestatus(); }),
         "1A 00"},
        {"SetTunerIsMuted false", build<TunerMessage>([](auto& m) { m.mutable_settunerismuted(); }), "2A 00"},
        {"TunerIsMutedChanged false", build<TunerMessage>([](auto& m) { m.mutable_tunerismutedchanged(); }), "32 00"},
        {"SetTunerLineInputEnabled false", build<TunerMessage>([](auto& m) { m.mutable_settunerlineinputenabled(); }),
         "3A 00"},
        {"SetTunerMicInputEnabled false", build<TunerMessage>([](auto& m) { m.mutable_settunermicinputenabled(); }),
         "42 00"},
        {"TunerInputsChanged with both flags false",
         build<TunerMessage>([](auto& m) { m.mutable_tunerinputschanged(); }), "4A 00"},
        {"UpdateTunerDisplay false", build<TunerMessage>([](auto& m) { m.mutable_updatetunerdisplay(); }), "62 00"},
        {"TunerInputsChanged with only the microphone input",
         build<TunerMessage>([](auto& m) { m.mutable_tunerinputschanged()->set_micinputenabled(true); }),
         "4A 02 10 01"},
        {"SetTunerReferenceFrequency 440",
         build<TunerMessage>([](auto& m) { m.mutable_settunerreferencefrequency()->set_referencefrequency(440); }),
         "52 03 08 B8 03"},
        {"SetTunerReferenceFrequency 0", build<TunerMessage>([](auto& m) { m.mutable_settunerreferencefrequency(); }),
         "52 00"},
        {"TunerNoteStatus note 9, -12.5 cents", build<TunerMessage>([](auto& m) {
             m.mutable_tunernotestatus()->set_midinotenumber(9);
             // The second mutable call returns the submessage the first one created, so both
             // fields end up in one body. A float is four little-endian bytes: -12.5 is C1480000,
             // written 00 00 48 C1 after tag 15, and with 08 09 before it the body is 7 bytes
             // long.
             m.mutable_tunernotestatus()->set_midicents(-12.5f);
         }),
         "22 07 08 09 15 00 00 48 C1"},
        {"TunerNoteStatus note 0 and 0.0 cents is empty",
         build<TunerMessage>([](auto& m) { m.mutable_tunernotestatus()->set_midicents(0.0f); }), "22 00"},
        {"note 4294967295 is a five-byte varint",
         build<TunerNoteStatus>([](auto& m) { m.set_midinotenumber(4294967295u); }), "08 FF FF FF FF 0F"},
    });
}

// The application reads the note as a signed number: the largest uint32 is its "no note".
TEST(GoldenBytesTuner, NoteNumberReadsAsMinusOneWhenSigned) {
    TunerNoteStatus status;
    ASSERT_TRUE(status.ParseFromString(goldenwire::bytesFromHex("08 FF FF FF FF 0F")));
    // Four FF bytes carry 28 bits and 0F the top four, so the field holds 0xFFFFFFFF, which the
    // cast turns into -1.
    EXPECT_EQ(static_cast<int32_t>(status.midinotenumber()), -1);
}

} // namespace
