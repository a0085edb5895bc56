/*
 * Checks the coupling corner constants of fifteen power amps against literal coefficients, one
 * table row per amp, so a change to a corner, to an oversampling factor in a row or to the shared
 * formula shows up as a failed comparison.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tables/PowerAmpCouplingConstants.h"

// Every tube stage of a power amp couples at the amp's corner, at the amp's oversampled rate; each
// coefficient is the float its figure gives back, to the bit.
TEST(PowerAmpCoupling, EachAmpsCornersGiveItsStageCoefficients) {
    // A row holds one expected value for all its corners, so it fits only an amp whose listed
    // stages share a coefficient.
    struct Amp {
        const char* name;
        std::vector<float> corners;
        // Multiplies the 44100 Hz base rate: 3 means the stages run at 132300 Hz.
        int oversampling;
        float expected; // at 44100 Hz
    };
    // The figures agree with exp(-2 pi corner / (oversampling x 44100)): Quenby's 50 Hz at 4x
    // gives exp(-0.00178096) = 0.9982206. Only the ratio of corner to rate counts, so 30 Hz at 3x
    // and 40 Hz at 4x both give 0.9985763.
    const Amp amps[] = {
        {"Dorrick59",
         {tables::dorrick59::kStage1CouplingHz, tables::dorrick59::kStage2CouplingHz,
          tables::dorrick59::kStage3CouplingHz, tables::dorrick59::kStage4CouplingHz},
         3,
         0.9985763f},
        {"Wrennet57", {tables::wrennet57::kStage1CouplingHz}, 5, 0.99943024f},
        {"DR103", {tables::dr103::kStage1CouplingHz, tables::dr103::kStage2CouplingHz}, 4, 0.9987541f},
        {"Sablin57", {tables::sablin57::kStage1CouplingHz, tables::sablin57::kStage4CouplingHz}, 3, 0.9995252f},
        {"Sablin65", {tables::sablin65::kStage1CouplingHz, tables::sablin65::kStage4CouplingHz}, 3, 0.9966811f},
        {"Morvel65", {tables::morvel65::kStage1CouplingHz, tables::morvel65::kStage4CouplingHz}, 3, 0.9966811f},
        {"Kdz3", {tables::kdz3::kStage1CouplingHz, tables::kdz3::kStage2CouplingHz}, 4, 0.9985763f},
        {"Jcm800", {tables::jcm800::kStage1CouplingHz, tables::jcm800::kStage2CouplingHz}, 4, 0.9975098f},
        {"Or120", {tables::or120::kStage1CouplingHz, tables::or120::kStage2CouplingHz}, 4, 0.99964386f},
        {"Plexi87", {tables::plexi87::kStage1CouplingHz, tables::plexi87::kStage2CouplingHz}, 4, 0.9992879f},
        {"Kelderan65", {tables::kelderan65::kStage1CouplingHz, tables::kelderan65::kStage4CouplingHz}, 3, 0.9990506f},
        {"Rect2", {tables::rect2::kStage1CouplingHz, tables::rect2::kStage2CouplingHz}, 4, 0.99786514f},
        {"Silvertone", {tables::silvertone::kStage1CouplingHz, tables::silvertone::kStage4CouplingHz}, 3, 0.9995252f},
        {"Quenby", {tables::quenby::kStage1CouplingHz, tables::quenby::kStage2CouplingHz}, 4, 0.9982206f},
        {"Morvel57", {tables::morvel57::kStage1CouplingHz, tables::morvel57::kStage4CouplingHz}, 3, 0.9995252f},
    };
    for (const Amp& amp : amps) {
        // An empty corner list would pass with nothing compared.
        for (float corner : amp.corners) {
            // Exact equality, with no tolerance: even rounding the formula's steps differently can
            // fail a row.
            EXPECT_EQ(tables::couplingCoefficient(corner, 44100.0f, amp.oversampling), amp.expected) << amp.name;
        }
    }
}
