/*
 * Provokes one failure at a time in the unit host, the device host, the wire value conversion and
 * the translator, and pairs each with the source path and message its exception must carry. One
 * table holds a label, a call, a path and a text per case, and expectStatedThrows receives it
 * whole. The calls capture the shared host, marker node and translator by reference, so these are
 * built first and stay alive through the check.
 */
#include <gtest/gtest.h>

#include <string>

#include "StatedThrow.h"
#include "UnitTestModels.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-core/DspUnitSystem/DspUnitHostBVS.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;
constexpr const char* kHost = "app/bv-stomp-sdk/lib/dsp4-core/DspUnitSystem/DspUnitHost";
constexpr const char* kDeviceHost = "app/bv-stomp-sdk/lib/dsp4-core/DspUnitSystem/DspUnitHostBVS";
constexpr const char* kWireValues = "app/bv-stomp-sdk/lib/dsp4-core/CddAcdTranslator/WireValueTranslator";
constexpr const char* kTranslator = "app/bv-stomp-sdk/lib/dsp4-core/CddAcdTranslator/CddAcdTranslator";

// The unit host's exceptions name the host's main file from each of its files; the device host,
// the wire values and the translator name their own.
TEST(StatedSources, CoreExceptionsNameTheirSources) {
    // Declared before the host, which receives its address, so it is destroyed after the host.
    unittest::TestDatabase database;
    DspUnitHost host("host", kBlock, kRate, 2, 2, &database);
    // addNode returns the id of the new node; the second case needs a real one so that the lookup
    // fails on the output side.
    const std::string marker = [&] {
        DspArchive record(unittest::nodeRecord("", "ACD_Marker"));
        return host.addNode(record);
    }();
    // With no descriptions loaded, the lookup of a model id has nothing to find, which the last
    // case relies on.
    const CddAcdTranslator translator(std::vector<const char*>{}, std::vector<const char*>{});
    AcdParameter continuous;
    continuous.controlType = "continuous";

    expectStatedThrows({
        {"unknown input node", [&] { host.connect("nowhere", 0, "host", 0); }, kHost,
         "inputNodeId is not in nodeList: nowhere"},
        {"unknown output node", [&] { host.connect(marker, 0, "nowhere", 0); }, kHost,
         "outputNodeId is not in nodeList: nowhere"},
        {"unknown node type",
         [&] {
             DspArchive record(R"({"nodeId":"D","nodeType":"amp"})");
             host.addNode(record);
         },
         kHost, "Node type \"amp\" is not supported"},
        {"replacing the host",
         [&] {
             DspArchive record(unittest::nodeRecord("", "ACD_Marker"));
             host.replaceNode("host", record);
         },
         kHost, "host is an invalid replacement location."},
        {"missing profile",
         [&] { DspUnitHostBVS device("DspUnitHost", kBlock, kRate, &database, "/nonexistent/profile.json"); },
         kDeviceHost, "/nonexistent/profile.json not found"},
        {"unknown template",
         [&] {
             // The device has to build successfully from the test profile first, so that the
             // failure comes from switchTemplate.
             DspUnitHostBVS device("DspUnitHost", kBlock, kRate, &database, DspArchive(unittest::testProfileText()));
             device.switchTemplate("bogus");
         },
         kDeviceHost, "Trying to switch to an invalid template with id: bogus"},
        {"bool for a continuous control", [&] { WireValueTranslator::fromBool(UiElement{}, continuous, true); },
         kWireValues, "Cant set bool for controlType"},
        {"model without a description",
         [&] { translator.getParameterWireValue("ACD_None", "gain", vlx::KnobDisplayData{}); }, kTranslator,
         "CddId not found in the Cdd database"},
    });
}

} // namespace
