/*
 * Wraps a PellumIV amp: the constructor fixes its sag and bias, and the knob setters, Fat switch
 * and reset log their call, then forward it.
 */
#include "amp/PellumIVZUV/PellumIVZUV.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "PellumIVZUV";

} // namespace

PellumIVZUV::PellumIVZUV(int blockSize, float sampleRate) : amp_(blockSize, sampleRate) {
    amp_.setSag(1, true);
    // Puts both output tubes' threshold at 15.9 + 0.5 * (5.3 - 15.9) = 10.6; reset() leaves it
    // there.
    amp_.setBias(0.5f, true);
}

void PellumIVZUV::setGain(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setGain(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    // The amp ignores immediate here, as its gain shelves change at once.
    amp_.setGain(value, immediate);
}

void PellumIVZUV::setBass(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setBass(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    amp_.setBass(value, immediate);
}

void PellumIVZUV::setMid(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setMid(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    amp_.setMid(value, immediate);
}

void PellumIVZUV::setTreb(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setTreb(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    amp_.setTreb(value, immediate);
}

void PellumIVZUV::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setMasterVolume(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    amp_.setMasterVolume(value, immediate);
}

void PellumIVZUV::setFat(bool on) {
    vlx::VelmarLogger::log(kTag, "setFat(%d)", on ? 1 : 0);
    // Cross-fades over 20 ms; a reset() jumps straight to the chosen path.
    amp_.setFat(on);
}

void PellumIVZUV::reset() {
    vlx::VelmarLogger::log(kTag, "reset()");
    // Clears filter states and ends knob glides at their targets, so settings survive.
    amp_.reset();
}
