#pragma once

// The sub-panels of a block's parameters model: the first and second cabinet (microphone,
// placement, filters, pan, blend) and the user impulse-response block's response controls with
// their drawn frequency response. Each owns the parameter objects handed to it. GUI thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Constants/InlineConstants.h"
#include "Parameters/CabinetParameter.h"
#include "Parameters/ContinuousParameters.h"

#include <QVariant>

class DesignedBiQuad;

class CabinetParametersModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(CabinetParameter* cabinet READ cabinet CONSTANT)
    Q_PROPERTY(MultiParameter* microphone READ microphone CONSTANT)
    Q_PROPERTY(MultiParameter* micAxis READ micAxis CONSTANT)
    Q_PROPERTY(MultiParameter* micPosition READ micPosition CONSTANT)
    Q_PROPERTY(MultiParameter* micDistance READ micDistance CONSTANT)
    Q_PROPERTY(KnobParameter* lowCutFilter READ lowCutFilter CONSTANT)
    Q_PROPERTY(KnobParameter* highCutFilter READ highCutFilter CONSTANT)
    Q_PROPERTY(KnobParameter* pan READ pan CONSTANT)
    Q_PROPERTY(std::vector<QVariant> frequencyParameters READ frequencyParameters CONSTANT)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int currentMicPositionIndex READ currentMicPositionIndex CONSTANT)
    Q_PROPERTY(int currentMicDistanceIndex READ currentMicDistanceIndex CONSTANT)
    Q_PROPERTY(QString micPositionDisplayString READ micPositionDisplayString NOTIFY updateMicPositionDisplayString)

public:
    CabinetParametersModel();
    ~CabinetParametersModel() override;

    virtual bool enabled() const { return true; }
    virtual void setEnabled(bool) {}
    // Takes ownership; a second object for an id already held is destroyed.
    virtual void addParameter(const std::string& id, std::unique_ptr<AbstractParameter> parameter);

    void updateParameter(const std::string& id, const vlx::DisplayDataVariant& displayData, bool isLocal);
    void clearParameters();

    CabinetParameter* cabinet() const;
    MultiParameter* microphone() const { return find<MultiParameter>(microphoneId_); }
    MultiParameter* micAxis() const { return find<MultiParameter>(micAxisId_); }
    MultiParameter* micPosition() const { return find<MultiParameter>(micPositionId_); }
    MultiParameter* micDistance() const { return find<MultiParameter>(micDistanceId_); }
    KnobParameter* lowCutFilter() const { return find<KnobParameter>(lowCutId_); }
    KnobParameter* highCutFilter() const { return find<KnobParameter>(highCutId_); }
    KnobParameter* pan() const { return find<KnobParameter>(panId_); }
    std::vector<QVariant> frequencyParameters() const;
    int currentMicPositionIndex() const;
    int currentMicDistanceIndex() const;
    QString micPositionDisplayString() const;

    Q_INVOKABLE void setMicPositionByIndex(int index);
    Q_INVOKABLE void setMicDistanceByIndex(int index);

Q_SIGNALS:
    void updateMicPositionDisplayString();
    void enabledChanged(bool enabled);

protected:
    template <typename T> T* find(const std::string& id) const {
        const auto it = parameters_.find(id);
        return it == parameters_.end() ? nullptr : qobject_cast<T*>(it->second.get());
    }

    // The cabinet choice is no regular parameter, so the map holds the common base.
    std::unordered_map<std::string, std::unique_ptr<AbstractParameter>> parameters_;
    std::string micPositionId_ = "micposition";
    std::string micDistanceId_ = "micdistance";
    std::string microphoneId_ = "mic";
    std::string micAxisId_ = "micaxis";
    std::string cabinetId_ = "cabsimid";
    std::string lowCutId_ = "hpf";
    std::string highCutId_ = "lpf";
    std::string panId_ = "pancab1";
};

class Cabinet2ParametersModel : public CabinetParametersModel {
    Q_OBJECT
    Q_PROPERTY(KnobParameter* blend READ blend CONSTANT)

public:
    Cabinet2ParametersModel();

    bool enabled() const override;
    void setEnabled(bool on) override;
    KnobParameter* blend() const { return find<KnobParameter>(DUAL_CAB_BLEND_ID); }
    // Also follows the on/off switch ("cabsim2enabled") once it is stored.
    void addParameter(const std::string& id, std::unique_ptr<AbstractParameter> parameter) override;
};

// The level and pan knobs of a splitter or mixer node, for screens that draw them apart. Nothing
// in the program creates one yet; the parameters model hands the split and mix knobs out itself.
class SplitMixParametersModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(KnobParameter* levelA READ levelA CONSTANT)
    Q_PROPERTY(KnobParameter* panA READ panA CONSTANT)
    Q_PROPERTY(KnobParameter* levelB READ levelB CONSTANT)
    Q_PROPERTY(KnobParameter* panB READ panB CONSTANT)

public:
    SplitMixParametersModel();
    ~SplitMixParametersModel() override;

    KnobParameter* levelA() const { return knob("levelA"); }
    KnobParameter* panA() const { return knob("panA"); }
    KnobParameter* levelB() const { return knob("levelB"); }
    KnobParameter* panB() const { return knob("panB"); }

    // Takes ownership; a second object for an id already held is destroyed.
    void addParameter(const std::string& id, std::unique_ptr<AbstractParameter> parameter);
    void updateParameter(const std::string& id, const vlx::DisplayDataVariant& data, bool isLocal);

private:
    KnobParameter* knob(const std::string& id) const;

    std::unordered_map<std::string, std::unique_ptr<AbstractParameter>> parameters_;
};

class IRParametersModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(KnobParameter* lowCutFilter READ lowCutFilter CONSTANT)
    Q_PROPERTY(KnobParameter* highCutFilter READ highCutFilter CONSTANT)
    Q_PROPERTY(KnobParameter* lowFreq READ lowFreq CONSTANT)
    Q_PROPERTY(KnobParameter* lowFreqResonance READ lowFreqResonance CONSTANT)
    Q_PROPERTY(KnobParameter* lowFreqQ READ lowFreqQ CONSTANT)
    Q_PROPERTY(KnobParameter* cabinetResonance READ cabinetResonance CONSTANT)
    Q_PROPERTY(KnobParameter* highFreq READ highFreq CONSTANT)
    Q_PROPERTY(KnobParameter* highFreqResonance READ highFreqResonance CONSTANT)
    Q_PROPERTY(KnobParameter* highFreqQ READ highFreqQ CONSTANT)
    Q_PROPERTY(SicParameter* sicId READ sicId CONSTANT)
    Q_PROPERTY(std::vector<QVariant> typeBoundParameters READ typeBoundParameters NOTIFY typeBoundParametersChanged)

public:
    IRParametersModel();
    ~IRParametersModel() override;

    KnobParameter* lowCutFilter() const { return knob("hpf"); }
    KnobParameter* highCutFilter() const { return knob("lpf"); }
    KnobParameter* lowFreq() const { return knob("lowfreq"); }
    KnobParameter* lowFreqResonance() const { return knob("lowfreqresonance"); }
    KnobParameter* lowFreqQ() const { return knob("lowfreqq"); }
    KnobParameter* cabinetResonance() const { return knob("cabinetresonance"); }
    KnobParameter* highFreq() const { return knob("highfreq"); }
    KnobParameter* highFreqResonance() const { return knob("highfreqresonance"); }
    KnobParameter* highFreqQ() const { return knob("highfreqq"); }
    SicParameter* sicId() const;
    std::vector<QVariant> typeBoundParameters() const;

    // The response in dB at `freq` Hz of the low and high cut (each as two cascaded stages) and,
    // while the user curve is chosen, the four resonances.
    Q_INVOKABLE float getResponseAt(float freq) const;

    void addParameter(const std::string& id, std::unique_ptr<AbstractParameter> parameter);
    void updateParameter(const std::string& id, const vlx::DisplayDataVariant& data, bool isLocal);
    void clearParameters();

Q_SIGNALS:
    void typeBoundParametersChanged(std::vector<QVariant> parameters);
    void responseDataChanged();

private:
    KnobParameter* knob(const std::string& id) const;
    bool isUserCurve() const;
    void recomputeFilters();

    std::unordered_map<std::string, std::unique_ptr<AbstractParameter>> parameters_;
    std::unique_ptr<DesignedBiQuad> lowCut_;
    std::unique_ptr<DesignedBiQuad> lowResonance_;
    std::unique_ptr<DesignedBiQuad> cabinetResonance1_;
    std::unique_ptr<DesignedBiQuad> cabinetResonance2_;
    std::unique_ptr<DesignedBiQuad> highResonance_;
    std::unique_ptr<DesignedBiQuad> highCut_;
};
