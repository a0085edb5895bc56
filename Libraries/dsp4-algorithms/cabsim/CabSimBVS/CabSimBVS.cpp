/*
 * Sums a stereo block to mono, plays it through one or two cabinet slots with their filters, and
 * mixes the results back to stereo. Construction settles readiness in a fixed order: cabinet
 * store, pool processor, name map, search path. After that the setters repoint current_, reload
 * impulse responses or move smoother targets, while process picks its path from slot2Active_ and
 * current_. The cabinets of a slot share that slot's one processor, so a change of cabinet has to
 * be followed by a load. settings_ keeps the microphone values that are handed to the next cabinet
 * chosen.
 */
#include "cabsim/CabSimBVS/CabSimBVS.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "common/ObjPoolManager.h"
#include "common/SmoothedSetting.h"
#include "common/SicNames.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "CabSimBVS";
constexpr const char* kWarnTag = "CabSimBVSWarn";
constexpr float kQ = 0.707f;
// In seconds, so a smoother must be told the rate at which it is stepped. Blocks of 64 samples at
// 44,100 Hz last about 1.45 ms, which makes this roughly seven steps.
constexpr TimeConstantSec kSmoothing{0.01f};

bool isSicName(const std::string& name) {
    return std::find(sicIdList.begin(), sicIdList.end(), name) != sicIdList.end();
}

// False for NaN, which passes the limits and would stay in the caller's smoother (or filter
// design) for good: the caller keeps its value. The simulator's own filter, blend and pan setters
// only clamp (above the top becomes the top, then below the bottom the bottom); the setters are
// the simulator's, so their form holds here over the cabinet units' handling of the high and low
// cut, where a NaN would become the bottom of the range (20 Hz, 1,000 Hz).
bool clampInto(float& value, float low, float high) {
    if (std::isnan(value)) {
        return false;
    }
    // The argument is a reference, so the caller goes on with the limited value: 30,000 Hz offered
    // to a low-pass range of 1,000 to 20,000 leaves here as 20,000. Infinities are limited in the
    // same way; NaN has to be caught above because it compares false with both limits.
    value = std::min(value, high);
    value = std::max(value, low);
    return true;
}

} // namespace

// The smoothers take the block rate because advance steps them once per block, while the filters
// take the sample rate. The low-pass is built at 1,000 Hz although its smoother rests at 20,000;
// advance writes the smoothed value into it before the first run, so that starting figure is not
// heard.
CabSimBVS::SlotFilters::SlotFilters(float blockRate, float sampleRate)
    : hpfHz(20.0f, kSmoothing, blockRate), lpfHz(20000.0f, kSmoothing, blockRate), hpf(0.0f, 20.0f, kQ, sampleRate),
      lpf(0.0f, 1000.0f, kQ, sampleRate) {}

// Has to come before run in each block. The frequencies then stay fixed for the whole block, so a
// glide moves in steps of one block.
void CabSimBVS::SlotFilters::advance() {
    lpf.setFreq(lpfHz.process());
    hpf.setFreq(hpfHz.process());
}

void CabSimBVS::SlotFilters::run(float* buffer, int count) {
    // Two linear stages in cascade: the low-pass, then the high-pass, in skewed vector lanes (their
    // block passes in turn, bit for bit).
    processSVChain<2>({&lpf, &hpf}, buffer, count);
    // An amp driven far out of range can hand a block beyond the largest float's reach of these
    // stages, which then hold an infinity or a NaN that every later sample shows. They start again
    // from rest and the block is silence, so that the cabinet plays once the amp is back; a finite
    // block is left as it is.
    if (count > 0 && !std::isfinite(buffer[count - 1])) {
        lpf.reset();
        hpf.reset();
        std::fill(buffer, buffer + count, 0.0f);
    }
}

CabSimBVS::CabSimBVS(int blockSize, float sampleRate)
    : CabSimBVS(blockSize, sampleRate, std::string(cabinet::kDefaultIRFolder)) {}

// blockSize_ is declared first in the class, so the members after it can rely on its limited
// value: a negative size becomes 0 and gives empty buffers. The divisions use at least 1, which
// keeps the block rate finite for a size of 0; 64 samples at 44,100 Hz give about 689 blocks per
// second. Slot 1 starts with the default microphone set-up, slot 2 with empty strings until it is
// filled from slot 1.
CabSimBVS::CabSimBVS(int blockSize, float sampleRate, std::string searchPath)
    : blockSize_(std::max(blockSize, 0)), settings_{{std::string(cabinet::kDefaultMicrophone),
                                                     std::string(cabinet::kDefaultPosition),
                                                     std::string(cabinet::kDefaultDistance),
                                                     std::string(cabinet::kOnAxis)},
                                                    {}},
      mono_(static_cast<std::size_t>(blockSize_), 0.0f), result1_(static_cast<std::size_t>(blockSize_), 0.0f),
      result2_(static_cast<std::size_t>(blockSize_), 0.0f),
      filters_{{sampleRate / static_cast<float>(std::max(blockSize_, 1)), sampleRate},
               {sampleRate / static_cast<float>(std::max(blockSize_, 1)), sampleRate}},
      blend_(0.5f, kSmoothing, sampleRate / static_cast<float>(std::max(blockSize_, 1))),
      pan1_(0.5f, kSmoothing, sampleRate / static_cast<float>(std::max(blockSize_, 1))),
      pan2_(0.5f, kSmoothing, sampleRate / static_cast<float>(std::max(blockSize_, 1))) {
    // The cabinets only serve a ready simulator; one that gets no processor asks the rate of the
    // first cabinet's impedance model alone, so that both refuse the same rates. Either way the
    // rate is refused before a processor is taken.
    if (ObjPoolManager::instance().size() > 0) {
        // May throw for the sample rate. A constructor that throws never reaches its destructor,
        // so a processor acquired before this point would not be given back to the pool.
        store_ = std::make_unique<CabSimStore>(blockSize_, sampleRate);
    } else {
        const Ampeg810EImpedance rateCheck(blockSize_, sampleRate);
        static_assert(Ampeg810ECabSim::kImpedance == impedance::ImpedanceId{0},
                      "the rate is asked of the first cabinet's impedance model");
    }
    slot1Ready_ = initIRProc();
    // The pool can hold processors and still hand out none. The store is then dropped again, so
    // that store() is null whenever isReady() is false.
    if (!slot1Ready_) {
        store_.reset();
    }
    if (slot1Ready_) {
        // The map has to be filled first, since devSetSearchPath reaches the cabinets through it.
        setCabSimIDList(0);
        devSetSearchPath(searchPath);
        updateAll();
    }
}

// Slot 2 can be active only if slot 1 became ready, so a simulator that was never ready gives
// nothing back to the pool.
CabSimBVS::~CabSimBVS() {
    vlx::VelmarLogger::log(kTag, "%s()", "~CabSimBVS");
    if (slot1Ready_) {
        ObjPoolManager::instance().release(processors_[0]);
        slot1Ready_ = false;
    } else {
        vlx::VelmarLogger::log(kTag, "Tried to release null IRProcessor object");
    }
    if (slot2Active_) {
        disableCabSim2();
    }
}

// Gives slot 1 its processor. The result becomes slot1Ready_, which is not raised again later, so
// a processor added to the pool afterwards does not make this simulator ready.
bool CabSimBVS::initIRProc() {
    vlx::VelmarLogger::log(kTag, "%s()", "initIRProc");
    ObjPoolManager& pool = ObjPoolManager::instance();
    if (pool.size() == 0) {
        vlx::VelmarLogger::log(kWarnTag, "IRProcessor pointer not available. Make Sure ObjPoolManager has been "
                                         "instantiated with IRProcessor objects");
        return false;
    }
    processors_[0] = pool.acquire();
    if (!processors_[0]) {
        VLX_LOG_WARN("CabSimBVS: Failed to acquire IRProcessor object from ObjPoolManager");
        return false;
    }
    return true;
}

// Does the same for slot 2. A failure here leaves slot 1 playing alone, and a later enable may try
// again.
bool CabSimBVS::initIRProcCab2() {
    vlx::VelmarLogger::log(kTag, "%s()", "initIRProcCab2");
    ObjPoolManager& pool = ObjPoolManager::instance();
    if (pool.size() == 0) {
        vlx::VelmarLogger::log(kWarnTag, "IRProcessor pointer not available for second cab. Make Sure ObjPoolManager "
                                         "has been instantiated with IRProcessor objects");
        return false;
    }
    processors_[1] = pool.acquire();
    if (!processors_[1]) {
        VLX_LOG_WARN("CabSimBVS: Failed to acquire IRProcessor object from ObjPoolManager cab 2");
        return false;
    }
    return true;
}

bool CabSimBVS::checkCabinetName(const std::string& name) {
    if (isSicName(name)) {
        return true;
    }
    VLX_LOG_ERROR("Cabinet initialized with string not found in CabSimBVS::setCabSimIDList: %s", name.c_str());
    return false;
}

// Needs store_ and processors_[slot] to be in place. Assigning through the map makes the call
// repeatable: when slot 2 is enabled again the same keys are overwritten and the cabinets receive
// the newly acquired processor. Should two cabinets share a name, the later one wins and the
// earlier gets no processor here.
void CabSimBVS::setCabSimIDList(int slot) {
    CabinetMap& map = maps_[slot];
    for (CabSimBVSBase* cabinetObject : store_->slot(slot)) {
        map[cabinetObject->getCabinetName()] = cabinetObject;
    }
    for (auto& [name, cabinetObject] : map) {
        checkCabinetName(name);
        cabinetObject->setIRProcessor(processors_[slot]);
    }
}

// Changes only the folder each cabinet will use at its next load; nothing is reloaded here. Slot 2
// is not touched, and picks up searchPath_ when it is enabled.
void CabSimBVS::devSetSearchPath(const std::string& path) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", "devSetSearchPath", path.c_str());
    for (auto& entry : maps_[0]) {
        entry.second->setIRFolder(path);
    }
    searchPath_ = path;
}

void CabSimBVS::devSetSearchPathCab2() {
    vlx::VelmarLogger::log(kTag, "%s()", "devSetSearchPathCab2");
    for (auto& entry : maps_[1]) {
        entry.second->setIRFolder(searchPath_);
    }
}

// Pushes all four stored values at once, because a cabinet keeps its own copy and may still hold
// those from the last time it was chosen. Without a current cabinet nothing happens.
void CabSimBVS::updateAll() {
    vlx::VelmarLogger::log(kTag, "%s()", "updateAll");
    if (current_[0] != nullptr) {
        const MicSettings& s = settings_[0];
        current_[0]->setMicSettings(s.mic, s.position, s.distance, s.axis);
    }
}

void CabSimBVS::setCabSimID(const std::string& id) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", "setCabSimID", id.c_str());
    if (!slot1Ready_) {
        return;
    }
    const auto found = maps_[0].find(id);
    if (found == maps_[0].end()) {
        VLX_LOG_ERROR("Invalid cabinet string. Double check input string against those in "
                      "CabSimBVS::setCabSimIDList: %s",
                      id.c_str());
        return;
    }
    // The load in updateAll has to follow the repointing: the shared processor was last loaded for
    // the previous cabinet. The result of that load is not looked at, so the id is stored and the
    // cabinet stays chosen even if no file was found.
    current_[0] = found->second;
    updateAll();
    cabSimId_ = id;
}

// With init false only the cabinet changes and slot 2's own stored set-up is applied to it. An
// unknown id returns before anything is changed, whichever way init is set.
void CabSimBVS::setCab2SimID(const std::string& id, bool init) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", "setCab2SimID", id.c_str());
    if (!slot2Active_) {
        VLX_LOG_WARN("Cab 2 not yet initialized.");
        return;
    }
    const auto found = maps_[1].find(id);
    if (found == maps_[1].end()) {
        VLX_LOG_ERROR("Invalid cabinet string. Double check input string against those in "
                      "CabSimBVS::setCabSimIDList: %s",
                      id.c_str());
        return;
    }
    current_[1] = found->second;
    if (!init) {
        const MicSettings& s = settings_[1];
        current_[1]->setMicSettings(s.mic, s.position, s.distance, s.axis);
        return;
    }
    const MicSettings first = settings_[0];
    current_[1]->setMicSettings(first.mic, first.position, first.distance, first.axis);
    // setMicSettings above reaches the cabinet but not settings_[1]. These four setters fill that
    // record through setMicValue, each after a load of its own that has to succeed.
    setMicCab2(first.mic);
    setMicAxisCab2(first.axis);
    setMicDistanceCab2(first.distance);
    setMicPositionCab2(first.position);
    setDualCabBlend(0.5f, false);
    setPanCab1(0.5f, false);
    setPanCab2(0.5f, false);
    // These are the last limited values accepted for slot 1, so slot 2 glides to the same targets
    // even if slot 1 is still on its way there.
    setHPFCab2(lastHpfHz_, false);
    setLPFCab2(lastLpfHz_, false);
}

// Acts only on a change of state, so enabling twice does not take a second processor from the pool
// and disabling twice does not release one twice.
void CabSimBVS::setCabSim2Enabled(bool enabled) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", "setCabSim2Enabled", cabsim::flagText(enabled));
    if (enabled && !slot2Active_) {
        enableCabSim2();
    } else if (!enabled && slot2Active_) {
        disableCabSim2();
    }
}

void CabSimBVS::enableCabSim2() {
    vlx::VelmarLogger::log(kTag, "%s()", "enableCabSim2");
    if (!slot1Ready_) {
        VLX_LOG_WARN("Cannot initialize second cabinet before first cabiniet is initialized.");
        return;
    }
    if (!initIRProcCab2()) {
        return;
    }
    // Must be set before setCab2SimID, which returns at once while slot 2 is inactive. The
    // processor, the map and the folder also have to be ready by then, because that call loads a
    // file.
    slot2Active_ = true;
    setCabSimIDList(1);
    devSetSearchPathCab2();
    setCab2SimID(cabSimId_, true);
}

// Returns process to the single-slot path. The map and settings_[1] stay filled, so
// cabinetCount(1) keeps its value, but the next enable copies slot 1's set-up again.
void CabSimBVS::disableCabSim2() {
    vlx::VelmarLogger::log(kTag, "%s()", "disableCabSim2");
    if (!slot2Active_) {
        vlx::VelmarLogger::log(kTag, "Tried to release null IRProcessor object");
        return;
    }
    ObjPoolManager::instance().release(processors_[1]);
    current_[1] = nullptr;
    slot2Active_ = false;
}

// Shared body of the eight microphone setters: one member pointer picks the cabinet's setter and
// the other the string to store. setMicCab2("m23") calls current_[1]->setMic("m23") and, if the
// file loads, writes settings_[1].mic. After a failed load the cabinet itself may already hold the
// new value while the slot keeps the old one, which the next setMicSettings writes back.
void CabSimBVS::setMicValue(int slot, MicSetter setter, std::string MicSettings::*field, const std::string& id,
                            const char* name, const char* failure) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", name, id.c_str());
    CabSimBVSBase* cabinetObject = current_[slot];
    if (cabinetObject == nullptr) {
        return;
    }
    if ((cabinetObject->*setter)(id)) {
        settings_[slot].*field = id;
    } else {
        VLX_LOG_WARN("%s\"%s\"", failure, id.c_str());
    }
}

void CabSimBVS::setMic(const std::string& id) {
    setMicValue(0, &CabSimBVSBase::setMic, &MicSettings::mic, id, "setMic", "CabSimBVS: Failed to set mic: ");
}
void CabSimBVS::setMicPosition(const std::string& id) {
    setMicValue(0, &CabSimBVSBase::setMicPosition, &MicSettings::position, id, "setMicPosition",
                "CabSimBVS: Failed to set mic position: ");
}
void CabSimBVS::setMicDistance(const std::string& id) {
    setMicValue(0, &CabSimBVSBase::setMicDistance, &MicSettings::distance, id, "setMicDistance",
                "CabSimBVS: Failed to set mic distance: ");
}
void CabSimBVS::setMicAxis(const std::string& id) {
    setMicValue(0, &CabSimBVSBase::setMicAxis, &MicSettings::axis, id, "setMicAxis",
                "CabSimBVS: Failed to set mic axis (IR load failure): ");
}
void CabSimBVS::setMicCab2(const std::string& id) {
    setMicValue(1, &CabSimBVSBase::setMic, &MicSettings::mic, id, "setMicCab2", "CabSimBVS: Failed to set mic: ");
}
void CabSimBVS::setMicPositionCab2(const std::string& id) {
    setMicValue(1, &CabSimBVSBase::setMicPosition, &MicSettings::position, id, "setMicPositionCab2",
                "CabSimBVS: Failed to set mic position: ");
}
void CabSimBVS::setMicDistanceCab2(const std::string& id) {
    setMicValue(1, &CabSimBVSBase::setMicDistance, &MicSettings::distance, id, "setMicDistanceCab2",
                "CabSimBVS: Failed to set mic distance: ");
}
void CabSimBVS::setMicAxisCab2(const std::string& id) {
    setMicValue(1, &CabSimBVSBase::setMicAxis, &MicSettings::axis, id, "setMicAxisCab2",
                "CabSimBVS: Failed to set mic axis (IR load failure): ");
}

void CabSimBVS::setHPF(float hz, bool immediate) {
    vlx::VelmarLogger::log(kTag, "%s(%f, %s)", "setHPF", static_cast<double>(hz), cabsim::flagText(immediate));
    if (clampInto(hz, 20.0f, 500.0f)) {
        filters_[0].hpfHz.setTarget(hz, immediate);
        // Remembered after limiting, for setCab2SimID to copy; the slot 2 setters leave it alone.
        // A request for 5 Hz is kept as 20.
        lastHpfHz_ = hz;
    }
}
void CabSimBVS::setLPF(float hz, bool immediate) {
    vlx::VelmarLogger::log(kTag, "%s(%f, %s)", "setLPF", static_cast<double>(hz), cabsim::flagText(immediate));
    if (clampInto(hz, 1000.0f, 20000.0f)) {
        filters_[0].lpfHz.setTarget(hz, immediate);
        lastLpfHz_ = hz;
    }
}
void CabSimBVS::setHPFCab2(float hz, bool immediate) {
    vlx::VelmarLogger::log(kTag, "%s(%f, %s)", "setHPFCab2", static_cast<double>(hz), cabsim::flagText(immediate));
    if (clampInto(hz, 20.0f, 500.0f)) {
        filters_[1].hpfHz.setTarget(hz, immediate);
    }
}
void CabSimBVS::setLPFCab2(float hz, bool immediate) {
    vlx::VelmarLogger::log(kTag, "%s(%f, %s)", "setLPFCab2", static_cast<double>(hz), cabsim::flagText(immediate));
    if (clampInto(hz, 1000.0f, 20000.0f)) {
        filters_[1].lpfHz.setTarget(hz, immediate);
    }
}
void CabSimBVS::setDualCabBlend(float blend, bool immediate) {
    vlx::VelmarLogger::log(kTag, "%s(%f)", "setDualCabBlend", static_cast<double>(blend));
    if (clampInto(blend, 0.0f, 1.0f)) {
        blend_.setTarget(blend, immediate);
    }
}
void CabSimBVS::setPanCab1(float pan, bool immediate) {
    vlx::VelmarLogger::log(kTag, "%s(%f)", "setPanCab1", static_cast<double>(pan));
    if (clampInto(pan, 0.0f, 1.0f)) {
        pan1_.setTarget(pan, immediate);
    }
}
void CabSimBVS::setPanCab2(float pan, bool immediate) {
    vlx::VelmarLogger::log(kTag, "%s(%f)", "setPanCab2", static_cast<double>(pan));
    if (clampInto(pan, 0.0f, 1.0f)) {
        pan2_.setTarget(pan, immediate);
    }
}

// A slot without a cabinet passes the mono signal on unchanged, so its filters still receive a
// filled buffer.
void CabSimBVS::runSlot(int slot, const float* mono, float* out) {
    if (current_[slot] != nullptr) {
        current_[slot]->process(mono, out);
    } else {
        std::copy(mono, mono + blockSize_, out);
    }
}

void CabSimBVS::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        // Halving keeps the level when both channels carry the same signal: 0.6 and 0.6 give 0.6.
        // Finishing the sum in its own buffer before any output is written is what lets the
        // outputs be the input buffers.
        mono_[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    if (!slot2Active_) {
        // Here outL doubles as the working buffer. The blend and pan smoothers and slot 2's
        // filters are not stepped on this path, so targets set for them begin to glide only once
        // slot 2 is active.
        runSlot(0, mono_.data(), outL);
        filters_[0].advance();
        filters_[0].run(outL, n);
        std::copy(outL, outL + n, outR);
        return;
    }
    float* y1 = result1_.data();
    float* y2 = result2_.data();
    // Both slots read the same mono buffer, so neither may write into it; each has its own result
    // buffer.
    runSlot(0, mono_.data(), y1);
    runSlot(1, mono_.data(), y2);
    filters_[0].advance();
    filters_[0].run(y1, n);
    filters_[1].advance();
    filters_[1].run(y2, n);
    const float blend = blend_.process();
    const float pan1 = pan1_.process();
    const float pan2 = pan2_.process();
    float g1 = 0.0f, g2 = 0.0f, left1 = 0.0f, right1 = 0.0f, left2 = 0.0f, right2 = 0.0f;
    // The gains are worked out once and hold for the whole block. Where every taper gives about
    // 0.707 at 0.5, each slot reaches each side at 0.707 * 0.707 = 0.5, and two identical slots
    // add up to the level of one.
    blendTaper_.calc(blend, g1, g2);
    pan1Taper_.calc(pan1, left1, right1);
    pan2Taper_.calc(pan2, left2, right2);
    for (int i = 0; i < n; ++i) {
        const float a = g1 * y1[i];
        const float b = g2 * y2[i];
        outL[i] = left1 * a + left2 * b;
        outR[i] = right1 * a + right2 * b;
    }
}
