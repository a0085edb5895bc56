#pragma once

#include <string>

class DspArchive;

// One directed link from an output channel of a source node ("input" end) to an input channel
// of a destination node ("output" end). Every connection takes the next id of one process-wide
// counter (the first is 1), including connections that are then rejected; ids are never
// reused. The counter is atomic: hosts may be built on more than one thread.
class AudioConnection {
public:
    AudioConnection(std::string inputNodeId, int inputIndex, std::string outputNodeId, int outputIndex);
    // From a connection record: "input" {"nodeId", "index"}, "output" {"nodeId", "index"}.
    // Missing parts leave empty ids and channel -1, which isValidConnection rejects.
    explicit AudioConnection(DspArchive& archive);

    // Writes "input" then "output" at the archive's cursor.
    void writeToArchive(DspArchive& archive) const;

    const std::string& getInputNodeId() const { return inputNodeId; }
    int getInputIndex() const { return inputIndex; }
    const std::string& getOutputNodeId() const { return outputNodeId; }
    int getOutputIndex() const { return outputIndex; }
    int getId() const { return id; }

    void setInputNodeId(const std::string& nodeId) { inputNodeId = nodeId; }
    void setOutputNodeId(const std::string& nodeId) { outputNodeId = nodeId; }

    static int nextId();

private:
    std::string inputNodeId;
    int inputIndex;
    std::string outputNodeId;
    int outputIndex;
    int id;
};
