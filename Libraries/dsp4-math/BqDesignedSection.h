#pragma once

#include <type_traits>

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BiQuadDesign.h"
#include "dsp4-utility/SourcePath.h"

// One section class for every biquad designed from (gain, frequency, Q). A member is the pair
// of a Shape (how the gain and Q are stored, which design function runs, which setters it
// offers) and a Numerics (the precision it stores and designs in, the type its arguments and
// getters use, and its π constants); the named sections (BqPeak, BqPeakDouble, BqLpf, ...)
// are aliases declared beside their shapes.
//
// A Shape provides:
//   static constexpr Gain kGain;            dB conversion of the stored gain (20 or 40 dB/decade)
//   static constexpr SetAllGain kSetAllGain; what setAllParameters' gain argument is
//   static constexpr bool kSlopeQ;          Q stored as the shelf slope S = Q/4
//   static constexpr bool kTracksGainDb;    gain kept in dB as well (the proportional Q)
//   static constexpr Truncation kTruncation; the designing constructor's frequency limit
//   static constexpr unsigned kOffers;      optional setters (Offers below)
//   template <typename T> static Coefficients<T> design(T gain, T gainDb, T w0, T q);
// A Numerics provides:
//   using Value;  precision of the stored parameters, the design and the filter
//   using Param;  type of the arguments and of the getters' results
//   static Value w0ForFreq(Value freqHz, Value sampleRate);
//   static Value freqForW0(Value w0, Value sampleRate);
//   static constexpr Value kDefaultW0;     w0 of the parameterless constructor
//
// Every design step computes the coefficients and copies them into the active set, so the
// coefficients read back are always those of the last design. Setters redesign at once and
// never touch the filter state. No virtual call is made on the audio path: process() is
// the section's own.
//
// The members are defined in BqDesignedSection.cpp and instantiated there for every named
// section, never inline at a call site: a design inlined where its arguments are constants
// would be folded by the compiler (correctly rounded) rather than computed by the C library,
// and could differ from the same design made at run time in the last bit.
namespace bqdesign {

enum class SetAllGain {
    Factor,   // the stored linear gain itself
    Decibels, // dB, converted as setGain does
};

enum class Truncation {
    Nyquist, // at or above half the sample rate, to 0.99·fs/2 (warning)
    Shelf,   // strictly above fs·0.99·0.5 in float (warning); setFreq clamps silently too
};

// Optional setters of a member.
enum Offers : unsigned {
    kOffersNone = 0,
    kOffersSetAll = 1u << 0,     // setAllParameters(gain, freqHz, q)
    kOffersGainLinear = 1u << 1, // setGainLinear(factor)
    kOffersSampleRate = 1u << 2, // setSampleRate and the parameterless constructor
    kOffersSetAllDb = 1u << 3,   // setAllParametersDb(gainDb, freqHz, q)
};

// The stored gain is 10^(dB/dbPerDecade).
struct Gain {
    int dbPerDecade;
};
constexpr Gain kAmplitudeGain{20}; // the gain itself
constexpr Gain kRootGain{40};      // A = √gain, the cookbook peak and shelf convention

// Single precision throughout, π = 3.1415927f.
struct FloatNumerics {
    using Value = float;
    using Param = float;
    static float w0ForFreq(float freqHz, float sampleRate) { return 2.0f * kPiF * freqHz / sampleRate; }
    static float freqForW0(float w0, float sampleRate) { return sampleRate * w0 * 0.5f / kPiF; }
    static constexpr float kDefaultW0 = 0.019635f;
};

// As FloatNumerics, but the frequency is read back with 1/(2π) as a rounded constant.
struct FloatNumericsInverseTwoPi : FloatNumerics {
    static float freqForW0(float w0, float sampleRate) { return sampleRate * w0 * 0.15915494f; }
};

// Double precision with the float π widened, so that the design matches the float member's.
struct DoubleNumerics {
    using Value = double;
    using Param = double;
    static constexpr double kPi = static_cast<double>(kPiF);
    static double w0ForFreq(double freqHz, double sampleRate) { return 2.0 * kPi * freqHz / sampleRate; }
    static double freqForW0(double w0, double sampleRate) { return sampleRate * w0 * 0.5 / kPi; }
    static constexpr double kDefaultW0 = 0.019635;
};

// Double precision with 2π and 1/(2π) in full double precision.
struct DoubleNumericsTwoPi {
    using Value = double;
    using Param = double;
    static constexpr double kTwoPi = 6.283185307179586;
    static constexpr double kInvTwoPi = 1.0 / kTwoPi;
    static double w0ForFreq(double freqHz, double sampleRate) { return kTwoPi * freqHz / sampleRate; }
    static double freqForW0(double w0, double sampleRate) { return sampleRate * w0 * kInvTwoPi; }
    static constexpr double kDefaultW0 = 0.019635;
};

// Float arguments and getters, stored, designed and filtered in double with the full π.
struct FloatArgsDoubleNumerics {
    using Value = double;
    using Param = float;
    static constexpr double kPi = 3.141592653589793;
    static double w0ForFreq(double freqHz, double sampleRate) { return 2.0 * kPi * freqHz / sampleRate; }
    static double freqForW0(double w0, double sampleRate) { return sampleRate * w0 * 0.5 / kPi; }
    static constexpr double kDefaultW0 = 0.019635;
};

// What most shapes share; a shape derives from this and restates what differs.
struct ShapeDefaults {
    static constexpr Gain kGain = kAmplitudeGain;
    static constexpr SetAllGain kSetAllGain = SetAllGain::Factor;
    static constexpr bool kSlopeQ = false;
    static constexpr bool kTracksGainDb = false;
    static constexpr Truncation kTruncation = Truncation::Nyquist;
    static constexpr unsigned kOffers = kOffersSetAll;
};

// The source that a member's records name: its own header ("Libraries/dsp4-math/BqHpf"), given by
// the specialisation beside the member's alias (VLX_BQ_MEMBER_SOURCE).
template <typename Section> const char* memberSource();

} // namespace bqdesign

// Final, so that a call of setAllParameters on a named section, through a reference too, is a
// direct call: owners redesign some sections every sample.
template <typename Shape, typename Numerics, unsigned kOffers = Shape::kOffers>
class BqDesignedSection final
    : public std::conditional_t<std::is_same_v<typename Numerics::Value, float>, DesignedBiQuad, BiQuadDouble> {
    using Value = typename Numerics::Value;
    using Param = typename Numerics::Param;

    // Optional members exist only where the shape offers them: `template <unsigned O = kOffers,
    // If<O, bit> = 0>` defers the test to the member's own instantiation. They forward to
    // private members defined with the rest.
    template <unsigned kHave, unsigned kOffer> using If = std::enable_if_t<(kHave & kOffer) != 0, int>;

    struct Parameterless {};

    static constexpr bool kSinglePrecision = std::is_same_v<Value, float>;
    struct NoSetAllParameters {};
    using SetAllArg =
        std::conditional_t<kSinglePrecision || (kOffers & bqdesign::kOffersSetAll) != 0, Param, NoSetAllParameters>;

public:
    // Stores the sample rate only; outputs silence until a setter designs.
    explicit BqDesignedSection(Param sampleRate);

    // Converts and stores the parameters, limits the frequency (see Truncation) and designs.
    BqDesignedSection(Param gainDb, Param freqHz, Param q, Param sampleRate);

    // Undesigned section at 32 kHz, about 100 Hz, Q 1, gain factor 0; outputs silence until a
    // setter runs.
    template <unsigned O = kOffers, If<O, bqdesign::kOffersSampleRate> = 0>
    BqDesignedSection() : BqDesignedSection(Parameterless{}) {}

    // The gain in dB, the frequency in Hz, Q as the constructor takes it.
    Param getGain() const;
    Param getFreq() const;
    Param getQ() const;
    Param getSampleRate() const { return static_cast<Param>(sampleRate_); }

    // Used as given, except by the SVQ shelves, which clamp to their limit without a message.
    void setFreq(Param freqHz);
    void setGain(Param gainDb);
    void setQ(Param q);

    // The gain is the stored factor or dB, as the shape says; the frequency is used as given.
    // On a single-precision member this is BiQuad's slot: a shape that does not offer it (the
    // band-pass) answers with the base's warning and changes nothing. A double member that does
    // not offer it has none: its argument type is one no caller can name.
    void setAllParameters(SetAllArg gain, SetAllArg freqHz, SetAllArg q);

    template <unsigned O = kOffers, If<O, bqdesign::kOffersGainLinear> = 0> void setGainLinear(Param gainFactor) {
        setGainFactor(gainFactor);
    }

    // setAllParameters with the factor 10^(gainDb/40).
    template <unsigned O = kOffers, If<O, bqdesign::kOffersSetAllDb> = 0>
    void setAllParametersDb(Param gainDb, Param freqHz, Param q) {
        setAllDb(gainDb, freqHz, q);
    }

    // Takes effect with the next setter; no redesign here.
    template <unsigned O = kOffers, If<O, bqdesign::kOffersSampleRate> = 0> void setSampleRate(Param sampleRate) {
        sampleRate_ = sampleRate;
    }

private:
    explicit BqDesignedSection(Parameterless);

    void setAll(Param gain, Param freqHz, Param q);
    void setAllDb(Param gainDb, Param freqHz, Param q);
    void setGainFactor(Param gainFactor);

    void storeGainFactor(Param gainFactor);
    Value w0ForFreq(Value freqHz) const;
    void design();

    Value gain_ = Value(0);   // linear, in the shape's form (g, A or G)
    Value gainDb_ = Value(0); // the same gain in dB, kept only where the shape designs from it
    Value w0_ = Value(0);     // radians per sample
    Value q_ = Value(0);      // Q, or the slope Q/4
    Value sampleRate_;
};

// Declares beside a member's alias that the member's records name the header it stands in.
#define VLX_BQ_MEMBER_SOURCE(Section)                                                                                  \
    template <> inline const char* bqdesign::memberSource<Section>() {                                                 \
        return VLX_SOURCE_PATH;                                                                                        \
    }
