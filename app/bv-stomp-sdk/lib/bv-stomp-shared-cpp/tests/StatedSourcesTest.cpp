/*
 * Provokes four failures in the footswitch assignment models, three while reading a document and
 * one while writing, and hands each to expectStatedThrows with the source path and message it
 * should carry.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StatedThrow.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FtswParameterChangeFunction.h"

namespace vlx {
namespace {

using nlohmann::json;

constexpr const char* kAssignments =
    "app/bv-stomp-sdk/lib/bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments";
constexpr const char* kParameterChange =
    "app/bv-stomp-sdk/lib/bv-stomp-shared-cpp/source/FootswitchAssignments/FtswParameterChangeFunction";

// The parentheses matter: they select the vector constructor that makes count copies of entries,
// where braces could be taken as a list of elements.
json footswitches(std::size_t count, const json& entries) {
    return json(std::vector<json>(count, entries));
}

// The object read is discarded, as callers only need the exception.
void readAssignments(const json& document) {
    FootswitchAssignments assignments;
    from_json(document, assignments);
}

// The exceptions of the assignment models name the file they are thrown from, in the records' form.
TEST(StatedSources, AssignmentExceptionsNameTheirSources) {
    const json tap = {{"func", "tap"}};
    expectStatedThrows({
        {"twenty-one footswitches", [&] { readAssignments(footswitches(21, json::array({tap}))); }, kAssignments,
         "Too many footswitches in preset."},
        {"six entries",
         [&] {
             // Ten footswitches do not trigger a count error, so the six entries on each are what
             // gets reported.
             readAssignments(footswitches(10, json::array({tap, tap, tap, tap, tap, tap})));
         },
         kAssignments, "Too many footswitch assignments in preset."},
        {"fifteen footswitches", [&] { readAssignments(footswitches(15, json::array())); }, kAssignments,
         "Incorrect footswitch count in preset. Count: 15"},
        {"values of two types",
         [] {
             FtswParameterChangeFunction function;
             // A float beside an int is accepted on assignment; the mismatch only throws once
             // to_json runs.
             function.valueA = 0.5f;
             function.valueB = 1;
             json written;
             to_json(written, function);
         },
         kParameterChange, "Parameter assignment types are not matching."},
    });
}

} // namespace
} // namespace vlx
