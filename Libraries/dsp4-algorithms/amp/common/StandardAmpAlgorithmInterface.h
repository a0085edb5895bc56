#pragma once

// The amp algorithm interface: the setters the amp units call through it, each (value,
// immediate). With immediate the algorithm takes the value at once; otherwise its smoothed
// setting moves towards it. A setter an algorithm does not override logs "<setter> not
// implemented" as a warning and does nothing, so a unit may forward a control whose algorithm
// has no use for it.
//
// Called on the thread that owns the unit that owns the algorithm.
class IStandardAmpAlgorithmInterface {
public:
    virtual ~IStandardAmpAlgorithmInterface();

    virtual void setGain(float value, bool immediate);
    virtual void setBass(float value, bool immediate);
    virtual void setMid(float value, bool immediate);
    virtual void setMidLo(float value, bool immediate);
    virtual void setMidHi(float value, bool immediate);
    virtual void setMidfreq(float value, bool immediate);
    virtual void setTreb(float value, bool immediate);
    virtual void setBias(float value, bool immediate);
    virtual void setSag(int value, bool immediate);
    virtual void setMasterVolume(float value, bool immediate);
    virtual void setPresence(float value, bool immediate);
    virtual void setBlend(float value, bool immediate);
    virtual void setGain2(float value, bool immediate);
    virtual void setCut(float value, bool immediate);
    virtual void setBrightSw(bool value, bool immediate);
    virtual void setBodyLevel(float value, bool immediate);
};
