#pragma once

#include <cstddef>
#include <deque>
#include <memory>

class BVReverbConvolver;

// The process-wide store of convolution reverb engines. A unit with a convolution stage takes
// the engine given back last when it is built and gives it back when it is destroyed, so
// engines pass from unit to unit, last in, first out. Nothing else adds engines.
//
// No lock: the units that take and give back engines are built and destroyed by the thread that
// builds and edits the preset, one at a time, so the pool is never reached from two threads at
// once. Only its creation on first use is safe against concurrent callers.
class ReverbConvolverPool {
public:
    // The engine given back last, removed from the pool; empty when the pool is empty.
    std::shared_ptr<BVReverbConvolver> take();
    // Appends the engine at the end.
    void giveBack(std::shared_ptr<BVReverbConvolver> convolver);
    std::size_t size() const;

private:
    std::deque<std::shared_ptr<BVReverbConvolver>> convolvers; // back: given back last
};

// The one pool, created empty on first use (safe when several threads ask at once) and
// destroyed at program exit.
ReverbConvolverPool& reverbConvolverPool();

// Gives a copy of the handle back to the pool and then releases the caller's handle.
void releaseReverbConvolver(std::shared_ptr<BVReverbConvolver>& handle);

// What a unit does at construction and destruction, logging under the unit's tag:
// borrowing logs "ReverbConvolver pointer not available" for an empty pool and then "Failed to
// create ReverbConvolver object" when it got none; returning gives a held engine back, or logs
// "Tried to release null reverbProc object" for an empty handle.
std::shared_ptr<BVReverbConvolver> borrowReverbConvolver(const char* logTag);
void returnReverbConvolver(std::shared_ptr<BVReverbConvolver>& handle, const char* logTag);
