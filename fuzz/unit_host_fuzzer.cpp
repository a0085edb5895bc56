// Feeds arbitrary documents to the unit hosts: the device preset's "audioGraph" that the
// device's host loads, and the host document of a plain host read through the archive. What a
// host takes it must save as a document that it takes again.
//
// Input: one set-up byte, then the body (JSON text).
//   bit 0: 0 the device host (loadPreset of the document, or of its "audioGraph" member when
//          it has one, read with the nesting limit of outside input), 1 a plain host
//          (setArchive over the archive read from the text)
// The hosts keep their chain from one input to the next, as over a session; a refused document
// must leave them saving exactly what they saved before, and the next input starts from there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/BuiltInModels.h"

namespace {

using Json = nlohmann::json;

void check(bool condition) {
    if (!condition) std::abort();
}

// The current-preset model owns the device host with the model database and the FX-loop
// blocks, as the SDK builds it; the plain host uses the same database.
struct Hosts {
    Hosts() { vlx::addNodeDescriptions(translator); }

    CddAcdTranslator translator{vlx::builtInControlDescriptions(), vlx::builtInModelDescriptors()};
    vlx::CurrentPresetModel model{translator};
    DspUnitHost plain{"DspUnitHost", 512, 44100.0f, 2, 2, &model.database};
};

// The document a host saves now.
std::string saved(DspUnitHost& host) {
    DspArchive archive;
    host.getArchive(archive);
    return archive.toString();
}

void loadDevicePreset(Hosts& hosts, const std::string& text) {
    DspUnitHostBVS& host = hosts.model.host;
    const std::string before = saved(host);
    try {
        const Json document = vlx::parseJsonInput<Json>(text);
        const auto audioGraph = document.is_object() ? document.find("audioGraph") : document.end();
        host.loadPreset(audioGraph != document.end() ? *audioGraph : document, 120.0f);
    } catch (const std::exception&) {
        check(saved(host) == before);
        return;
    }
    const Json again = Json::parse(saved(host));
    try {
        host.loadPreset(again.at("audioGraph"), 120.0f);
    } catch (const std::exception&) {
        check(false);
    }
}

void loadHostDocument(Hosts& hosts, const std::string& text) {
    const std::string before = saved(hosts.plain);
    try {
        DspArchive archive(text);
        hosts.plain.setArchive(archive);
    } catch (const std::exception&) {
        check(saved(hosts.plain) == before);
        return;
    }
    try {
        DspArchive again(saved(hosts.plain));
        hosts.plain.setArchive(again);
    } catch (const std::exception&) {
        check(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Hosts hosts;
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 0x01) == 0) {
        loadDevicePreset(hosts, body);
    } else {
        loadHostDocument(hosts, body);
    }
    return 0;
}
