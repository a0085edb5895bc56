// Random-parameter sweep over the synthesiser, pitch, tone, clipper and delay blocks: each block
// is driven for many 512-sample blocks with random setter calls between the blocks and random
// signals (silence, noise, sines, impulses, DC, loud bursts); its output must stay finite and
// within a bound that depends only on the block's gains, never grow without limit. Setter values
// cover each control's range and run past it where the block defines what happens outside.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/BbdLine.h"
#include "dsp4-math/BlendTone.h"
#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/DampedDelaySet.h"
#include "dsp4-math/DigitalColor.h"
#include "dsp4-math/EnvelopeGate.h"
#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OmegaJunction.h"
#include "dsp4-math/RandomRamp.h"
#include "dsp4-math/SimpleDelayLine.h"
#include "dsp4-math/SmoothedGain.h"
#include "dsp4-math/SoftClipper.h"
#include "dsp4-math/SwellDetector.h"
#include "dsp4-math/SynthOsc.h"
#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/SynthWavetables.h"
#include "dsp4-math/TapeDelay.h"
#include "dsp4-math/TwoBandTone.h"
#include "dsp4-math/WaveMorphOsc.h"
#include "dsp4-math/WaveMorphVoice.h"

namespace {

// Passed as the sample rate when the blocks are built, and also the rate at which the test sines
// are computed. At this rate half the sample rate is 22050 Hz, so the highest test sine, 20000 Hz,
// stays below it, while some frequency setters are deliberately driven to 30000.
constexpr float kFs = 44100.0f;
// Several things share this length: the input buffer of the test, the buffers of the BlendTone
// adapter, and the block size handed to several constructors. The adapter wraps its index at this
// value, so it stays in step with the outer loop only while both use the same constant.
constexpr int kBlock = 512;
// Held as double so that the sine argument is computed in double. After 400 blocks at 20000 Hz the
// argument is about 583,000 radians, where neighbouring float values are 0.0625 apart, which would
// turn the sine into audible steps.
constexpr double kPi = 3.141592653589793;

// Source of all randomness in a run. Each helper builds its distribution on the spot, so the only
// states carried between calls are the engine and the running sample position. The same seed and
// the same sequence of calls therefore replay the same run with a given standard library; the
// distributions' exact output may differ between library implementations.
class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine_); }
    // Both ends are included, unlike the usual half-open convention: integer(0, 6) can return
    // seven different values. The switches below rely on this, with the highest value falling to
    // their default case.
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }

    // One block of a randomly chosen test signal.
    void signal(std::vector<float>& block) {
        const int kind = integer(0, 6);
        // Kind 6 is the loud burst, with a fixed amplitude of 2.0, twice the ceiling of the other
        // kinds. It draws no random number for its amplitude, so the engine advances differently
        // for this kind. The value 2.0 is the largest input any block receives from this function
        // and is the figure to use when working out a bound.
        const float amplitude = kind == 6 ? 2.0f : uniform(0.0f, 1.0f);
        // Drawn evenly on a logarithmic scale, so 20 to 200 Hz, 200 to 2000 Hz and 2000 to 20000
        // Hz are equally likely. An even draw in hertz would put about nine tenths of the sines
        // above 2000 Hz. The frequency is drawn for every kind, even those that do not use it.
        const double hz = std::exp(uniform(std::log(20.0f), std::log(20000.0f)));
        for (int i = 0; i < kBlock; ++i) {
            float& v = block[static_cast<std::size_t>(i)];
            switch (kind) {
            case 0:
                v = 0.0f;
                break;
            case 1:
                v = uniform(-amplitude, amplitude);
                break;
            case 2:
                // The time index carries on from earlier blocks through phase_, but the frequency
                // is new for each block, so the waveform usually jumps at the block edge. Within
                // one block it is a continuous sine.
                v = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * (phase_ + i) / kFs));
                break;
            case 3:
                // A single impulse at the start of the block, followed by 511 zeros. This shows up
                // ringing and feedback that a steady signal would hide.
                v = i == 0 ? amplitude : 0.0f;
                break;
            case 4:
                // A constant level that is never negative, because amplitude is drawn from 0 to 1
                // here. The step at the block edge and the steady offset both reach the block
                // under test.
                v = amplitude;
                break;
            case 5:
                // A sine with a small noise floor added, so its peak can reach 1.01 rather than
                // 1.0. It is still well below the 2.0 of the loud burst.
                v = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * (phase_ + i) / kFs)) +
                    uniform(-0.01f, 0.01f);
                break;
            default:
                v = uniform(-amplitude, amplitude);
                break;
            }
        }
        // Advances for every kind, including silence, so the position always equals the number of
        // samples generated so far. It belongs to this object and starts at 0 again for each new
        // Random.
        phase_ += kBlock;
    }

private:
    std::mt19937 engine_;
    long phase_ = 0;
};

// A block under test: a random setter call, and one sample through it.
struct Driver {
    std::function<void(Random&)> randomSetter;
    std::function<float(float)> process;
};

// One row of the sweep. Nothing is constructed when a row is added to the table; the block comes
// into being when make is called, and each call gives an independent instance with fresh state.
struct Subject {
    const char* name;
    std::function<Driver()> make;
    // Largest absolute output allowed over the whole run. The comparison includes equality, so an
    // output of exactly this value passes.
    float bound;
    // Run length in blocks of kBlock samples. For example, 400 blocks are 204800 samples, about
    // 4.6 seconds at 44100 Hz, and 50 blocks are about 0.58 seconds. The whole length is repeated
    // for each seed.
    int blocks;
};

// Short form of make_shared, also used to box plain values such as a float or an int, so that the
// setter lambda and the process lambda can share them. The arguments are passed in parentheses, so
// make<std::vector<float>>(kBlock) gives 512 zeros and not a vector with the one element 512.
template <typename T, typename... Args> std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// Builds the table that the test walks in order. A new block needs a row with a make function that
// returns both callables, a bound derived from its gains at an input of 2.0, and a run length. In
// each row the upper limit of the integer draw must match the switch below it, otherwise a setter
// is never reached or the default case is picked more often.
std::vector<Subject> subjects() {
    std::vector<Subject> all;

    all.push_back({"SynthOsc",
                   [] {
                       auto osc = make<SynthOsc>(kFs, 1, 440.0f);
                       // The oscillator reads its waveforms through this member, which is assigned
                       // here before the first setter or process call. The sweep never replaces it
                       // afterwards.
                       osc->tables = synthOscWavetables();
                       return Driver{[osc](Random& r) {
                                         switch (r.integer(0, 6)) {
                                         case 0:
                                             // Waveform numbers go below zero and up to 25, so the
                                             // selection is exercised with unusual indices as well
                                             // as ordinary ones.
                                             osc->setWaveform(r.integer(-2, 25));
                                             break;
                                         case 1:
                                             // Covers negative frequencies and values above half
                                             // the sample rate of 22050 Hz. About 3 percent of the
                                             // draws are negative and about a quarter lie above
                                             // 22050.
                                             osc->setFreq(r.uniform(-1000.0f, 30000.0f));
                                             break;
                                         case 2:
                                             osc->setNormFreq(r.uniform(-0.1f, 0.8f));
                                             break;
                                         case 3:
                                             osc->setAmplitude(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 4:
                                             osc->setWidth(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 5:
                                             osc->setPhase(r.uniform(-3.0f, 3.0f));
                                             break;
                                         default:
                                             // The rate can change in the middle of a run while
                                             // the other settings stay as they were. A frequency
                                             // that was below half the rate at 96000 may be far
                                             // above it at 8000, so this case also tests the
                                             // combination of old frequency and new rate.
                                             osc->setSampleRate(r.uniform(8000.0f, 96000.0f));
                                             break;
                                         }
                                     },
                                     [osc](float) { return osc->process(); }};
                   },
                   10.5f, 400});

    all.push_back({"WaveMorphOsc",
                   [] {
                       auto osc = make<WaveMorphOsc>(kFs, 0, 440.0f);
                       osc->tables = waveMorphTables();
                       // The morph position is an argument of process and not a setting of the
                       // oscillator, so it lives in a shared box. The setter lambda writes it
                       // between blocks and the process lambda reads it for each sample, which
                       // keeps it constant for 512 samples and then lets it jump.
                       auto morph = make<float>(0.0f);
                       return Driver{[osc, morph](Random& r) {
                                         switch (r.integer(0, 4)) {
                                         case 0:
                                             osc->setWaveSet(r.integer(-2, 9));
                                             break;
                                         case 1:
                                             osc->setFreq(r.uniform(-1000.0f, 30000.0f));
                                             break;
                                         case 2:
                                             osc->setNormFreq(r.uniform(-0.1f, 0.8f));
                                             break;
                                         case 3:
                                             osc->setAmplitude(r.uniform(0.0f, 1.0f));
                                             break;
                                         default:
                                             *morph = r.uniform(-40.0f, 70.0f);
                                             break;
                                         }
                                     },
                                     [osc, morph](float) { return osc->process(*morph); }};
                   },
                   2.01f, 400});

    all.push_back({"TwoBandTone",
                   [] {
                       auto tone = make<TwoBandTone>(700.0f, kFs);
                       return Driver{[tone](Random& r) {
                                         switch (r.integer(0, 2)) {
                                         case 0:
                                             // Knob draws from -0.5 to 1.5 put half of the values
                                             // outside 0 to 1, a quarter on each side. The same
                                             // span is used for the other knob-like controls in
                                             // this table, so both ends are hit often even in a
                                             // short run.
                                             tone->setLowTone(r.uniform(-0.5f, 1.5f));
                                             break;
                                         case 1:
                                             tone->setHighTone(r.uniform(-0.5f, 1.5f));
                                             break;
                                         default:
                                             // Reset is one of the random choices, so the state is
                                             // cleared at arbitrary moments of a run, with the
                                             // tone settings at whatever earlier calls left them.
                                             tone->reset();
                                             break;
                                         }
                                     },
                                     [tone](float x) { return tone->process(x); }};
                   },
                   8.0f, 300});

    all.push_back({"BlendTone",
                   [] {
                       auto tone = make<BlendTone>(kBlock, kFs, 800.0f, 200.0f, 0.0f, 1.0f, 0.0f, 1.0f);
                       // BlendTone works on whole blocks while the driver works sample by sample,
                       // so these two buffers and the index form an adapter between the two. Both
                       // buffers start at zero, so the first 512 results are silence.
                       auto in = make<std::vector<float>>(kBlock);
                       auto out = make<std::vector<float>>(kBlock);
                       auto index = make<int>(0);
                       return Driver{[tone](Random& r) {
                                         switch (r.integer(0, 7)) {
                                         case 0:
                                             tone->setKnob(r.uniform(-0.5f, 1.5f), r.chance(0.5));
                                             break;
                                         case 1:
                                             tone->setLpfFreq(r.uniform(20.0f, 15000.0f));
                                             break;
                                         case 2:
                                             tone->setHpfFreq(r.uniform(20.0f, 15000.0f));
                                             break;
                                         case 3:
                                             // The minimum and maximum of each path are drawn
                                             // independently from the same range, so a minimum
                                             // above its maximum occurs regularly, for example a
                                             // minimum of 1.6 with a maximum of 0.4.
                                             tone->setMinA(r.uniform(0.0f, 2.0f));
                                             break;
                                         case 4:
                                             tone->setMaxA(r.uniform(0.0f, 2.0f));
                                             break;
                                         case 5:
                                             tone->setMinB(r.uniform(0.0f, 2.0f));
                                             break;
                                         case 6:
                                             tone->setMaxB(r.uniform(0.0f, 2.0f));
                                             break;
                                         default:
                                             // Clears the tone block only. The adapter's output
                                             // buffer is separate, so the block that was already
                                             // processed is still returned in full after a reset.
                                             tone->reset();
                                             break;
                                         }
                                     },
                                     // Collects a block, then returns the processed block a block
                                     // late.
                                     [tone, in, out, index](float x) {
                                         const auto i = static_cast<std::size_t>(*index);
                                         // The old output must be read before the block is
                                         // processed below, because processBlock overwrites the
                                         // whole buffer. On the last call of a block, with index
                                         // 511, y is still the final sample of the previous result
                                         // and only then is the buffer refilled.
                                         const float y = (*out)[i];
                                         (*in)[i] = x;
                                         // True on every 512th call: the index goes from 511 to
                                         // 512, the collected input is processed and the index
                                         // returns to 0. Since the test also feeds 512 samples
                                         // between setter rounds, setters always run with the
                                         // index at 0, so one set of values applies to a whole
                                         // collected block.
                                         if (++*index == kBlock) {
                                             tone->processBlock(in->data(), out->data());
                                             *index = 0;
                                         }
                                         return y;
                                     }};
                   },
                   20.0f, 300});

    all.push_back({"SmoothedGain",
                   [] {
                       auto gain = make<SmoothedGain>(0.0f, 0.05f, kFs);
                       return Driver{[gain](Random& r) {
                                         switch (r.integer(0, 5)) {
                                         case 0:
                                             // Levels may be negative, which inverts the signal,
                                             // or above 1, which amplifies it. The smoothed setter
                                             // and its immediate counterpart in the next case use
                                             // the same range, so a jump can land in the middle of
                                             // a ramp.
                                             gain->setLevel(r.uniform(-1.0f, 2.0f));
                                             break;
                                         case 1:
                                             gain->setLevelNow(r.uniform(-1.0f, 2.0f));
                                             break;
                                         case 2:
                                             gain->jump();
                                             break;
                                         case 3:
                                             // The upper end of 12 dB is an amplitude factor of
                                             // about 3.98. On the loudest input of 2.0 that gives
                                             // 7.96, which is below the bound of 10; raising this
                                             // limit to 15 dB would give about 11.2 and the bound
                                             // would have to follow.
                                             gain->setGainDb(r.uniform(-60.0f, 12.0f));
                                             break;
                                         case 4:
                                             gain->setGainDbNow(r.uniform(-60.0f, 12.0f));
                                             break;
                                         default:
                                             // Changes the smoothing period while a ramp may still
                                             // be running. The lower end stays above zero, and the
                                             // sample rate is kept at kFs.
                                             gain->setPeriod(r.uniform(0.001f, 1.0f), kFs);
                                             break;
                                         }
                                     },
                                     [gain](float x) { return gain->process(x); }};
                   },
                   10.0f, 300});

    all.push_back({"DigitalColor",
                   [] {
                       auto color = make<DigitalColor>(kBlock, kFs);
                       return Driver{[color](Random& r) {
                                         switch (r.integer(0, 4)) {
                                         case 0:
                                             color->setLowCut(r.uniform(-0.5f, 1.5f));
                                             break;
                                         case 1:
                                             color->setHighCut(r.uniform(-0.5f, 1.5f));
                                             break;
                                         case 2:
                                             color->setAliasAmount(r.uniform(-0.5f, 1.5f));
                                             break;
                                         case 3:
                                             color->setBitAmount(r.uniform(-0.5f, 1.5f));
                                             break;
                                         default:
                                             // update() is a random choice of its own and is not
                                             // called after each setter. Samples can therefore run
                                             // through the block with new knob values that no
                                             // explicit update() has followed, and update() can
                                             // also come when nothing has changed.
                                             color->update();
                                             break;
                                         }
                                     },
                                     [color](float x) { return color->process(x); }};
                   },
                   2.0f, 300});

    all.push_back({"ModLfoSet",
                   [] {
                       // Built with a rate of kFs / 32, which is 1378.125, although the driver
                       // calls it once per audio sample. The bound concerns only the size of the
                       // output, so the mismatch in time does not matter to the check.
                       auto set = make<ModLfoSet>(1.0f, 0.0f, kFs / 32.0f, 0.5f, 0.5f);
                       return Driver{[set](Random& r) {
                                         switch (r.integer(0, 5)) {
                                         case 0:
                                             set->setWaveform(r.integer(-1, 8));
                                             break;
                                         case 1:
                                             set->setFreq(r.uniform(0.0f, 40.0f));
                                             break;
                                         case 2:
                                             set->setAmplitude(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 3:
                                             set->setOffset(r.uniform(-1.0f, 1.0f));
                                             break;
                                         case 4:
                                             // Phases reach one full turn below zero and two full
                                             // turns above it, so wrapping is exercised in both
                                             // directions.
                                             set->setPhase(r.uniform(-360.0f, 720.0f));
                                             break;
                                         default:
                                             set->reset();
                                             break;
                                         }
                                     },
                                     [set](float) { return set->processSelected(); }};
                   },
                   2.0f, 300});

    all.push_back({"RandomRamp",
                   [] {
                       auto ramp = make<RandomRamp>(kFs, 4410, 0.5f, 0.001f, -1.0f, 1.0f);
                       return Driver{[ramp](Random& r) {
                                         switch (r.integer(0, 5)) {
                                         case 0:
                                             ramp->setSegmentTime(r.uniform(-1.0f, 5.0f));
                                             break;
                                         case 1:
                                             // The ranges for minimum and maximum do not meet: the
                                             // minimum never exceeds -0.5 and the maximum is never
                                             // below 0.5. The two therefore stay in order
                                             // whichever is set first. Neither goes beyond 2.0 in
                                             // size, which is where the bound of this row comes
                                             // from.
                                             ramp->setMin(r.uniform(-2.0f, -0.5f));
                                             break;
                                         case 2:
                                             ramp->setMax(r.uniform(0.5f, 2.0f));
                                             break;
                                         case 3:
                                             ramp->setSpread(r.uniform(0.0f, 2.0f));
                                             break;
                                         case 4:
                                             ramp->setSlopeLimit(r.uniform(0.0f, 1.0f));
                                             break;
                                         default:
                                             // Lengths run from negative values to 200000, against
                                             // 4410 at construction. A length of 200000 is longer
                                             // than the whole run of 153600 samples, while short
                                             // lengths can change many times within one block.
                                             ramp->setBaseLength(r.integer(-100, 200000));
                                             break;
                                         }
                                     },
                                     [ramp](float) { return ramp->process(); }};
                   },
                   2.0f, 300});

    all.push_back({"OmegaJunction",
                   [] {
                       auto junction = make<OmegaJunction>(10000.0f, 1.0f, 1e-7f, 1.0f, kFs, 1.5f, 0.02585f);
                       // The junction has no setters in this sweep, so the random quantity is a
                       // factor on its input. With a drive of up to 3 and an input of up to 2.0,
                       // the junction sees values up to 6.0 in size. The drive changes only
                       // between blocks, and the first samples use 1.0 if no setter has run yet.
                       auto drive = make<float>(1.0f);
                       return Driver{[drive](Random& r) { *drive = r.uniform(0.0f, 3.0f); },
                                     [junction, drive](float x) { return junction->process(*drive * x); }};
                   },
                   10.0f, 200});

    all.push_back({"SoftClipper",
                   [] {
                       auto clipper = make<SoftClipper>();
                       return Driver{[clipper](Random& r) {
                                         if (r.chance(0.5)) {
                                             clipper->setClampedCoefficient(r.uniform(-0.5f, 1.5f));
                                         } else {
                                             // The exponent runs from -3 to 9, so the drive runs
                                             // from about 0.05 to about 8100, spread evenly over
                                             // its orders of magnitude and always positive. An
                                             // even draw over the same span would almost never
                                             // produce a drive below 1.
                                             clipper->setDrive(std::exp(r.uniform(-3.0f, 9.0f)));
                                         }
                                     },
                                     [clipper](float x) { return clipper->process(x); }};
                   },
                   1.0f, 300});

    all.push_back(
        {"DampedDelaySet",
         [] {
             const DampedDelaySet::Tap taps[] = {{5.0f, 4000.0f, 0.5f}, {13.0f, 2000.0f, 0.4f}, {29.0f, 9000.0f, 0.3f}};
             auto set = make<DampedDelaySet>(taps, 3, kFs);
             auto position = make<int>(0);
             return Driver{[set](Random& r) {
                               // Three taps exist, with indices 0 to 2, while the draw covers nine
                               // values from -2 to 6. Two thirds of the indexed calls therefore
                               // aim at a tap that does not exist. The index is drawn before the
                               // operation, so it uses up a random number even when clear() is
                               // chosen.
                               const int i = r.integer(-2, 6);
                               switch (r.integer(0, 3)) {
                               case 0:
                                   set->setCutoff(i, r.uniform(10.0f, 20000.0f));
                                   break;
                               case 1:
                                   set->setCoefficient(i, r.uniform(0.0f, 1.0f));
                                   break;
                               case 2:
                                   set->setGain(i, r.uniform(-1.0f, 1.0f));
                                   break;
                               default:
                                   set->clear();
                                   break;
                               }
                           },
                           // The owner's per-sample use: read, damp and scale tap 1.
                           [set, position](float x) {
                               // The set supplies the storage, the damping states and the gains,
                               // and the caller walks the line itself with its own position. Only
                               // tap 1 is played; the setters still reach the other taps, so a
                               // call for a neighbour that disturbed tap 1 would be heard here.
                               float* line = set->getLine(1);
                               const int length = set->getDelaySamples(1);
                               *position = *position < length - 1 ? *position + 1 : 0;
                               // A reference into the set's own state array, so the damping
                               // carries over to the next sample and is also affected by clear().
                               // A copy would lose the filter memory after each call.
                               float& state = set->getStates()[1];
                               // One-pole low-pass: a coefficient of 0 holds the state and 1
                               // passes the delayed sample unchanged. For example, with state 0.2,
                               // delayed sample 1.0 and coefficient 0.5 the new state is 0.6.
                               // Between 0 and 1 the result lies between the old state and the
                               // delayed sample, so it cannot exceed the largest input of 2.0, and
                               // a gain of at most 1 in size keeps the output within the bound.
                               state += (line[*position] - state) * set->getCoefficient(1);
                               // Written after the read above, so the slot gives up its oldest
                               // sample before it is reused. Each input comes back exactly length
                               // calls later; writing first would return the new sample at once
                               // with no delay.
                               line[*position] = x;
                               return state * set->getGain(1);
                           }};
         },
         2.0f, 100});

    all.push_back({"ComplexFilterBank",
                   [] {
                       auto bank = make<ComplexFilterBank>(kBlock, kFs, 8.0f, 4.0f, 5000.0f);
                       // Selects which process method the samples go through. All of them run on
                       // the same bank object, so a change of method meets whatever state the
                       // previous one left behind. It starts at 0, the shift method.
                       auto op = make<int>(0);
                       return Driver{[bank, op](Random& r) {
                                         // One draw in 25 changes the processing method. A run has
                                         // 120 blocks with 1.5 setter calls each on average, so
                                         // about 180 calls and roughly seven draws of a new
                                         // method, which leaves each method several blocks in
                                         // which to build up state.
                                         switch (r.integer(0, 24)) {
                                         case 0:
                                             bank->setType(r.integer(-1, 3));
                                             break;
                                         case 1:
                                             bank->setTranspose(r.integer(-24, 24));
                                             break;
                                         case 2:
                                             bank->setFineTune(r.uniform(-100.0f, 100.0f));
                                             break;
                                         case 3:
                                             bank->setRatio(r.uniform(0.25f, 4.0f));
                                             break;
                                         case 4:
                                             bank->setRatioD(r.uniform(0.25f, 4.0f));
                                             break;
                                         case 5:
                                             bank->setChordA(r.integer(-24, 24));
                                             break;
                                         case 6:
                                             bank->setChordB(r.integer(-24, 24));
                                             break;
                                         case 7:
                                             bank->setChordC(r.integer(-24, 24));
                                             break;
                                         case 8:
                                             bank->setAll(r.uniform(0.0f, 2.0f));
                                             break;
                                         case 9:
                                             bank->setOutputBank(r.uniform(0.01f, 2.0f));
                                             break;
                                         case 10:
                                             bank->setBankParameter(r.integer(-1, 40));
                                             break;
                                         case 11:
                                             bank->setNoDelay(r.chance(0.5));
                                             break;
                                         case 12:
                                             bank->setChordReduction(r.uniform(-1.0f, 4.0f));
                                             break;
                                         case 13:
                                             bank->setDualReduction(r.uniform(-1.0f, 4.0f));
                                             break;
                                         case 14:
                                             bank->setGatedReduction(r.uniform(-1.0f, 6.0f));
                                             break;
                                         case 15:
                                             bank->setHoldEnabled(r.chance(0.5));
                                             break;
                                         case 16:
                                             bank->setDecayMode(r.chance(0.5));
                                             break;
                                         case 17:
                                             bank->setDecayFactor(r.uniform(0.5f, 1.0f));
                                             break;
                                         case 18:
                                             bank->clearHeld();
                                             break;
                                         case 19:
                                             bank->update(r.chance(0.5));
                                             break;
                                         case 20:
                                             bank->capture(r.chance(0.5));
                                             break;
                                         case 21:
                                             bank->setHoldFixed(r.chance(0.5), r.chance(0.5));
                                             break;
                                         case 22:
                                             bank->setFreezeSwitch(r.integer(-1, 3));
                                             break;
                                         case 23:
                                             bank->setFreezeMode(r.integer(-1, 3));
                                             break;
                                         default:
                                             *op = r.integer(0, 7);
                                             break;
                                         }
                                     },
                                     [bank, op](float x) {
                                         switch (*op) {
                                         case 0:
                                             return bank->processShift(x);
                                         case 1: {
                                             const auto y = bank->processOctaves(x);
                                             // The voices are added into one number because the
                                             // driver returns a single sample. A NaN or infinity
                                             // in any one voice still makes the sum non-finite, so
                                             // the finite check covers every voice, while the
                                             // bound applies to the sum.
                                             return y[0] + y[1] + y[2] + y[3] + y[4] + y[5];
                                         }
                                         case 2: {
                                             const auto y = bank->processChord(x);
                                             return y[0] + y[1] + y[2];
                                         }
                                         case 3: {
                                             const auto y = bank->processDual(x);
                                             return y[0] + y[1];
                                         }
                                         case 4:
                                             return bank->processTrack(x);
                                         case 5:
                                             return bank->processDeepFreeze(x);
                                         case 6:
                                             return bank->processFreeze(x);
                                         default:
                                             return bank->processGatedFreeze(x);
                                         }
                                     }};
                   },
                   200.0f, 120});

    all.push_back({"TapeDelay",
                   [] {
                       // Built with three heads, so the valid head indices are 0 to 2. The head
                       // setters below draw from -2 to 5, and five of those eight values lie
                       // outside.
                       auto tape = make<TapeDelay>(1.5f, 0.05f, std::vector<float>{0.25f, 0.5f, 0.75f}, kFs);
                       return Driver{[tape](Random& r) {
                                         switch (r.integer(0, 3)) {
                                         case 0:
                                             tape->setDelayTime(r.uniform(-1.0f, 3.0f));
                                             break;
                                         case 1:
                                             // Feedback can be negative and can approach 1 in
                                             // size, and it is set for each head separately, so
                                             // several heads can feed back strongly at the same
                                             // time. The bound therefore also checks that the
                                             // recorded signal does not build up over the run.
                                             tape->setHeadFeedback(r.integer(-2, 5), r.uniform(-1.0f, 1.0f));
                                             break;
                                         case 2:
                                             tape->setHeadGain(r.integer(-2, 5), r.uniform(-1.0f, 1.0f));
                                             break;
                                         default:
                                             tape->reset();
                                             break;
                                         }
                                     },
                                     [tape](float x) { return tape->playback(0, tape->record(x), 0u); }};
                   },
                   2.0f, 50});

    all.push_back({"BbdDelay",
                   [] {
                       auto bbd = make<BbdDelay>(1024, 25000.0f, kBlock, kFs, 0.0f, 0.0f, 0.0f, -60.0f);
                       return Driver{[bbd](Random& r) {
                                         switch (r.integer(0, 3)) {
                                         case 0:
                                             // An even draw over this span seldom gives a low
                                             // rate: only about 2.6 percent of the values lie
                                             // below the 25000 used at construction. It mainly
                                             // supplies very high rates and an occasional negative
                                             // one; the default case supplies the low rates.
                                             bbd->setClockRate(r.uniform(-1000.0f, 1e6f));
                                             break;
                                         case 1:
                                             bbd->setDepth(r.uniform(-0.5f, 1.5f));
                                             break;
                                         case 2:
                                             bbd->reset();
                                             break;
                                         default:
                                             // Log-spaced rates from about 2981 to about 729000.
                                             // Roughly 39 percent of these lie below 25000, so
                                             // slow clocks are tested about as thoroughly as fast
                                             // ones.
                                             bbd->setClockRate(std::exp(r.uniform(8.0f, 13.5f)));
                                             break;
                                         }
                                     },
                                     [bbd](float x) { return bbd->processFiltered(x); }};
                   },
                   10.0f, 150});

    all.push_back({"BbdLine",
                   [] {
                       auto line = make<BbdLine>(2048, 50000.0f, kBlock, kFs);
                       return Driver{[line](Random& r) {
                                         if (r.chance(0.5)) {
                                             line->setClockRate(r.uniform(-1000.0f, 1e6f));
                                         } else {
                                             // Clears one of two anti-aliasing filters at a random
                                             // moment. The process lambda runs filter 0 only, so a
                                             // reset of filter 1 should leave the output alone.
                                             line->antiAliasing(r.integer(0, 1)).reset();
                                         }
                                     },
                                     [line](float x) {
                                         float y = 0.0f;
                                         // Feeds the same input sample to the filters
                                         // kOversampling times and keeps the last result, which is
                                         // a sample-and-hold up to the higher rate followed by
                                         // taking one value in kOversampling. The two filters are
                                         // chained directly, so this row tests their stability at
                                         // changing clock rates and not the delay between them.
                                         // Running them once per sample would step them at the
                                         // wrong rate.
                                         for (int k = 0; k < BbdLine::kOversampling; ++k) {
                                             y = line->reconstruction(0).process(line->antiAliasing(0).process(x));
                                         }
                                         return y;
                                     }};
                   },
                   4.0f, 50});

    all.push_back({"SwellDetector",
                   [] {
                       auto swell = make<SwellDetector>(kFs, kBlock, 0.01f, -50.0f);
                       return Driver{[swell](Random& r) {
                                         if (r.chance(0.5)) {
                                             swell->setThreshold(r.uniform(-100.0f, 0.0f));
                                         } else {
                                             swell->setRiseTime(r.uniform(0.0f, 3.0f));
                                         }
                                     },
                                     [swell](float x) {
                                         float gain = 0.0f;
                                         // The gain comes back through the second argument, so
                                         // this call must finish before gain is used in the return
                                         // line.
                                         const float y = swell->process(x, gain);
                                         // The gain itself is part of the check. A gain outside 0
                                         // to 1 is reported as 1e9, which is finite and so passes
                                         // the finite check, but it lifts the peak far above the
                                         // bound of 2.0 and fails the row at the end. A NaN gain
                                         // fails both comparisons and takes the same path; a gain
                                         // of 1.2, for example, gives 1e9 and not 1.2 times y.
                                         return gain >= 0.0f && gain <= 1.0f ? y * gain : 1e9f;
                                     }};
                   },
                   2.0f, 300});

    all.push_back({"EnvelopeGate",
                   [] {
                       auto gate = make<EnvelopeGate>(kFs, 0.002f, 0.001f, 0.05f);
                       return Driver{[gate](Random& r) {
                                         switch (r.integer(0, 5)) {
                                         case 0:
                                             // One sixth of the attack draws are negative, and a
                                             // few of the release draws are too, so zero-length
                                             // and negative times occur along with ordinary ones.
                                             gate->setAttack(r.uniform(-0.1f, 0.5f));
                                             break;
                                         case 1:
                                             gate->setRelease(r.uniform(-0.1f, 2.0f));
                                             break;
                                         case 2:
                                             gate->setThreshold(r.uniform(-100.0f, 0.0f));
                                             break;
                                         case 3:
                                             gate->setHysteresis(r.uniform(0.0f, 12.0f));
                                             break;
                                         case 4:
                                             gate->setMuted(r.chance(0.5));
                                             break;
                                         default:
                                             gate->setMutedImmediate(r.chance(0.5));
                                             break;
                                         }
                                     },
                                     [gate](float x) { return gate->process(x, 0.5f * x); }};
                   },
                   1.0f, 300});

    all.push_back({"SimpleDelayLine",
                   [] {
                       auto line = make<SimpleDelayLine>(kFs, 0.5f);
                       // Gives the line a known delay before the random calls start, because the
                       // first setter round may be empty or may choose a different control.
                       line->setDelaySamples(4000.0f);
                       return Driver{[line](Random& r) {
                                         switch (r.integer(0, 7)) {
                                         case 0:
                                             // The range includes a few negative delays and runs
                                             // far above the starting 4000. A delay can change by
                                             // thousands of samples at a block edge while the line
                                             // is full of signal.
                                             line->setDelaySamples(r.uniform(-10.0f, 30000.0f));
                                             break;
                                         case 1:
                                             line->setRate(r.uniform(-1.0f, 4.0f));
                                             break;
                                         case 2:
                                             line->setDelayScale(r.uniform(-1.0f, 4.0f));
                                             break;
                                         case 3:
                                             line->setFreq(r.uniform(30.0f, 15000.0f));
                                             break;
                                         case 4:
                                             line->setQ(r.uniform(0.5f, 40.0f));
                                             break;
                                         case 5:
                                             line->setAttack(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 6:
                                             // Kept below 1 so that a plain feedback loop settles.
                                             // At 0.95 the repeats add up to at most 1 / (1 -
                                             // 0.95) = 20 times the input, or 40 for an input of
                                             // 2.0; the bound of 200 leaves room above that. A
                                             // limit of 1 or more would let the level grow with
                                             // the length of the run.
                                             line->setFeedback(r.uniform(0.0f, 0.95f));
                                             break;
                                         default:
                                             line->setRatio(r.uniform(0.0f, 8.0f));
                                             break;
                                         }
                                     },
                                     [line](float x) { return line->process(x); }};
                   },
                   200.0f, 300});

    all.push_back({"SynthVoice",
                   [] {
                       auto voice = make<SynthVoice>(kFs);
                       // Chooses between the three process methods of the voice. They share one
                       // voice object, so the filters, envelopes and oscillators continue from the
                       // state the previous method left. Only the default case of the switch
                       // changes it, which is one setter call in 31.
                       auto form = make<int>(0);
                       auto pitchMul = make<float>(1.0f);
                       return Driver{[voice, form, pitchMul](Random& r) {
                                         switch (r.integer(0, 30)) {
                                         case 0:
                                             voice->setCentre(r.uniform(30.0f, 15000.0f));
                                             break;
                                         case 1:
                                             voice->setQ(r.uniform(0.5f, 40.0f));
                                             break;
                                         case 2:
                                             voice->setAttack(r.uniform(0.0f, 2.0f));
                                             break;
                                         case 3:
                                             voice->setGlideTime(r.uniform(0.001f, 2.0f));
                                             break;
                                         case 4:
                                             // A ratio of zero is included, which brings the
                                             // oscillator frequency down to nothing when it is
                                             // multiplied in. The three ratios are drawn
                                             // separately, so the oscillators can be far apart.
                                             voice->setPitchRatio1(r.uniform(0.0f, 4.0f));
                                             break;
                                         case 5:
                                             voice->setPitchRatio2(r.uniform(0.0f, 4.0f));
                                             break;
                                         case 6:
                                             voice->setPitchRatio3(r.uniform(0.0f, 4.0f));
                                             break;
                                         case 7:
                                             voice->setFineTune1(r.uniform(0.9f, 1.1f));
                                             break;
                                         case 8:
                                             voice->setFineTune2(r.uniform(0.9f, 1.1f));
                                             break;
                                         case 9:
                                             voice->setFineTune3(r.uniform(0.9f, 1.1f));
                                             break;
                                         case 10:
                                             voice->setOscAmplitude1(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 11:
                                             voice->setOscAmplitude2(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 12:
                                             voice->setOscAmplitude3(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 13:
                                             voice->setOscWaveform1(r.integer(-1, 22));
                                             break;
                                         case 14:
                                             voice->setOscWaveform2(r.integer(-1, 22));
                                             break;
                                         case 15:
                                             voice->setOscWaveform3(r.integer(-1, 22));
                                             break;
                                         case 16:
                                             voice->setBaseCutoff(r.uniform(20.0f, 20000.0f));
                                             break;
                                         case 17:
                                             voice->setEnvAmount(r.uniform(-1.0f, 1.0f));
                                             break;
                                         case 18:
                                             voice->setEnvSensitivity(r.uniform(-1.0f, 2.0f));
                                             break;
                                         case 19:
                                             voice->setFilterQ(r.uniform(-1.0f, 10.0f));
                                             break;
                                         case 20:
                                             voice->setLfoDepth(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 21:
                                             voice->setLfoRate(r.uniform(0.0f, 20.0f));
                                             break;
                                         case 22:
                                             voice->setLfoShape(r.integer(-1, 7));
                                             break;
                                         case 23:
                                             voice->setTremoloDepth(r.uniform(0.0f, 1.0f));
                                             break;
                                         case 24:
                                             voice->setTremoloRate(r.uniform(0.0f, 20.0f));
                                             break;
                                         case 25:
                                             voice->setTremoloShape(r.integer(-1, 7));
                                             break;
                                         case 26:
                                             voice->setFreezeSwitch(r.integer(-1, 3));
                                             break;
                                         case 27:
                                             voice->setFreezeMode(r.integer(-1, 3));
                                             break;
                                         case 28:
                                             voice->clearFrozen();
                                             break;
                                         case 29:
                                             *pitchMul = r.uniform(0.25f, 4.0f);
                                             break;
                                         default:
                                             *form = r.integer(0, 2);
                                             break;
                                         }
                                     },
                                     [voice, form, pitchMul](float x) {
                                         // Starts at zero for each sample and is not read
                                         // afterwards. It exists because processSingle takes it as
                                         // an argument; the other two methods do not use it.
                                         float env2 = 0.0f;
                                         switch (*form) {
                                         case 0:
                                             return voice->process(x, *pitchMul);
                                         case 1:
                                             return voice->processSingle(x, *pitchMul, env2);
                                         default:
                                             return voice->processSimple(x);
                                         }
                                     }};
                   },
                   1e4f, 300});

    all.push_back({"WaveMorphVoice",
                   [] {
                       auto voice = make<WaveMorphVoice>(kFs);
                       auto pitchMul = make<float>(1.0f);
                       return Driver{[voice, pitchMul](Random& r) {
                                         // The cases stop at 16, so 17, 18 and 19 all reach the
                                         // default. The pitch factor therefore changes in 3 of 20
                                         // calls, three times as often as any single setter. A new
                                         // case should take one of these numbers or raise the
                                         // upper limit.
                                         switch (r.integer(0, 19)) {
                                         case 0:
                                             voice->setBandFreq(r.uniform(30.0f, 15000.0f));
                                             break;
                                         case 1:
                                             voice->setBandQ(r.uniform(0.5f, 40.0f));
                                             break;
                                         case 2:
                                             voice->setGlissando(r.uniform(0.001f, 2.0f));
                                             break;
                                         case 3:
                                             voice->setAttack(r.uniform(0.0f, 2.0f));
                                             break;
                                         case 4:
                                             voice->setPitchRatio(r.uniform(0.0f, 4.0f));
                                             break;
                                         case 5:
                                             voice->setWaveform(r.integer(-1, 8));
                                             break;
                                         case 6:
                                             voice->setMorphBase(r.uniform(-5.0f, 40.0f));
                                             break;
                                         case 7:
                                             voice->setEnvAmount(r.uniform(-1.0f, 1.0f));
                                             break;
                                         case 8:
                                             voice->setEnvDestination(r.integer(-1, 4));
                                             break;
                                         case 9:
                                             voice->setEnvSensitivity(r.uniform(-1.0f, 2.0f));
                                             break;
                                         case 10:
                                             voice->setLfoDepth(r.uniform(-1.0f, 1.0f));
                                             break;
                                         case 11:
                                             voice->setLfoDestination(r.integer(-1, 5));
                                             break;
                                         case 12:
                                             voice->setLfoRate(r.uniform(0.0f, 20.0f));
                                             break;
                                         case 13:
                                             voice->setLfoShape(r.integer(-1, 7));
                                             break;
                                         case 14:
                                             voice->setFreeze(r.integer(-1, 3));
                                             break;
                                         case 15:
                                             voice->setFreezeMode(r.integer(-1, 3));
                                             break;
                                         case 16:
                                             voice->unfreeze();
                                             break;
                                         default:
                                             *pitchMul = r.uniform(0.25f, 4.0f);
                                             break;
                                         }
                                     },
                                     [voice, pitchMul](float x) {
                                         float env2 = 0.0f;
                                         return voice->process(x, env2, *pitchMul);
                                     }};
                   },
                   100.0f, 300});

    return all;
}

TEST(SynthPitchDelayRandomSweep, OutputStaysFiniteAndBounded) {
    std::vector<float> in(kBlock);
    // The table is a temporary, and the range-based loop keeps it alive until the loop ends, so
    // the reference to each row stays valid.
    for (const Subject& subject : subjects()) {
        for (unsigned seed : {1u, 2u, 3u}) {
            // Created anew for each row and seed, giving the engine seeds 7919, 15838 and 23757.
            // Adding a setter to one row changes the random sequence of that row only; the other
            // rows replay exactly as before.
            Random random(seed * 7919u);
            // A fresh block for each seed, so no state or setting leaks from one run to the next
            // and a failure can be reproduced from its name and seed alone.
            Driver driver = subject.make();
            float peak = 0.0f;
            for (int block = 0; block < subject.blocks; ++block) {
                // Between none and three setter calls come before each block, the first one
                // included. A quarter of the blocks run with unchanged settings, which gives
                // smoothing and feedback time to develop; several calls in a row test combinations
                // with no sample in between.
                const int calls = random.integer(0, 3);
                for (int c = 0; c < calls; ++c) {
                    driver.randomSetter(random);
                }
                random.signal(in);
                for (int i = 0; i < kBlock; ++i) {
                    const float y = driver.process(in[static_cast<std::size_t>(i)]);
                    // Must come before the peak update: std::max(peak, NaN) returns peak, so a NaN
                    // would disappear without trace. The assertion leaves the test body at the
                    // first bad sample, so the rows after it are not run, and its message gives
                    // the exact place for a replay.
                    ASSERT_TRUE(std::isfinite(y))
                        << subject.name << " seed " << seed << " block " << block << " sample " << i;
                    peak = std::max(peak, std::fabs(y));
                }
            }
            // Checked once after the run, and as an expectation, so a row that is too loud is
            // recorded and the remaining seeds and rows still run. The message names the row and
            // seed but not the sample at which the peak occurred.
            EXPECT_LE(peak, subject.bound) << subject.name << " seed " << seed;
        }
    }
}

} // namespace
