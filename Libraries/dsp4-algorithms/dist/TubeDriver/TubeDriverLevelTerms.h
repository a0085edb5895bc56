/*
 * Turns eleven capacitor and resistor values into a 9 by 9 table of polynomial terms, from which
 * the network's response can be had at any pair of pot positions. The positions are not inputs
 * here: they come in later as weights on the nine columns, so one table serves every knob setting
 * and a moving knob needs no new nodal analysis. The function keeps no state, allocates nothing
 * and divides nowhere, and being constexpr it can build the table at compile time. N and D are
 * left unnormalised, so only their ratio means anything, and a factor taken out of one must be
 * taken out of the other.
 */
#pragma once

#include <array>

// The level network of TubeDriver, as the closed form of its analog response H(s) = N(s) / D(s).
//
// The network is a passive bass/treble stack between a low-impedance source and a high-impedance
// load:
//   - bass arm: input -> 26830 Ohm -> top of the 100 kOhm low-level pot, whose upper part
//     (1 - low) x 100 k and lower part low x 100 k are each bridged by 47 nF; the pot's foot
//     -> 2179 Ohm -> ground; its wiper -> 90 kOhm -> the output node;
//   - treble arm: input -> 330 pF -> top of the 500 kOhm high-level pot, whose wiper is the output
//     node: its upper part (1 - high) x 500 k runs from the 330 pF to the output, its lower part
//     high x 500 k from the output -> 20 kOhm -> the bass pot's wiper, so that turning it down
//     leaves the output to the bass arm rather than shorting it to ground;
//   - the output node -> 100 nF -> the load, 220 kOhm to ground.
// The low pot is the 100 k one: it sits in the low-impedance bass arm beside 26830 and 2179 Ohm, and
// with its two 47 nF bridges it sets the bass corner. The 500 k pot pairs with the 330 pF treble
// capacitor, whose reactance matches it near 1 kHz. At the centre settings the stack loses
// about 18 dB in the mids; no setting gains above unity.
//
// Nodal analysis of that network, with every fraction cleared, gives N and D by powers of s. Each
// coefficient is a polynomial in the low position l and the high position h of degree at most 2 in
// each, with their products; levelNetworkTerms gives its nine terms l^a h^b in the order (a, b) =
// (0,0), (0,1), (0,2), (1,0), ..., (2,2). N has no constant term (the 100 nF blocks DC); the rows are
// N's s^1 to s^4 terms, then D's s^0 to s^4 terms.

namespace tube_driver {

// The parts, farads and ohms, in this order.
struct LevelNetworkParts {
    // Between the input and the top of the high pot. Every l^a h^2 term carries it, always with
    // highPot: the two make -330 pF x 500 kOhm = -1.65e-4 s, the factor that links each h^2 column
    // to the row before it. The order of the fields matters to anyone who fills the struct by
    // position: all are doubles, so two values swapped still compile.
    double trebleCap;
    // In series with the load. The output is taken across the load, so outputCap x load is a
    // factor of every numerator term: 100 nF x 220 kOhm = 0.022 s. With this part at 0 the whole
    // numerator would be 0.
    double outputCap;
    // Bridges the (1 - low) part of the low pot. With low at 1 that part has no resistance and the
    // capacitor is shorted, so its terms in the l^0, l^1 and l^2 columns of a row must add up to 0
    // there.
    double upperBassCap;
    // Bridges the low part of the low pot. With low at 0 it is shorted, so it must not appear in
    // the first three columns, those without l.
    double lowerBassCap;
    // The resistance of the whole track, not of a part of it. The split into (1 - high) and high
    // is already worked into the polynomials, so a value scaled by the knob would count the
    // position twice.
    double highPot;
    // Also the whole track. At DC the bass arm is bassFeed + lowPot + bassFoot = 26830 + 100000 +
    // 2179 = 129009 Ohm wherever the wiper stands, a sum that runs through both denominator rows
    // s^0 and s^1.
    double lowPot;
    // Keeps the bass arm from closing fully: at low = 0 the wiper still gets 2179 / 129009 =
    // 0.0169 of the input at low frequencies.
    double bassFoot;
    // In series with the high pot's lower part, so it appears together with high x highPot. That
    // branch lies across bassWiper, between the low pot's wiper and the output node: at high = 0
    // the two are 20 k and 90 k in parallel, about 16.4 kOhm.
    double trebleReturn;
    // Belongs to the network, not just to what follows it: it loads the output node through
    // outputCap, so it stands in the denominator as well as in the numerator.
    double load;
    // Stands above the low pot as bassFoot stands below it, but the two do not trade places in the
    // terms: the output divides across the foot, and the foot alone multiplies the numerator's
    // terms without l at s^1.
    double bassFeed;
    // Parallel to trebleReturn + high x highPot. Clearing that parallel pair's fraction puts the
    // sum bassWiper + trebleReturn + high x highPot in the terms, 90 k + 20 k + 250 k = 360 kOhm
    // at high = 0.5.
    double bassWiper;
};

// Row r of the numerator belongs to s^(r + 1), not to s^r, because the s^0 row is left out.
constexpr int kNumeratorRows = 4;   // s^1 .. s^4
// These rows follow the numerator's, so row r belongs to s^(r - 4). Rows of equal power lie five
// apart: s^1 is row 0 in N and row 5 in D, s^4 is row 3 and row 8.
constexpr int kDenominatorRows = 5; // s^0 .. s^4
// Column 3a + b belongs to l^a h^b, so a coefficient is the sum over its row of t[r][3a + b] x l^a
// x h^b. With both positions at 0.5 the nine weights are 1, 0.5, 0.25, 0.5, 0.25, 0.125, 0.25,
// 0.125 and 0.0625.
constexpr int kPositionTerms = 9;   // l^a h^b, a and b from 0 to 2

using LevelNetworkTerms = std::array<std::array<double, kPositionTerms>, kNumeratorRows + kDenominatorRows>;

// The terms for the given parts.
constexpr LevelNetworkTerms levelNetworkTerms(const LevelNetworkParts& parts) {
    // The parts under the names the expressions below read.
    const double kTrebleCap = parts.trebleCap;
    // These are plain const copies of the argument, not fixed constants in spite of the k: another
    // set of parts gives another table. The result is a compile-time constant only where the parts
    // are one too and the call is made in a constant expression.
    const double kOutputCap = parts.outputCap;
    const double kUpperBassCap = parts.upperBassCap;
    const double kLowerBassCap = parts.lowerBassCap;
    const double kHighPot = parts.highPot;
    const double kLowPot = parts.lowPot;
    const double kBassFoot = parts.bassFoot;
    const double kTrebleReturn = parts.trebleReturn;
    const double kLoad = parts.load;
    const double kBassFeed = parts.bassFeed;
    const double kBassWiper = parts.bassWiper;
    // The braces set all 81 cells to 0, and that is needed: 60 cells are assigned below and the
    // other 21 are powers of l and h that the network does not produce. A check for any edit is
    // that each product in a row for s^k holds k capacitors and k + 2 resistances; for example the
    // first denominator row has two resistances and no capacitor.
    LevelNetworkTerms t{};
    // numerator s^1
    t[0][0] = kOutputCap * kBassFoot * kLoad * (kBassWiper + kTrebleReturn);
    // The s^1 row is one product multiplied out: outputCap x load x (bassFoot + l x lowPot) x
    // (bassWiper + trebleReturn + h x highPot). This is its h part with the wiper at the foot. The
    // capacitors of the two arms play no part yet, so near DC the stack is a resistive divider
    // feeding the output capacitor.
    t[0][1] = kOutputCap * kBassFoot * kLoad * kHighPot;
    // The l part of the same product, much larger than the foot's: 0.022 x 100000 x 110000 =
    // 2.42e8 against 5273180 in column 0.
    t[0][3] = kOutputCap * kLoad * kLowPot * (kBassWiper + kTrebleReturn);
    // The last of the four products. With both positions at 0.5 the row gives 5273180 + 11984500 +
    // 121000000 + 275000000 = 413257680, which is 0.022 x 52179 x 360000. Divided by the s^0 row
    // of D it leaves H close to 0.0089 s near DC, that is 0.022 x 52179 / 129009.
    t[0][4] = kOutputCap * kLoad * kHighPot * kLowPot;
    // numerator s^2
    t[1][0] = kOutputCap * kLoad *
              (kTrebleCap * kBassFeed * kBassFoot * kBassWiper + kTrebleCap * kBassFeed * kBassFoot * kTrebleReturn +
               kTrebleCap * kBassFeed * kBassWiper * kTrebleReturn +
               kTrebleCap * kBassFoot * kBassWiper * kTrebleReturn + kTrebleCap * kBassFoot * kBassWiper * kHighPot +
               kTrebleCap * kBassFoot * kBassWiper * kLowPot + kTrebleCap * kBassFoot * kTrebleReturn * kHighPot +
               kTrebleCap * kBassFoot * kTrebleReturn * kLowPot + kTrebleCap * kBassWiper * kTrebleReturn * kLowPot +
               kUpperBassCap * kBassFoot * kBassWiper * kLowPot + kUpperBassCap * kBassFoot * kTrebleReturn * kLowPot);
    // Two contributions meet in the trebleCap group: the bass arm's signal with the treble
    // branch's (1 - h) x highPot cleared, and the current the treble capacitor itself feeds into
    // the output node. Their bassFoot x bassWiper products are equal and opposite and drop out,
    // which leaves -trebleCap x bassFoot x trebleReturn as the one negative product here.
    t[1][1] =
        kOutputCap * kLoad * kHighPot *
        (kTrebleCap * kBassFeed * kBassFoot + kTrebleCap * kBassFeed * kBassWiper -
         kTrebleCap * kBassFoot * kTrebleReturn + kTrebleCap * kBassFoot * kHighPot + kTrebleCap * kBassFoot * kLowPot +
         kTrebleCap * kBassWiper * kLowPot + kUpperBassCap * kBassFoot * kLowPot);
    // The h^2 terms come from (1 - h) x highPot times h x highPot, hence the minus sign and the
    // square. In every row the h^2 column equals -trebleCap x highPot times those products of the
    // h column one power of s lower that lack trebleCap. Here that is -1.65e-4 x t[0][1] =
    // -1.65e-4 x 23969000 = -3954.885.
    t[1][2] = -kTrebleCap * kOutputCap * kBassFoot * kLoad * (kHighPot * kHighPot);
    // The factor (bassWiper + trebleReturn) can be taken out because l enters through the bass arm
    // alone. The two bass capacitors bring bassFoot in with opposite signs, so with both at 47 nF
    // those products cancel; they stay written out because the parts may differ.
    t[1][3] = kOutputCap * kLoad * kLowPot * (kBassWiper + kTrebleReturn) *
              (kTrebleCap * kBassFeed - kTrebleCap * kBassFoot + kTrebleCap * kHighPot + kTrebleCap * kLowPot -
               kUpperBassCap * kBassFoot + kUpperBassCap * kLowPot + kLowerBassCap * kBassFoot);
    // Not the line above with highPot in place of the two resistances: the treble capacitor's
    // products with bassWiper and trebleReturn are added here with a minus sign. They come from
    // the -h half of (1 - h) x highPot, which multiplies that same sum.
    t[1][4] = kOutputCap * kLoad * kHighPot * kLowPot *
              (kTrebleCap * kBassFeed - kTrebleCap * kBassFoot - kTrebleCap * kBassWiper - kTrebleCap * kTrebleReturn +
               kTrebleCap * kHighPot + kTrebleCap * kLowPot - kUpperBassCap * kBassFoot + kUpperBassCap * kLowPot +
               kLowerBassCap * kBassFoot);
    // The h^2 rule again, from t[0][4]: -1.65e-4 x 1.1e9 = -181500.
    t[1][5] = -kTrebleCap * kOutputCap * kLoad * (kHighPot * kHighPot) * kLowPot;
    // The l^2 terms come from (1 - l) x lowPot times l x lowPot, so they are negative for positive
    // parts. lowerBassCap is absent: at this power it meets the bass signal only through bassFoot
    // x l, which has no second power of l.
    t[1][6] = -kOutputCap * kLoad * (kLowPot * kLowPot) * (kTrebleCap + kUpperBassCap) * (kBassWiper + kTrebleReturn);
    // The last term of this row. Column 8 stays 0, since an l^2 h^2 term would need an l^2 h term
    // without trebleCap in the s^1 row, and that row has no l^2 at all.
    t[1][7] = -kOutputCap * kLoad * kHighPot * (kLowPot * kLowPot) * (kTrebleCap + kUpperBassCap);
    // numerator s^3
    t[2][0] = kTrebleCap * kOutputCap * kUpperBassCap * kLoad * kLowPot *
              (kBassFeed * kBassFoot * kBassWiper + kBassFeed * kBassFoot * kTrebleReturn +
               kBassFeed * kBassWiper * kTrebleReturn + kBassFoot * kBassWiper * kTrebleReturn +
               kBassFoot * kBassWiper * kHighPot + kBassFoot * kTrebleReturn * kHighPot);
    // With low at 0 each s^3 product needs the treble, output and upper bass capacitors together,
    // as the lower one is shorted. The upper capacitor bridges the whole track then, so lowPot
    // appears once, as the factor outside the bracket, and not inside it.
    t[2][1] = kTrebleCap * kOutputCap * kUpperBassCap * kLoad * kHighPot * kLowPot *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper - kBassFoot * kTrebleReturn + kBassFoot * kHighPot);
    // From the upperBassCap product of t[1][1] by the h^2 rule: -3954.885 x 47 nF x 100 kOhm =
    // -3954.885 x 0.0047 = about -18.588.
    t[2][2] = -kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kLoad * (kHighPot * kHighPot) * kLowPot;
    // The minus in front turns every sign in the bracket round: a product written with a minus
    // adds to the term. The six products with trebleCap x upperBassCap and no lowPot repeat the
    // bracket of t[2][0] and so enter as exactly -t[2][0], the -l half of (1 - l). All products
    // with lowerBassCap end up positive.
    t[2][3] = -kOutputCap * kLoad * kLowPot *
              (kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kBassWiper +
               kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleReturn +
               kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleReturn -
               kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kLowPot -
               kTrebleCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLowPot +
               kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleReturn +
               kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kHighPot +
               kTrebleCap * kUpperBassCap * kBassFoot * kTrebleReturn * kHighPot -
               kTrebleCap * kUpperBassCap * kBassWiper * kTrebleReturn * kLowPot -
               kTrebleCap * kUpperBassCap * kBassWiper * kHighPot * kLowPot -
               kTrebleCap * kUpperBassCap * kTrebleReturn * kHighPot * kLowPot -
               kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper -
               kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn -
               kTrebleCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn -
               kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn -
               kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot -
               kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot -
               kTrebleCap * kLowerBassCap * kBassFoot * kTrebleReturn * kHighPot -
               kTrebleCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLowPot -
               kTrebleCap * kLowerBassCap * kBassWiper * kTrebleReturn * kLowPot -
               kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot -
               kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLowPot);
    // Signs are again reversed by the minus in front. In the trebleCap x upperBassCap group the
    // bassWiper x lowPot products have cancelled, so of the two only trebleReturn x lowPot is
    // left; in the trebleCap x lowerBassCap group it is the other way round, and bassWiper x
    // lowPot remains. The two groups are therefore not mirror images.
    t[2][4] =
        -kOutputCap * kLoad * kHighPot * kLowPot *
        (kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot + kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper -
         kTrebleCap * kUpperBassCap * kBassFeed * kLowPot - kTrebleCap * kUpperBassCap * kBassFoot * kTrebleReturn +
         kTrebleCap * kUpperBassCap * kBassFoot * kHighPot + kTrebleCap * kUpperBassCap * kTrebleReturn * kLowPot -
         kTrebleCap * kUpperBassCap * kHighPot * kLowPot - kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot -
         kTrebleCap * kLowerBassCap * kBassFeed * kBassWiper + kTrebleCap * kLowerBassCap * kBassFoot * kTrebleReturn -
         kTrebleCap * kLowerBassCap * kBassFoot * kHighPot - kTrebleCap * kLowerBassCap * kBassFoot * kLowPot -
         kTrebleCap * kLowerBassCap * kBassWiper * kLowPot - kUpperBassCap * kLowerBassCap * kBassFoot * kLowPot);
    // From t[1][4] by the h^2 rule, using its three products without trebleCap, each with its sign
    // turned. With equal bass capacitors the bassFoot products cancel and -upperBassCap x lowPot
    // remains, which makes the term -181500 x 0.0047 = -853.05.
    t[2][5] = kTrebleCap * kOutputCap * kLoad * (kHighPot * kHighPot) * kLowPot *
              (kUpperBassCap * kBassFoot - kUpperBassCap * kLowPot - kLowerBassCap * kBassFoot);
    // Every product in the bracket is positive, so the term is negative for any positive parts.
    // The ones with upperBassCap x lowerBassCap are the exact opposite of those in t[2][3],
    // because both capacitors together bring the factor l x (1 - l).
    t[2][6] =
        -kOutputCap * kLoad * (kLowPot * kLowPot) *
        (kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper + kTrebleCap * kUpperBassCap * kBassFeed * kTrebleReturn +
         kTrebleCap * kUpperBassCap * kBassWiper * kTrebleReturn + kTrebleCap * kUpperBassCap * kBassWiper * kHighPot +
         kTrebleCap * kUpperBassCap * kTrebleReturn * kHighPot + kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper +
         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleReturn +
         kTrebleCap * kLowerBassCap * kBassWiper * kTrebleReturn +
         kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper +
         kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn);
    // The -trebleCap x upperBassCap x trebleReturn product is the one that raises this term, since
    // the minus in front turns it round. It is what remains after the bassWiper products of that
    // pair have cancelled.
    t[2][7] = -kOutputCap * kLoad * kHighPot * (kLowPot * kLowPot) *
              (kTrebleCap * kUpperBassCap * kBassFeed - kTrebleCap * kUpperBassCap * kTrebleReturn +
               kTrebleCap * kUpperBassCap * kHighPot + kTrebleCap * kLowerBassCap * kBassFoot +
               kTrebleCap * kLowerBassCap * kBassWiper + kUpperBassCap * kLowerBassCap * kBassFoot);
    // Closes the h^2 columns of the s^3 row. At low = 1 the three add up to -18.588 - 853.05 +
    // 853.05 = -18.588: the upper capacitor's share has gone, and -trebleCap x outputCap x
    // lowerBassCap x bassFoot x load x highPot^2 is left. The same sum is a quick test after a
    // change to any of them.
    t[2][8] = kTrebleCap * kOutputCap * kUpperBassCap * kLoad * (kHighPot * kHighPot) * (kLowPot * kLowPot);
    // numerator s^4
    t[3][3] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kLoad * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot * kBassWiper + kBassFeed * kBassFoot * kTrebleReturn +
               kBassFeed * kBassWiper * kTrebleReturn + kBassFoot * kBassWiper * kTrebleReturn +
               kBassFoot * kBassWiper * kHighPot + kBassFoot * kTrebleReturn * kHighPot);
    // The s^4 row needs all four capacitors, and the two bass ones bring l x (1 - l) x lowPot^2.
    // Each l term is thus the matching s^3 term without l times lowerBassCap x lowPot: this one is
    // t[2][1] x 0.0047, with the same bracket.
    t[3][4] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kLoad * kHighPot * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper - kBassFoot * kTrebleReturn + kBassFoot * kHighPot);
    // By the same step from t[2][2]: -18.588 x 0.0047 = about -0.0874. Against the 6.45e10 of
    // t[4][1] this shows how far apart the rows lie in size, before they are weighted by powers of
    // s.
    t[3][5] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kLoad * (kHighPot * kHighPot) *
              (kLowPot * kLowPot);
    // Must stay the exact negative of t[3][3], so that the two cancel at low = 1. The columns
    // without l are 0, so the whole row vanishes at both ends of the low pot, where one of the
    // bass capacitors is shorted.
    t[3][6] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kLoad * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot * kBassWiper + kBassFeed * kBassFoot * kTrebleReturn +
               kBassFeed * kBassWiper * kTrebleReturn + kBassFoot * kBassWiper * kTrebleReturn +
               kBassFoot * kBassWiper * kHighPot + kBassFoot * kTrebleReturn * kHighPot);
    // The exact negative of t[3][4], for the same reason. A change to one bracket has to be made
    // in the other, or a false s^4 term would remain at low = 1.
    t[3][7] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kLoad * kHighPot * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper - kBassFoot * kTrebleReturn + kBassFoot * kHighPot);
    // The exact negative of t[3][5], and so positive.
    t[3][8] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kLoad * (kHighPot * kHighPot) *
              (kLowPot * kLowPot);
    // denominator s^0
    t[4][0] = (kBassWiper + kTrebleReturn) * (kBassFeed + kBassFoot + kLowPot);
    // Together with column 0 this is 129009 x (bassWiper + trebleReturn + h x highPot): at high =
    // 0.5, 1.419099e10 + 0.5 x 6.45045e10 = 4.644324e10. The low position has no say, because the
    // wiper draws no current at DC and the track stays whole. The row is above 0 for positive
    // parts, so H is a clean 0 at DC and not 0 / 0.
    t[4][1] = kHighPot * (kBassFeed + kBassFoot + kLowPot);
    // denominator s^1
    t[5][0] = kTrebleCap * kBassFeed * kBassFoot * kBassWiper + kTrebleCap * kBassFeed * kBassFoot * kTrebleReturn +
              kTrebleCap * kBassFeed * kBassWiper * kTrebleReturn + kTrebleCap * kBassFeed * kBassWiper * kHighPot +
              kTrebleCap * kBassFeed * kTrebleReturn * kHighPot + kTrebleCap * kBassFoot * kBassWiper * kTrebleReturn +
              kTrebleCap * kBassFoot * kBassWiper * kHighPot + kTrebleCap * kBassFoot * kBassWiper * kLowPot +
              kTrebleCap * kBassFoot * kTrebleReturn * kHighPot + kTrebleCap * kBassFoot * kTrebleReturn * kLowPot +
              kTrebleCap * kBassWiper * kTrebleReturn * kLowPot + kTrebleCap * kBassWiper * kHighPot * kLowPot +
              kTrebleCap * kTrebleReturn * kHighPot * kLowPot + kOutputCap * kBassFeed * kBassFoot * kBassWiper +
              kOutputCap * kBassFeed * kBassFoot * kTrebleReturn + kOutputCap * kBassFeed * kBassWiper * kTrebleReturn +
              kOutputCap * kBassFeed * kBassWiper * kLoad + kOutputCap * kBassFeed * kTrebleReturn * kLoad +
              kOutputCap * kBassFoot * kBassWiper * kTrebleReturn + kOutputCap * kBassFoot * kBassWiper * kLoad +
              kOutputCap * kBassFoot * kBassWiper * kLowPot + kOutputCap * kBassFoot * kTrebleReturn * kLoad +
              kOutputCap * kBassFoot * kTrebleReturn * kLowPot + kOutputCap * kBassWiper * kTrebleReturn * kLowPot +
              kOutputCap * kBassWiper * kLoad * kLowPot + kOutputCap * kTrebleReturn * kLoad * kLowPot +
              kUpperBassCap * kBassFeed * kBassWiper * kLowPot + kUpperBassCap * kBassFeed * kTrebleReturn * kLowPot +
              kUpperBassCap * kBassFoot * kBassWiper * kLowPot + kUpperBassCap * kBassFoot * kTrebleReturn * kLowPot;
    // The trebleCap products with bassWiper have cancelled as in the numerator and leave
    // trebleReturn with a minus sign. The products without trebleCap, those of outputCap and
    // upperBassCap, are all positive, and the h^2 term of the s^2 row is built from them.
    t[5][1] =
        kHighPot *
        (kTrebleCap * kBassFeed * kBassFoot - kTrebleCap * kBassFeed * kTrebleReturn +
         kTrebleCap * kBassFeed * kHighPot - kTrebleCap * kBassFoot * kTrebleReturn +
         kTrebleCap * kBassFoot * kHighPot + kTrebleCap * kBassFoot * kLowPot - kTrebleCap * kTrebleReturn * kLowPot +
         kTrebleCap * kHighPot * kLowPot + kOutputCap * kBassFeed * kBassFoot + kOutputCap * kBassFeed * kBassWiper +
         kOutputCap * kBassFeed * kLoad + kOutputCap * kBassFoot * kBassWiper + kOutputCap * kBassFoot * kLoad +
         kOutputCap * kBassFoot * kLowPot + kOutputCap * kBassWiper * kLowPot + kOutputCap * kLoad * kLowPot +
         kUpperBassCap * kBassFeed * kLowPot + kUpperBassCap * kBassFoot * kLowPot);
    // The h^2 rule applied to t[4][1]: -1.65e-4 x 6.45045e10 = -10643242.5. Columns 5 and 8 of
    // this row stay 0, because the s^0 row has no l for them to come from.
    t[5][2] = -kTrebleCap * (kHighPot * kHighPot) * (kBassFeed + kBassFoot + kLowPot);
    // Here l comes from two places. The resistance at the wiper gives (bassFeed + (1 - l) x
    // lowPot) x (bassFoot + l x lowPot), whose l part is lowPot x (bassFeed - bassFoot + lowPot),
    // with 26830 - 2179 + 100000 = 124651 Ohm, and it goes with trebleCap and outputCap. The
    // bridging capacitors give the rest: with both at 47 nF their bassFeed and bassFoot products
    // cancel and 47 nF x 2 x lowPot = 0.0094 remains.
    t[5][3] =
        kLowPot * (kBassWiper + kTrebleReturn) *
        (kTrebleCap * kBassFeed - kTrebleCap * kBassFoot + kTrebleCap * kLowPot + kOutputCap * kBassFeed -
         kOutputCap * kBassFoot + kOutputCap * kLowPot - kUpperBassCap * kBassFeed - kUpperBassCap * kBassFoot +
         kUpperBassCap * kLowPot + kLowerBassCap * kBassFeed + kLowerBassCap * kBassFoot + kLowerBassCap * kLowPot);
    // The same bracket as t[5][3], with highPot where that has bassWiper + trebleReturn, since at
    // this power the l terms all carry the factor bassWiper + trebleReturn + h x highPot. The two
    // brackets have to be changed together.
    t[5][4] =
        kHighPot * kLowPot *
        (kTrebleCap * kBassFeed - kTrebleCap * kBassFoot + kTrebleCap * kLowPot + kOutputCap * kBassFeed -
         kOutputCap * kBassFoot + kOutputCap * kLowPot - kUpperBassCap * kBassFeed - kUpperBassCap * kBassFoot +
         kUpperBassCap * kLowPot + kLowerBassCap * kBassFeed + kLowerBassCap * kBassFoot + kLowerBassCap * kLowPot);
    // Each of the four capacitors gives the same -lowPot^2, so their sum can be taken out: 330 pF
    // + 100 nF + 47 nF + 47 nF = 194.33 nF, and the term is -1e10 x 110000 x 1.9433e-7 = about
    // -2.14e8.
    t[5][6] =
        -(kLowPot * kLowPot) * (kBassWiper + kTrebleReturn) * (kTrebleCap + kOutputCap + kUpperBassCap + kLowerBassCap);
    // As above with highPot for the two resistances: -500000 x 1e10 x 1.9433e-7 = about -9.72e8.
    // Without the treble capacitor's share the sum is 194 nF, and that reduced sum is what t[6][8]
    // uses.
    t[5][7] = -kHighPot * (kLowPot * kLowPot) * (kTrebleCap + kOutputCap + kUpperBassCap + kLowerBassCap);
    // denominator s^2
    t[6][0] = kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kBassWiper * kLoad +
              kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kBassWiper * kHighPot +
              kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kTrebleReturn * kLoad +
              kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kTrebleReturn * kHighPot +
              kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kTrebleReturn * kLoad +
              kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kTrebleReturn * kHighPot +
              kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFeed * kTrebleReturn * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kTrebleReturn * kLoad +
              kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kTrebleReturn * kHighPot +
              kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kLoad * kLowPot +
              kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kHighPot * kLowPot +
              kTrebleCap * kOutputCap * kBassFoot * kTrebleReturn * kLoad * kHighPot +
              kTrebleCap * kOutputCap * kBassFoot * kTrebleReturn * kLoad * kLowPot +
              kTrebleCap * kOutputCap * kBassFoot * kTrebleReturn * kHighPot * kLowPot +
              kTrebleCap * kOutputCap * kBassWiper * kTrebleReturn * kLoad * kLowPot +
              kTrebleCap * kOutputCap * kBassWiper * kTrebleReturn * kHighPot * kLowPot +
              kTrebleCap * kOutputCap * kBassWiper * kLoad * kHighPot * kLowPot +
              kTrebleCap * kOutputCap * kTrebleReturn * kLoad * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kBassWiper * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleReturn * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleReturn * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFeed * kTrebleReturn * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleReturn * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kHighPot * kLowPot +
              kTrebleCap * kUpperBassCap * kBassFoot * kTrebleReturn * kHighPot * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kBassWiper * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleReturn * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleReturn * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLoad * kLowPot +
              kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLoad * kLowPot +
              kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleReturn * kLowPot +
              kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kLoad * kLowPot +
              kOutputCap * kUpperBassCap * kBassFoot * kTrebleReturn * kLoad * kLowPot;
    // Read with all signs turned by the minus in front. The outputCap x upperBassCap products then
    // all come out positive, and they alone feed t[7][2]. The trebleCap x upperBassCap products
    // are those trebleCap ones of t[5][1] that have no lowPot, each times upperBassCap x lowPot,
    // since with low at 0 the upper capacitor lies across the whole track.
    t[6][1] = -kHighPot * (kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kBassWiper +
                           kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kTrebleReturn -
                           kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kLoad -
                           kTrebleCap * kOutputCap * kBassFeed * kBassFoot * kHighPot +
                           kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kTrebleReturn -
                           kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kHighPot +
                           kTrebleCap * kOutputCap * kBassFeed * kTrebleReturn * kLoad -
                           kTrebleCap * kOutputCap * kBassFeed * kLoad * kHighPot +
                           kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kTrebleReturn -
                           kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kHighPot +
                           kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kLowPot +
                           kTrebleCap * kOutputCap * kBassFoot * kTrebleReturn * kLoad +
                           kTrebleCap * kOutputCap * kBassFoot * kTrebleReturn * kLowPot -
                           kTrebleCap * kOutputCap * kBassFoot * kLoad * kHighPot -
                           kTrebleCap * kOutputCap * kBassFoot * kLoad * kLowPot -
                           kTrebleCap * kOutputCap * kBassFoot * kHighPot * kLowPot +
                           kTrebleCap * kOutputCap * kBassWiper * kTrebleReturn * kLowPot -
                           kTrebleCap * kOutputCap * kBassWiper * kHighPot * kLowPot +
                           kTrebleCap * kOutputCap * kTrebleReturn * kLoad * kLowPot -
                           kTrebleCap * kOutputCap * kLoad * kHighPot * kLowPot -
                           kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kLowPot +
                           kTrebleCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLowPot -
                           kTrebleCap * kUpperBassCap * kBassFeed * kHighPot * kLowPot +
                           kTrebleCap * kUpperBassCap * kBassFoot * kTrebleReturn * kLowPot -
                           kTrebleCap * kUpperBassCap * kBassFoot * kHighPot * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFeed * kLoad * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kLowPot -
                           kOutputCap * kUpperBassCap * kBassFoot * kLoad * kLowPot);
    // The bracket is the outputCap and upperBassCap part of t[5][1], product for product. A term
    // added there without trebleCap must be added here too, or the h^2 rule no longer holds.
    t[6][2] = -kTrebleCap * (kHighPot * kHighPot) *
              (kOutputCap * kBassFeed * kBassFoot + kOutputCap * kBassFeed * kBassWiper +
               kOutputCap * kBassFeed * kLoad + kOutputCap * kBassFoot * kBassWiper + kOutputCap * kBassFoot * kLoad +
               kOutputCap * kBassFoot * kLowPot + kOutputCap * kBassWiper * kLowPot + kOutputCap * kLoad * kLowPot +
               kUpperBassCap * kBassFeed * kLowPot + kUpperBassCap * kBassFoot * kLowPot);
    // The trebleCap x outputCap products are one product spread out: (bassWiper + trebleReturn) x
    // (load + highPot) x (bassFeed - bassFoot + lowPot), which explains the four minus signs at
    // bassFoot. Among the products with upperBassCap but not lowerBassCap, those with a second
    // lowPot are positive and the others negative, from the two halves of 1 - l. All products with
    // lowerBassCap are positive.
    t[6][3] = kLowPot * (kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kLoad +
                         kTrebleCap * kOutputCap * kBassFeed * kBassWiper * kHighPot +
                         kTrebleCap * kOutputCap * kBassFeed * kTrebleReturn * kLoad +
                         kTrebleCap * kOutputCap * kBassFeed * kTrebleReturn * kHighPot -
                         kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kLoad -
                         kTrebleCap * kOutputCap * kBassFoot * kBassWiper * kHighPot -
                         kTrebleCap * kOutputCap * kBassFoot * kTrebleReturn * kLoad -
                         kTrebleCap * kOutputCap * kBassFoot * kTrebleReturn * kHighPot +
                         kTrebleCap * kOutputCap * kBassWiper * kLoad * kLowPot +
                         kTrebleCap * kOutputCap * kBassWiper * kHighPot * kLowPot +
                         kTrebleCap * kOutputCap * kTrebleReturn * kLoad * kLowPot +
                         kTrebleCap * kOutputCap * kTrebleReturn * kHighPot * kLowPot -
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kBassWiper -
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleReturn -
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleReturn -
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kHighPot +
                         kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper * kLowPot -
                         kTrebleCap * kUpperBassCap * kBassFeed * kTrebleReturn * kHighPot +
                         kTrebleCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLowPot -
                         kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleReturn -
                         kTrebleCap * kUpperBassCap * kBassFoot * kBassWiper * kHighPot -
                         kTrebleCap * kUpperBassCap * kBassFoot * kTrebleReturn * kHighPot +
                         kTrebleCap * kUpperBassCap * kBassWiper * kTrebleReturn * kLowPot +
                         kTrebleCap * kUpperBassCap * kBassWiper * kHighPot * kLowPot +
                         kTrebleCap * kUpperBassCap * kTrebleReturn * kHighPot * kLowPot +
                         kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper +
                         kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn +
                         kTrebleCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn +
                         kTrebleCap * kLowerBassCap * kBassFeed * kBassWiper * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFeed * kTrebleReturn * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn +
                         kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleReturn * kHighPot +
                         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLowPot +
                         kTrebleCap * kLowerBassCap * kBassWiper * kTrebleReturn * kLowPot +
                         kTrebleCap * kLowerBassCap * kBassWiper * kHighPot * kLowPot +
                         kTrebleCap * kLowerBassCap * kTrebleReturn * kHighPot * kLowPot -
                         kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kBassWiper -
                         kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleReturn -
                         kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleReturn -
                         kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLoad +
                         kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLowPot -
                         kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLoad +
                         kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLowPot -
                         kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleReturn -
                         kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kLoad -
                         kOutputCap * kUpperBassCap * kBassFoot * kTrebleReturn * kLoad +
                         kOutputCap * kUpperBassCap * kBassWiper * kTrebleReturn * kLowPot +
                         kOutputCap * kUpperBassCap * kBassWiper * kLoad * kLowPot +
                         kOutputCap * kUpperBassCap * kTrebleReturn * kLoad * kLowPot +
                         kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper +
                         kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn +
                         kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn +
                         kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kLoad +
                         kOutputCap * kLowerBassCap * kBassFeed * kTrebleReturn * kLoad +
                         kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn +
                         kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad +
                         kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot +
                         kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLoad +
                         kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLowPot +
                         kOutputCap * kLowerBassCap * kBassWiper * kTrebleReturn * kLowPot +
                         kOutputCap * kLowerBassCap * kBassWiper * kLoad * kLowPot +
                         kOutputCap * kLowerBassCap * kTrebleReturn * kLoad * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleReturn * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot +
                         kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLowPot);
    // The minus in front reverses the bracket. Its trebleCap x outputCap group is (bassFeed -
    // bassFoot + lowPot) x (load + highPot - bassWiper - trebleReturn) once the sign is applied,
    // with the numbers 124651 and 720000 - 110000 = 610000. The products with lowerBassCap x
    // trebleReturn lower the term here, whereas in t[6][3] they raise it.
    t[6][4] =
        -kHighPot * kLowPot *
        (kTrebleCap * kOutputCap * kBassFeed * kBassWiper + kTrebleCap * kOutputCap * kBassFeed * kTrebleReturn -
         kTrebleCap * kOutputCap * kBassFeed * kLoad - kTrebleCap * kOutputCap * kBassFeed * kHighPot -
         kTrebleCap * kOutputCap * kBassFoot * kBassWiper - kTrebleCap * kOutputCap * kBassFoot * kTrebleReturn +
         kTrebleCap * kOutputCap * kBassFoot * kLoad + kTrebleCap * kOutputCap * kBassFoot * kHighPot +
         kTrebleCap * kOutputCap * kBassWiper * kLowPot + kTrebleCap * kOutputCap * kTrebleReturn * kLowPot -
         kTrebleCap * kOutputCap * kLoad * kLowPot - kTrebleCap * kOutputCap * kHighPot * kLowPot +
         kTrebleCap * kUpperBassCap * kBassFeed * kBassFoot - kTrebleCap * kUpperBassCap * kBassFeed * kTrebleReturn +
         kTrebleCap * kUpperBassCap * kBassFeed * kHighPot - kTrebleCap * kUpperBassCap * kBassFeed * kLowPot -
         kTrebleCap * kUpperBassCap * kBassFoot * kTrebleReturn + kTrebleCap * kUpperBassCap * kBassFoot * kHighPot +
         kTrebleCap * kUpperBassCap * kTrebleReturn * kLowPot - kTrebleCap * kUpperBassCap * kHighPot * kLowPot -
         kTrebleCap * kLowerBassCap * kBassFeed * kBassFoot + kTrebleCap * kLowerBassCap * kBassFeed * kTrebleReturn -
         kTrebleCap * kLowerBassCap * kBassFeed * kHighPot + kTrebleCap * kLowerBassCap * kBassFoot * kTrebleReturn -
         kTrebleCap * kLowerBassCap * kBassFoot * kHighPot - kTrebleCap * kLowerBassCap * kBassFoot * kLowPot +
         kTrebleCap * kLowerBassCap * kTrebleReturn * kLowPot - kTrebleCap * kLowerBassCap * kHighPot * kLowPot +
         kOutputCap * kUpperBassCap * kBassFeed * kBassFoot + kOutputCap * kUpperBassCap * kBassFeed * kBassWiper +
         kOutputCap * kUpperBassCap * kBassFeed * kLoad - kOutputCap * kUpperBassCap * kBassFeed * kLowPot +
         kOutputCap * kUpperBassCap * kBassFoot * kBassWiper + kOutputCap * kUpperBassCap * kBassFoot * kLoad -
         kOutputCap * kUpperBassCap * kBassWiper * kLowPot - kOutputCap * kUpperBassCap * kLoad * kLowPot -
         kOutputCap * kLowerBassCap * kBassFeed * kBassFoot - kOutputCap * kLowerBassCap * kBassFeed * kBassWiper -
         kOutputCap * kLowerBassCap * kBassFeed * kLoad - kOutputCap * kLowerBassCap * kBassFoot * kBassWiper -
         kOutputCap * kLowerBassCap * kBassFoot * kLoad - kOutputCap * kLowerBassCap * kBassFoot * kLowPot -
         kOutputCap * kLowerBassCap * kBassWiper * kLowPot - kOutputCap * kLowerBassCap * kLoad * kLowPot -
         kUpperBassCap * kLowerBassCap * kBassFeed * kLowPot - kUpperBassCap * kLowerBassCap * kBassFoot * kLowPot);
    // From the products of t[5][4] without trebleCap. With the listed parts the bracket is 1e-7 x
    // 124651 + 0.0094 = 0.0218651, and the term about -180387.
    t[6][5] = -kTrebleCap * (kHighPot * kHighPot) * kLowPot *
              (kOutputCap * kBassFeed - kOutputCap * kBassFoot + kOutputCap * kLowPot - kUpperBassCap * kBassFeed -
               kUpperBassCap * kBassFoot + kUpperBassCap * kLowPot + kLowerBassCap * kBassFeed +
               kLowerBassCap * kBassFoot + kLowerBassCap * kLowPot);
    // All products are positive, so the term is negative. upperBassCap without lowerBassCap goes
    // with bassFeed and never with bassFoot, and lowerBassCap without upperBassCap the other way
    // round: a shorted upper part leaves bassFeed alone above the wiper, a shorted lower part
    // leaves bassFoot alone below it. Only the pair of both bass capacitors has products with
    // either resistance.
    t[6][6] =
        -(kLowPot * kLowPot) *
        (kTrebleCap * kOutputCap * kBassWiper * kLoad + kTrebleCap * kOutputCap * kBassWiper * kHighPot +
         kTrebleCap * kOutputCap * kTrebleReturn * kLoad + kTrebleCap * kOutputCap * kTrebleReturn * kHighPot +
         kTrebleCap * kUpperBassCap * kBassFeed * kBassWiper + kTrebleCap * kUpperBassCap * kBassFeed * kTrebleReturn +
         kTrebleCap * kUpperBassCap * kBassWiper * kTrebleReturn + kTrebleCap * kUpperBassCap * kBassWiper * kHighPot +
         kTrebleCap * kUpperBassCap * kTrebleReturn * kHighPot + kTrebleCap * kLowerBassCap * kBassFoot * kBassWiper +
         kTrebleCap * kLowerBassCap * kBassFoot * kTrebleReturn +
         kTrebleCap * kLowerBassCap * kBassWiper * kTrebleReturn + kTrebleCap * kLowerBassCap * kBassWiper * kHighPot +
         kTrebleCap * kLowerBassCap * kTrebleReturn * kHighPot + kOutputCap * kUpperBassCap * kBassFeed * kBassWiper +
         kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn +
         kOutputCap * kUpperBassCap * kBassWiper * kTrebleReturn + kOutputCap * kUpperBassCap * kBassWiper * kLoad +
         kOutputCap * kUpperBassCap * kTrebleReturn * kLoad + kOutputCap * kLowerBassCap * kBassFoot * kBassWiper +
         kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn +
         kOutputCap * kLowerBassCap * kBassWiper * kTrebleReturn + kOutputCap * kLowerBassCap * kBassWiper * kLoad +
         kOutputCap * kLowerBassCap * kTrebleReturn * kLoad + kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper +
         kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleReturn +
         kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper +
         kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn);
    // No minus in front here, so the signs count as written. The trebleCap x outputCap group is
    // bassWiper + trebleReturn - load - highPot = 110000 - 720000 = -610000 Ohm, the l^2 partner
    // of the 610000 in t[6][4].
    t[6][7] = kHighPot * (kLowPot * kLowPot) *
              (kTrebleCap * kOutputCap * kBassWiper + kTrebleCap * kOutputCap * kTrebleReturn -
               kTrebleCap * kOutputCap * kLoad - kTrebleCap * kOutputCap * kHighPot -
               kTrebleCap * kUpperBassCap * kBassFeed + kTrebleCap * kUpperBassCap * kTrebleReturn -
               kTrebleCap * kUpperBassCap * kHighPot - kTrebleCap * kLowerBassCap * kBassFoot +
               kTrebleCap * kLowerBassCap * kTrebleReturn - kTrebleCap * kLowerBassCap * kHighPot -
               kOutputCap * kUpperBassCap * kBassFeed - kOutputCap * kUpperBassCap * kBassWiper -
               kOutputCap * kUpperBassCap * kLoad - kOutputCap * kLowerBassCap * kBassFoot -
               kOutputCap * kLowerBassCap * kBassWiper - kOutputCap * kLowerBassCap * kLoad -
               kUpperBassCap * kLowerBassCap * kBassFeed - kUpperBassCap * kLowerBassCap * kBassFoot);
    // Two negative factors, one from l^2 and one from h^2, make it positive: 82.5 x 1e10 x 194 nF
    // = 160050, where 82.5 is trebleCap x highPot^2. The treble capacitor is not in the sum, since
    // it is already the factor that brought h^2.
    t[6][8] = kTrebleCap * (kHighPot * kHighPot) * (kLowPot * kLowPot) * (kOutputCap + kUpperBassCap + kLowerBassCap);
    // denominator s^3
    t[7][0] = kTrebleCap * kOutputCap * kUpperBassCap * kLowPot *
              (kBassFeed * kBassFoot * kBassWiper * kLoad + kBassFeed * kBassFoot * kBassWiper * kHighPot +
               kBassFeed * kBassFoot * kTrebleReturn * kLoad + kBassFeed * kBassFoot * kTrebleReturn * kHighPot +
               kBassFeed * kBassWiper * kTrebleReturn * kLoad + kBassFeed * kBassWiper * kTrebleReturn * kHighPot +
               kBassFeed * kBassWiper * kLoad * kHighPot + kBassFeed * kTrebleReturn * kLoad * kHighPot +
               kBassFoot * kBassWiper * kTrebleReturn * kLoad + kBassFoot * kBassWiper * kTrebleReturn * kHighPot +
               kBassFoot * kBassWiper * kLoad * kHighPot + kBassFoot * kTrebleReturn * kLoad * kHighPot);
    // The signs depend on the parts' sizes, not on the form alone. With the listed values the
    // products with highPot outweigh the rest, the bracket is negative, and the minus in front
    // makes the term positive.
    t[7][1] =
        -kTrebleCap * kOutputCap * kUpperBassCap * kHighPot * kLowPot *
        (kBassFeed * kBassFoot * kBassWiper + kBassFeed * kBassFoot * kTrebleReturn - kBassFeed * kBassFoot * kLoad -
         kBassFeed * kBassFoot * kHighPot + kBassFeed * kBassWiper * kTrebleReturn - kBassFeed * kBassWiper * kHighPot +
         kBassFeed * kTrebleReturn * kLoad - kBassFeed * kLoad * kHighPot + kBassFoot * kBassWiper * kTrebleReturn -
         kBassFoot * kBassWiper * kHighPot + kBassFoot * kTrebleReturn * kLoad - kBassFoot * kLoad * kHighPot);
    // From the outputCap x upperBassCap products of t[6][1]. lowPot stands outside the bracket
    // alone, because with low at 0 and the upper capacitor conducting the track is bridged from
    // end to end.
    t[7][2] = -kTrebleCap * kOutputCap * kUpperBassCap * (kHighPot * kHighPot) * kLowPot *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    // The long minus in front covers everything. The twelve trebleCap x outputCap x upperBassCap
    // products without lowPot are the bracket of t[7][0], so they enter as -t[7][0]; those with
    // lowPot, and all that hold lowerBassCap, carry a minus inside and add to the term. Splitting
    // the bracket without turning these signs would change the network.
    t[7][3] =
        -kLowPot * (kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kBassWiper * kLoad +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kBassWiper * kHighPot +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleReturn * kLoad +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleReturn * kHighPot +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleReturn * kLoad +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleReturn * kHighPot +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLoad * kHighPot -
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLoad * kLowPot -
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kHighPot * kLowPot +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLoad * kHighPot -
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLoad * kLowPot -
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kHighPot * kLowPot +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleReturn * kLoad +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleReturn * kHighPot +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kLoad * kHighPot +
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kTrebleReturn * kLoad * kHighPot -
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleReturn * kLoad * kLowPot -
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleReturn * kHighPot * kLowPot -
                    kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kLoad * kHighPot * kLowPot -
                    kTrebleCap * kOutputCap * kUpperBassCap * kTrebleReturn * kLoad * kHighPot * kLowPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper * kLoad -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper * kHighPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn * kLoad -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn * kHighPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn * kLoad -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn * kHighPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kLoad * kHighPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kTrebleReturn * kLoad * kHighPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn * kLoad -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn * kHighPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad * kHighPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad * kLowPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot * kLowPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLoad * kHighPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLoad * kLowPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kHighPot * kLowPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleReturn * kLoad * kLowPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleReturn * kHighPot * kLowPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kLoad * kHighPot * kLowPot -
                    kTrebleCap * kOutputCap * kLowerBassCap * kTrebleReturn * kLoad * kHighPot * kLowPot -
                    kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper * kLowPot -
                    kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn * kLowPot -
                    kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn * kLowPot -
                    kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kHighPot * kLowPot -
                    kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleReturn * kHighPot * kLowPot -
                    kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn * kLowPot -
                    kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot * kLowPot -
                    kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn * kHighPot * kLowPot -
                    kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper * kLowPot -
                    kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn * kLowPot -
                    kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn * kLowPot -
                    kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kLoad * kLowPot -
                    kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleReturn * kLoad * kLowPot -
                    kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn * kLowPot -
                    kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad * kLowPot -
                    kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLoad * kLowPot);
    // Its first group, trebleCap x outputCap x upperBassCap without lowPot inside the bracket, is
    // exactly -t[7][1]. The outputCap x upperBassCap x lowerBassCap products at the end are the
    // ones without trebleCap; all are positive, and t[8][5] is made from them.
    t[7][4] = kHighPot * kLowPot *
              (kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kBassWiper +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kTrebleReturn -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kLoad -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassFoot * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kTrebleReturn -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kHighPot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLowPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLoad -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLowPot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kLoad * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kLoad * kLowPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kHighPot * kLowPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kTrebleReturn -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kBassWiper * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kTrebleReturn * kLoad -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFoot * kLoad * kHighPot -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleReturn * kLowPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kHighPot * kLowPot -
               kTrebleCap * kOutputCap * kUpperBassCap * kTrebleReturn * kLoad * kLowPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kLoad * kHighPot * kLowPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kLoad +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassFoot * kHighPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kBassWiper * kHighPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kTrebleReturn * kLoad +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFeed * kLoad * kHighPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLoad -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLowPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kLoad * kHighPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kLoad * kLowPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kHighPot * kLowPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleReturn * kLowPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kHighPot * kLowPot -
               kTrebleCap * kOutputCap * kLowerBassCap * kTrebleReturn * kLoad * kLowPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kLoad * kHighPot * kLowPot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kLowPot -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleReturn * kLowPot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kHighPot * kLowPot -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLowPot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kHighPot * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kLoad * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLowPot +
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kLoad * kLowPot);
    // From the products of t[6][4] without trebleCap. That term has a minus in front and the h^2
    // rule brings another, so the bracket is taken over with its signs unchanged and the term
    // starts positive.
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
    // The signs are uniform: every product is positive under one minus. The groups that hold both
    // bass capacitors are the exact opposite of those in t[7][3], so at low = 1 they disappear and
    // only the products with lowerBassCap alone are left of the row's bass terms.
    t[7][6] =
        -(kLowPot * kLowPot) * (kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kLoad +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper * kHighPot +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kLoad +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn * kHighPot +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleReturn * kLoad +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleReturn * kHighPot +
                                kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kLoad * kHighPot +
                                kTrebleCap * kOutputCap * kUpperBassCap * kTrebleReturn * kLoad * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLoad +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleReturn * kLoad +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleReturn * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kLoad * kHighPot +
                                kTrebleCap * kOutputCap * kLowerBassCap * kTrebleReturn * kLoad * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleReturn * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kHighPot +
                                kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn * kHighPot +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kBassWiper +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot * kTrebleReturn +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kTrebleReturn +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper * kLoad +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleReturn * kLoad +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kTrebleReturn +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper * kLoad +
                                kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn * kLoad);
    // As in t[6][7] the signs are as written. Again bassFeed goes with upperBassCap and bassFoot
    // with lowerBassCap while just one of the two is present; the products with both have bassFeed
    // and bassFoot, and cancel against t[7][4] at low = 1.
    t[7][7] = kHighPot * (kLowPot * kLowPot) *
              (kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kBassWiper +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kTrebleReturn -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kLoad -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassFeed * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kTrebleReturn -
               kTrebleCap * kOutputCap * kUpperBassCap * kBassWiper * kHighPot +
               kTrebleCap * kOutputCap * kUpperBassCap * kTrebleReturn * kLoad -
               kTrebleCap * kOutputCap * kUpperBassCap * kLoad * kHighPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kBassWiper +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kTrebleReturn -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kLoad -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassFoot * kHighPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kTrebleReturn -
               kTrebleCap * kOutputCap * kLowerBassCap * kBassWiper * kHighPot +
               kTrebleCap * kOutputCap * kLowerBassCap * kTrebleReturn * kLoad -
               kTrebleCap * kOutputCap * kLowerBassCap * kLoad * kHighPot -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kTrebleReturn -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFeed * kHighPot +
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kTrebleReturn -
               kTrebleCap * kUpperBassCap * kLowerBassCap * kBassFoot * kHighPot -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassFoot -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kBassWiper -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFeed * kLoad -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kBassWiper -
               kOutputCap * kUpperBassCap * kLowerBassCap * kBassFoot * kLoad);
    // Positive in every product. With the listed parts it is 8.25e11 x (1.5831e-9 + 1.4672e-9 +
    // 6.41e-11), about 2569, the three figures being the outputCap x upperBassCap, outputCap x
    // lowerBassCap and upperBassCap x lowerBassCap shares.
    t[7][8] = kTrebleCap * (kHighPot * kHighPot) * (kLowPot * kLowPot) *
              (kOutputCap * kUpperBassCap * kBassFeed + kOutputCap * kUpperBassCap * kBassWiper +
               kOutputCap * kUpperBassCap * kLoad + kOutputCap * kLowerBassCap * kBassFoot +
               kOutputCap * kLowerBassCap * kBassWiper + kOutputCap * kLowerBassCap * kLoad +
               kUpperBassCap * kLowerBassCap * kBassFeed + kUpperBassCap * kLowerBassCap * kBassFoot);
    // denominator s^4
    t[8][3] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot * kBassWiper * kLoad + kBassFeed * kBassFoot * kBassWiper * kHighPot +
               kBassFeed * kBassFoot * kTrebleReturn * kLoad + kBassFeed * kBassFoot * kTrebleReturn * kHighPot +
               kBassFeed * kBassWiper * kTrebleReturn * kLoad + kBassFeed * kBassWiper * kTrebleReturn * kHighPot +
               kBassFeed * kBassWiper * kLoad * kHighPot + kBassFeed * kTrebleReturn * kLoad * kHighPot +
               kBassFoot * kBassWiper * kTrebleReturn * kLoad + kBassFoot * kBassWiper * kTrebleReturn * kHighPot +
               kBassFoot * kBassWiper * kLoad * kHighPot + kBassFoot * kTrebleReturn * kLoad * kHighPot);
    // As in the numerator, this is the s^3 term without l, t[7][1], times lowerBassCap x lowPot =
    // 0.0047. The two brackets are the same and must stay so.
    t[8][4] =
        -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kHighPot * (kLowPot * kLowPot) *
        (kBassFeed * kBassFoot * kBassWiper + kBassFeed * kBassFoot * kTrebleReturn - kBassFeed * kBassFoot * kLoad -
         kBassFeed * kBassFoot * kHighPot + kBassFeed * kBassWiper * kTrebleReturn - kBassFeed * kBassWiper * kHighPot +
         kBassFeed * kTrebleReturn * kLoad - kBassFeed * kLoad * kHighPot + kBassFoot * kBassWiper * kTrebleReturn -
         kBassFoot * kBassWiper * kHighPot + kBassFoot * kTrebleReturn * kLoad - kBassFoot * kLoad * kHighPot);
    // t[7][2] times 0.0047. The five resistance products are what is left between input, output
    // node and ground when both halves of the low pot are bridged.
    t[8][5] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * (kHighPot * kHighPot) * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    // The exact negative of t[8][3]. With the columns without l at 0, the s^4 coefficient of D is
    // 0 at low = 0 and at low = 1, just as in N. The network is then of third order, so code that
    // uses the rows cannot divide by this coefficient at the ends of the low pot.
    t[8][6] = -kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot * kBassWiper * kLoad + kBassFeed * kBassFoot * kBassWiper * kHighPot +
               kBassFeed * kBassFoot * kTrebleReturn * kLoad + kBassFeed * kBassFoot * kTrebleReturn * kHighPot +
               kBassFeed * kBassWiper * kTrebleReturn * kLoad + kBassFeed * kBassWiper * kTrebleReturn * kHighPot +
               kBassFeed * kBassWiper * kLoad * kHighPot + kBassFeed * kTrebleReturn * kLoad * kHighPot +
               kBassFoot * kBassWiper * kTrebleReturn * kLoad + kBassFoot * kBassWiper * kTrebleReturn * kHighPot +
               kBassFoot * kBassWiper * kLoad * kHighPot + kBassFoot * kTrebleReturn * kLoad * kHighPot);
    // The exact negative of t[8][4]; the minus signs inside the bracket are the same in both, only
    // the one in front differs.
    t[8][7] =
        kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * kHighPot * (kLowPot * kLowPot) *
        (kBassFeed * kBassFoot * kBassWiper + kBassFeed * kBassFoot * kTrebleReturn - kBassFeed * kBassFoot * kLoad -
         kBassFeed * kBassFoot * kHighPot + kBassFeed * kBassWiper * kTrebleReturn - kBassFeed * kBassWiper * kHighPot +
         kBassFeed * kTrebleReturn * kLoad - kBassFeed * kLoad * kHighPot + kBassFoot * kBassWiper * kTrebleReturn -
         kBassFoot * kBassWiper * kHighPot + kBassFoot * kTrebleReturn * kLoad - kBassFoot * kLoad * kHighPot);
    // The exact negative of t[8][5]. Between the ends of the low pot the s^4 rows of N and D give
    // the gain at the highest frequencies: about 0.1 at high = 0 and exactly 1 at high = 1, where
    // the output node is joined to the input through the treble capacitor. That pair of values is
    // a good test of both rows after an edit.
    t[8][8] = kTrebleCap * kOutputCap * kUpperBassCap * kLowerBassCap * (kHighPot * kHighPot) * (kLowPot * kLowPot) *
              (kBassFeed * kBassFoot + kBassFeed * kBassWiper + kBassFeed * kLoad + kBassFoot * kBassWiper +
               kBassFoot * kLoad);
    // Nothing is checked on the way: a part given as 0 simply makes its products 0, and no
    // division can fail. Near the pot ends large terms of opposite sign cancel within a row, which
    // is a reason to keep the table in double when it is weighted with the positions.
    return t;
}

} // namespace tube_driver
