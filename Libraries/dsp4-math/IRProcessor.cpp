#include "dsp4-math/IRProcessor.h"
#include "dsp4-math/TargetClones.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dsp4-math/DenormalFlushScope.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "IRProcessor";

bool validSizes(int irLength, int partitionSize, int headLength) {
    return irLength >= 1 && headLength >= 1 && partitionSize >= 1 && partitionSize <= headLength &&
           headLength % partitionSize == 0;
}
} // namespace

namespace {

// Eight floats loaded and stored without an alignment requirement; on the default target the
// compiler splits it into two SSE registers.
typedef float FloatX8 __attribute__((vector_size(32), aligned(4)));

// out[j] = Σ h[i]·x[j - i] for i in [0, taps), j in [0, n), each sum taken in the order
// i = 0, 1, ... from 0.0f (the order of a sample-by-sample FIR). x[j - i] reaches taps - 1
// samples before x. Sixteen outputs at a time stay in registers while the taps stream past.
// Built for AVX2 as well and chosen at load time; -ffp-contract=off keeps mul and add apart
// in both builds, so both round the same.
DSP4_TARGET_CLONES void firChunk(const float* h, int taps, const float* x, float* out,
                                                                int n) {
    int j = 0;
    for (; j + 16 <= n; j += 16) {
        FloatX8 a0 = {};
        FloatX8 a1 = {};
        const float* src = x + j;
        for (int i = 0; i < taps; ++i) {
            const float c = h[i];
            const FloatX8 cc = {c, c, c, c, c, c, c, c};
            a0 += cc * *reinterpret_cast<const FloatX8*>(src - i);
            a1 += cc * *reinterpret_cast<const FloatX8*>(src - i + 8);
        }
        *reinterpret_cast<FloatX8*>(out + j) = a0;
        *reinterpret_cast<FloatX8*>(out + j + 8) = a1;
    }
    for (; j < n; ++j) {
        float y = 0.0f;
        for (int i = 0; i < taps; ++i) {
            y += h[i] * x[j - i];
        }
        out[j] = y;
    }
}

} // namespace

IRProcessor::DirectFir::DirectFir(int capacity, int maxChunk)
    : maxChunk_(std::max(maxChunk, 1)), coefficients_(static_cast<std::size_t>(capacity), 0.0f),
      history_(static_cast<std::size_t>(std::max(capacity - 1, 0) + maxChunk_), 0.0f) {}

void IRProcessor::DirectFir::build(const float* taps, int count) {
    taps_ = std::clamp(count, 0, static_cast<int>(coefficients_.size()));
    std::copy(taps, taps + taps_, coefficients_.begin());
    std::fill(history_.begin(), history_.end(), 0.0f);
}

void IRProcessor::DirectFir::process(const float* in, float* out, int count) {
    if (taps_ == 0) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    const int past = taps_ - 1;
    float* current = history_.data() + past;
    while (count > 0) {
        const int n = std::min(count, maxChunk_);
        std::copy(in, in + n, current);
        firChunk(coefficients_.data(), taps_, current, out, n);
        // The newest taps - 1 samples become the history of the next chunk.
        std::copy(history_.data() + n, history_.data() + n + past, history_.data());
        in += n;
        out += n;
        count -= n;
    }
}

IRProcessor::IRProcessor(int /*blockSize*/, float sampleRate, int irLength, int /*fourthSize*/, int partitionSize,
                         int headLength, int id, std::string path)
    : irLength_(std::max(irLength, 1)), partitionSize_(partitionSize), headLength_(std::max(headLength, 1)),
      head_(std::min(headLength_, irLength_), std::clamp(partitionSize, 1, headLength_)), id_(id),
      path_(std::move(path)), reader_(sampleRate) {
    if (!validSizes(irLength, partitionSize, headLength)) {
        VLX_LOG_ERROR("invalid sizes: length %d, partition %d, head %d", irLength, partitionSize, headLength);
        partitionSize_ = headLength_;
    }
    headTaps_ = std::min(headLength_, irLength_);
    secondTaps_ = std::clamp(irLength_ - headLength_, 0, headLength_);
    tailTaps_ = std::max(irLength_ - 2 * headLength_, 0);

    const auto h = static_cast<std::size_t>(headLength_);
    stage1WorkStorage_.assign(h, 0.0f);
    stage1OutputStorage_.assign(h, 0.0f);
    ir_.assign(static_cast<std::size_t>(irLength_), 0.0f);
    tailStorage_[0].assign(h, 0.0f);
    tailStorage_[1].assign(h, 0.0f);
    inputBlock_.assign(h, 0.0f);
    workerInput_.assign(h, 0.0f);
    stage1Work_ = stage1WorkStorage_.data();
    stage1Output_ = stage1OutputStorage_.data();

    stage1_ = std::make_unique<FFTConv2>(partitionSize_, secondTaps_);
    tail_ = std::make_unique<FFTConv2>(headLength_, tailTaps_);
    rebuild();
}

IRProcessor::~IRProcessor() {
    signal();
    vlx::VelmarLogger::log(kTag, "destructor called");
}

void IRProcessor::rebuild() {
    const float* ir = ir_.data();
    head_.build(ir, headTaps_);
    stage1_->setResponse(secondTaps_ > 0 ? ir + headLength_ : ir, secondTaps_);
    // Partial results of the previous response would otherwise be played after the new head
    // (for up to two hand-overs, and after any stretch of pass-through in between).
    std::fill(stage1WorkStorage_.begin(), stage1WorkStorage_.end(), 0.0f);
    std::fill(stage1OutputStorage_.begin(), stage1OutputStorage_.end(), 0.0f);
    std::lock_guard<std::mutex> lock(tailMutex_);
    tail_->setResponse(tailTaps_ > 0 ? ir + 2 * headLength_ : ir, tailTaps_);
    std::fill(tailStorage_[0].begin(), tailStorage_[0].end(), 0.0f);
    std::fill(tailStorage_[1].begin(), tailStorage_[1].end(), 0.0f);
}

void IRProcessor::waitUntilIdle() {
    while (busy_.load() != 0) {
    }
}

void IRProcessor::process(const float* in, float* out, int count) {
    if (count <= 0) {
        return;
    }
    busy_.exchange(1);
    if (enabled_.load() == 0) {
        if (in != out) {
            std::memmove(out, in, static_cast<std::size_t>(count) * sizeof(float));
        }
        busy_.exchange(0);
        return;
    }
    const int p = partitionSize_;
    int done = 0;
    while (done < count) {
        // A chunk ends at the next partition boundary or at the end of the call.
        const int chunk = std::min(p - inputFill_ % p, count - done);
        convolveChunk(in + done, out + done, chunk);
        done += chunk;
        if (inputFill_ % p == 0) {
            endPartition();
        }
        if (inputFill_ == headLength_) {
            handOverHead();
        }
    }
    busy_.exchange(0);
}

// The head's outputs of one chunk, with the second stage's and the tail's results for the same
// samples added. The input is copied before y is written, so in may equal y.
void IRProcessor::convolveChunk(const float* in, float* y, int chunk) {
    float* block = inputBlock_.data() + inputFill_;
    std::copy(in, in + chunk, block);
    head_.process(block, y, chunk);
    if (secondTaps_ > 0) {
        const float* second = stage1Output_ + readPos_;
        for (int i = 0; i < chunk; ++i) {
            y[i] += second[i];
        }
    }
    if (tailTaps_ > 0) {
        const float* tail = tailStorage_[1 - tailResultSlot_.load()].data() + readPos_;
        for (int i = 0; i < chunk; ++i) {
            y[i] += tail[i];
        }
    }
    readPos_ += chunk;
    inputFill_ += chunk;
}

// A whole partition of input: the second stage's part of it, and at the end of the head its
// results become the ones read.
void IRProcessor::endPartition() {
    const int p = partitionSize_;
    if (secondTaps_ > 0) {
        stage1_->calc(inputBlock_.data() + inputFill_ - p, stage1Work_ + inputFill_ - p);
    }
    if (inputFill_ == headLength_) {
        std::swap(stage1Work_, stage1Output_);
    }
}

// The head's length of input goes to the worker for the tail; the tail's last results become the
// ones read.
void IRProcessor::handOverHead() {
    if (workPending.load()) {
        VLX_LOG_WARN("Convolution background thread overruning");
    }
    tailResultSlot_.store(1 - tailResultSlot_.load());
    std::copy(inputBlock_.begin(), inputBlock_.end(), workerInput_.begin());
    signal();
    inputFill_ = 0;
    readPos_ = 0;
}

bool IRProcessor::loadFile(const std::string& path) {
    enabled_.exchange(0);
    waitUntilIdle();
    vlx::VelmarLogger::log(kTag, "trying to load file at %s", path.c_str());
    if (!reader_.loadFile(path)) {
        vlx::VelmarLogger::log(kTag, "Invalid file path %s", path.c_str());
        return false;
    }
    const std::int64_t samples = reader_.getNumSamplesPerChannel();
    vlx::VelmarLogger::log(kTag, "IR Size is: %d", static_cast<int>(samples));
    // A file shorter than the response length leaves the remaining taps at zero; a longer one
    // is cut at the response length.
    std::fill(ir_.begin(), ir_.end(), 0.0f);
    reader_.readSamples(ir_.data(), static_cast<int>(std::min<std::int64_t>(samples, irLength_)));
    rebuild();
    path_ = path;
    enabled_.exchange(1);
    return true;
}

void IRProcessor::clear() {
    enabled_.exchange(0);
    waitUntilIdle();
    std::fill(ir_.begin(), ir_.end(), 0.0f);
    rebuild();
    enabled_.exchange(1);
}

bool IRProcessor::isWorkerOverrunning() {
    if (!workPending.load()) {
        return false;
    }
    VLX_LOG_WARN("Convolution background thread overruning");
    return true;
}

void IRProcessor::runWorker() {
    int slot;
    {
        std::unique_lock<std::mutex> lock(workMutex_);
        workCondition_.wait(lock, [this] { return workReady; });
        slot = tailResultSlot_.load();
    }
    {
        // On the worker's own thread, which the audio thread's scope does not reach.
        const DenormalFlushScope flushDenormals;
        std::lock_guard<std::mutex> lock(tailMutex_);
        tail_->calc(workerInput_.data(), tailStorage_[slot].data());
    }
    {
        std::lock_guard<std::mutex> lock(workMutex_);
        workReady = false;
    }
    workPending.exchange(false);
}
