#pragma once

// The discrete parameters: a choice from a list (also the stepped knob), the two- and
// three-position switch, and a block's bypass. GUI thread only.

#include <vector>

#include "Parameters/AbstractParameter.h"

class MultiParameter : public AbstractRegularParameter {
    Q_OBJECT
    Q_PROPERTY(std::vector<QString> values READ values NOTIFY valuesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)

public:
    MultiParameter(ParameterContext context, const vlx::MultiControlData& description, Translator* translator,
                   bool hasImages);
    MultiParameter(ParameterContext context, const vlx::MultiPositionKnobControlData& description,
                   Translator* translator, bool hasImages);

    std::vector<QString> values() const { return values_; }
    int selectedIndex() const { return selectedIndex_; }
    // Requests the entry (clamped to the list); shown at once unless the block is an external
    // cabinet or a user impulse response, which wait for the device's echo. A list without
    // entries sends nothing.
    void setSelectedIndex(int index);

    Q_INVOKABLE void setSelectedIndexLocally(int index);
    Q_INVOKABLE bool setSelectedIndexByValue(QString value);

    void updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) override;

Q_SIGNALS:
    void valuesChanged(std::vector<QString> values);
    void selectedIndexChanged(int index);

private:
    void applySelection(int index, const std::string& text, const std::string& shortText);
    void updateImage();

    Translator* translator_;
    int requestKind_;
    bool appliesLocally_;
    std::vector<QString> values_;
    int selectedIndex_ = 0;
};

class SwitchParameter : public AbstractRegularParameter {
    Q_OBJECT
    Q_PROPERTY(std::vector<QString> values READ values NOTIFY valuesChanged)
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY positionChanged)

public:
    SwitchParameter(ParameterContext context, const vlx::TwoPositionSwitchControlData& description, bool hasImages);
    SwitchParameter(ParameterContext context, const vlx::ThreePositionSwitchControlData& description,
                    bool hasImages);

    std::vector<QString> values() const { return values_; }
    int position() const { return position_; }
    // Requests the position (clamped to the entries); the switch moves on the device's update.
    void setPosition(int position);

    Q_INVOKABLE bool setPositionByValue(QString value);

    void updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) override;

Q_SIGNALS:
    void valuesChanged(std::vector<QString> values);
    void positionChanged(int index);

private:
    void applyPosition(int position, const std::string& text, bool notify);

    std::vector<QString> values_;
    int requestKind_;
    int position_ = 0;
};

class BypassParameter : public AbstractParameter {
    Q_OBJECT
    Q_PROPERTY(bool toggled READ toggled WRITE setToggledState NOTIFY toggledChanged)

public:
    BypassParameter(ParameterContext context, const vlx::TwoPositionSwitchControlData& description);

    bool toggled() const { return toggled_; }
    // Shows the new state at once and requests it.
    Q_INVOKABLE void setToggledState(bool toggled);

    void updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) override;

Q_SIGNALS:
    void toggledChanged(bool toggled);

private:
    bool toggled_;
};
