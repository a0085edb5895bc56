#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/Parameter/Parameter.h"

// A model unit made from its model table: one parameter per control of the table that its base
// does not already own, typed by the control's kind (float for "continuous", int for
// "discrete", bool for "bool", text for "list" and "string"), holding the table's default.
//
// The handlers log "<name> set, ..." or "<name> init, ..." under the model id as tag and store
// the value as received; no algorithm runs behind them in this program (the unit is the
// parameter model of the preset), and processing passes the input through unchanged. Archive
// hooks read and write every parameter of the model's own.
//
// Base is DspUnitBypassStereo, or DspUnitStereo for the KV and RW amp variants, which have no
// bypass. Used by the one thread that owns the unit host.
template <typename Base> class AcdDescriptorUnit : public Base {
public:
    // Throws std::invalid_argument when a default does not have its control's value type.
    AcdDescriptorUnit(const acd::ModelDefinition& model, std::string name, int blockSize, float sampleRate);
    ~AcdDescriptorUnit() override;

    void reset() override {}
    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void setArchiveHook(DspArchive& archive) override;
    void getArchiveHook(DspArchive& archive) override;

    // The stored values, one per own control in table order, and what the handlers log with.
    struct Store {
        std::string tag;
        std::vector<std::string> labels;
        std::vector<vlx::WireValueVariant> values;
    };

private:
    int frames;
    // Declared before the parameters: their slots point into it.
    Store store;
    std::vector<std::unique_ptr<IParameter>> ownParameters;
};

extern template class AcdDescriptorUnit<DspUnitBypassStereo>;
extern template class AcdDescriptorUnit<DspUnitStereo>;

namespace acd {

// Builds the unit of `model` on the base its family asks for; the caller owns it.
IDspUnit* createDescriptorUnit(const ModelDefinition& model, std::string name, int blockSize, float sampleRate);

} // namespace acd
