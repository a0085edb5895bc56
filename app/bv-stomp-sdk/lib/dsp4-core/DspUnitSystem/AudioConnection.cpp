/*
 * Builds a link from four values or from an archive record, and writes it back in the same
 * two-object form. The id is not part of the record, so a link that is saved and loaded again
 * keeps its ends but gets a new id.
 */
#include "dsp4-core/DspUnitSystem/AudioConnection.h"

#include <atomic>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

std::atomic<int> connectionCounter{0};

} // namespace

int AudioConnection::nextId() {
    // fetch_add returns the count before the increment, so 0 gives id 1. Relaxed order is enough:
    // the ids need only be distinct and order no other data.
    return connectionCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

AudioConnection::AudioConnection(std::string source, int sourceChannel, std::string destination, int destinationChannel)
    : inputNodeId(std::move(source)), inputIndex(sourceChannel), outputNodeId(std::move(destination)),
      outputIndex(destinationChannel), id(nextId()) {}

AudioConnection::AudioConnection(DspArchive& archive) : inputIndex(-1), outputIndex(-1), id(nextId()) {
    // A record whose end lacks "index" keeps -1 there and is rejected as invalid, rather than
    // wiring an unintended channel.
    if (archive.enterObject("input")) {
        archive.get("nodeId", inputNodeId);
        archive.get("index", inputIndex);
        // Leaves only after a successful enter; otherwise it would close the caller's own level.
        archive.leaveObject();
    }
    if (archive.enterObject("output")) {
        archive.get("nodeId", outputNodeId);
        archive.get("index", outputIndex);
        archive.leaveObject();
    }
    vlx::VelmarLogger::log("AudioConnection", "connecting %s %i to %s %i", inputNodeId.c_str(), inputIndex,
                           outputNodeId.c_str(), outputIndex);
}

void AudioConnection::writeToArchive(DspArchive& archive) const {
    archive.beginObject("input");
    archive.set("nodeId", inputNodeId);
    archive.set("index", inputIndex);
    archive.endObject();
    archive.beginObject("output");
    archive.set("nodeId", outputNodeId);
    archive.set("index", outputIndex);
    archive.endObject();
}
