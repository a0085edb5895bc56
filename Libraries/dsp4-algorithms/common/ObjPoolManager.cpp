/*
 * Moves ownership of processors in and out of one shared vector, so the pool keeps no reference to
 * one it has handed out.
 */
#include "common/ObjPoolManager.h"

#include <utility>

ObjPoolManager& ObjPoolManager::instance() {
    static ObjPoolManager pool;
    return pool;
}

std::shared_ptr<IRProcessor> ObjPoolManager::acquire() {
    if (pool_.empty()) {
        return {};
    }
    std::shared_ptr<IRProcessor> processor = std::move(pool_.back());
    pool_.pop_back();
    return processor;
}

void ObjPoolManager::release(std::shared_ptr<IRProcessor> processor) {
    pool_.push_back(std::move(processor));
}
