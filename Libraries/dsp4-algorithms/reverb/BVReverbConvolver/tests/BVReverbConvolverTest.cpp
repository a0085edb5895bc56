#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "FloatWav.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "dsp4-math/kernels/DirectFir.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr std::size_t kFrame = 2048;

std::vector<float> noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) {
        x = d(rng);
    }
    return v;
}

// A decaying noise burst, like a room's response.
std::vector<float> decayingResponse(std::size_t n, unsigned seed) {
    std::vector<float> h = noise(n, seed);
    for (std::size_t i = 0; i < n; ++i) {
        h[i] *= static_cast<float>(std::exp(-4.0 * static_cast<double>(i) / static_cast<double>(n)));
    }
    return h;
}

struct Response {
    const char* name;
    std::vector<float> samples;
};

// An engine built from a folder that holds each response as its row's file (rows that share a
// file share its response).
std::unique_ptr<BVReverbConvolver> engineWith(const std::vector<Response>& responses, int setting = 0,
                                              BVReverbConvolver::Worker worker = BVReverbConvolver::Worker::CallerDriven) {
    const TempDir folder;
    for (const Response& r : responses) {
        const auto row = std::find_if(ReverbIrTable.begin(), ReverbIrTable.end(),
                                      [&](const ReverbIrRow& t) { return t.name == r.name; });
        EXPECT_NE(row, ReverbIrTable.end()) << r.name;
        writeFloatWav(reverbIrPath(*row, folder.file("")), r.samples);
    }
    return std::make_unique<BVReverbConvolver>(512, kRate, setting, "test", worker, folder.file(""));
}

std::vector<double> directConvolution(const std::vector<float>& x, const std::vector<float>& h) {
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        for (std::size_t k = 0; k < h.size() && k <= n; ++k) {
            y[n] += static_cast<double>(h[k]) * x[n - k];
        }
    }
    return y;
}

// Runs the input through the engine in blocks of the given sizes, in turn, stepping the tail
// worker on this thread after every frame end, as an on-time worker would (an engine without a
// response in use hands over no frames: nothing to step); counts allocations.
struct Driven {
    std::vector<float> output;
    std::size_t allocations = 0;
};

Driven runDriven(BVReverbConvolver& engine, const std::vector<float>& input, const std::vector<int>& blocks,
                 bool stepWorker = true) {
    Driven run;
    run.output.assign(input.size(), 0.0f);
    std::size_t pos = 0;
    for (std::size_t b = 0; pos < input.size(); ++b) {
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(blocks[b % blocks.size()]), input.size() - pos);
        {
            AllocationCounter counter;
            engine.process(input.data() + pos, run.output.data() + pos, static_cast<int>(n));
            run.allocations += counter.count();
        }
        if (stepWorker && (pos + n) / kFrame != pos / kFrame) {
            EXPECT_TRUE(engine.processBackground());
        }
        pos += n;
    }
    return run;
}

std::vector<float> impulse(std::size_t n, std::size_t at = 0) {
    std::vector<float> x(n, 0.0f);
    x[at] = 1.0f;
    return x;
}

bool allZero(const std::vector<float>& y) {
    return std::all_of(y.begin(), y.end(), [](float v) { return v == 0.0f; });
}

constexpr auto kDriven = BVReverbConvolver::Worker::CallerDriven;

// A response is cut into a head of at most 2048 taps, a middle section of the next 2048 and a tail
// of the rest, up to 12.5 s at 44.1 kHz. The head's ring of past inputs wraps at its tap count:
// an impulse fed in calls of assorted sizes returns its taps in order, then zeros.
TEST(BVReverbConvolverData, SplitsAResponseAndTheHeadReturnsItsTapsAcrossCalls) {
    EXPECT_EQ(BVReverbConvolverData::kMaxSamples, 551250u); // 12.5 s at 44.1 kHz
    const struct {
        std::size_t samples;
        std::int32_t head;
        int middle;
        int tail;
    } cases[] = {
        {0, 0, 0, 0},
        {3, 3, 0, 0},
        {2048, 2048, 0, 0},
        {5000, 2048, 2048, 904},
        {BVReverbConvolverData::kMaxSamples + 10, 2048, 2048, static_cast<int>(BVReverbConvolverData::kMaxSamples) - 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("samples " + std::to_string(c.samples));
        const std::vector<float> h = decayingResponse(c.samples, 14);
        const auto data = BVReverbConvolverData::make(h.data(), h.size(), 128, 2048);
        EXPECT_EQ(data->fir->getTapCount(), c.head);
        EXPECT_EQ(data->middle->getTaps(), c.middle);
        EXPECT_EQ(data->tail->getTaps(), c.tail);

        const std::vector<float> x = impulse(static_cast<std::size_t>(c.head) + 3000, 7);
        std::vector<float> y(x.size(), -1.0f);
        const std::size_t calls[] = {1, 5, 128, 700, 2049};
        for (std::size_t pos = 0, i = 0; pos < x.size(); ++i) {
            const std::size_t n = std::min(calls[i % 5], x.size() - pos);
            data->fir->process(x.data() + pos, y.data() + pos, n);
            pos += n;
        }
        for (std::size_t i = 0; i < y.size(); ++i) {
            const float want = i >= 7 && i - 7 < static_cast<std::size_t>(c.head) ? h[i - 7] : 0.0f;
            ASSERT_EQ(y[i], want) << "at sample " << i;
        }

        // Noise, after the impulse: every output is the plain in-order sum, to the bit.
        const std::vector<float> more = noise(3000, 15);
        std::vector<float> signal(x);
        signal.insert(signal.end(), more.begin(), more.end());
        std::vector<float> got(more.size());
        for (std::size_t pos = 0, i = 0; pos < more.size(); ++i) {
            const std::size_t n = std::min(calls[(i + 2) % 5], more.size() - pos);
            data->fir->process(more.data() + pos, got.data() + pos, n);
            pos += n;
        }
        std::vector<float> padded(static_cast<std::size_t>(c.head), 0.0f);
        padded.insert(padded.end(), signal.begin(), signal.end());
        std::vector<float> plain(more.size());
        directfir::runPlain(h.data(), c.head, padded.data() + padded.size() - more.size(), plain.data(),
                            static_cast<int>(more.size()));
        ASSERT_EQ(got, plain);
    }
}


TEST(BVReverbConvolver, ConvolvesAsDirectConvolutionWithinFloatRounding) {
    // Responses ending inside the head, at its end, inside the middle section and deep in the
    // tail; blocks that do and do not divide the 128- and 2048-sample partitions.
    const struct {
        std::size_t taps;
        std::vector<int> blocks;
    } cases[] = {
        {3, {13}},   {2048, {128}},       {3000, {300, 7}},         {4096, {512}},
        {4097, {1}}, {10000, {13, 2048}}, {20000, {512, 300, 129}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("taps " + std::to_string(c.taps) + ", first block " + std::to_string(c.blocks[0]));
        const std::vector<float> h = decayingResponse(c.taps, 3);
        const auto engine = engineWith({{"Cathedral", h}});
        ASSERT_TRUE(engine->setImpulseResponse("Cathedral"));
        const std::vector<float> x = noise(c.taps + 3 * kFrame + 77, 4);
        const Driven run = runDriven(*engine, x, c.blocks);
        const std::vector<double> expected = directConvolution(x, h);
        double scale = 0.0;
        for (float v : h) {
            scale += std::fabs(v);
        }
        std::size_t worst = 0;
        double worstError = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double error = std::fabs(run.output[i] - expected[i]);
            if (error > worstError) {
                worstError = error;
                worst = i;
            }
        }
        EXPECT_LT(worstError, 2e-6 * scale) << "at sample " << worst;
        EXPECT_EQ(run.allocations, 0u);
    }
}

// A block rebuilt bit for bit from its steps, over the three sections of the same response: the head
// over the whole block first; then, chunk by chunk up to each 128-sample mark of the frame, the
// middle section's played output and then the tail's added in that order; at each mark the middle
// section computes the last 128 inputs into the frame being written; at each frame end the middle
// frames swap, the tail frames swap and the frame goes to the tail, whose output (computed before
// the next frame end, as an on-time worker does) is played a frame later again. Blocks of 300 from
// frame position 100 cut chunks of 28, 128, 128 and 16.
TEST(BVReverbConvolver, ABlockIsItsSectionsInTurn) {
    const std::vector<float> h = decayingResponse(9000, 21);
    const auto engine = engineWith({{"Chamber", h}});
    ASSERT_TRUE(engine->setImpulseResponse("Chamber"));
    const auto sections = BVReverbConvolverData::make(h.data(), h.size(), 128, 2048);
    std::vector<float> midWrite(kFrame, 0.0f), midRead(kFrame, 0.0f), tailWrite(kFrame, 0.0f), tailRead(kFrame, 0.0f),
        frameInput(kFrame, 0.0f);
    std::size_t framePos = 0;
    const std::vector<float> x = noise(6 * kFrame + 333, 22);
    const std::vector<int> blocks = {100, 300, 7, 2048, 1, 512};
    std::vector<float> y(x.size());
    std::vector<std::size_t> firstChunks;
    for (std::size_t pos = 0, b = 0; pos < x.size(); ++b) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(blocks[b % blocks.size()]), x.size() - pos);
        engine->process(x.data() + pos, y.data() + pos, static_cast<int>(n));
        std::vector<float> want(n);
        sections->fir->process(x.data() + pos, want.data(), n);
        for (std::size_t i = 0; i < n;) {
            const std::size_t chunk = std::min<std::size_t>(128 - framePos % 128, n - i);
            if (b == 1) {
                firstChunks.push_back(chunk);
            }
            for (std::size_t j = 0; j < chunk; ++j) {
                want[i + j] += midRead[framePos + j];
                want[i + j] += tailRead[framePos + j];
                frameInput[framePos + j] = x[pos + i + j];
            }
            framePos += chunk;
            i += chunk;
            if (framePos % 128 == 0) {
                sections->middle->calc(frameInput.data() + framePos - 128, midWrite.data() + framePos - 128);
            }
            if (framePos == kFrame) {
                std::swap(midWrite, midRead);
                std::swap(tailWrite, tailRead);
                sections->tail->calc(frameInput.data(), tailWrite.data());
                framePos = 0;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(y[pos + i], want[i]) << "at sample " << pos + i;
        }
        const bool frameEnded = (pos + n) / kFrame != pos / kFrame;
        pos += n;
        if (frameEnded) {
            ASSERT_TRUE(engine->processBackground());
        }
    }
    EXPECT_EQ(firstChunks, (std::vector<std::size_t>{28, 128, 128, 16}));
}

// A file longer than 12.5 s at 44.1 kHz is read up to its 551,250th sample: the response's last
// tap plays and the ten after it do not.
TEST(BVReverbConvolver, AResponseFileIsReadUpTo551250Samples) {
    std::vector<float> h(BVReverbConvolverData::kMaxSamples + 10, 0.0f);
    std::fill(h.end() - 11, h.end(), 1.0f);
    const auto engine = engineWith({{"WarmPlate", h}});
    ASSERT_TRUE(engine->setImpulseResponse("WarmPlate"));
    const std::vector<float> y = runDriven(*engine, impulse(h.size() + 100), {2048}).output;
    const std::size_t last = BVReverbConvolverData::kMaxSamples - 1;
    EXPECT_NEAR(y[last], 1.0f, 1e-5f);
    for (std::size_t i = last + 1; i < y.size(); ++i) {
        ASSERT_NEAR(y[i], 0.0f, 1e-5f) << "at sample " << i;
    }
    EXPECT_NEAR(y[last - 1], 0.0f, 1e-5f);
}

// A unit impulse brings back the response sample for sample: the three sections join exactly at
// taps 2048 and 4096, with no sample early or late.
TEST(BVReverbConvolver, AnImpulseReturnsTheResponseWithTheSectionsAligned) {
    const struct {
        std::vector<std::size_t> spikes;
        int block;
        std::size_t impulseAt;
    } cases[] = {
        {{0, 1, 2}, 2, 5},         // [1, 0.5, 0.25] across block ends
        {{2047, 2048}, 128, 0},    // the head's last tap and the middle's first
        {{4095, 4096}, 100, 1000}, // the middle's last tap and the tail's first
        {{0, 2048, 4096, 6143, 6144, 9000}, 13, 2047},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("last spike " + std::to_string(c.spikes.back()) + ", block " + std::to_string(c.block));
        std::vector<float> h(c.spikes.back() + 1, 0.0f);
        float level = 1.0f;
        for (std::size_t at : c.spikes) {
            h[at] = level;
            level *= 0.5f;
        }
        const auto engine = engineWith({{"WarmPlate", h}});
        ASSERT_TRUE(engine->setImpulseResponse("WarmPlate"));
        const std::vector<float> x = impulse(c.impulseAt + h.size() + kFrame, c.impulseAt);
        const std::vector<float> y = runDriven(*engine, x, {c.block}).output;
        for (std::size_t i = 0; i < y.size(); ++i) {
            const float want = i >= c.impulseAt && i - c.impulseAt < h.size() ? h[i - c.impulseAt] : 0.0f;
            ASSERT_NEAR(y[i], want, 1e-6f) << "at sample " << i;
        }
    }
}

// Until a response is selected, and after a name the table does not know (even after a valid
// one), the engine passes its input through; a selected row without samples (its file missing
// here) gives silence.
TEST(BVReverbConvolver, DisabledTheEnginePassesItsInputThrough) {
    const std::vector<float> x = noise(3 * kFrame, 5);
    const std::vector<float> h = decayingResponse(5000, 6);
    const auto built = engineWith({{"Chamber", h}}, 7);
    BVReverbConvolver& engine = *built;
    EXPECT_EQ(engine.getSetting(), 7);
    EXPECT_EQ(runDriven(engine, x, {512}, false).output, x) << "fresh engine";

    ASSERT_TRUE(engine.setImpulseResponse("Chamber"));
    EXPECT_NE(runDriven(engine, x, {512}).output, x);
    EXPECT_FALSE(engine.setImpulseResponse("NoSuchRoom"));
    EXPECT_EQ(runDriven(engine, x, {512}, false).output, x) << "after an unknown name";
    std::vector<float> inPlace = x;
    engine.process(inPlace.data(), inPlace.data(), static_cast<int>(inPlace.size()));
    EXPECT_EQ(inPlace, x) << "in place";

    EXPECT_TRUE(engine.setImpulseResponse("JettanPanel65Reissue"));
    EXPECT_TRUE(allZero(runDriven(engine, x, {512}).output)) << "a row without samples";
}

// The twenty rows in their order: each name with its file in the device's response folder.
TEST(ReverbIrTable, TheRowsNameTheirFilesInOrder) {
    const std::pair<std::string_view, std::string_view> rows[kReverbIrCount] = {
        {"JettanPanel65Reissue", "Sablin65RvbSpringData.wav"},
        {"Standalone63TubeReverb", "Vel63RvbSpringData2.wav"},
        {"Cathedral", "cathedral_render_tmp.wav"},
        {"WarmPlate", "warm_plate_tmp.wav"},
        {"RichPlate", "rich_plate_2_tmp.wav"},
        {"HallOfDoom", "hall_of_doom_tmp.wav"},
        {"Chamber", "chamber_4_tmp.wav"},
        {"Ambience", "gospel_1_tmp.wav"},
        {"NewAgeHall", "new_age_hall_tmp.wav"},
        {"Ethereal", "down_you_say_tmp.wav"},
        {"Harwick", "cathedral_render_tmp.wav"},
        {"placeholder12", "cathedral_render_tmp.wav"},
        {"placeholder13", "cathedral_render_tmp.wav"},
        {"placeholder14", "cathedral_render_tmp.wav"},
        {"placeholder15", "cathedral_render_tmp.wav"},
        {"placeholder16", "cathedral_render_tmp.wav"},
        {"placeholder17", "cathedral_render_tmp.wav"},
        {"placeholder18", "cathedral_render_tmp.wav"},
        {"placeholder19", "cathedral_render_tmp.wav"},
        {"placeholder20", "cathedral_render_tmp.wav"},
    };
    for (std::size_t i = 0; i < kReverbIrCount; ++i) {
        EXPECT_EQ(ReverbIrTable[i].name, rows[i].first) << i;
        EXPECT_EQ(ReverbIrTable[i].path, "/home/root/brevik-stomp-reverb-irs/" + std::string(rows[i].second)) << i;
    }
}

// The constructor reads each row's file from the folder: a three-tap file turns an impulse into
// 1, 0.5, 0.25, 0 ... across blocks of 2 (every row naming that file has it); a file the reader
// refuses (another rate, two channels) or a missing one leaves its row empty, silent once selected.
TEST(BVReverbConvolver, TheConstructorLoadsEachRowFromItsFile) {
    const TempDir folder;
    writeFloatWav(folder.file("cathedral_render_tmp.wav"), {1.0f, 0.5f, 0.25f});
    writeFloatWav(folder.file("warm_plate_tmp.wav"), {1.0f, 0.5f, 0.25f}, 48000);
    writeFloatWav(folder.file("rich_plate_2_tmp.wav"), {1.0f, 0.5f, 0.25f, 0.125f}, 44100, 2);
    // The folder with a trailing separator, as the engine joins it with the file names.
    BVReverbConvolver engine(64, kRate, 0, "files", kDriven, folder.file(""));
    struct Case {
        const char* name;
        std::vector<float> response;
    };
    const Case cases[] = {
        {"Cathedral", {1.0f, 0.5f, 0.25f}}, {"Harwick", {1.0f, 0.5f, 0.25f}}, {"placeholder20", {1.0f, 0.5f, 0.25f}},
        {"WarmPlate", {}},                  {"RichPlate", {}},                {"HallOfDoom", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.setImpulseResponse(c.name)) << c.name;
        const std::vector<float> y = runDriven(engine, impulse(3 * kFrame, 5), {2, 1}).output;
        for (std::size_t i = 0; i < y.size(); ++i) {
            const std::size_t k = i - 5;
            const float want = i >= 5 && k < c.response.size() ? c.response[k] : 0.0f;
            ASSERT_NEAR(y[i], want, 1e-6f) << c.name << " at sample " << i;
        }
    }
}

// After a switch the output is the new response's alone: no history, partial middle result or
// tail of the earlier input survives.
TEST(BVReverbConvolver, ASwitchLeavesNoTraceOfThePreviousInputOrResponse) {
    const std::vector<float> a = decayingResponse(9000, 7);
    const std::vector<float> b = decayingResponse(7000, 8);
    const auto engine = engineWith({{"Ambience", a}, {"Ethereal", b}});
    ASSERT_TRUE(engine->setImpulseResponse("Ambience"));
    // Leave the frame half full and a tail result in flight.
    runDriven(*engine, noise(2 * kFrame + 700, 9), {300});
    ASSERT_TRUE(engine->setImpulseResponse("Ethereal"));
    const std::vector<float> y = runDriven(*engine, impulse(b.size() + kFrame), {300}).output;
    for (std::size_t i = 0; i < y.size(); ++i) {
        ASSERT_NEAR(y[i], i < b.size() ? b[i] : 0.0f, 1e-6f) << "at sample " << i;
    }
}

// A worker that misses frame ends holds nothing up: the late tail is dropped rather than played
// out of line, and once the worker keeps up again the tail of new input is in place.
TEST(BVReverbConvolver, ALateWorkerDropsItsTailAndTheTailRealignsAfterwards) {
    std::vector<float> h(5001, 0.0f);
    h[5000] = 1.0f; // in the tail section only
    const auto built = engineWith({{"HallOfDoom", h}});
    BVReverbConvolver& engine = *built;
    ASSERT_TRUE(engine.setImpulseResponse("HallOfDoom"));
    // Four frames with an impulse at the start and no worker step: the frame ends after the
    // first find the worker late.
    const std::vector<float> first = impulse(4 * kFrame);
    std::vector<float> y(first.size());
    engine.process(first.data(), y.data(), static_cast<int>(first.size()) / 2);
    engine.process(first.data() + first.size() / 2, y.data() + first.size() / 2, static_cast<int>(first.size()) / 2);
    EXPECT_TRUE(allZero(y));
    // The worker catches up with the one frame it was given, and then keeps up.
    EXPECT_TRUE(engine.processBackground());
    const std::vector<float> later = runDriven(engine, impulse(kFrame + 6000, kFrame), {512}).output;
    for (std::size_t i = 0; i < later.size(); ++i) {
        ASSERT_NEAR(later[i], i == kFrame + 5000 ? 1.0f : 0.0f, 1e-6f) << "at sample " << i;
    }
}

// The engine's own worker against the audio thread and a control thread that keeps switching
// responses: the output stays finite and within the bound of the loudest response.
TEST(BVReverbConvolver, OwnWorkerAudioAndControlThreadsRunTogether) {
    const std::vector<float> responses[] = {decayingResponse(12000, 10), decayingResponse(3000, 11),
                                            decayingResponse(30000, 12)};
    double bound = 0.0;
    for (const auto& h : responses) {
        double sum = 0.0;
        for (float v : h) {
            sum += std::fabs(v);
        }
        bound = std::max(bound, sum);
    }
    const auto built = engineWith({{"RichPlate", responses[0]}, {"NewAgeHall", responses[1]}, {"Harwick", responses[2]}},
                                  0, BVReverbConvolver::Worker::OwnThread);
    BVReverbConvolver& engine = *built;
    ASSERT_TRUE(engine.setImpulseResponse("RichPlate"));

    // The audio thread keeps going until the control thread has made all its changes.
    std::atomic<bool> controlDone{false};
    bool finiteAndBounded = true;
    int blocks = 0;
    std::thread audio([&] {
        const std::vector<float> x = noise(512, 13);
        std::vector<float> y(512);
        for (; blocks < 200 || !controlDone.load(); ++blocks) {
            engine.process(x.data(), y.data(), 512);
            for (float v : y) {
                finiteAndBounded = finiteAndBounded && std::isfinite(v) && std::fabs(v) <= bound;
            }
        }
    });
    const char* names[] = {"RichPlate", "NewAgeHall", "Harwick"};
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(engine.setImpulseResponse(names[i % 3]));
    }
    controlDone.store(true);
    audio.join();
    EXPECT_GE(blocks, 200);
    EXPECT_TRUE(finiteAndBounded);
}

// The engine's records: its construction, each asked change of response (an unknown name too), a
// worker late at a frame's end (a warning of the engine's source), and its destruction, the
// engine's and then its thread's.
TEST(BVReverbConvolver, LogsItsRecords) {
    std::vector<float> h(5001, 0.0f);
    h[5000] = 1.0f;
    vlx::testing::LogCapture capture;
    auto built = engineWith({{"HallOfDoom", h}});
    EXPECT_TRUE(holdsRecord(capture.records(), "Debug", "BVReverbConvolver", "constructor called"));

    capture.clear();
    EXPECT_FALSE(built->setImpulseResponse("NoSuchRoom"));
    EXPECT_TRUE(holdsRecord(capture.records(), "Debug", "BVReverbConvolver",
                            "trying to change the impulse response data to NoSuchRoom"));
    EXPECT_TRUE(holdsRecord(capture.records(), "Debug", "BVReverbConvolver", "Invalid IR name NoSuchRoom"));
    ASSERT_TRUE(built->setImpulseResponse("HallOfDoom"));
    EXPECT_TRUE(holdsRecord(capture.records(), "Debug", "BVReverbConvolver",
                            "trying to change the impulse response data to HallOfDoom"));
    EXPECT_TRUE(holdsRecord(capture.records(), "Debug", "BVReverbConvolver", "Resetting currentData"));

    // No worker steps here: the first frame boundary hands the tail over, the second finds it
    // still pending and reports the overrun, at its own last sample and not before.
    capture.clear();
    const std::vector<float> x = impulse(4 * kFrame);
    std::vector<float> y(x.size());
    built->process(x.data(), y.data(), static_cast<int>(kFrame));
    EXPECT_FALSE(holdsRecord(capture.records(), "Warn", "Libraries/dsp4-algorithms/reverb/BVReverbConvolver/BVReverbConvolver",
                             "Convolution background thread overruning"));
    built->process(x.data() + kFrame, y.data() + kFrame, static_cast<int>(kFrame) - 1);
    EXPECT_FALSE(holdsRecord(capture.records(), "Warn",
                             "Libraries/dsp4-algorithms/reverb/BVReverbConvolver/BVReverbConvolver",
                             "Convolution background thread overruning"));
    built->process(x.data() + 2 * kFrame - 1, y.data() + 2 * kFrame - 1, 1);
    EXPECT_TRUE(holdsRecord(capture.records(), "Warn", "Libraries/dsp4-algorithms/reverb/BVReverbConvolver/BVReverbConvolver",
                            "Convolution background thread overruning"));
    // Once, at that second boundary alone.
    const std::vector<vlx::testing::LogRecord> late = capture.records();
    EXPECT_EQ(std::count_if(late.begin(), late.end(),
                            [](const vlx::testing::LogRecord& r) {
                                return r.text == "Convolution background thread overruning";
                            }),
              1);

    capture.clear();
    built.reset();
    const std::vector<vlx::testing::LogRecord> records = capture.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(describe(records[0]), "Debug BVReverbConvolver:0: destructor called");
    EXPECT_EQ(describe(records[1]), "Debug IVelmarThread:0: destructor called");
}

} // namespace
