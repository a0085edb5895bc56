// Wire forms of the looper area. Float values of -0.0 are stored as +0.0 here: this runtime
// writes a negative zero, while the device's runtime leaves both zeros out; the +0.0 cases
// carry the byte form the device expects.

#include "GoldenWireTable.h"

#include "LooperMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;

// Selecting a member always writes its tag, even when everything inside is zero, so 0 dB becomes
// 22 00 and not an empty message. Member numbers up to 15 fit a one-byte tag.
// LooperPositionChanged is number 16, and 16 * 8 + 2 = 130 needs two varint bytes, 82 01.
TEST(GoldenBytesLooper, WorkedExamples) {
    goldenwire::checkCases({
        {"LooperPlayStop", build<LooperMessage>([](auto& m) { m.mutable_looperplaystop()->set_dummy(true); }),
         "52 02 08 01"},
        {"LooperPlayStop in the envelope",
         build<VelmarMessageBVS>([](auto& m) { m.mutable_loopermessage()->mutable_looperplaystop()->set_dummy(true); }),
         "3A 04 52 02 08 01"},
        {"LooperDataRequest in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The envelope adds 3A, which is member 7 with a length, and the byte count 04 in
             // front of the unchanged looper message.
             m.mutable_loopermessage()->mutable_looperdatarequest()->set_dummy(true);
         }),
         "3A 04 0A 02 08 01"},
        {"LooperPlayStop with dummy false still selects its member",
         build<LooperMessage>([](auto& m) { m.mutable_looperplaystop(); }), "52 00"},
        {"full volume: SetLooperVolumedB 0 dB is empty",
         build<LooperMessage>([](auto& m) { m.mutable_setloopervolumedb()->set_db(0.0f); }), "22 00"},
        {"full volume in the envelope",
         build<VelmarMessageBVS>([](auto& m) { m.mutable_loopermessage()->mutable_setloopervolumedb()->set_db(0.0f); }),
         "3A 02 22 00"},
        {"LooperDataChanged with every value zero",
         build<LooperMessage>([](auto& m) { m.mutable_looperdatachanged(); }), "12 00"},
        {"LooperPositionChanged InstrumentPre takes a two-byte tag",
         build<LooperMessage>([](auto& m) { m.mutable_looperpositionchanged(); }), "82 01 00"},
        {"LooperPositionChanged MicLinePost",
         build<LooperMessage>([](auto& m) { m.mutable_looperpositionchanged()->set_position(3); }), "82 01 02 08 03"},
        {"SetLooperPosition InstrumentPre", build<LooperMessage>([](auto& m) { m.mutable_setlooperposition(); }),
         "1A 00"},
        {"SetLooperPosition MicLinePre",
         build<LooperMessage>([](auto& m) { m.mutable_setlooperposition()->set_positionenum(2); }), "1A 02 08 02"},
        {"SetLooperLowPassFc carries its cut-off in the field Hz",
         build<LooperMessage>([](auto& m) { m.mutable_setlooperlowpassfc()->set_hz(8000.0f); }),
         "42 05 0D 00 00 FA 45"},
        {"LooperDataChanged with the low-pass cut-off in LpfFc", build<LooperMessage>([](auto& m) {
             // 1D is field 3 as a 32-bit float, and 8000.0f is 45FA0000, sent with its lowest byte
             // first. SetLooperLowPassFc carries the same four bytes under 0D, its field 1.
             m.mutable_looperdatachanged()->set_lpffc(8000.0f);
             // Both calls reach the same submessage, because mutable_looperdatachanged creates it
             // only when it is not yet selected. The length 07 is five bytes for the cut-off plus
             // two for the state.
             m.mutable_looperdatachanged()->set_stateenum(2);
         }),
         "12 07 1D 00 00 FA 45 28 02"},
    });
}

} // namespace
