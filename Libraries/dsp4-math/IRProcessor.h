#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dsp4-math/FFTConv2.h"
#include "dsp4-math/VelmarThread.h"
#include "dsp4-utility/Platform/Linux/AudioFileReader.h"

// Convolves a mono signal with an impulse response of L taps loaded from a WAV or AIFF file, in
// three parts that add up to the full convolution without latency:
//   head   taps [0, H)     a direct FIR, sample by sample;
//   second taps [H, 2H)    FFTConv2 with partitions of P, computed every P input samples into a
//                          work buffer and published at the next H boundary, so its result is
//                          read during the following H samples (the H-tap offset of the segment
//                          is exactly that hand-over delay);
//   tail   taps [2H, L)    FFTConv2 with partitions of H, computed once per H-block by the
//                          worker (runWorker) and published one H-block later.
// H must be a multiple of P.
//
// Threads: process() runs on the audio thread; loadFile() and clear() on a control thread;
// runWorker() on the worker. process() and the loader exclude each other through two
// sequentially consistent flags: the audio thread raises busy before it reads enabled, the
// loader clears enabled before it waits for busy to fall, so nothing is rebuilt while a block
// that saw enabled runs. The loader spins; it never sleeps. The worker and the loader share the
// tail convolver under tailMutex_. The audio thread never waits for the worker: a worker still
// busy at a hand-over is reported and the buffers are swapped regardless.
//
// All buffers are sized by the constructor; process() allocates nothing. It takes the worker
// mutex for a moment at each hand-over (Flaggable::signal), which the worker holds only to
// read or clear its flag.
class IRProcessor : public Flaggable<VelmarThread> {
public:
    // fourthSize is stored and unused. Sizes below 1, or a P that does not divide H, are
    // replaced (error log): L and H by 1, P by H.
    IRProcessor(int blockSize, float sampleRate, int irLength, int fourthSize, int partitionSize, int headLength,
                int id, std::string path);
    // Wakes the worker (signal) without waiting for it: whoever runs runWorker on a thread
    // stops that thread before destroying the processor.
    ~IRProcessor() override;

    IRProcessor(const IRProcessor&) = delete;
    IRProcessor& operator=(const IRProcessor&) = delete;

    // in and out may be the same buffer. Passes audio through until a response is in place.
    void process(const float* in, float* out, int count);

    // Loads the first channel of the file as the response: at most L samples, the rest of the
    // response zero when the file is shorter. False (and pass-through) when the file cannot
    // be read, even if another response was in place. Loading and clear() drop the partial
    // second-stage and tail results of the previous response.
    bool loadFile(const std::string& path);

    // A zero response, enabled: silence out.
    void clear();

    int getId() const { return id_; }

    // True, with a warning, while the worker has not finished its last hand-over.
    bool isWorkerOverrunning();

    // One pass of the worker: waits for a hand-over, computes the tail into the result buffer.
    void runWorker();

private:
    // y[n] = Σ h[i]·x[n - i] over the head taps, summed in tap order from i = 0. The input is
    // kept as a linear history of the last taps - 1 samples followed by the current chunk, so
    // a chunk of outputs is computed tap by tap across the chunk: each output keeps the
    // sample-by-sample summation order, and the loop over outputs vectorises.
    class DirectFir {
    public:
        DirectFir(int capacity, int maxChunk);
        void build(const float* taps, int count);
        // count samples of in to out (they may be the same buffer).
        void process(const float* in, float* out, int count);

    private:
        int taps_ = 0;
        int maxChunk_;
        std::vector<float> coefficients_;
        std::vector<float> history_; // capacity - 1 past samples, then up to maxChunk_ new ones
    };

    // process's steps (audio thread): a chunk within one partition, the end of a partition, and
    // the hand-over of the head's input to the worker.
    void convolveChunk(const float* in, float* y, int chunk);
    void endPartition();
    void handOverHead();
    void rebuild();
    void waitUntilIdle();

    int irLength_;
    int partitionSize_;
    int headLength_;
    int headTaps_;
    int secondTaps_;
    int tailTaps_;

    std::vector<float> stage1WorkStorage_;
    std::vector<float> stage1OutputStorage_;
    std::vector<float> ir_;
    std::vector<float> tailStorage_[2];
    std::vector<float> inputBlock_;
    std::vector<float> workerInput_;
    // Swapped at each H boundary; point into the storage above.
    float* stage1Work_;
    float* stage1Output_;
    // Which tail buffer the worker writes (the other is read by process). Atomic because the
    // audio thread flips it at a hand-over while a late worker may be reading it.
    std::atomic<int> tailResultSlot_{0};

    int inputFill_ = 0;
    int readPos_ = 0;

    std::atomic<std::uint8_t> busy_{0};
    std::atomic<std::uint8_t> enabled_{0};

    DirectFir head_;
    std::unique_ptr<FFTConv2> stage1_;
    std::unique_ptr<FFTConv2> tail_;
    std::mutex tailMutex_;

    int id_;
    std::string path_;
    AudioFileReader reader_;
};
