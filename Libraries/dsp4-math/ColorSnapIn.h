#pragma once

// A colour insert of the delay lines: one sample in, one out, with two tone knobs. The delay
// algorithm owns one and calls process() on every sample it writes into its line.
class ColorSnapIn {
public:
    virtual ~ColorSnapIn() = default;
    virtual float process(float x) = 0;
    // Control-rate hook for colours that keep work between samples; may be empty.
    virtual void update() = 0;
    // Knob 0..1.
    virtual void setLowCut(float x) = 0;
    // Knob 0..1.
    virtual void setHighCut(float x) = 0;

protected:
    ColorSnapIn() = default;
    ColorSnapIn(const ColorSnapIn&) = default;
    ColorSnapIn& operator=(const ColorSnapIn&) = default;
};
