#include "source/Interfaces/SetlistsInterface.h"

namespace vlx {

// Out of line, so that the construction and destruction of the signals are compiled here only.
// The requests are in SetlistsInterfaceSteps.cpp.
SetlistsInterface::SetlistsInterface(SetlistsHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
SetlistsInterface::~SetlistsInterface() = default;

} // namespace vlx
