#pragma once

// The three abstract layers of every parameter object of a block's panel: identity and the
// update road (AbstractParameter), names, value texts and images (AbstractRegularParameter), and
// the position, range and conversions of continuous controls (ContinuousParameter).
//
// Threading: GUI thread only. Device updates arrive through queued connections; update requests
// leave through direct connections to the parameters model. The parameters model owns every
// object and marks it as owned by C++ towards QML.

#include <chrono>
#include <functional>
#include <string>

#include "Core/ConnectionTypes.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include "Parameters/ParameterContext.h"

class ISignalChainManager;
class Translator;

class AbstractParameter : public QObject {
    Q_OBJECT
    Q_PROPERTY(vlx::ParameterId id READ id CONSTANT)
    Q_PROPERTY(std::string velmarId READ modelId CONSTANT)

public:
    AbstractParameter(ParameterContext context, vlx::ControlDataVariant controlData);

    // Applies display data from the device; `isLocal` marks the echo of this program's own change.
    virtual void updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) = 0;

    const vlx::ParameterId& id() const { return id_; }
    // The node's model id at the time of the read.
    std::string modelId() const;
    vlx::DisplayDataVariant currentDisplayData() const { return currentDisplayData_; }
    const vlx::ControlDataVariant& controlData() const { return controlData_; }
    // "float", "bool", "string" or "int", by the control kind.
    std::string parameterValueTypeName() const;

Q_SIGNALS:
    void updateRequested(vlx::DisplayDataVariant data);

protected:
    // The asset ids of image lookups: the placeholder's when the node is drawn as one.
    QString assetModelId() const;
    QString assetParameterId() const;

    const ParametersNode* node_;
    AssetsProvider* assets_;
    INodeInfoProvider* nodeInfo_;
    vlx::ParameterId id_;
    bool usesPlaceholder_;
    vlx::ControlDataVariant controlData_;
    vlx::DisplayDataVariant currentDisplayData_;
};

class AbstractRegularParameter : public AbstractParameter {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString shortName READ shortName CONSTANT)
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    Q_PROPERTY(QString shortValue READ shortValue NOTIFY shortValueChanged)
    Q_PROPERTY(QString velmarId READ velmarId CONSTANT)
    Q_PROPERTY(QString parameterId READ parameterId CONSTANT)
    Q_PROPERTY(QUrl control READ control NOTIFY controlChanged)
    Q_PROPERTY(QUrl legend READ legend CONSTANT)
    Q_PROPERTY(QUrl shadow READ shadow CONSTANT)
    Q_PROPERTY(bool isLabelHidden READ isLabelHidden CONSTANT)

public:
    AbstractRegularParameter(ParameterContext context, vlx::ControlDataVariant controlData, bool hasImages);

    QString name() const { return name_; }
    QString shortName() const { return shortName_; }
    QString value() const { return value_; }
    QString shortValue() const { return shortValue_; }
    QString velmarId() const { return velmarId_; }
    QString parameterId() const { return parameterId_; }
    QUrl control() const { return control_; }
    QUrl legend() const { return legend_; }
    QUrl shadow() const { return shadow_; }
    bool isLabelHidden() const { return isLabelHidden_; }
    bool hasImages() const { return hasImages_; }

Q_SIGNALS:
    void valueChanged(QString name);
    void shortValueChanged(QString name);
    void controlChanged(QUrl control);

protected:
    // The cabinet blend and pan knobs, drawn with the mixer knob images.
    bool isBlendOrPan() const;

    QString velmarId_;
    QString parameterId_;
    QString name_;
    QString shortName_;
    bool hasImages_;
    QString value_;
    QString shortValue_;
    QUrl control_;
    QUrl legend_;
    QUrl shadow_;
    bool isLabelHidden_ = false;
};

class ContinuousParameter : public AbstractRegularParameter {
    Q_OBJECT
    Q_PROPERTY(float position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(float minPosition READ minPosition NOTIFY minPositionChanged)
    Q_PROPERTY(float maxPosition READ maxPosition NOTIFY maxPositionChanged)
    Q_PROPERTY(float step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString units READ units NOTIFY unitsChanged)

public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // The monotonic clock of the accelerated move; tests hand in one they advance.
    using Clock = std::function<TimePoint()>;

    ContinuousParameter(ParameterContext context, vlx::ControlDataVariant controlData, ISignalChainManager* manager,
                        Translator* translator, bool hasImages);

    float position() const { return position_; }
    float minPosition() const { return minPosition_; }
    float maxPosition() const { return maxPosition_; }
    float step() const { return step_; }
    QString units() const { return units_; }

    virtual void setPosition(float position) = 0;
    // A relative move by a signed number of encoder detents, faster the quicker they come.
    virtual void setPositionWithAcceleration(float steps);

    Q_INVOKABLE void setWireValue(NodeId nodeId, float wireValue);
    Q_INVOKABLE float positionFromNormalized(float normalized);
    Q_INVOKABLE float normalizedPosition(float position);
    Q_INVOKABLE QString normalizedPositionToDisplayValue(float normalized);

    // |(max − min) / step|; 0 for a description without a step grid (step 0).
    float stepCount() const;
    float clampPosition(float value) const;
    // Replaces the clock (and restarts the move timing from its current reading).
    void setClock(Clock clock);

    // The speed-dependent factor of an accelerated move.
    static float accelerationFactor(float steps, double elapsedSeconds, float stepCount);

Q_SIGNALS:
    void positionChanged(float position);
    void minPositionChanged(float minPosition);
    void maxPositionChanged(float maxPosition);
    void stepChanged(float step);
    void unitsChanged(QString units);

protected:
    // Reads the range of a continuous description, logging a step of 0 once (no step grid).
    void takeRange(const DisplayRange& range, const char* kindPrefix);

    ISignalChainManager* manager_;
    Translator* translator_;
    float minPosition_ = 0.0f;
    float maxPosition_ = 1.0f;
    float position_ = 0.0f;
    float step_ = 1.0f;
    QString units_;
    Clock clock_;
    TimePoint lastMoveTime_;
};
