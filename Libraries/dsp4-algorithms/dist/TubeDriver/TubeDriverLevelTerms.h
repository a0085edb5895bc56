#pragma once

#include <array>

// The level network of TubeDriver, as the closed form of its analog response H(s) = N(s) / D(s).
//
// The network is a passive bass/treble stack between a low-impedance source and a high-impedance
// load:
//   - bass arm: input -> 20 kOhm -> top of the 100 kOhm low-level pot; its upper part (1 - low) x 100 k
//     and its lower part low x 100 k each bridged by 47 nF; the pot's foot -> 2179 Ohm -> ground; its
//     wiper -> 90 kOhm -> the output node;
//   - treble arm: input -> 330 pF -> top of the 500 kOhm high-level pot; its upper part
//     (1 - high) x 500 k runs to its wiper, which is the output node; its lower part high x 500 k
//     -> 26830 Ohm -> ground;
//   - the output node -> 100 nF -> the load, 220 kOhm to ground.
// The low pot is the smaller one because it sits in the low-impedance bass arm beside 20 k and
// 2179 Ohm, where its two 47 nF bridges set the bass corner; the 500 k pot pairs with the 330 pF
// treble capacitor, whose reactance is of that order in the upper mid range.
//
// Nodal analysis of that network, with every fraction cleared, gives N and D by powers of s. Each
// coefficient is a polynomial in the low position l and the high position h, of degree at most 2 in
// each; kLevelNetworkTerms holds its nine terms l^a h^b in the order (a, b) = (0,0), (0,1), (0,2),
// (1,0), ..., (2,2). N has no constant term (the 100 nF blocks DC); the rows are N's s^1 to s^4
// terms, then D's s^0 to s^4 terms.

namespace tube_driver {

// The parts, farads and ohms.
constexpr double kTrebleCap = 3.3e-10;
constexpr double kOutputCap = 1e-7;
constexpr double kUpperBassCap = 4.7e-8;
constexpr double kLowerBassCap = 4.7e-8;
constexpr double kHighPot = 5e5;
constexpr double kLowPot = 1e5;
constexpr double kBassFoot = 2179.0;
constexpr double kBassFeed = 20000.0;
constexpr double kLoad = 220000.0;
constexpr double kTrebleFoot = 26830.0;
constexpr double kBassWiper = 90000.0;

constexpr int kNumeratorRows = 4;   // s^1 .. s^4
constexpr int kDenominatorRows = 5; // s^0 .. s^4
constexpr int kPositionTerms = 9;   // l^a h^b, a and b from 0 to 2

using LevelNetworkTerms = std::array<std::array<double, kPositionTerms>, kNumeratorRows + kDenominatorRows>;

constexpr LevelNetworkTerms levelNetworkTerms() {
    LevelNetworkTerms t{};
    // numerator s^1
    t[0][0] = kOutputCap * kBassFoot * kTrebleFoot * kLoad;
    t[0][1] = kOutputCap * kBassFoot * kLoad * kHighPot;
    t[0][3] = kOutputCap * kTrebleFoot * kLoad * kLowPot;
    t[0][4] = kOutputCap * kLoad * kHighPot * kLowPot;
    // numerator s^2
    t[1][0] =
        kOutputCap * kTrebleFoot * kLoad *
        (kTrebleCap * kBassFeed * kBassFoot + kTrebleCap * kBassFeed * kBassWiper +
         kTrebleCap * kBassFoot * kBassWiper + kTrebleCap * kBassFoot * kHighPot + kTrebleCap * kBassFoot * kLowPot +
         kTrebleCap * kBassWiper * kLowPot + kUpperBassCap * kBassFoot * kLowPot);
    t[1][1] = kOutputCap * kLoad * kHighPot *
              (kTrebleCap * kBassFeed * kBassFoot + kTrebleCap * kBassFeed * kBassWiper +
               kTrebleCap * kBassFoot * kBassWiper - kTrebleCap * kBassFoot * kTrebleFoot +
               kTrebleCap * kBassFoot * kHighPot + kTrebleCap * kBassFoot * kLowPot +
               kTrebleCap * kBassWiper * kLowPot + kUpperBassCap * kBassFoot * kLowPot);
    t[1][2] = -kTrebleCap * kOutputCap * kBassFoot * kLoad * (kHighPot * kHighPot);
    t[1][3] = kOutputCap * kTrebleFoot * kLoad * kLowPot *
              (kTrebleCap * kBassFeed - kTrebleCap * kBassFoot + kTrebleCap * kHighPot + kTrebleCap * kLowPot -
               kUpperBassCap * kBassFoot + kUpperBassCap * kLowPot + kLowerBassCap * kBassFoot);
    t[1][4] = kOutputCap * kLoad * kHighPot * kLowPot *
              (kTrebleCap * kBassFeed - kTrebleCap * kBassFoot - kTrebleCap * kTrebleFoot + kTrebleCap * kHighPot +
               kTrebleCap * kLowPot - kUpperBassCap * kBassFoot + kUpperBassCap * kLowPot + kLowerBassCap * kBassFoot);
    t[1][5] = -kTrebleCap * kOutputCap * kLoad * (kHighPot * kHighPot) * kLowPot;
    t[1][6] = -kOutputCap * kTrebleFoot * kLoad * (kLowPot * kLowPot) * (kTrebleCap + kUpperBassCap);
    t[1][7] = -kOutputCap * kLoad * kHighPot * (kLowPot * kLowPot) * (kTrebleCap + kUpperBassCap);
    // numerator s^3
    t[2][0] = kTrebleCap * kOutputCap * kUpperBassCap * kTrebleFoot * kLoad * kLowPot *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFoot * kBassWiper + kBassFoot * kHighPot);
    t[2][1] = kTrebleCap * kOutputCap * kUpperBassCap * kLoad * kHighPot * kLowPot *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFoot * kBassWiper - kBassFoot * kTrebleFoot +
               kBassFoot * kHighPot);
    t[2][2] = -kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kLoad * (kHighPot * kHighPot) * kLowPot;
    t[2][3] =
        -kOutputCap * kTrebleFoot * kLoad * kLowPot *
        (kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot + kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper -
         kTrebleCap * kUpperBassCap * kBassFeed * kLowPot + kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper +
         kTrebleCap * kUpperBassCap * kBassFoot * kHighPot - kTrebleCap * kUpperBassCap * kBassWiper * kLowPot -
         kTrebleCap * kUpperBassCap * kHighPot * kLowPot - kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot -
         kTrebleCap * kLowerBassCap * kBassFeed * kBassWiper - kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper -
         kTrebleCap * kLowerBassCap * kBassFoot * kHighPot - kTrebleCap * kLowerBassCap * kBassFoot * kLowPot -
         kTrebleCap * kLowerBassCap * kBassWiper * kLowPot - kUpperBassCap * kLowerBassCap * kBassFoot * kLowPot);
    t[2][4] =
        -kOutputCap * kLoad * kHighPot * kLowPot *
        (kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot + kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper -
         kTrebleCap * kUpperBassCap * kBassFeed * kLowPot + kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper -
         kTrebleCap * kUpperBassCap * kBassFoot * kTrebleFoot + kTrebleCap * kUpperBassCap * kBassFoot * kHighPot -
         kTrebleCap * kUpperBassCap * kBassWiper * kLowPot + kTrebleCap * kUpperBassCap * kTrebleFoot * kLowPot -
         kTrebleCap * kUpperBassCap * kHighPot * kLowPot - kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot -
         kTrebleCap * kLowerBassCap * kBassFeed * kBassWiper - kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper +
         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleFoot - kTrebleCap * kLowerBassCap * kBassFoot * kHighPot -
         kTrebleCap * kLowerBassCap * kBassFoot * kLowPot - kTrebleCap * kLowerBassCap * kBassWiper * kLowPot -
         kUpperBassCap * kLowerBassCap * kBassFoot * kLowPot);
    t[2][5] = kTrebleCap * kOutputCap * kLoad * (kHighPot * kHighPot) * kLowPot *
              (kUpperBassCap * kBassFoot - kUpperBassCap * kLowPot - kLowerBassCap * kBassFoot);
    t[2][6] = -kOutputCap * kTrebleFoot * kLoad * (kLowPot * kLowPot) *
              (kTrebleCap * kUpperBassCap * kBassFeed + kTrebleCap * kUpperBassCap * kBassWiper +
               kTrebleCap * kUpperBassCap * kHighPot + kTrebleCap * kLowerBassCap * kBassFoot +
               kTrebleCap * kLowerBassCap * kBassWiper + kUpperBassCap * kLowerBassCap * kBassFoot);
    t[2][7] = -kOutputCap * kLoad * kHighPot * (kLowPot * kLowPot) *
              (kTrebleCap * kUpperBassCap * kBassFeed + kTrebleCap * kUpperBassCap * kBassWiper -
               kTrebleCap * kUpperBassCap * kTrebleFoot + kTrebleCap * kUpperBassCap * kHighPot +
               kTrebleCap * kLowerBassCap * kBassFoot + kTrebleCap * kLowerBassCap * kBassWiper +
               kUpperBassCap * kLowerBassCap * kBassFoot);
    t[2][8] = kTrebleCap * kOutputCap * kUpperBassCap * kLoad * (kHighPot * kHighPot) * (kLowPot * kLowPot);
    // numerator s^4
    t[3][3] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kTrebleFoot * kLoad * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFoot * kBassWiper + kBassFoot * kHighPot);
    t[3][4] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kLoad * kHighPot * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFoot * kBassWiper - kBassFoot * kTrebleFoot +
               kBassFoot * kHighPot);
    t[3][5] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kLoad * (kHighPot * kHighPot) *
              (kLowPot * kLowPot);
    t[3][6] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kTrebleFoot * kLoad * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFoot * kBassWiper + kBassFoot * kHighPot);
    t[3][7] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kLoad * kHighPot * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFoot * kBassWiper - kBassFoot * kTrebleFoot +
               kBassFoot * kHighPot);
    t[3][8] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kLoad * (kHighPot * kHighPot) *
              (kLowPot * kLowPot);
    // denominator s^0
    t[4][0] = kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kTrebleFoot + kBassFoot * kBassWiper +
              kBassFoot * kTrebleFoot + kBassFoot * kLowPot + kBassWiper * kLowPot + kTrebleFoot * kLowPot;
    t[4][1] = kHighPot * (kBassFeed + kBassFoot + kLowPot);
    t[4][3] = kLowPot * (kBassFeed - kBassFoot + kLowPot);
    t[4][6] = -(kLowPot * kLowPot);
    // denominator s^1
    t[5][0] = kTrebleCap * kBassFeed * kBassFoot * kTrebleFoot + kTrebleCap * kBassFeed * kBassFoot * kHighPot +
              kTrebleCap * kBassFeed * kBassWiper * kTrebleFoot + kTrebleCap * kBassFeed * kBassWiper * kHighPot +
              kTrebleCap * kBassFeed * kTrebleFoot * kHighPot + kTrebleCap * kBassFoot * kBassWiper * kTrebleFoot +
              kTrebleCap * kBassFoot * kBassWiper * kHighPot + kTrebleCap * kBassFoot * kTrebleFoot * kHighPot +
              kTrebleCap * kBassFoot * kTrebleFoot * kLowPot + kTrebleCap * kBassFoot * kHighPot * kLowPot +
              kTrebleCap * kBassWiper * kTrebleFoot * kLowPot + kTrebleCap * kBassWiper * kHighPot * kLowPot +
              kTrebleCap * kTrebleFoot * kHighPot * kLowPot + kOutputCap * kBassFeed * kBassFoot * kTrebleFoot +
              kOutputCap * kBassFeed * kBassFoot * kLoad + kOutputCap * kBassFeed * kBassWiper * kTrebleFoot +
              kOutputCap * kBassFeed * kBassWiper * kLoad + kOutputCap * kBassFeed * kTrebleFoot * kLoad +
              kOutputCap * kBassFoot * kBassWiper * kTrebleFoot + kOutputCap * kBassFoot * kBassWiper * kLoad +
              kOutputCap * kBassFoot * kTrebleFoot * kLoad + kOutputCap * kBassFoot * kTrebleFoot * kLowPot +
              kOutputCap * kBassFoot * kLoad * kLowPot + kOutputCap * kBassWiper * kTrebleFoot * kLowPot +
              kOutputCap * kBassWiper * kLoad * kLowPot + kOutputCap * kTrebleFoot * kLoad * kLowPot +
              kUpperBassCap * kBassFeed * kBassFoot * kLowPot + kUpperBassCap * kBassFeed * kBassWiper * kLowPot +
              kUpperBassCap * kBassFeed * kTrebleFoot * kLowPot + kUpperBassCap * kBassFoot * kBassWiper * kLowPot +
              kUpperBassCap * kBassFoot * kTrebleFoot * kLowPot;
    t[5][1] =
        -kHighPot *
        (kTrebleCap * kBassFeed * kTrebleFoot - kTrebleCap * kBassFeed * kHighPot +
         kTrebleCap * kBassFoot * kTrebleFoot - kTrebleCap * kBassFoot * kHighPot + kTrebleCap * kTrebleFoot * kLowPot -
         kTrebleCap * kHighPot * kLowPot - kOutputCap * kBassFeed * kBassFoot - kOutputCap * kBassFeed * kBassWiper -
         kOutputCap * kBassFeed * kLoad - kOutputCap * kBassFoot * kBassWiper - kOutputCap * kBassFoot * kLoad -
         kOutputCap * kBassFoot * kLowPot - kOutputCap * kBassWiper * kLowPot - kOutputCap * kLoad * kLowPot -
         kUpperBassCap * kBassFeed * kLowPot - kUpperBassCap * kBassFoot * kLowPot);
    t[5][2] = -kTrebleCap * (kHighPot * kHighPot) * (kBassFeed + kBassFoot + kLowPot);
    t[5][3] =
        kLowPot *
        (kTrebleCap * kBassFeed * kTrebleFoot + kTrebleCap * kBassFeed * kHighPot -
         kTrebleCap * kBassFoot * kTrebleFoot - kTrebleCap * kBassFoot * kHighPot + kTrebleCap * kTrebleFoot * kLowPot +
         kTrebleCap * kHighPot * kLowPot + kOutputCap * kBassFeed * kTrebleFoot + kOutputCap * kBassFeed * kLoad -
         kOutputCap * kBassFoot * kTrebleFoot - kOutputCap * kBassFoot * kLoad + kOutputCap * kTrebleFoot * kLowPot +
         kOutputCap * kLoad * kLowPot - kUpperBassCap * kBassFeed * kBassFoot - kUpperBassCap * kBassFeed * kBassWiper -
         kUpperBassCap * kBassFeed * kTrebleFoot + kUpperBassCap * kBassFeed * kLowPot -
         kUpperBassCap * kBassFoot * kBassWiper - kUpperBassCap * kBassFoot * kTrebleFoot +
         kUpperBassCap * kBassWiper * kLowPot + kUpperBassCap * kTrebleFoot * kLowPot +
         kLowerBassCap * kBassFeed * kBassFoot + kLowerBassCap * kBassFeed * kBassWiper +
         kLowerBassCap * kBassFeed * kTrebleFoot + kLowerBassCap * kBassFoot * kBassWiper +
         kLowerBassCap * kBassFoot * kTrebleFoot + kLowerBassCap * kBassFoot * kLowPot +
         kLowerBassCap * kBassWiper * kLowPot + kLowerBassCap * kTrebleFoot * kLowPot);
    t[5][4] = kHighPot * kLowPot *
              (kOutputCap * kBassFeed - kOutputCap * kBassFoot + kOutputCap * kLowPot - kUpperBassCap * kBassFeed -
               kUpperBassCap * kBassFoot + kUpperBassCap * kLowPot + kLowerBassCap * kBassFeed +
               kLowerBassCap * kBassFoot + kLowerBassCap * kLowPot);
    t[5][6] = -(kLowPot * kLowPot) *
              (kTrebleCap * kTrebleFoot + kTrebleCap * kHighPot + kOutputCap * kTrebleFoot + kOutputCap * kLoad +
               kUpperBassCap * kBassFeed + kUpperBassCap * kBassWiper + kUpperBassCap * kTrebleFoot +
               kLowerBassCap * kBassFoot + kLowerBassCap * kBassWiper + kLowerBassCap * kTrebleFoot);
    t[5][7] = -kHighPot * (kLowPot * kLowPot) * (kOutputCap + kUpperBassCap + kLowerBassCap);
    // denominator s^2
    t[6][0] = kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kTrebleFoot * kLoad +
              kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kTrebleFoot * kHighPot +
              kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kTrebleFoot * kLoad +
              kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kTrebleFoot * kHighPot +
              kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFeed * kTrebleFoot * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kTrebleFoot * kLoad +
              kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kTrebleFoot * kHighPot +
              kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFoot * kTrebleFoot * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFoot * kTrebleFoot * kLoad * kLowPot +
              kTrebleCap * kOutputCap * kBassFoot * kTrebleFoot * kHighPot * kLowPot +
              kTrebleCap * kOutputCap * kBassFoot * kLoad * kHighPot * kLowPot +
              kTrebleCap * kOutputCap * kBassWiper * kTrebleFoot * kLoad * kLowPot +
              kTrebleCap * kOutputCap * kBassWiper * kTrebleFoot * kHighPot * kLowPot +
              kTrebleCap * kOutputCap * kBassWiper * kLoad * kHighPot * kLowPot +
              kTrebleCap * kOutputCap * kTrebleFoot * kLoad * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleFoot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleFoot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kTrebleFoot * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleFoot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFoot * kTrebleFoot * kHighPot * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleFoot * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kLoad * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleFoot * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLoad * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLoad * kLowPot +
              kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleFoot * kLowPot +
              kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kLoad * kLowPot +
              kOutputCap * kUpperBassCap * kBassFoot * kTrebleFoot * kLoad * kLowPot;
    t[6][1] = -kHighPot * (kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kTrebleFoot -
                           kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kHighPot +
                           kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kTrebleFoot -
                           kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kHighPot +
                           kTrebleCap * kOutputCap * kBassFeed * kTrebleFoot * kLoad -
                           kTrebleCap * kOutputCap * kBassFeed * kLoad * kHighPot +
                           kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kTrebleFoot -
                           kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kHighPot +
                           kTrebleCap * kOutputCap * kBassFoot * kTrebleFoot * kLoad +
                           kTrebleCap * kOutputCap * kBassFoot * kTrebleFoot * kLowPot -
                           kTrebleCap * kOutputCap * kBassFoot * kLoad * kHighPot -
                           kTrebleCap * kOutputCap * kBassFoot * kHighPot * kLowPot +
                           kTrebleCap * kOutputCap * kBassWiper * kTrebleFoot * kLowPot -
                           kTrebleCap * kOutputCap * kBassWiper * kHighPot * kLowPot +
                           kTrebleCap * kOutputCap * kTrebleFoot * kLoad * kLowPot -
                           kTrebleCap * kOutputCap * kLoad * kHighPot * kLowPot +
                           kTrebleCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLowPot -
                           kTrebleCap * kUpperBassCap * kBassFeed * kHighPot * kLowPot +
                           kTrebleCap * kUpperBassCap * kBassFoot * kTrebleFoot * kLowPot -
                           kTrebleCap * kUpperBassCap * kBassFoot * kHighPot * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFeed * kLoad * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFoot * kLoad * kLowPot);
    t[6][2] = -kTrebleCap * (kHighPot * kHighPot) *
              (kOutputCap * kBassFeed * kBassFoot + kOutputCap * kBassFeed * kBassWiper +
               kOutputCap * kBassFeed * kLoad + kOutputCap * kBassFoot * kBassWiper + kOutputCap * kBassFoot * kLoad +
               kOutputCap * kBassFoot * kLowPot + kOutputCap * kBassWiper * kLowPot + kOutputCap * kLoad * kLowPot +
               kUpperBassCap * kBassFeed * kLowPot + kUpperBassCap * kBassFoot * kLowPot);
    t[6][3] = kLowPot * (kTrebleCap * kOutputCap * kBassFeed * kTrebleFoot * kLoad +
                         kTrebleCap * kOutputCap * kBassFeed * kTrebleFoot * kHighPot +
                         kTrebleCap * kOutputCap * kBassFeed * kLoad * kHighPot -
                         kTrebleCap * kOutputCap * kBassFoot * kTrebleFoot * kLoad -
                         kTrebleCap * kOutputCap * kBassFoot * kTrebleFoot * kHighPot -
                         kTrebleCap * kOutputCap * kBassFoot * kLoad * kHighPot +
                         kTrebleCap * kOutputCap * kTrebleFoot * kLoad * kLowPot +
                         kTrebleCap * kOutputCap * kTrebleFoot * kHighPot * kLowPot +
                         kTrebleCap * kOutputCap * kLoad * kHighPot * kLowPot -
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleFoot -
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kHighPot -
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleFoot -
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kHighPot -
                         kTrebleCap * kUpperBassCap * kBassFeed * kTrebleFoot * kHighPot +
                         kTrebleCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLowPot +
                         kTrebleCap * kUpperBassCap * kBassFeed * kHighPot * kLowPot -
                         kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleFoot -
                         kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kHighPot -
                         kTrebleCap * kUpperBassCap * kBassFoot * kTrebleFoot * kHighPot +
                         kTrebleCap * kUpperBassCap * kBassWiper * kTrebleFoot * kLowPot +
                         kTrebleCap * kUpperBassCap * kBassWiper * kHighPot * kLowPot +
                         kTrebleCap * kUpperBassCap * kTrebleFoot * kHighPot * kLowPot +
                         kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot +
                         kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot +
                         kTrebleCap * kLowerBassCap * kBassFeed * kBassWiper * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFeed * kTrebleFoot * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleFoot * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLowPot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kHighPot * kLowPot +
                         kTrebleCap * kLowerBassCap * kBassWiper * kTrebleFoot * kLowPot +
                         kTrebleCap * kLowerBassCap * kBassWiper * kHighPot * kLowPot +
                         kTrebleCap * kLowerBassCap * kTrebleFoot * kHighPot * kLowPot -
                         kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleFoot -
                         kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kLoad -
                         kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleFoot -
                         kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLoad -
                         kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLoad +
                         kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLowPot +
                         kOutputCap * kUpperBassCap * kBassFeed * kLoad * kLowPot -
                         kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleFoot -
                         kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kLoad -
                         kOutputCap * kUpperBassCap * kBassFoot * kTrebleFoot * kLoad +
                         kOutputCap * kUpperBassCap * kBassWiper * kTrebleFoot * kLowPot +
                         kOutputCap * kUpperBassCap * kBassWiper * kLoad * kLowPot +
                         kOutputCap * kUpperBassCap * kTrebleFoot * kLoad * kLowPot +
                         kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot +
                         kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kLoad +
                         kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot +
                         kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kLoad +
                         kOutputCap * kLowerBassCap * kBassFeed * kTrebleFoot * kLoad +
                         kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot +
                         kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad +
                         kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLoad +
                         kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLowPot +
                         kOutputCap * kLowerBassCap * kBassFoot * kLoad * kLowPot +
                         kOutputCap * kLowerBassCap * kBassWiper * kTrebleFoot * kLowPot +
                         kOutputCap * kLowerBassCap * kBassWiper * kLoad * kLowPot +
                         kOutputCap * kLowerBassCap * kTrebleFoot * kLoad * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleFoot * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLowPot);
    t[6][4] =
        -kHighPot * kLowPot *
        (kTrebleCap * kOutputCap * kBassFeed * kTrebleFoot - kTrebleCap * kOutputCap * kBassFeed * kHighPot -
         kTrebleCap * kOutputCap * kBassFoot * kTrebleFoot + kTrebleCap * kOutputCap * kBassFoot * kHighPot +
         kTrebleCap * kOutputCap * kTrebleFoot * kLowPot - kTrebleCap * kOutputCap * kHighPot * kLowPot -
         kTrebleCap * kUpperBassCap * kBassFeed * kTrebleFoot + kTrebleCap * kUpperBassCap * kBassFeed * kHighPot -
         kTrebleCap * kUpperBassCap * kBassFoot * kTrebleFoot + kTrebleCap * kUpperBassCap * kBassFoot * kHighPot +
         kTrebleCap * kUpperBassCap * kTrebleFoot * kLowPot - kTrebleCap * kUpperBassCap * kHighPot * kLowPot +
         kTrebleCap * kLowerBassCap * kBassFeed * kTrebleFoot - kTrebleCap * kLowerBassCap * kBassFeed * kHighPot +
         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleFoot - kTrebleCap * kLowerBassCap * kBassFoot * kHighPot +
         kTrebleCap * kLowerBassCap * kTrebleFoot * kLowPot - kTrebleCap * kLowerBassCap * kHighPot * kLowPot +
         kOutputCap * kUpperBassCap * kBassFeed * kBassFoot + kOutputCap * kUpperBassCap * kBassFeed * kBassWiper +
         kOutputCap * kUpperBassCap * kBassFeed * kLoad - kOutputCap * kUpperBassCap * kBassFeed * kLowPot +
         kOutputCap * kUpperBassCap * kBassFoot * kBassWiper + kOutputCap * kUpperBassCap * kBassFoot * kLoad -
         kOutputCap * kUpperBassCap * kBassWiper * kLowPot - kOutputCap * kUpperBassCap * kLoad * kLowPot -
         kOutputCap * kLowerBassCap * kBassFeed * kBassFoot - kOutputCap * kLowerBassCap * kBassFeed * kBassWiper -
         kOutputCap * kLowerBassCap * kBassFeed * kLoad - kOutputCap * kLowerBassCap * kBassFoot * kBassWiper -
         kOutputCap * kLowerBassCap * kBassFoot * kLoad - kOutputCap * kLowerBassCap * kBassFoot * kLowPot -
         kOutputCap * kLowerBassCap * kBassWiper * kLowPot - kOutputCap * kLowerBassCap * kLoad * kLowPot -
         kUpperBassCap * kLowerBassCap * kBassFeed * kLowPot - kUpperBassCap * kLowerBassCap * kBassFoot * kLowPot);
    t[6][5] = -kTrebleCap * (kHighPot * kHighPot) * kLowPot *
              (kOutputCap * kBassFeed - kOutputCap * kBassFoot + kOutputCap * kLowPot - kUpperBassCap * kBassFeed -
               kUpperBassCap * kBassFoot + kUpperBassCap * kLowPot + kLowerBassCap * kBassFeed +
               kLowerBassCap * kBassFoot + kLowerBassCap * kLowPot);
    t[6][6] =
        -(kLowPot * kLowPot) *
        (kTrebleCap * kOutputCap * kTrebleFoot * kLoad + kTrebleCap * kOutputCap * kTrebleFoot * kHighPot +
         kTrebleCap * kOutputCap * kLoad * kHighPot + kTrebleCap * kUpperBassCap * kBassFeed * kTrebleFoot +
         kTrebleCap * kUpperBassCap * kBassFeed * kHighPot + kTrebleCap * kUpperBassCap * kBassWiper * kTrebleFoot +
         kTrebleCap * kUpperBassCap * kBassWiper * kHighPot + kTrebleCap * kUpperBassCap * kTrebleFoot * kHighPot +
         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleFoot + kTrebleCap * kLowerBassCap * kBassFoot * kHighPot +
         kTrebleCap * kLowerBassCap * kBassWiper * kTrebleFoot + kTrebleCap * kLowerBassCap * kBassWiper * kHighPot +
         kTrebleCap * kLowerBassCap * kTrebleFoot * kHighPot + kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot +
         kOutputCap * kUpperBassCap * kBassFeed * kLoad + kOutputCap * kUpperBassCap * kBassWiper * kTrebleFoot +
         kOutputCap * kUpperBassCap * kBassWiper * kLoad + kOutputCap * kUpperBassCap * kTrebleFoot * kLoad +
         kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot + kOutputCap * kLowerBassCap * kBassFoot * kLoad +
         kOutputCap * kLowerBassCap * kBassWiper * kTrebleFoot + kOutputCap * kLowerBassCap * kBassWiper * kLoad +
         kOutputCap * kLowerBassCap * kTrebleFoot * kLoad + kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot +
         kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper +
         kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleFoot +
         kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper +
         kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleFoot);
    t[6][7] = kHighPot * (kLowPot * kLowPot) *
              (kTrebleCap * kOutputCap * kTrebleFoot - kTrebleCap * kOutputCap * kHighPot +
               kTrebleCap * kUpperBassCap * kTrebleFoot - kTrebleCap * kUpperBassCap * kHighPot +
               kTrebleCap * kLowerBassCap * kTrebleFoot - kTrebleCap * kLowerBassCap * kHighPot -
               kOutputCap * kUpperBassCap * kBassFeed - kOutputCap * kUpperBassCap * kBassWiper -
               kOutputCap * kUpperBassCap * kLoad - kOutputCap * kLowerBassCap * kBassFoot -
               kOutputCap * kLowerBassCap * kBassWiper - kOutputCap * kLowerBassCap * kLoad -
               kUpperBassCap * kLowerBassCap * kBassFeed - kUpperBassCap * kLowerBassCap * kBassFoot);
    t[6][8] = kTrebleCap * (kHighPot * kHighPot) * (kLowPot * kLowPot) * (kOutputCap + kUpperBassCap + kLowerBassCap);
    // denominator s^3
    t[7][0] = kTrebleCap * kOutputCap * kUpperBassCap * kLowPot *
              (kBassFeed * kBassFoot * kTrebleFoot * kLoad + kBassFeed * kBassFoot * kTrebleFoot * kHighPot +
               kBassFeed * kBassFoot * kLoad * kHighPot + kBassFeed * kBassWiper * kTrebleFoot * kLoad +
               kBassFeed * kBassWiper * kTrebleFoot * kHighPot + kBassFeed * kBassWiper * kLoad * kHighPot +
               kBassFeed * kTrebleFoot * kLoad * kHighPot + kBassFoot * kBassWiper * kTrebleFoot * kLoad +
               kBassFoot * kBassWiper * kTrebleFoot * kHighPot + kBassFoot * kBassWiper * kLoad * kHighPot +
               kBassFoot * kTrebleFoot * kLoad * kHighPot);
    t[7][1] = -kTrebleCap * kOutputCap * kUpperBassCap * kHighPot * kLowPot * (kTrebleFoot - kHighPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    t[7][2] = -kTrebleCap * kOutputCap * kUpperBassCap * (kHighPot * kHighPot) * kLowPot *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    t[7][3] = -kLowPot * (kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleFoot * kLoad +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleFoot * kHighPot +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kLoad * kHighPot +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleFoot * kLoad +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleFoot * kHighPot +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLoad * kHighPot +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLoad * kHighPot -
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLoad * kLowPot -
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kHighPot * kLowPot -
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kLoad * kHighPot * kLowPot +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleFoot * kLoad +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleFoot * kHighPot +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kLoad * kHighPot +
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kTrebleFoot * kLoad * kHighPot -
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleFoot * kLoad * kLowPot -
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleFoot * kHighPot * kLowPot -
                          kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kLoad * kHighPot * kLowPot -
                          kTrebleCap * kOutputCap * kUpperBassCap * kTrebleFoot * kLoad * kHighPot * kLowPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot * kLoad -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot * kHighPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kLoad * kHighPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot * kLoad -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot * kHighPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kLoad * kHighPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kTrebleFoot * kLoad * kHighPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot * kLoad -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot * kHighPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad * kHighPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLoad * kHighPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLoad * kLowPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kHighPot * kLowPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kLoad * kHighPot * kLowPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleFoot * kLoad * kLowPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleFoot * kHighPot * kLowPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kLoad * kHighPot * kLowPot -
                          kTrebleCap * kOutputCap * kLowerBassCap * kTrebleFoot * kLoad * kHighPot * kLowPot -
                          kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot * kLowPot -
                          kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kHighPot * kLowPot -
                          kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot * kLowPot -
                          kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kHighPot * kLowPot -
                          kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleFoot * kHighPot * kLowPot -
                          kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot * kLowPot -
                          kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot * kLowPot -
                          kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleFoot * kHighPot * kLowPot -
                          kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot * kLowPot -
                          kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kLoad * kLowPot -
                          kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot * kLowPot -
                          kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kLoad * kLowPot -
                          kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleFoot * kLoad * kLowPot -
                          kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot * kLowPot -
                          kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad * kLowPot -
                          kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLoad * kLowPot);
    t[7][4] = kHighPot * kLowPot *
              (kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleFoot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleFoot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLoad -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLowPot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kLoad * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kHighPot * kLowPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleFoot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kTrebleFoot * kLoad -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kLoad * kHighPot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleFoot * kLowPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kHighPot * kLowPot -
               kTrebleCap * kOutputCap * kUpperBassCap * kTrebleFoot * kLoad * kLowPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kLoad * kHighPot * kLowPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kHighPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kHighPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kTrebleFoot * kLoad +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kLoad * kHighPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLoad -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLowPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kLoad * kHighPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kHighPot * kLowPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleFoot * kLowPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kHighPot * kLowPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kTrebleFoot * kLoad * kLowPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kLoad * kHighPot * kLowPot -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleFoot * kLowPot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kHighPot * kLowPot -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLowPot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kHighPot * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kLoad * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kLoad * kLowPot);
    t[7][5] =
        kTrebleCap * (kHighPot * kHighPot) * kLowPot *
        (kOutputCap * kUpperBassCap * kBassFeed * kBassFoot + kOutputCap * kUpperBassCap * kBassFeed * kBassWiper +
         kOutputCap * kUpperBassCap * kBassFeed * kLoad - kOutputCap * kUpperBassCap * kBassFeed * kLowPot +
         kOutputCap * kUpperBassCap * kBassFoot * kBassWiper + kOutputCap * kUpperBassCap * kBassFoot * kLoad -
         kOutputCap * kUpperBassCap * kBassWiper * kLowPot - kOutputCap * kUpperBassCap * kLoad * kLowPot -
         kOutputCap * kLowerBassCap * kBassFeed * kBassFoot - kOutputCap * kLowerBassCap * kBassFeed * kBassWiper -
         kOutputCap * kLowerBassCap * kBassFeed * kLoad - kOutputCap * kLowerBassCap * kBassFoot * kBassWiper -
         kOutputCap * kLowerBassCap * kBassFoot * kLoad - kOutputCap * kLowerBassCap * kBassFoot * kLowPot -
         kOutputCap * kLowerBassCap * kBassWiper * kLowPot - kOutputCap * kLowerBassCap * kLoad * kLowPot -
         kUpperBassCap * kLowerBassCap * kBassFeed * kLowPot - kUpperBassCap * kLowerBassCap * kBassFoot * kLowPot);
    t[7][6] =
        -(kLowPot * kLowPot) * (kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kLoad +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot * kHighPot +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kLoad * kHighPot +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleFoot * kLoad +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleFoot * kHighPot +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kLoad * kHighPot +
                                kTrebleCap * kOutputCap * kUpperBassCap * kTrebleFoot * kLoad * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLoad +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kLoad * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleFoot * kLoad +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleFoot * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kLoad * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kTrebleFoot * kLoad * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleFoot * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleFoot * kHighPot +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleFoot +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kLoad +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleFoot +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kLoad +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleFoot * kLoad +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleFoot +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleFoot * kLoad);
    t[7][7] = kHighPot * (kLowPot * kLowPot) *
              (kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleFoot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleFoot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kTrebleFoot * kLoad -
               kTrebleCap * kOutputCap * kUpperBassCap * kLoad * kHighPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleFoot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kHighPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleFoot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kHighPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kTrebleFoot * kLoad -
               kTrebleCap * kOutputCap * kLowerBassCap * kLoad * kHighPot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleFoot -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kHighPot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleFoot -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kHighPot -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kLoad -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kLoad);
    t[7][8] = kTrebleCap * (kHighPot * kHighPot) * (kLowPot * kLowPot) *
              (kOutputCap * kUpperBassCap * kBassFeed + kOutputCap * kUpperBassCap * kBassWiper +
               kOutputCap * kUpperBassCap * kLoad + kOutputCap * kLowerBassCap * kBassFoot +
               kOutputCap * kLowerBassCap * kBassWiper + kOutputCap * kLowerBassCap * kLoad +
               kUpperBassCap * kLowerBassCap * kBassFeed + kUpperBassCap * kLowerBassCap * kBassFoot);
    // denominator s^4
    t[8][3] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot * kTrebleFoot * kLoad + kBassFeed * kBassFoot * kTrebleFoot * kHighPot +
               kBassFeed * kBassFoot * kLoad * kHighPot + kBassFeed * kBassWiper * kTrebleFoot * kLoad +
               kBassFeed * kBassWiper * kTrebleFoot * kHighPot + kBassFeed * kBassWiper * kLoad * kHighPot +
               kBassFeed * kTrebleFoot * kLoad * kHighPot + kBassFoot * kBassWiper * kTrebleFoot * kLoad +
               kBassFoot * kBassWiper * kTrebleFoot * kHighPot + kBassFoot * kBassWiper * kLoad * kHighPot +
               kBassFoot * kTrebleFoot * kLoad * kHighPot);
    t[8][4] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kHighPot * (kLowPot * kLowPot) *
              (kTrebleFoot - kHighPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    t[8][5] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * (kHighPot * kHighPot) * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    t[8][6] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot * kTrebleFoot * kLoad + kBassFeed * kBassFoot * kTrebleFoot * kHighPot +
               kBassFeed * kBassFoot * kLoad * kHighPot + kBassFeed * kBassWiper * kTrebleFoot * kLoad +
               kBassFeed * kBassWiper * kTrebleFoot * kHighPot + kBassFeed * kBassWiper * kLoad * kHighPot +
               kBassFeed * kTrebleFoot * kLoad * kHighPot + kBassFoot * kBassWiper * kTrebleFoot * kLoad +
               kBassFoot * kBassWiper * kTrebleFoot * kHighPot + kBassFoot * kBassWiper * kLoad * kHighPot +
               kBassFoot * kTrebleFoot * kLoad * kHighPot);
    t[8][7] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kHighPot * (kLowPot * kLowPot) *
              (kTrebleFoot - kHighPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    t[8][8] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * (kHighPot * kHighPot) * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    return t;
}

constexpr LevelNetworkTerms kLevelNetworkTerms = levelNetworkTerms();

} // namespace tube_driver
