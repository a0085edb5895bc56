#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dsp4-math/IRProcessor.h"
#include "dsp4-math/SmoothedValue.h"

// One miked speaker cabinet of the cabinet simulator: the convolution with a recorded
// microphone impulse response, then the cabinet's speaker-impedance model, mixed as
//   out = (1 - m) * ir + m * level * impedance(ir),   m the impedance mix (1 unless changed).
// The derived `<Cabinet>CabSim` classes (CabSimClasses.h) give the level, the cabinet name and
// the impedance model; `processImpedance` is their one override.
//
// The microphone set-up names the file: folder + cabinet_mic_position_axis_distance.wav
// (CabinetCatalogue.h). There is no off-axis recording for "m23" or the cone positions:
// `setMicAxis` refuses "off_axis" with them, and `setMic`/`setMicPosition` store the value
// and the load plays the on-axis file. The folder is the device's (cabinet::kDefaultIRFolder)
// until the owner sets another; an empty folder opens nothing, and a name that would leave the
// folder (a microphone setting holding a "/") is refused.
//
// Life: the owner builds the cabinet, hands it the slot's shared IR processor and its folder,
// sets the microphone (each setter reloads, on the owner's control thread) and calls `process`
// once per block. Copies share the processor and own their buffers. `process` allocates, locks
// and throws nothing; without a processor it leaves dst untouched.
class CabSimBVSBase {
public:
    CabSimBVSBase(int blockSize, float sampleRate, float levelDb, std::string cabinetName);

    // Each stores its value by the rules above and returns whether the file was loaded.
    bool setMic(const std::string& mic);
    bool setMicPosition(const std::string& position);
    bool setMicDistance(const std::string& distance);
    bool setMicAxis(const std::string& axis);
    // Stores all four unchecked, then loads once.
    bool setMicSettings(const std::string& mic, const std::string& position, const std::string& distance,
                        const std::string& axis);
    bool loadIR();
    // The file `loadIR` opens for the current set-up.
    std::string irFileName() const;

    // Clamped to 0..1 (NaN changes nothing); init jumps, otherwise it glides.
    void setImpedanceMix(float mix, bool init);

    // One block of the block size: src and dst are distinct buffers.
    void process(const float* src, float* dst);

    // The cabinet's impedance model from src into dst, one block.
    virtual void processImpedance(const float* src, float* dst) = 0;

    const std::string& getCabinetName() const { return cabinetName_; }
    float getLevel() const { return level_; }
    const std::string& getMic() const { return mic_; }
    const std::string& getMicPosition() const { return micPosition_; }
    const std::string& getMicDistance() const { return micDistance_; }
    const std::string& getMicAxis() const { return micAxis_; }
    const std::string& getIRFolder() const { return irFolder_; }
    void setIRFolder(std::string folder) { irFolder_ = std::move(folder); }
    const std::shared_ptr<IRProcessor>& getIRProcessor() const { return irProcessor_; }
    void setIRProcessor(std::shared_ptr<IRProcessor> processor) { irProcessor_ = std::move(processor); }

protected:
    // Held by value in their owner's vectors, never destroyed through the base.
    ~CabSimBVSBase() = default;
    CabSimBVSBase(const CabSimBVSBase&) = default;
    CabSimBVSBase& operator=(const CabSimBVSBase&) = default;

private:
    int blockSize_;
    float level_; // linear
    std::string cabinetName_;
    std::string mic_;
    std::string micPosition_;
    std::string micDistance_;
    std::string micAxis_;
    std::string irFolder_;
    SmoothedValue impedanceMix_;
    std::shared_ptr<IRProcessor> irProcessor_;
    std::vector<float> impedanceBuffer_;
    std::vector<float> irBuffer_;
};
