#pragma once

// The concrete continuous parameters: the knob (a step grid, an image that follows the position),
// the slider (no grid, a fixed image) and the read-only level meter (an image that follows the
// level in dB). GUI thread only.

#include "Parameters/AbstractParameter.h"

class KnobParameter : public ContinuousParameter {
    Q_OBJECT

public:
    KnobParameter(ParameterContext context, const vlx::KnobControlData& description, ISignalChainManager* manager,
                  Translator* translator, bool hasImages);

    void updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) override;
    // Snaps to the step grid, shows the value at once and requests it from the device.
    void setPosition(float position) override;

    // The grid point of a requested position: floor((x − min) / step + 0.0001) × step + min; x
    // itself without a grid (step 0).
    float snapToGrid(float position) const;

private:
    void updateImage(bool notify);
};

class SliderParameter : public ContinuousParameter {
    Q_OBJECT

public:
    SliderParameter(ParameterContext context, const vlx::SliderControlData& description,
                    ISignalChainManager* manager, Translator* translator, bool hasImages);

    void updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) override;
    void setPosition(float position) override;
};

class MeterParameter : public ContinuousParameter {
    Q_OBJECT

public:
    MeterParameter(ParameterContext context, const vlx::MeterControlData& description, ISignalChainManager* manager,
                   Translator* translator, bool hasImages);

    void updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) override;
    // A meter follows the device only: both log a warning and change nothing.
    void setPosition(float position) override;
    void setPositionWithAcceleration(float steps) override;

    // The image percent of a level in dB, from the meter's breakpoint table.
    static int imagePercent(float levelDb);

private:
    void updateImage(bool notify);
};
