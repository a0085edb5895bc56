#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dsp4-core/DspUnit/IDspUnit.h"

// What every node shares: channel buffers, connection lists and the parameter map. Processing
// and archiving are the subclasses'.
//
// Inputs point at the output buffer of the source connected last, or at this unit's silence;
// outputs are owned blocks of blockSize floats. Units connected to this one hold plain pointers
// to its outputs, so a host disconnects a unit before it destroys it.
class DspUnit : public IDspUnit {
public:
    DspUnit(std::string name, int numInputs, int numOutputs, int blockSize);
    DspUnit(const DspUnit&) = delete;
    DspUnit& operator=(const DspUnit&) = delete;
    ~DspUnit() override;

    void reset() override {}
    void process() override {}
    void setArchive(DspArchive&) override {}
    void getArchive(DspArchive&) override {}

    IParameter* getParameter(std::string name) override;
    // In ascending byte-wise order of the names.
    std::vector<std::string> getParameterList() override;
    std::string getName() override;
    void setNodeId(std::string id) override;
    std::string getNodeId() override;
    std::string getNodeType() override;
    void setGlobalFxBypass(bool) override {}

    int getNumInputs() override;
    // A channel outside the inputs logs "bad channelIndex" and changes nothing.
    void connectInput(int channel, float* buffer, int connectionId) override;
    void disconnectInput(int channel, int connectionId) override;
    void disconnectAllInputs() override;
    // Channel getters and the output-side connection operations throw std::out_of_range for a
    // channel outside the unit's channels.
    float* getInputBuffer(int channel) override;
    std::list<int> getInputConnections(int channel) override;
    std::vector<std::list<int>> getAllInputConnections() override;

    int getNumOutputs() override;
    void connectOutput(int channel, int connectionId) override;
    void disconnectOutput(int channel, int connectionId) override;
    void disconnectAllOutputs() override;
    float* getOutputBuffer(int channel) override;
    std::list<int> getOutputConnections(int channel) override;
    std::vector<std::list<int>> getAllOutputConnections() override;

    // An ordinary parameter; a reserved name is refused with an Error log. A name already
    // registered is replaced.
    void addParameter(IParameter* parameter);
    // One of the eight names the base classes own, with its fixed value type; a later
    // registration replaces the earlier one.
    void addReservedParameter(IParameter* parameter);
    bool checkReservedParameter(IParameter* parameter, bool asReserved);

protected:
    std::string name;
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    std::map<std::string, IParameter*> parameters; // not owned
    std::string nodeId;
    std::vector<std::list<int>> inputConnections;
    std::vector<std::list<int>> outputConnections;
    std::vector<float> silence;

private:
    std::vector<std::unique_ptr<float[]>> outputStorage;
};
