#pragma once

// The cabinet choice of a block, and the speaker-impedance curve choice. GUI thread only.

#include <vector>

#include "Parameters/DiscreteParameters.h"

#include "NodeLibrary/NodeListModel.h"

class CabinetParameter : public AbstractParameter {
    Q_OBJECT
    Q_PROPERTY(NodeListModel* supportedCabinets READ supportedCabinets CONSTANT)
    Q_PROPERTY(QString currentCabinetId READ currentCabinetId NOTIFY currentCabinetIdChanged)
    Q_PROPERTY(QString currentCabinetNameLong READ currentCabinetNameLong NOTIFY currentCabinetNameChanged)
    Q_PROPERTY(QString currentCabinetNameShort READ currentCabinetNameShort NOTIFY currentCabinetNameChanged)
    Q_PROPERTY(QString currentCabinetImage READ currentCabinetImage NOTIFY currentCabinetImageChanged)
    Q_PROPERTY(QString currentCabinetParallelImage READ currentCabinetImage NOTIFY currentCabinetImageChanged)

public:
    CabinetParameter(ParameterContext context, const vlx::CabControlData& description);

    // One row per supported cabinet, in the description's order: the cabinet id (its model id
    // without "ACD_") as the row's model id, its display name and its static image.
    NodeListModel* supportedCabinets() { return &supportedCabinets_; }
    QString currentCabinetId() const { return currentCabinetId_; }
    QString currentCabinetNameLong() const { return currentCabinetNameLong_; }
    QString currentCabinetNameShort() const { return currentCabinetNameShort_; }
    QString currentCabinetImage() const { return currentCabinetImage_; }

    // Asks the device for another cabinet; the properties follow the device's update.
    Q_INVOKABLE void changeCabinet(QString cabId);

    void updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) override;

Q_SIGNALS:
    void currentCabinetIdChanged(QString);
    void currentCabinetNameChanged(QString);
    void currentCabinetImageChanged(QString);

private:
    QString cabinetName(const QString& modelId) const;
    void updateImage();

    NodeListModel supportedCabinets_;
    QString currentCabinetId_;
    QString currentCabinetNameLong_;
    QString currentCabinetNameShort_;
    QString currentCabinetImage_;
};

class SicParameter : public MultiParameter {
    Q_OBJECT
    Q_PROPERTY(bool isUserSic READ isUserSic NOTIFY isUserSicChanged)

public:
    SicParameter(ParameterContext context, const vlx::MultiControlData& description, Translator* translator,
                 bool hasImages);

    bool isUserSic() const { return currentCurveName_ == "User"; }
    const std::string& currentCurveName() const { return currentCurveName_; }
    // The selected curve's level in dB at `freq` Hz (limited to 20 to 20,000 Hz).
    Q_INVOKABLE float getResponseAt(float freq) const;

    // The impedance curve an entry text names: a cabinet's curve, "User", or "None".
    static std::string curveNameOf(const QString& entryText);

Q_SIGNALS:
    void isUserSicChanged(bool isUserSic);

private:
    std::string selectedCurveName() const;
    void onSelectedIndexChanged();

    std::string currentCurveName_;
};
