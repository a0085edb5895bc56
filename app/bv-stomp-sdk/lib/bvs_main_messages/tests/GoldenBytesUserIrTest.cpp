// Wire forms of the user impulse-response area.

#include "GoldenWireTable.h"

#include "UserIRListResponse.pb.h"
#include "UserIRMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

namespace {

using goldenwire::build;

// Tags follow from number * 8 + 2 for length-delimited members: envelope member 13 gives 106,
// which is 6A, and members 7 and 8 give 3A and 42.
TEST(GoldenBytesUserIr, WorkedExamples) {
    goldenwire::checkCases({
        {"the list request in envelope member 13", build<VelmarMessageBVS>([](auto& m) {
             m.mutable_userirmessage()->mutable_userirlistrequest()->set_dummy(true);
         }),
         "6A 04 12 02 08 01"},
        {"one length-delimited field 2 per record, in list order", build<UserIRListResponse>([](auto& m) {
             auto* first = m.add_record();
             // Name A takes three bytes and the flag two, hence length 05. The second record
             // leaves its flag false, so nothing is written for it and its length is 03.
             first->set_name("A");
             first->set_exists(true);
             m.add_record()->set_name("B");
         }),
         "12 05 0A 01 41 10 01 12 03 0A 01 42"},
        {"a removal of slot 2 is member 7",
         build<UserIRMessage>([](auto& m) { m.mutable_removeuserir()->set_slot(2); }), "3A 02 08 02"},
        {"addUserIRFailed is member 8",
         build<UserIRMessage>([](auto& m) { m.mutable_adduserirfailed()->set_irname("Room"); }),
         "42 06 0A 04 52 6F 6F 6D"},
    });
}

} // namespace
