#pragma once

// The bands of a parametric-EQ block (high-pass, low-pass, high/low-pass, notch, five-band):
// each band finds its frequency, gain, Q, order, type and bypass among the block's parameter
// objects, follows their changes with a biquad of its own, and the list draws the combined
// response curve. GUI thread only; nothing here talks to the device (edits go through the
// parameter objects).

#include <complex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Parameters/ContinuousParameters.h"
#include "Parameters/DiscreteParameters.h"

#include <QAbstractListModel>
#include <QVariant>

class DesignedBiQuad;
class ParametersModel;

class ParametricEqBandModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<QVariant> regularParameters READ regularParameters CONSTANT)
    Q_PROPERTY(std::vector<QVariant> typeBoundParameters READ typeBoundParameters NOTIFY typeBoundParametersChanged)
    Q_PROPERTY(KnobParameter* frequencyParameter READ frequencyParameter CONSTANT)
    Q_PROPERTY(KnobParameter* gainParameter READ gainParameter CONSTANT)
    Q_PROPERTY(SwitchParameter* bypassParameter READ bypassParameter CONSTANT)
    Q_PROPERTY(MultiParameter* filterTypeParameter READ filterTypeParameter CONSTANT)
    Q_PROPERTY(FilterType filterType READ filterType NOTIFY filterTypeChanged)
    Q_PROPERTY(float gain READ gain NOTIFY gainChanged)
    Q_PROPERTY(float frequency READ frequency NOTIFY frequencyChanged)
    Q_PROPERTY(float q READ q NOTIFY qChanged)
    Q_PROPERTY(bool bandEnabled READ bandEnabled NOTIFY bandEnabledChanged)

public:
    enum class FilterType { HIGHPASS = 0, LOWSHELF = 1, PEAK = 2, HIGHSHELF = 3, LOWPASS = 4 };
    Q_ENUM(FilterType)
    enum class FilterOrder { FIRST = 0, SECOND = 1, FOURTH = 2, SIXTH = 3, EIGHTH = 4 };
    Q_ENUM(FilterOrder)

    // A band of a fixed type.
    ParametricEqBandModel(FilterType type, std::vector<QVariant> parameters, std::optional<std::string> idPrefix,
                          QObject* parent = nullptr);
    // A band whose type follows its filter-type list.
    ParametricEqBandModel(std::vector<QVariant> parameters, std::optional<std::string> idPrefix,
                          QObject* parent = nullptr);
    ~ParametricEqBandModel() override;

    std::vector<QVariant> regularParameters() const;
    std::vector<QVariant> typeBoundParameters() const;
    // Every parameter of the band, in the node's order.
    const std::vector<QVariant>& parameters() const { return parameters_; }
    KnobParameter* frequencyParameter() const;
    KnobParameter* gainParameter() const;
    KnobParameter* qParameter() const;
    SwitchParameter* bypassParameter() const;
    MultiParameter* filterTypeParameter() const;
    AbstractRegularParameter* orderParameter() const;
    FilterType filterType() const { return filterType_; }
    FilterOrder filterOrder() const { return filterOrder_; }
    // The band filter's gain in dB and Q; 0 for a band without a filter.
    float gain() const;
    float q() const;
    float frequency() const { return frequency_; }
    bool bandEnabled() const;
    // The band's complex response at `freq` Hz, its order's cascade included; 1 when bypassed.
    std::complex<float> response(float freq) const;

    // Recomputes the filter; emits only when something changed or `force` is set.
    void updateResponse(float gainDb, float frequencyHz, float q, bool force);
    void setFilterType(int type);

    // Q 0.1..10 onto the fourth-order cascade's Q 0.1..3.1.
    static float fourthOrderQ(float q);
    // The cutoff of a high- or low-pass band of that order for a corner at `frequencyHz`.
    static float cutoffFor(FilterType type, FilterOrder order, float frequencyHz);

Q_SIGNALS:
    void gainChanged(float);
    void frequencyChanged(float);
    void filterTypeChanged(FilterType);
    void filterOrderChanged(FilterOrder);
    void qChanged(float);
    void bandEnabledChanged(bool);
    void typeBoundParametersChanged();

private:
    template <typename T> T* findParameter(const std::vector<const char*>& candidates) const;
    void bindParameters();
    void onOrderChanged(int value, bool isSwitch);

    std::unique_ptr<DesignedBiQuad> filter_;
    FilterType filterType_ = FilterType::PEAK;
    FilterOrder filterOrder_ = FilterOrder::SECOND;
    float q_ = 0.7f;
    float frequency_ = 0.0f;
    std::vector<QVariant> parameters_;
    std::optional<std::string> idPrefix_;
};

class ParametricEqBandListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(EqType eqType READ eqType CONSTANT)
    Q_PROPERTY(std::vector<QVariant> paramChangeAssignmentParameters READ getParamChangeAssignmentParameters NOTIFY
                   paramChangeAssignmentParametersChanged)
    Q_PROPERTY(std::vector<QVariant> expAssignmentParameters READ getExpAssignmentParameters NOTIFY
                   expAssignmentParametersChanged)

public:
    enum class EqType { UNKNOWN = 0, HIGHPASS = 1, LOWPASS = 2, HIGHLOWPASS = 3, NOTCH = 4, FIVEBAND = 5 };
    Q_ENUM(EqType)
    enum PointListRoles { PointModelRole = 257 };
    Q_ENUM(PointListRoles)

    // `parameters` is the node's panel; not owned, it outlives the list.
    ParametricEqBandListModel(const QString& modelId, ParametersModel* parameters, QObject* parent = nullptr);

    static EqType eqTypeOf(const std::string& modelId);
    EqType eqType() const { return eqType_; }

    Q_INVOKABLE ParametricEqBandModel* get(int index) const;
    Q_INVOKABLE float getResponseAt(float freq) const;
    Q_INVOKABLE int indexOf(ParametricEqBandModel* bandModel) const;
    Q_INVOKABLE std::vector<QVariant> getParamChangeAssignmentParameters() const;
    Q_INVOKABLE std::vector<QVariant> getExpAssignmentParameters() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void filterTypeChanged();
    void paramChangeAssignmentParametersChanged();
    void expAssignmentParametersChanged();

private:
    void addBand(ParametricEqBandModel* band);

    ParametersModel* parameters_;
    std::vector<ParametricEqBandModel*> bands_; // children of this model
    EqType eqType_;
};
