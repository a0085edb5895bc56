#pragma once

// The block gain routines the amps and their units share with this interface, over a sample
// count: vectorScale (dst = gain·src) and vectorScaleAdd (dst += gain·src), with their signed-count
// forms scaleBlock and scaleAddBlock.
#include "dsp4-math/VectorOps.h"

// The amp algorithm interface: the sixteen setters the amp units call through it, each (value,
// immediate), in this order (every amp class and every unit relies on it). With immediate the
// algorithm takes the value at once; otherwise its smoothed setting moves towards it.
//
// Called on the thread that owns the unit that owns the algorithm.
class IStandardAmpAlgorithmInterface {
public:
    virtual ~IStandardAmpAlgorithmInterface();

    virtual void setGain(float value, bool immediate) = 0;
    virtual void setBass(float value, bool immediate) = 0;
    virtual void setMid(float value, bool immediate) = 0;
    virtual void setMidLo(float value, bool immediate) = 0;
    virtual void setMidHi(float value, bool immediate) = 0;
    virtual void setMidfreq(float value, bool immediate) = 0;
    virtual void setTreb(float value, bool immediate) = 0;
    virtual void setBias(float value, bool immediate) = 0;
    virtual void setSag(int value, bool immediate) = 0;
    virtual void setMasterVolume(float value, bool immediate) = 0;
    virtual void setPresence(float value, bool immediate) = 0;
    virtual void setBlend(float value, bool immediate) = 0;
    virtual void setGain2(float value, bool immediate) = 0;
    virtual void setCut(float value, bool immediate) = 0;
    virtual void setBrightSw(bool value, bool immediate) = 0;
    virtual void setBodyLevel(float value, bool immediate) = 0;
};

// The base of every amp algorithm class: a setter an algorithm does not override logs "<setter> not
// implemented" as a warning, flushes standard output as the amp algorithms do after every levelled
// record, and does nothing, so a unit may forward a control whose algorithm has no use for it.
class StandardAmpAlgorithmInterface : public IStandardAmpAlgorithmInterface {
public:
    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setMidLo(float value, bool immediate) override;
    void setMidHi(float value, bool immediate) override;
    void setMidfreq(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setPresence(float value, bool immediate) override;
    void setBlend(float value, bool immediate) override;
    void setGain2(float value, bool immediate) override;
    void setCut(float value, bool immediate) override;
    void setBrightSw(bool value, bool immediate) override;
    void setBodyLevel(float value, bool immediate) override;
};
