#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "dsp4-math/VelmarThread.h"
#include "dsp4-utility/Platform/Linux/AudioFileReader.h"
#include "reverb/BVReverbConvolver/BVReverbConvolverData.h"
#include "reverb/BVReverbConvolver/ReverbIrTable.h"

// The convolution reverb engine shared by the convolution reverbs and the amps' built-in spring
// reverb. Engines are not built by the algorithms that use them: a unit borrows one from the
// process-wide convolver pool for its lifetime and hands shared references to its algorithm,
// which selects a response of ReverbIrTable by name and calls process once per block. Until a
// response is selected, and after a name the table does not know, process passes its input
// through.
//
// process convolves a mono signal with the selected response without latency, in three parts
// (BVReverbConvolverData): the first 2048 taps as a direct FIR; the next 2048 with 128-sample
// partitions, computed on the calling thread each time 128 input samples are in and played one
// 2048-sample frame later; the rest with 2048-sample partitions, computed once per frame by the
// tail worker and played two frames later. The constructor reads every row's file (mono, at the
// engine's rate, at most 12.5 s at 44.1 kHz); a row whose file is missing or unusable gets a
// response without taps, which gives silence once selected.
//
// Threads. process runs on the audio thread; setImpulseResponse on one control thread;
// processBackground on the tail worker, which is the engine's own thread (Worker::OwnThread:
// started by the constructor, stopped and joined by the destructor) or, with
// Worker::CallerDriven, whichever single thread calls it.
// - Audio and control: process raises busy before it reads enabled; a control call clears
//   enabled and then spins until busy falls, so the response and the frame state are never
//   changed under a running block (all flags sequentially consistent).
// - Audio and worker: at each frame end the audio thread hands the frame to the worker only when
//   the worker has finished the previous one (tailSteps, published by the worker, equals
//   handOvers); otherwise it never waits: it reports the overrun, plays no tail for that frame and
//   discards the late result when it arrives, and touches neither workerInput nor tailWrite.
// - Control and worker: the worker computes under sectionMutex, and a control call changes the
//   selected response and clears the worker's buffers under it.
// process allocates nothing and takes no lock but the worker mutex for a moment at a hand-over
// (signal, once per 2048 samples).
class BVReverbConvolver : public Flaggable<VelmarThread> {
public:
    enum class Worker { OwnThread, CallerDriven };

    // The block size is accepted for the engine's callers and not used; the setting is returned
    // by getSetting and the label only stored. Every table row gets the response of its file in
    // irFolder (the device's folder unless a caller names another, as the tests do: the files are
    // not part of this program) and "JettanPanel65Reissue" is the current one, not yet enabled.
    // Reads files and builds FFTs: control thread.
    BVReverbConvolver(int blockSize, float sampleRate, int setting, std::string label,
                      Worker worker = Worker::OwnThread, std::string_view irFolder = kReverbIrFolder);
    BVReverbConvolver(const BVReverbConvolver&) = delete;
    BVReverbConvolver& operator=(const BVReverbConvolver&) = delete;
    // Releases a waiting worker and joins the engine's own.
    ~BVReverbConvolver() override;

    // count samples of in to out, any count; in and out are distinct buffers, except that a
    // disabled engine (no response selected) may pass its input through in place.
    void process(const float* in, float* out, int count);

    // Selects a response by its table name and clears every partial result and history, so
    // nothing of the previous input or response is played after the switch. False for a name
    // not in the table, which leaves the engine passing its input through until a valid name is
    // selected.
    bool setImpulseResponse(std::string_view name);

    // One step of the tail worker: waits for a frame, convolves it into tailWrite. False once
    // the engine is being destroyed.
    bool processBackground();

    // Wakes the tail worker, as signal does (nothing here calls it).
    void wake() { signal(); }
    int getSetting() const { return setting; }

private:
    void loadIrTable(std::string_view irFolder);
    void handOverFrame();

    float sampleRate;
    AudioFileReader fileReader;
    const std::int64_t midPartition = 128;
    const std::int64_t frame = 2048;
    std::vector<float> midWrite;
    std::vector<float> midRead;
    std::vector<float> tailWrite; // written by the worker between hand-overs
    std::vector<float> tailRead;
    std::vector<float> frameInput;
    std::uint64_t framePos = 0;
    std::uint64_t readPos = 0;
    std::vector<float> workerInput; // read by the worker between hand-overs
    std::atomic<bool> busy{false};
    std::atomic<bool> enabled{false};
    std::atomic<bool> tailClearPending{false}; // the next tail handed back is discarded
    std::unordered_map<std::string_view, std::shared_ptr<BVReverbConvolverData>> irData;
    std::shared_ptr<BVReverbConvolverData> currentData;
    std::int32_t setting;
    std::string label;

    // The tail worker's thread, which the thread base leaves to its owner, and what it needs beside
    // the state above. Each is held for the hand-overs between the threads, none caches a value:
    // - handOvers and tailSteps: a late worker is told by the frames handed over against the steps
    //   finished; workPending alone cannot tell it (signal raises it after releasing the mutex, so a
    //   quick worker clears it first and every later frame would read as late; handOverFrame).
    //   Without them the audio thread would swap or refill tailWrite and workerInput under a
    //   running step and play a half-written tail.
    // - sectionMutex: the worker computes under it and a switch of response changes the response and
    //   clears the buffers under it, so the worker never reads a response or a buffer half changed.
    // - stopping: the destructor's stop request, so a waiting worker returns and can be joined
    //   before the buffers it reads are released.
    // - worker: the engine's own thread that steps processBackground (Worker::OwnThread).
    std::uint64_t handOvers = 0;            // audio thread
    std::atomic<std::uint64_t> tailSteps{0}; // published by the worker after each step
    std::mutex sectionMutex;
    bool stopping = false; // guarded by workMutex_
    std::thread worker;
};
