/*
 * Builds the store in two steps: the member initialisers create the pair of objects for each
 * class, then the constructor body records their addresses per slot.
 */
#include "cabsim/CabSimBVS/CabSimClasses.h"

#include <utility>

template <typename T> std::vector<T> CabSimStore::makePair(int blockSize, float sampleRate) {
    T prototype(blockSize, sampleRate, std::string(cabinet::cabinetId(T::kImpedance)));
    std::vector<T> pair;
    pair.reserve(2);
    pair.push_back(prototype);
    pair.push_back(std::move(prototype));
    return pair;
}

// Each expansion ends in a comma, so slots_ has to follow the list.
CabSimStore::CabSimStore(int blockSize, float sampleRate)
    :
#define VLX_CABSIM_INIT(Class, stem, levelDb) stem##_(makePair<Class>(blockSize, sampleRate)),
      VLX_CABSIM_CLASSES(VLX_CABSIM_INIT)
#undef VLX_CABSIM_INIT
          slots_{} {
    std::size_t index = 0;
// Both slots use the same index, so a cabinet has the same position in each.
#define VLX_CABSIM_ENTER(Class, stem, levelDb)                                                                         \
    slots_[0][index] = &stem##_[0];                                                                                    \
    slots_[1][index] = &stem##_[1];                                                                                    \
    ++index;
    VLX_CABSIM_CLASSES(VLX_CABSIM_ENTER)
#undef VLX_CABSIM_ENTER
}
