#pragma once

// A looper service whose device reports the test fires; its commands are dropped.

#include "ConnectionManager/ManagerInterfaces.h"

#include "FakeSubscription.h"

class FakeLooperReports : public ILooperManager {
public:
    // In FakeServices.cpp, with the virtual table (the interface's destructor is not virtual).
    virtual ~FakeLooperReports();

    FakeSubscription<vlx::LooperData> looperData;

    void requestData() override {}
    void setPosition(vlx::BVSLooperPosition) override {}
    void setVolume(float) override {}
    void incrementVolume() override {}
    void decrementVolume() override {}
    void setHighPassFc(float) override {}
    void setLowPassFc(float) override {}
    void recDub() override {}
    void playStop() override {}
    void oneShot() override {}
    void undo() override {}
    void halfSpeedToggle() override {}
    void fwdRwdToggle() override {}
    QMetaObject::Connection subscribeLooperDataChanged(QObject* receiver,
                                                       std::function<void(vlx::LooperData)> callback) override {
        return looperData.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeBvsLooperPositionChanged(QObject*,
                                                              std::function<void(vlx::BVSLooperPosition)>) override {
        return {};
    }
};
