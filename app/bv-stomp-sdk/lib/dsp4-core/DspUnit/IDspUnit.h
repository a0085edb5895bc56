#pragma once

#include <list>
#include <string>
#include <vector>

class DspArchive;
class IParameter;

// Every node of the unit system: model units, split and mix nodes, run lists and hosts. A node
// has a name, an id in its host, named parameters, an archive form, and fixed counts of mono
// input and output channels of one block each with the connection ids that feed them.
//
// Used from the one thread that owns the host.
class IDspUnit {
public:
    virtual ~IDspUnit() = default;

    virtual void reset() = 0;
    // One block from the input buffers into the output buffers. Never allocates or throws.
    virtual void process() = 0;
    virtual void setArchive(DspArchive& archive) = 0;
    virtual void getArchive(DspArchive& archive) = 0;

    // Throws std::runtime_error "Unknown parameter <name>." for a name not registered.
    virtual IParameter* getParameter(std::string name) = 0;
    virtual std::vector<std::string> getParameterList() = 0;
    virtual std::string getName() = 0;
    virtual void setNodeId(std::string nodeId) = 0;
    virtual std::string getNodeId() = 0;
    virtual std::string getNodeType() = 0;
    virtual void setGlobalFxBypass(bool bypassed) = 0;

    virtual int getNumInputs() = 0;
    virtual void connectInput(int channel, float* buffer, int connectionId) = 0;
    virtual void disconnectInput(int channel, int connectionId) = 0;
    virtual void disconnectAllInputs() = 0;
    virtual float* getInputBuffer(int channel) = 0;
    virtual std::list<int> getInputConnections(int channel) = 0;
    virtual std::vector<std::list<int>> getAllInputConnections() = 0;

    virtual int getNumOutputs() = 0;
    virtual void connectOutput(int channel, int connectionId) = 0;
    virtual void disconnectOutput(int channel, int connectionId) = 0;
    virtual void disconnectAllOutputs() = 0;
    virtual float* getOutputBuffer(int channel) = 0;
    virtual std::list<int> getOutputConnections(int channel) = 0;
    virtual std::vector<std::list<int>> getAllOutputConnections() = 0;
};
