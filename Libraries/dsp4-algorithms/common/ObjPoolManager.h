#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "dsp4-math/IRProcessor.h"

// The process-wide pool of convolution processors. The cabinet simulator and the user-IR stage
// take one when they need it and give it back when they are done; the pool never creates one.
// It is a stack: the processor given back last is handed out first, so switching a second
// cabinet off and on again reuses the same processor when nobody took one in between.
//
// Only the creation of the pool is guarded. Taking and giving back are not locked: every user
// calls them from the one thread that builds and destroys the units.
class ObjPoolManager {
public:
    static ObjPoolManager& instance();

    ObjPoolManager(const ObjPoolManager&) = delete;
    ObjPoolManager& operator=(const ObjPoolManager&) = delete;

    std::size_t size() const { return pool_.size(); }

    // The processor given back last, removed from the pool; an empty pointer when there is none.
    std::shared_ptr<IRProcessor> acquire();

    // Appended as the next one to hand out (an empty pointer included: a taker reports it).
    void release(std::shared_ptr<IRProcessor> processor);

private:
    ObjPoolManager() = default;

    std::vector<std::shared_ptr<IRProcessor>> pool_;
};
