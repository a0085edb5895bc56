#pragma once

#include "ConnectionManager/ManagerInterfaces.h"
#include "FrontPanel/FrontPanelItems.h"

#include <array>

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The eleven level sliders of the global EQ: the device's ten bands (31 Hz to 16 kHz) and the
// overall volume (row 10). Levels are the device's normalised 0..1 with 0.5 the centre. A user
// edit is announced through levelChanged, which the page turns into a request; the stored levels
// follow the device's display-info reports (setBandLevel, the knob path, also stores at once).
//
// GUI thread only.
class GlobalEqBandsList : public QAbstractListModel {
    Q_OBJECT

public:
    enum Bands {
        Band31Hz,
        Band62Hz,
        Band125Hz,
        Band250Hz,
        Band500Hz,
        Band1kHz,
        Band2kHz,
        Band4kHz,
        Band8kHz,
        Band16kHz,
        Volume,
    };
    static constexpr int kBandCount = 11;
    enum Roles { NameRole = Qt::UserRole + 1, LevelRole };

    GlobalEqBandsList();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // [{"band": label, "level": level}] for the rows start to end inclusive; an empty list, logged,
    // when the range is not within the rows.
    Q_INVOKABLE QVariantList getSubset(uint startIndex, uint endIndex);
    // The front-panel footswitch under strip `index` (0 to 5); Footswitch1, logged, beyond them.
    Q_INVOKABLE AbstractFrontPanelItem::Identifier getFtswForIndex(uint index);
    // The knob path: clamps to 0..1, stores and announces; a band label that no band has is
    // logged and changes nothing.
    Q_INVOKABLE void setBandLevel(QString bandName, float level);

    float level(int band) const { return levels_[static_cast<std::size_t>(band)]; }
    // A display-info report: the ten band levels (a band outside them is logged and skipped) and
    // the overall volume; announces every row's level.
    void applyDisplayInfo(const GlobalEqBandLevels& bandLevels, float overallVolume);

Q_SIGNALS:
    void levelChanged(Bands band, float level);

private:
    std::array<float, kBandCount> levels_;
};

// The four user EQ slots; at most one is active. A user's choice of a slot is sent to the device;
// the device's report of the active slot only updates the flags.
//
// GUI thread only.
class GlobalEqUserSlots : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool user1 READ user1 WRITE setUser1 NOTIFY user1StateChanged)
    Q_PROPERTY(bool user2 READ user2 WRITE setUser2 NOTIFY user2StateChanged)
    Q_PROPERTY(bool user3 READ user3 WRITE setUser3 NOTIFY user3StateChanged)
    Q_PROPERTY(bool user4 READ user4 WRITE setUser4 NOTIFY user4StateChanged)

public:
    static constexpr int kSlotCount = 4;

    explicit GlobalEqUserSlots(IGlobalEqSettingsManager* service);

    bool user1() const { return active_[0]; }
    bool user2() const { return active_[1]; }
    bool user3() const { return active_[2]; }
    bool user4() const { return active_[3]; }
    void setUser1(bool value) { apply(0, value, Origin::User); }
    void setUser2(bool value) { apply(1, value, Origin::User); }
    void setUser3(bool value) { apply(2, value, Origin::User); }
    void setUser4(bool value) { apply(3, value, Origin::User); }

    // Stores the current curve in slot 0..3; any other index is ignored.
    Q_INVOKABLE void saveToSlot(int slotIndex);
    // Clears every flag (nothing is sent).
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void user1StateChanged(bool isActive);
    void user2StateChanged(bool isActive);
    void user3StateChanged(bool isActive);
    void user4StateChanged(bool isActive);

private:
    enum class Origin { User, Device };
    // Sets slot `slot` to `value`, clears the other active slots, and sends a user's activation.
    void apply(int slot, bool value, Origin origin);
    void announce(int slot, bool value);

    IGlobalEqSettingsManager* service_;
    std::array<bool, kSlotCount> active_{};
};

// A set of EQ values for the screens; the program itself creates none.
class GlobalEqPreset : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap values MEMBER values_ NOTIFY valuesChanged)

public:
    using QObject::QObject;

Q_SIGNALS:
    void valuesChanged(QVariantMap values);

private:
    QVariantMap values_;
};

// The global EQ page: the band levels, the EQ of each main output, the built-in curves and the
// four named user slots. The page sends every request of its band list; values follow the
// device's reports, except that the outputs and setBandLevel store at once.
//
// GUI thread only; the service delivers its reports queued to this thread.
class GlobalEqUiSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(GlobalEqBandsList* bands READ bands CONSTANT)
    Q_PROPERTY(GlobalEqUserSlots* userSlots READ userSlots CONSTANT)
    Q_PROPERTY(EqPresetType presetType READ presetType WRITE setPresetType NOTIFY presetTypeChanged)
    Q_PROPERTY(bool output1 READ output1 WRITE setOutput1 NOTIFY output1Changed)
    Q_PROPERTY(bool output2 READ output2 WRITE setOutput2 NOTIFY output2Changed)
    Q_PROPERTY(QString userEq1Name READ userEq1Name NOTIFY userEqNamesChanged)
    Q_PROPERTY(QString userEq2Name READ userEq2Name NOTIFY userEqNamesChanged)
    Q_PROPERTY(QString userEq3Name READ userEq3Name NOTIFY userEqNamesChanged)
    Q_PROPERTY(QString userEq4Name READ userEq4Name NOTIFY userEqNamesChanged)

public:
    enum class EqPresetType { EqCustom, EqFlat, EqHighCut, EqLowCut };
    Q_ENUM(EqPresetType)

    // A null service is a wiring fault of the composition root: std::invalid_argument.
    explicit GlobalEqUiSettings(IGlobalEqSettingsManager* service);

    GlobalEqBandsList* bands() { return &bands_; }
    GlobalEqUserSlots* userSlots() { return &userSlots_; }
    EqPresetType presetType() const { return presetType_; }
    bool output1() const { return output1_; }
    bool output2() const { return output2_; }
    QString userEq1Name() const { return userEqNames_[0]; }
    QString userEq2Name() const { return userEqNames_[1]; }
    QString userEq3Name() const { return userEqNames_[2]; }
    QString userEq4Name() const { return userEqNames_[3]; }

    // Sends the curve's ten band levels; EqCustom sends nothing. The type itself follows the
    // device's next display-info report, which recognises the curve.
    void setPresetType(EqPresetType type);
    void setOutput1(bool value);
    void setOutput2(bool value);

    // Renames user slot 0..3 on the device; any other slot is ignored.
    Q_INVOKABLE void setUserEqName(int slot, QString name);

    // The curve whose ten levels all lie within 1/240 of the report's; EqCustom when none does.
    static EqPresetType recogniseCurve(const GlobalEqBandLevels& bandLevels);

Q_SIGNALS:
    void presetTypeChanged(EqPresetType presetType);
    void output1Changed(bool output1);
    void output2Changed(bool output2);
    void userEqNamesChanged();

private:
    void onLevelEdited(GlobalEqBandsList::Bands band, float level);
    void onDisplayInfo(const GlobalEqBandLevels& bandLevels, float overallVolume);
    // The EQ state of an output; a user's change is sent, a report's only stored.
    void applyOutput(int output, bool value, bool fromUser);

    IGlobalEqSettingsManager* service_;
    GlobalEqBandsList bands_;
    GlobalEqUserSlots userSlots_;
    EqPresetType presetType_ = EqPresetType::EqCustom;
    bool output1_ = false;
    bool output2_ = false;
    std::array<QString, GlobalEqUserSlots::kSlotCount> userEqNames_;
};
