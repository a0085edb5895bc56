#pragma once

// The two texts and the layout that the little display of one footswitch button shows, computed
// on every read from the footswitch's functions list, the signal chain (block and parameter
// names) and the looper (its state names the looper functions' halves). QML assigns the three
// inputs; the object owns nothing and sees a destroyed input as unset.
//
// GUI thread only.

#include "FrontPanel/FrontPanelItems.h"

#include <QObject>
#include <QPointer>

class FootswitchFunctionsList;
class LooperManager;
class SignalChainUiModel;

class FootswitchDisplayData : public QObject {
    Q_OBJECT
    Q_PROPERTY(FootswitchFunctionsList* assignments READ assignments WRITE setAssignments NOTIFY assignmentsChanged)
    Q_PROPERTY(SignalChainUiModel* signalChain READ signalChain WRITE setSignalChain NOTIFY signalChainChanged)
    Q_PROPERTY(LooperManager* looperManager READ looperManager WRITE setLooperManager NOTIFY looperManagerChanged)
    Q_PROPERTY(QString topText READ topText NOTIFY topTextChanged)
    Q_PROPERTY(QString bottomText READ bottomText NOTIFY bottomTextChanged)
    Q_PROPERTY(AbstractFrontPanelItem::Formats format READ format NOTIFY formatChanged)

public:
    explicit FootswitchDisplayData(QObject* parent = nullptr);

    FootswitchFunctionsList* assignments() const;
    void setAssignments(FootswitchFunctionsList* assignments);
    SignalChainUiModel* signalChain() const;
    void setSignalChain(SignalChainUiModel* signalChain);
    LooperManager* looperManager() const;
    void setLooperManager(LooperManager* looperManager);

    // Without a list or a signal chain: empty texts and BigTopSmallBotFormat.
    QString topText() const;
    QString bottomText() const;
    AbstractFrontPanelItem::Formats format() const;

    // Emits the three texts' signals with fresh values, unconditionally.
    void refresh();

Q_SIGNALS:
    void topTextChanged(QString text);
    void bottomTextChanged(QString text);
    void formatChanged(AbstractFrontPanelItem::Formats format);
    void assignmentsChanged(FootswitchFunctionsList* assignments);
    void signalChainChanged(SignalChainUiModel* signalChain);
    void looperManagerChanged(LooperManager* looperManager);

private:
    // `withLooperType`: also hear a looper function's type; only after the list changed.
    void connectFirstFunction(bool withLooperType);
    // Leading places that hold a real function, 0 to 5.
    int functionCount() const;

    QPointer<FootswitchFunctionsList> assignments_;
    QPointer<SignalChainUiModel> signalChain_;
    QPointer<LooperManager> looperManager_;
};
