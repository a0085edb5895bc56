#pragma once

#include <QObject>

#include "source/Shared/CurrentPresetStructs.h"

// The twelve signal-chain layouts as the screens name them; the values are the device's template
// numbers.
class SignalPathTemplate : public QObject {
    Q_OBJECT

public:
    enum class Type {
        GtrSeries,
        GtrParallel1,
        GtrParallel2,
        GtrMicSeries,
        MicSeries,
        MicParallel1,
        GtrMicParallel,
        GtrMicMix,
        GtrMicMix2,
        GtrMicMix3,
        GtrSplit,
        MicSplit,
    };
    Q_ENUM(Type)

    using QObject::QObject;
};

// The screens' template of the SDK's one; std::out_of_range for a value outside 0 to 11.
SignalPathTemplate::Type fromSdkTemplateType(vlx::TemplateType type);
// The SDK's template of the screens' one; std::runtime_error "Cannot match signal path template
// to template type" for a value that is none of the twelve.
vlx::TemplateType toSdkTemplateType(SignalPathTemplate::Type type);
