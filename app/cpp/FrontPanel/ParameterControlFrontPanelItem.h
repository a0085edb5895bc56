#pragma once

// A front-panel item bound to one parameter of a block: writes the parameter's short name and
// value on its control's screen and turns encoder turns into whole steps of the parameter, one
// step per `stepSize` units of angle. Turns within 16 ms are summed before they are applied.
// GUI thread only; the turn timer fires there.

#include <climits>

#include "FrontPanel/FrontPanelItems.h"

#include <QTimer>

class AbstractRegularParameter;

class ParameterControlFrontPanelItem : public AbstractFrontPanelItem {
    Q_OBJECT
    Q_PROPERTY(AbstractRegularParameter* parameter READ parameter WRITE setParameter NOTIFY parameterChanged)
    Q_PROPERTY(QString topText READ topText WRITE setTopText NOTIFY topTextChanged)
    Q_PROPERTY(QString botText READ botText WRITE setBotText NOTIFY botTextChanged)
    Q_PROPERTY(int stepSize READ stepSize WRITE setStepSize NOTIFY stepSizeChanged)

public:
    static constexpr int kNoStep = INT_MAX;
    static constexpr int kTurnBurstMs = 16;

    explicit ParameterControlFrontPanelItem(QQuickItem* parent = nullptr);

    AbstractRegularParameter* parameter() const;
    void setParameter(AbstractRegularParameter* parameter);
    QString topText() const { return topText_; }
    void setTopText(const QString& text);
    QString botText() const { return botText_; }
    void setBotText(const QString& text);
    int stepSize() const { return stepSize_; }
    // A step size below 1 cannot divide the turns into steps: it is refused with a warning.
    void setStepSize(int stepSize);
    int turnAccumulator() const { return accumulator_; }

    // The item's screen and colour come from its parameter only: these log and do nothing.
    void setScreen(Formats fmt, QString str1, QString str2 = QString()) override;
    void setColor(Colors color) override;
    void setTempo(uint tempoMs) override;
    void refreshPanel() override;

    // Applies the pending turns now (the turn timer's timeout); for tests that do not wait.
    void applyPendingTurn();

Q_SIGNALS:
    void parameterChanged(AbstractRegularParameter* parameter);
    void topTextChanged(QString text);
    void botTextChanged(QString text);
    void stepSizeChanged(int stepSize);

private:
    void updateStepSize(float stepCount);
    void onTurned(int angle);
    void applyTurn();

    QString topText_;
    QString topOverride_;
    QString botText_;
    QString botOverride_;
    QPointer<AbstractRegularParameter> parameter_;
    QPointer<AbstractRegularParameter> turnTarget_;
    int accumulator_ = 0;
    int stepSize_ = kNoStep;
    QTimer turnTimer_;
};
