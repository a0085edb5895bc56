#pragma once

// The subscription of a fake manager interface that keeps its one callback in the member named
// after it with a trailing underscore, so that a test plays the device's report by calling that
// member on the GUI thread, where the real service would deliver it queued.

#include <functional>

#include <QMetaObject>
#include <QObject>

#define FAKE_SUBSCRIPTION(name, ...)                                                                                   \
    QMetaObject::Connection name(QObject*, std::function<void(__VA_ARGS__)> callback) override {                       \
        name##_ = std::move(callback);                                                                                 \
        return {};                                                                                                     \
    }                                                                                                                  \
    std::function<void(__VA_ARGS__)> name##_;
