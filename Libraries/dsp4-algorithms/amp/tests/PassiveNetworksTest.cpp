/*
 * Checks passive tone networks at two levels: first the polynomials that functions such as
 * tonestackCorePolynomials return, then the running stages built on them. Coefficients are
 * compared with written-out sums, with exact zeros, or with how they move along one pot. The stage
 * tests measure sine gain through a process call and, in StagesFollowTheirNetworks, hold it to
 * analogueDb of the matching polynomials. Pot positions that reach a polynomial must therefore be
 * the ones the stage ends up with after its tapers, and a volume that follows the network is
 * multiplied into the numerator.
 */
#include <cmath>
#include <complex>
#include <cstddef>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "DspMeasure.h"

#include "amp/AC30/AC30Brilliant.h"
#include "amp/common/DualRectifierPowerAmp.h"
#include "amp/common/Kdz100SToneNetwork.h"
#include "amp/common/PassiveNetworkPolynomials.h"
#include "amp/common/TonestackCore.h"
#include "amp/Kdz100S/Kdz100SBlue.h"
#include "amp/Kdz100S/Kdz100SGreen.h"
#include "amp/Kdz100S/Kdz100SRed.h"
#include "amp/PellumIV/PellumIV.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;
constexpr double kPi = 3.14159265358979323846;

// The gap is scaled by the larger magnitude, so the result does not depend on argument order. Two
// zeros give 0/0, a NaN that fails both EXPECT_LT and EXPECT_GT, so coefficients that should
// vanish are compared with 0.0 directly instead.
double relativeDifference(double a, double b) {
    return std::abs(a - b) / std::max(std::abs(a), std::abs(b));
}

// |H(j 2 pi hz)| of an analogue network in dB.
double analogueDb(const NetworkPolynomials& p, double hz) {
    // On the imaginary axis the quotient is the steady sine response. The arrays run from s^0 up
    // to s^4, so a third order network goes through the same loop with its s^4 entries at zero.
    const std::complex<double> s(0.0, 2.0 * kPi * hz);
    std::complex<double> n = 0.0, d = 0.0, sk = 1.0;
    for (std::size_t k = 0; k < 5; ++k) {
        n += p.n[k] * sk;
        d += p.d[k] * sk;
        sk *= s;
    }
    // A numerator of zero gives minus infinity here, so callers keep master and volume above zero
    // and the frequency above 0 Hz.
    return 20.0 * std::log10(std::abs(n / d));
}

TEST(PassiveNetworks, TheSharedCoreHasTheStatedPolynomials) {
    struct Case {
        double b, m, t, v;
    };
    // With all pots at 0.5, n1 is 6.448375e10 and d0 is 1.28435e13, but two exchanged pots would
    // go unnoticed there. The other rows use unequal positions, which expose an exchange.
    for (const Case c : {Case{0.5, 0.5, 0.5, 0.5}, Case{0.0001, 0.666, 0.999, 0.3}, Case{0.9, 0.1, 0.2, 0.999},
                         Case{0.25, 0.75, 0.6, 0.0001}}) {
        const double n1 = 1.4725e10 * c.m * c.v + 2.42605e11 * c.b * c.v + 6.05e8 * c.t * c.v;
        const double d0 = 2.42e11 * c.b * c.v + 2.42e12 * c.b + 1e10 * c.m * c.v + 1e11 * c.m + 2.42e11 * c.t * c.v +
                          2.42e12 * c.t - 1e12 * c.v * c.v + 1e12 * c.v + 1e13;
        const NetworkPolynomials p = tonestackCorePolynomials(c.b, c.m, c.t, c.v);
        EXPECT_LT(relativeDifference(p.n[1], n1), 1e-12) << c.b << " " << c.m << " " << c.t << " " << c.v;
        EXPECT_LT(relativeDifference(p.d[0], d0), 1e-12) << c.b << " " << c.m << " " << c.t << " " << c.v;
        // No constant term in the numerator means no gain at DC, and no s^4 term means the
        // response falls away at the very top as long as d4 is not zero.
        EXPECT_EQ(p.n[0], 0.0);
        EXPECT_EQ(p.n[4], 0.0);
    }
}

TEST(PassiveNetworks, TheAc30NetworkHasTheStatedPolynomials) {
    struct Case {
        double b, t;
    };
    // The third row is the hardest on precision: at b = 0.9997 terms near 1e12 cancel to a d0 of
    // about 1.4e10, and the result must still agree to 1e-12 of that small remainder.
    for (const Case c : {Case{0.5, 0.5}, Case{0.000001, 0.9}, Case{0.9997, 0.00001}, Case{0.087, 0.102}}) {
        const double d0 = -1e12 * c.b * c.b - 1e12 * c.b * c.t + 5.85e11 * c.b + 1.0096e12 * c.t + 4.28584e11;
        const double n1 =
            -9.149505e9 * c.b * c.b - 1.9505e7 * c.b * c.t + 9.061857e9 * c.b + 19692248.0 * c.t + 175483248.0;
        const NetworkPolynomials p = ac30ToneNetworkPolynomials(c.b, c.t);
        EXPECT_LT(relativeDifference(p.d[0], d0), 1e-12) << c.b << " " << c.t;
        EXPECT_LT(relativeDifference(p.n[1], n1), 1e-12) << c.b << " " << c.t;
        EXPECT_EQ(p.n[4], 0.0);
        EXPECT_EQ(p.d[4], 0.0) << "third order";
    }
    // At the middle n1 is about 2.4240e9 and d0 is 7.25884e11, a ratio of 3.3394e-3, which lies
    // inside the 5e-6 allowed around 3.34e-3.
    const NetworkPolynomials mid = ac30ToneNetworkPolynomials(0.5, 0.5);
    EXPECT_NEAR(mid.n[1] / mid.d[0], 3.34e-3, 0.005e-3);
}

TEST(PassiveNetworks, TheSablinCoresDifferFromTheSharedOneWhereTheyShould) {
    // The SablinReverb65 normal channel's core differs from the shared one only in its volume terms.
    const NetworkPolynomials core0 = tonestackCorePolynomials(0.3, 0.666, 0.7, 0.0);
    const NetworkPolynomials sablin0 = sablinReverb65TonestackPolynomials(0.3, 0.666, 0.7, 0.0);
    // Volume 0 removes the terms in which the two cores may differ, so the denominators must agree
    // to within a few units in the last place, while the numerator has to be exactly zero.
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(core0.d[k], sablin0.d[k]) << "d" << k << " without the volume terms";
        EXPECT_EQ(sablin0.n[k], 0.0) << "n" << k << ": every numerator term carries the volume";
    }
    // The same positions with the volume at 0.5 bring the volume terms back, and d2 and d3 must
    // then part by more than a thousandth.
    const NetworkPolynomials core = tonestackCorePolynomials(0.3, 0.666, 0.7, 0.5);
    const NetworkPolynomials sablin = sablinReverb65TonestackPolynomials(0.3, 0.666, 0.7, 0.5);
    EXPECT_GT(relativeDifference(core.d[2], sablin.d[2]), 1e-3);
    EXPECT_GT(relativeDifference(core.d[3], sablin.d[3]), 1e-3);
    // The SablinReverb68Custom's own parts move every coefficient.
    const NetworkPolynomials custom = sablinReverb68CustomTonestackPolynomials(0.3, 0.666, 0.7, 0.5);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_GT(relativeDifference(core.d[k], custom.d[k]), 1e-3) << "d" << k;
        // The shared core's n0 and n4 are exactly zero, so a relative difference there would be
        // either 1 or NaN and say nothing about the parts.
        if (k >= 1 && k <= 3) {
            EXPECT_GT(relativeDifference(core.n[k], custom.n[k]), 1e-3) << "n" << k;
        }
    }
}

TEST(PassiveNetworks, TheAc30CutNetworkMeetsItsStatedGains) {
    // Steady state of a constant (DC) and of an alternating (Nyquist, where the bilinear map puts s at
    // infinity) input at the power amp's rate.
    const auto settled = [](float position, float sign) {
        // The network runs at four times the base rate, so 20000 samples last about 113 ms, the
        // time allowed for the start-up transient to die away. The true flag sets the cut at once,
        // so no glide is mixed into the result.
        AC30CutNetwork cut(4.0f * kRate);
        cut.setCut(position, true);
        float y = 0.0f, x = 1.0f;
        for (int i = 0; i < 20000; ++i) {
            y = cut.processSample(x);
            x *= sign;
        }
        // x has already been flipped for the next sample, so x * sign is the last input, and as it
        // is 1 or -1, multiplying by it equals dividing. With sign -1 the last input is -1, and an
        // output of 0.69 gives a gain of -0.69.
        return y * x * sign; // the output over the last input
    };
    struct Case {
        float position;
        float sign;
        float gain;
        float tolerance;
    };
    // Fully cut, the top gain is the ratio of the network's s terms, -454960 / 17857180 = -0.025478:
    // the round -0.026 lies a little over half a unit of its third place away, so the row holds the
    // network's own figure to its sixth place.
    for (const Case c : {Case{0.0f, 1.0f, -0.87f, 0.005f}, Case{1.0f, 1.0f, -0.87f, 0.005f},
                         Case{0.0f, -1.0f, -0.69f, 0.005f}, Case{1.0f, -1.0f, -0.025478f, 0.0000005f}}) {
        // Both DC rows expect the same -0.87, so the cut must leave the bottom alone while the top
        // falls from 0.69 to about 0.0255, some 29 dB. The negative gains mean that the network
        // inverts.
        EXPECT_NEAR(settled(c.position, c.sign), c.gain, c.tolerance)
            << "cut " << c.position << (c.sign > 0.0f ? " at DC" : " at the top");
    }
}

// The second difference of a coefficient along one position: zero where it enters linearly.
template <typename F> double secondDifference(F f, double at, double h) {
    // For f(m) = m * m at 0.5 with a step of 0.2 this is 0.49 - 0.5 + 0.09 = 0.08, which is 2 * h
    // * h; for a straight line the three terms cancel down to rounding.
    return f(at + h) - 2.0 * f(at) + f(at - h);
}

TEST(PassiveNetworks, TheKdz100SNetworksAreTheirOwn) {
    for (std::size_t k = 0; k < 5; ++k) {
        // The arguments are bass, mid and treble. Each lambda sweeps one pot and holds the others
        // still, so a bend can come from that pot alone.
        const auto blueMid = [k](double m) { return kdz100SBlueToneNetworkPolynomials(0.4, m, 0.6).d[k]; };
        const auto redMid = [k](double m) { return kdz100SRedToneNetworkPolynomials(0.4, m, 0.6).d[k]; };
        const auto greenMid = [k](double m) { return kdz100SGreenToneNetworkPolynomials(0.4, m, 0.6).d[k]; };
        const auto greenBass = [k](double b) { return kdz100SGreenToneNetworkPolynomials(b, 0.5, 0.6).d[k]; };
        const auto blueBass = [k](double b) { return kdz100SBlueToneNetworkPolynomials(b, 0.5, 0.6).d[k]; };
        const auto redBass = [k](double b) { return kdz100SRedToneNetworkPolynomials(b, 0.5, 0.6).d[k]; };
        // The tolerance follows the coefficient's size because rounding does. Where a coefficient
        // is exactly zero the tolerance is zero too, and EXPECT_NEAR still passes since a gap of 0
        // is not above 0.
        EXPECT_NEAR(secondDifference(redMid, 0.5, 0.2), 0.0, 1e-12 * std::abs(redMid(0.5)))
            << "Red linear in mid, d" << k;
        EXPECT_NEAR(secondDifference(blueBass, 0.5, 0.2), 0.0, 1e-12 * std::abs(blueBass(0.5))) << "d" << k;
        EXPECT_NEAR(secondDifference(redBass, 0.5, 0.2), 0.0, 1e-12 * std::abs(redBass(0.5))) << "d" << k;
        EXPECT_NEAR(secondDifference(greenBass, 0.5, 0.2), 0.0, 1e-12 * std::abs(greenBass(0.5))) << "d" << k;
        if (k >= 1) {
            EXPECT_GT(std::abs(secondDifference(blueMid, 0.5, 0.2)), 1e-6 * std::abs(blueMid(0.5)))
                << "Blue's mid squares, d" << k;
        }
        // Green's range ends at d3 because its d4 is zero: a strict comparison of 0 with 0 would
        // fail.
        if (k >= 1 && k <= 3) {
            EXPECT_GT(std::abs(secondDifference(greenMid, 0.5, 0.2)), 1e-6 * std::abs(greenMid(0.5)))
                << "Green's mid squares, d" << k;
        }
    }
    // The two channels' networks answer differently at the same positions.
    const NetworkPolynomials blue = kdz100SBlueToneNetworkPolynomials(0.5, 0.5, 0.5);
    const NetworkPolynomials red = kdz100SRedToneNetworkPolynomials(0.5, 0.5, 0.5);
    EXPECT_GT(std::abs(analogueDb(blue, 300.0) - analogueDb(red, 300.0)), 0.5);
    const NetworkPolynomials green = kdz100SGreenToneNetworkPolynomials(0.5, 0.5, 0.5);
    // A zero d4 together with a d3 that is not zero makes the order exactly three, not merely at
    // most three.
    EXPECT_EQ(green.d[4], 0.0) << "Green is third order";
    EXPECT_NE(green.d[3], 0.0);
}

TEST(PassiveNetworks, TheDualRectifierNetworkHasItsFivePots) {
    using P = NetworkPolynomials;
    // The arguments are bass, mid, treble, master and presence, and the cases below vary one at a
    // time from this centre setting.
    const P base = dualRectifierTonestackPolynomials(0.5, 0.5, 0.5, 0.5, 0.5);
    // d0 depends on bass and treble only.
    for (const P& other : {dualRectifierTonestackPolynomials(0.5, 0.1, 0.5, 0.5, 0.5),
                           dualRectifierTonestackPolynomials(0.5, 0.5, 0.5, 0.9, 0.5),
                           dualRectifierTonestackPolynomials(0.5, 0.5, 0.5, 0.5, 0.0001)}) {
        EXPECT_LT(relativeDifference(other.d[0], base.d[0]), 1e-12);
    }
    EXPECT_GT(relativeDifference(dualRectifierTonestackPolynomials(0.9, 0.5, 0.5, 0.5, 0.5).d[0], base.d[0]), 1e-3);
    EXPECT_GT(relativeDifference(dualRectifierTonestackPolynomials(0.5, 0.5, 0.9, 0.5, 0.5).d[0], base.d[0]), 1e-3);
    // The master is a factor of every numerator coefficient (which reaches s^4): each vanishes with it,
    // in proportion.
    const P muted = dualRectifierTonestackPolynomials(0.5, 0.5, 0.5, 0.0, 0.5);
    const P low = dualRectifierTonestackPolynomials(0.5, 0.5, 0.5, 1e-8, 0.5);
    const P lower = dualRectifierTonestackPolynomials(0.5, 0.5, 0.5, 0.5e-8, 0.5);
    for (std::size_t k = 1; k < 5; ++k) {
        EXPECT_NE(base.n[k], 0.0) << "n" << k;
        EXPECT_EQ(muted.n[k], 0.0) << "n" << k;
        // Halving a tiny master must halve the coefficient. Had the master entered first as a
        // square, the ratio would be 4, and a part free of the master would pull it towards 1.
        EXPECT_NEAR(low.n[k] / lower.n[k], 2.0, 1e-6) << "n" << k;
    }
    EXPECT_EQ(base.n[0], 0.0);
    // Mid and treble also enter squared (some coefficient bends along each).
    bool midSquared = false, trebleSquared = false;
    // One bending coefficient is enough, so the results are gathered with "or" over the loop and
    // checked afterwards, unlike the Kdz100S test, which makes a demand of each coefficient in its
    // range.
    for (std::size_t k = 0; k < 5; ++k) {
        const auto alongMid = [k](double m) { return dualRectifierTonestackPolynomials(0.5, m, 0.5, 0.5, 0.5).d[k]; };
        const auto alongTreble = [k](double t) {
            return dualRectifierTonestackPolynomials(0.5, 0.5, t, 0.5, 0.5).d[k];
        };
        midSquared = midSquared || std::abs(secondDifference(alongMid, 0.5, 0.2)) > 1e-6 * std::abs(alongMid(0.5));
        trebleSquared =
            trebleSquared || std::abs(secondDifference(alongTreble, 0.5, 0.2)) > 1e-6 * std::abs(alongTreble(0.5));
    }
    EXPECT_TRUE(midSquared);
    EXPECT_TRUE(trebleSquared);
    // Presence lifts the top through the network and leaves the bass; mid scoops the middle.
    const P lowPresence = dualRectifierTonestackPolynomials(0.5, 0.5, 0.5, 0.5, 1e-10);
    const P highPresence = dualRectifierTonestackPolynomials(0.5, 0.5, 0.5, 0.5, 0.9999);
    EXPECT_GT(analogueDb(highPresence, 6000.0) - analogueDb(lowPresence, 6000.0), 3.0);
    EXPECT_NEAR(analogueDb(highPresence, 100.0), analogueDb(lowPresence, 100.0), 0.1);
    // The master cancels out of these comparisons, as both sides hold it at 0.5; a mid pot near
    // zero must dip 300 Hz by more than 3 dB against the centre setting.
    const P lowMid = dualRectifierTonestackPolynomials(0.5, 0.0001, 0.5, 0.5, 0.5);
    EXPECT_LT(analogueDb(lowMid, 300.0) - analogueDb(base, 300.0), -3.0);
}

TEST(PassiveNetworks, TheDiezelVh4Ch3NetworkHasTheVolumeBehindIt) {
    // Every numerator coefficient, up to s^4, vanishes with the volume in proportion.
    const NetworkPolynomials base = diezelVh4Ch3TonestackPolynomials(0.1, 0.5, 0.5, 0.5);
    const NetworkPolynomials low = diezelVh4Ch3TonestackPolynomials(0.1, 0.5, 0.5, 1e-8);
    const NetworkPolynomials lower = diezelVh4Ch3TonestackPolynomials(0.1, 0.5, 0.5, 0.5e-8);
    for (std::size_t k = 1; k < 5; ++k) {
        EXPECT_NE(base.n[k], 0.0) << "n" << k;
        // The arguments are bass, mid, treble and volume. A ratio of 2 shows the volume entering
        // the numerator to the first power when it is small.
        EXPECT_NEAR(low.n[k] / lower.n[k], 2.0, 1e-6) << "n" << k;
    }
    // Treble and volume enter squared.
    const auto d2AtTreble = [](double t) { return diezelVh4Ch3TonestackPolynomials(0.1, 0.5, t, 0.5).d[2]; };
    const auto d1AtVolume = [](double v) { return diezelVh4Ch3TonestackPolynomials(0.1, 0.5, 0.5, v).d[1]; };
    EXPECT_GT(std::abs(secondDifference(d2AtTreble, 0.5, 0.2)), 1e-6 * std::abs(d2AtTreble(0.5)));
    // The volume also bends d1, so it loads the network and cannot be replaced by a plain gain
    // behind a fixed response.
    EXPECT_GT(std::abs(secondDifference(d1AtVolume, 0.5, 0.2)), 1e-6 * std::abs(d1AtVolume(0.5)));
    EXPECT_GT(relativeDifference(base.d[1], tonestackCorePolynomials(0.1, 0.5, 0.5, 0.5).d[1]), 1e-3);
}

TEST(PassiveNetworks, StagesFollowTheirNetworks) {
    // Pairs a running stage with the polynomials it should follow. The process function works on
    // one block in place, and block and rate travel with it because the AC30 network runs at four
    // times both.
    struct Case {
        const char* name;
        std::function<void(float*)> process;
        int block;
        float rate;
        NetworkPolynomials network;
    };
    // No pot is set here, so the comparison with the network at 0.5 throughout also checks the
    // positions the core starts in. The blue and red networks below are left alone in the same
    // way.
    TonestackCore core(kBlock, kRate);
    SablinReverb65TonestackCore sablin(kBlock, kRate);
    using Setter = void (TonestackCore::*)(float, bool);
    // The setters are named through TonestackCore and applied to the Sablin stage, which works
    // because that class derives from it.
    for (Setter set :
         {&TonestackCore::setBass, &TonestackCore::setMiddle, &TonestackCore::setTreble, &TonestackCore::setVolume}) {
        (sablin.*set)(0.5f, true);
    }
    AC30ToneNetwork ac30(4 * kBlock, 4.0f * kRate);
    ac30.setBass(0.3f, true);
    ac30.setTreble(0.7f, true);
    Kdz100SBlueToneNetwork blue(kBlock, kRate);
    Kdz100SRedToneNetwork red(kBlock, kRate);
    // The PellumIV stack as built: its knobs at 0.5 and its Miller shelf still flat.
    PellumIVToneStack pellum(kBlock, kRate);
    // The Green tone stack at knob 0.5 (bass 0.15, mid 0.58, treble 0.57) and volume knob 1 (0.92039615).
    Kdz100SGreenTonestack green(kBlock, kRate);
    green.setBass(0.5f, true);
    green.setMid(0.5f, true);
    green.setTreb(0.5f, true);
    green.setVolume(1.0f, true);
    NetworkPolynomials greenNetwork = kdz100SGreenToneNetworkPolynomials(0.15f, 0.58f, 0.57f);
    // A factor on the whole numerator shifts the response equally at all frequencies. Here it is
    // about -0.72 dB, more than the 0.2 dB tolerance, so leaving it out would fail the case.
    for (double& n : greenNetwork.n) {
        n *= 0.92039615f;
    }
    // The Blue and Red tone stacks at knob 0.5 and volume knob 1: the Blue volume 0.97735 times its level
    // 2.493128272251309 (2.4367 in all), the Red one 1.1873, above unity.
    const auto atKnobs = [](auto& stack) {
        stack.setBass(0.5f, true);
        stack.setMid(0.5f, true);
        stack.setTreb(0.5f, true);
        stack.setVolume(1.0f, true);
    };
    Kdz100SBlueTonestack blueStack(kBlock, kRate);
    atKnobs(blueStack);
    NetworkPolynomials blueStackNetwork = kdz100SBlueToneNetworkPolynomials(0.23f, 0.55f, 0.47f);
    // The factor 2.4367 raises the expected curve by about 7.7 dB.
    for (double& n : blueStackNetwork.n) {
        n *= 2.4367;
    }
    Kdz100SRedTonestack redStack(kBlock, kRate);
    atKnobs(redStack);
    NetworkPolynomials redStackNetwork = kdz100SRedToneNetworkPolynomials(0.19f, 0.55f, 0.5f);
    // The factor 1.1873 raises the expected curve by about 1.5 dB.
    for (double& n : redStackNetwork.n) {
        n *= 1.1873;
    }
    // The lambdas hold references to the stages above, so those must outlive this table; being
    // declared earlier in the same scope, they do.
    const std::vector<Case> cases = {
        {"TonestackCore", [&](float* x) { core.process(x); }, kBlock, kRate,
         tonestackCorePolynomials(0.5, 0.5, 0.5, 0.5)},
        {"SablinReverb65TonestackCore", [&](float* x) { sablin.process(x); }, kBlock, kRate,
         sablinReverb65TonestackPolynomials(0.5, 0.5, 0.5, 0.5)},
        {"AC30ToneNetwork", [&](float* x) { ac30.process(x); }, 4 * kBlock, 4.0f * kRate,
         ac30ToneNetworkPolynomials(0.3f, 0.7f)},
        {"Kdz100SBlueToneNetwork", [&](float* x) { blue.process(x); }, kBlock, kRate,
         kdz100SBlueToneNetworkPolynomials(0.5, 0.5, 0.5)},
        {"Kdz100SRedToneNetwork", [&](float* x) { red.process(x); }, kBlock, kRate,
         kdz100SRedToneNetworkPolynomials(0.5, 0.5, 0.5)},
        {"Kdz100SGreenTonestack", [&](float* x) { green.process(x); }, kBlock, kRate, greenNetwork},
        {"Kdz100SBlueTonestack", [&](float* x) { blueStack.process(x); }, kBlock, kRate, blueStackNetwork},
        {"Kdz100SRedTonestack", [&](float* x) { redStack.process(x); }, kBlock, kRate, redStackNetwork},
        {"PellumIVToneStack",
         [&](float* x) {
             // This stage takes one sample at a time, so the lambda turns it into the in-place
             // block call the table expects.
             for (int i = 0; i < kBlock; ++i) {
                 x[i] = pellum.process(x[i]);
             }
         },
         kBlock, kRate, pellumIVToneStackPolynomials(0.5, 0.5, 0.5)},
    };
    for (const Case& c : cases) {
        // Stages are not rebuilt between frequencies, so a measurement starts from the state the
        // previous one left. At 44.1 kHz the bilinear map makes 3 kHz answer as about 3047 Hz on
        // the analogue side.
        for (double hz : {100.0, 1000.0, 3000.0}) {
            // The bilinear map without prewarping moves 3 kHz by well under 0.2 dB at these rates.
            EXPECT_NEAR(dspmeasure::sineGainDb(c.process, c.block, c.rate, hz, 1.0, 1.0), analogueDb(c.network, hz),
                        0.2)
                << c.name << " at " << hz << " Hz";
        }
    }
}

TEST(PassiveNetworks, DualRectifierPresenceActsThroughTheNetworkAsWellAsTheShelf) {
    const auto gain = [](float presence, double hz) {
        // A new stack for each call keeps one measurement's filter state out of the next, and the
        // other four knobs stay at 0.5 so that presence is the sole difference.
        DualRectifierTonestack stack(kBlock, kRate);
        stack.setMaster(0.5f, true);
        stack.setBass(0.5f, true);
        stack.setMid(0.5f, true);
        stack.setTreb(0.5f, true);
        stack.setPresence(presence, true);
        return dspmeasure::sineGainDb([&](float* x) { stack.process(x); }, kBlock, kRate, hz, 1.0, 1.0);
    };
    // The 1200 Hz presence shelf alone moves from -3 to +1 dB; the network adds its own lift on top.
    const double top = gain(1.0f, 8000.0) - gain(0.0f, 8000.0);
    const double bottom = gain(1.0f, 150.0) - gain(0.0f, 150.0);
    // The shelf alone can open at most 1 - (-3) = 4 dB between top and bottom, so more than 6.5 dB
    // needs at least 2.5 dB from the network. Subtracting the bottom removes any level change
    // common to both frequencies.
    EXPECT_GT(top - bottom, 6.5);
    EXPECT_LT(std::abs(bottom), 1.0);
}

} // namespace
