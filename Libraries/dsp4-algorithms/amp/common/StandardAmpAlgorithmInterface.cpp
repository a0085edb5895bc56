#include "amp/common/StandardAmpAlgorithmInterface.h"

#include "dsp4-utility/VelmarLogger.h"

IStandardAmpAlgorithmInterface::~IStandardAmpAlgorithmInterface() = default;

void IStandardAmpAlgorithmInterface::setGain(float, bool) {
    VLX_LOG_WARN("setGain not implemented");
}
void IStandardAmpAlgorithmInterface::setBass(float, bool) {
    VLX_LOG_WARN("setBass not implemented");
}
void IStandardAmpAlgorithmInterface::setMid(float, bool) {
    VLX_LOG_WARN("setMid not implemented");
}
void IStandardAmpAlgorithmInterface::setMidLo(float, bool) {
    VLX_LOG_WARN("setMidLo not implemented");
}
void IStandardAmpAlgorithmInterface::setMidHi(float, bool) {
    VLX_LOG_WARN("setMidHi not implemented");
}
void IStandardAmpAlgorithmInterface::setMidfreq(float, bool) {
    VLX_LOG_WARN("setMidfreq not implemented");
}
void IStandardAmpAlgorithmInterface::setTreb(float, bool) {
    VLX_LOG_WARN("setTreb not implemented");
}
void IStandardAmpAlgorithmInterface::setBias(float, bool) {
    VLX_LOG_WARN("setBias not implemented");
}
void IStandardAmpAlgorithmInterface::setSag(int, bool) {
    VLX_LOG_WARN("setSag not implemented");
}
void IStandardAmpAlgorithmInterface::setMasterVolume(float, bool) {
    VLX_LOG_WARN("setMasterVolume not implemented");
}
void IStandardAmpAlgorithmInterface::setPresence(float, bool) {
    VLX_LOG_WARN("setPresence not implemented");
}
void IStandardAmpAlgorithmInterface::setBlend(float, bool) {
    VLX_LOG_WARN("setBlend not implemented");
}
void IStandardAmpAlgorithmInterface::setGain2(float, bool) {
    VLX_LOG_WARN("setGain2 not implemented");
}
void IStandardAmpAlgorithmInterface::setCut(float, bool) {
    VLX_LOG_WARN("setCut not implemented");
}
void IStandardAmpAlgorithmInterface::setBrightSw(bool, bool) {
    VLX_LOG_WARN("setBrightSw not implemented");
}
void IStandardAmpAlgorithmInterface::setBodyLevel(float, bool) {
    VLX_LOG_WARN("setBodyLevel not implemented");
}
