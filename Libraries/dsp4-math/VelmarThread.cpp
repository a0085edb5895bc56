/*
 * Logs the destruction of each thread object.
 */
#include "dsp4-math/VelmarThread.h"

#include "dsp4-utility/VelmarLogger.h"

IVelmarThread::~IVelmarThread() {
    // Derived members are already destroyed here.
    vlx::VelmarLogger::log("IVelmarThread", "destructor called");
}
