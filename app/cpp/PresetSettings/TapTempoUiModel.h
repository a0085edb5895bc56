#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <QObject>

// The device's tap tempo: shows the BPM it reports, sends a new BPM and forwards taps of the
// on-screen tap button (the device computes the tempo from the taps).
//
// GUI thread only; the service delivers its reports queued to this thread.
class TapTempoUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(float tapTempoBpm READ tapTempoBpm WRITE setTapTempoBpm NOTIFY tapTempoBpmChanged)

public:
    explicit TapTempoUiModel(ITapTempoManager* service, QObject* parent = nullptr);

    float tapTempoBpm() const { return bpm_; }
    // Sent only when it differs from the reported BPM by more than one part in 100,000.
    void setTapTempoBpm(float bpm);

    Q_INVOKABLE void tempoButtonTap();

Q_SIGNALS:
    void tapTempoBpmChanged(float);

private:
    ITapTempoManager* service_;
    float bpm_ = 0.0f;
};
