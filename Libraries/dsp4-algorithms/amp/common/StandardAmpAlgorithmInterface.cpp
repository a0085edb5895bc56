#include "amp/common/StandardAmpAlgorithmInterface.h"

#include "dsp4-utility/VelmarLogger.h"

IStandardAmpAlgorithmInterface::~IStandardAmpAlgorithmInterface() = default;

void StandardAmpAlgorithmInterface::setGain(float, bool) {
    VLX_LOG_WARN("setGain not implemented");
}
void StandardAmpAlgorithmInterface::setBass(float, bool) {
    VLX_LOG_WARN("setBass not implemented");
}
void StandardAmpAlgorithmInterface::setMid(float, bool) {
    VLX_LOG_WARN("setMid not implemented");
}
void StandardAmpAlgorithmInterface::setMidLo(float, bool) {
    VLX_LOG_WARN("setMidLo not implemented");
}
void StandardAmpAlgorithmInterface::setMidHi(float, bool) {
    VLX_LOG_WARN("setMidHi not implemented");
}
void StandardAmpAlgorithmInterface::setMidfreq(float, bool) {
    VLX_LOG_WARN("setMidfreq not implemented");
}
void StandardAmpAlgorithmInterface::setTreb(float, bool) {
    VLX_LOG_WARN("setTreb not implemented");
}
void StandardAmpAlgorithmInterface::setBias(float, bool) {
    VLX_LOG_WARN("setBias not implemented");
}
void StandardAmpAlgorithmInterface::setSag(int, bool) {
    VLX_LOG_WARN("setSag not implemented");
}
void StandardAmpAlgorithmInterface::setMasterVolume(float, bool) {
    VLX_LOG_WARN("setMasterVolume not implemented");
}
void StandardAmpAlgorithmInterface::setPresence(float, bool) {
    VLX_LOG_WARN("setPresence not implemented");
}
void StandardAmpAlgorithmInterface::setBlend(float, bool) {
    VLX_LOG_WARN("setBlend not implemented");
}
void StandardAmpAlgorithmInterface::setGain2(float, bool) {
    VLX_LOG_WARN("setGain2 not implemented");
}
void StandardAmpAlgorithmInterface::setCut(float, bool) {
    VLX_LOG_WARN("setCut not implemented");
}
void StandardAmpAlgorithmInterface::setBrightSw(bool, bool) {
    VLX_LOG_WARN("setBrightSw not implemented");
}
void StandardAmpAlgorithmInterface::setBodyLevel(float, bool) {
    VLX_LOG_WARN("setBodyLevel not implemented");
}
