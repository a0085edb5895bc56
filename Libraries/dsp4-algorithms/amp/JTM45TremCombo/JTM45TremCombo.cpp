/*
 * Builds the combo as the shared JTM45Amp<true> with its own output scale.
 */
#include "amp/JTM45TremCombo/JTM45TremCombo.h"

JTM45TremCombo::JTM45TremCombo(int blockSize, float sampleRate) : JTM45Amp<true>(blockSize, sampleRate, kOutputScale) {}
