#pragma once

// The cabinet choice of a block, and the speaker-impedance curve choice. GUI thread only.

#include <vector>

#include "Parameters/DiscreteParameters.h"

#include <QAbstractListModel>

// The cabinets a cabinet control supports, one row each: the cabinet id (its model id without
// "ACD_"), its display name and its static image. Fixed at construction.
class SupportedCabinetsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { ModelIdRole = Qt::UserRole, NameRole, ImageRole };
    struct Entry {
        QString modelId;
        QString name;
        QString image;
    };

    explicit SupportedCabinetsModel(std::vector<Entry> entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

class CabinetParameter : public AbstractParameter {
    Q_OBJECT
    Q_PROPERTY(SupportedCabinetsModel* supportedCabinets READ supportedCabinets CONSTANT)
    Q_PROPERTY(QString currentCabinetId READ currentCabinetId NOTIFY currentCabinetIdChanged)
    Q_PROPERTY(QString currentCabinetNameLong READ currentCabinetNameLong NOTIFY currentCabinetNameChanged)
    Q_PROPERTY(QString currentCabinetNameShort READ currentCabinetNameShort NOTIFY currentCabinetNameChanged)
    Q_PROPERTY(QString currentCabinetImage READ currentCabinetImage NOTIFY currentCabinetImageChanged)
    Q_PROPERTY(QString currentCabinetParallelImage READ currentCabinetImage NOTIFY currentCabinetImageChanged)

public:
    CabinetParameter(ParameterContext context, const vlx::CabControlData& description);

    SupportedCabinetsModel* supportedCabinets() { return supportedCabinets_; }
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

    SupportedCabinetsModel* supportedCabinets_; // child of this object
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
