/*
 * Gives the amp interface's setters a fallback body that logs a warning naming the setter and
 * returns. The value and the immediate flag go unread and no state is kept, so a control that
 * lands here cannot be recovered later. An algorithm takes a control by overriding its setter, and
 * a virtual call then goes to the override instead.
 */
#include "amp/common/StandardAmpAlgorithmInterface.h"

#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

// As the interface's only virtual that is not pure, this out-of-line destructor anchors the vtable
// in this file under the Itanium C++ ABI.
IStandardAmpAlgorithmInterface::~IStandardAmpAlgorithmInterface() = default;

void StandardAmpAlgorithmInterface::setGain(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setGain not implemented");
}
void StandardAmpAlgorithmInterface::setBass(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setBass not implemented");
}
void StandardAmpAlgorithmInterface::setMid(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setMid not implemented");
}
void StandardAmpAlgorithmInterface::setMidLo(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setMidLo not implemented");
}
void StandardAmpAlgorithmInterface::setMidHi(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setMidHi not implemented");
}
void StandardAmpAlgorithmInterface::setMidfreq(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setMidfreq not implemented");
}
void StandardAmpAlgorithmInterface::setTreb(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setTreb not implemented");
}
void StandardAmpAlgorithmInterface::setBias(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setBias not implemented");
}
// The value is an int here, not a float: a derived setSag(float, bool) would be a different
// function, and calls through the interface would still land in this one.
void StandardAmpAlgorithmInterface::setSag(int, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setSag not implemented");
}
void StandardAmpAlgorithmInterface::setMasterVolume(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setMasterVolume not implemented");
}
void StandardAmpAlgorithmInterface::setPresence(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setPresence not implemented");
}
void StandardAmpAlgorithmInterface::setBlend(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setBlend not implemented");
}
void StandardAmpAlgorithmInterface::setGain2(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setGain2 not implemented");
}
void StandardAmpAlgorithmInterface::setCut(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setCut not implemented");
}
// The switch takes a bool, which an override has to match as well.
void StandardAmpAlgorithmInterface::setBrightSw(bool, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setBrightSw not implemented");
}
void StandardAmpAlgorithmInterface::setBodyLevel(float, bool) {
    VLX_LOG_WARN_FLUSHED_AT(VLX_SOURCE_PATH, "setBodyLevel not implemented");
}
