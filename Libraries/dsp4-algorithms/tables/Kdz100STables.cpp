/*
 * Holds the channels' knob-dependent filter settings, gains and pot tapers as constant arrays,
 * ready before any start-up code runs. The gain, frequency and Q of one filter sit in separate
 * arrays joined by the knob index, so an edit to one entry has to be weighed against its partners
 * at the same index. An array given too few values still compiles and is filled up with zeros,
 * which would leave a Q or frequency of 0 at the top of the knob.
 */
#include "tables/Kdz100STables.h"

namespace tables {

// clang-format off
constexpr Kdz100SSchedule kKdz100SPresenceBellGainDb{-3.0f, -2.95f, -2.9f, -2.85f, -2.75f, -2.6f, -2.55f, -2.1f, -1.1f, 1.2f, 5.1f};
// The bell is broadest, Q 0.1, at knob 0.9, where its gain has just turned from a cut of 1.1 dB to
// a boost of 1.2 dB.
constexpr Kdz100SSchedule kKdz100SPresenceBellQ{0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.22f, 0.22f, 0.1f, 0.25f};
// Cut turns into boost between knobs 0.5 and 0.6. The -7.6 dB at knob 0 is a factor of about
// 0.417.
constexpr Kdz100SSchedule kKdz100SResonanceShelfGainDb{-7.6f, -7.5f, -4.0f, -2.2f, -0.85f, -0.3f, 0.2f, 0.9f, 2.1f, 2.15f, 3.16f};
// The corner halves from 120 to 60 Hz between knobs 0.1 and 0.2, in step with the cut easing from
// 7.5 to 4 dB.
constexpr Kdz100SSchedule kKdz100SResonanceShelfFreq{120.0f, 120.0f, 60.0f, 60.0f, 85.0f, 85.0f, 85.0f, 85.0f, 85.0f, 85.0f, 85.0f};
constexpr Kdz100SSchedule kKdz100SResonanceShelfQ{0.22f, 0.22f, 0.22f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
// At 0 dB up to knob 0.3, so the bell's centre and Q do not matter at those entries.
constexpr Kdz100SSchedule kKdz100SResonanceBellGainDb{0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.3f, 0.4f, 0.6f, 1.0f, 1.0f, 1.0f};
constexpr Kdz100SSchedule kKdz100SResonanceBellFreq{300.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f, 200.0f, 200.0f, 170.0f, 170.0f, 170.0f};
constexpr Kdz100SSchedule kKdz100SResonanceBellQ{0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.6f, 0.6f, 0.6f};

// Idle up to knob 0.8. Its Q drops from 0.6 to 0.13 at 0.9, the same entry where the boost begins.
constexpr Kdz100SSchedule kKdz100SRedBellAGainDb{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.5f, 6.3f};
constexpr Kdz100SSchedule kKdz100SRedBellAQ{0.18f, 0.18f, 0.18f, 0.18f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.13f, 0.19f};
constexpr Kdz100SSchedule kKdz100SRedBellBGainDb{1.0f, 1.0f, 1.0f, 0.9f, 0.85f, 0.8f, 0.7f, 0.6f, 0.2f, 0.9f, 1.5f};
// Climbs to 1.61 dB at knob 0.8 and returns to 0 at 0.9, where bell A takes over with 3.5 dB.
constexpr Kdz100SSchedule kKdz100SRedShelfGainDb{0.0f, 0.0f, 0.0f, 0.1f, 0.22f, 0.35f, 0.5f, 0.74f, 1.61f, 0.0f, 0.0f};
constexpr Kdz100SSchedule kKdz100SRedShelfQ{0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.6f, 0.6f, 0.6f};
constexpr Kdz100SSchedule kKdz100SRedBellCGainDb{-1.85f, -1.85f, 1.7f, 2.11f, 2.5f, 2.85f, 3.2f, 3.67f, 4.14f, 4.2f, 4.2f};
// Entries 0 and 1 belong to a cut far down at 17 and 15.5 Hz. From entry 2 the same bell is a
// boost that slides from 325 down to 119 Hz, so gain, centre and Q all switch at that entry.
constexpr Kdz100SSchedule kKdz100SRedBellCFreq{17.0f, 15.5f, 325.0f, 269.0f, 211.0f, 192.0f, 165.0f, 142.0f, 120.0f, 119.0f, 119.0f};
constexpr Kdz100SSchedule kKdz100SRedBellCQ{0.15f, 0.15f, 0.28f, 0.28f, 0.25f, 0.28f, 0.25f, 0.25f, 0.24f, 0.235f, 0.235f};
constexpr Kdz100SSchedule kKdz100SRedBellDGainDb{0.0f, 0.0f, 0.25f, 0.68f, 0.72f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f};
constexpr Kdz100SSchedule kKdz100SRedBellDFreq{63.0f, 63.0f, 63.0f, 45.0f, 38.0f, 31.0f, 31.0f, 31.0f, 31.0f, 31.0f, 31.0f};

constexpr Kdz100SSchedule kKdz100SBlueBassTaper{0.02f, 0.03f, 0.05f, 0.14f, 0.185f, 0.23f, 0.28f, 0.515f, 0.9f, 0.98f, 0.9999f};
constexpr Kdz100SSchedule kKdz100SBlueMidTaper{0.05f, 0.105f, 0.25f, 0.36f, 0.47f, 0.55f, 0.65f, 0.78f, 0.925f, 0.96f, 0.9999f};
constexpr Kdz100SSchedule kKdz100SBlueTrebleTaper{0.00001f, 0.005f, 0.13f, 0.25f, 0.36f, 0.47f, 0.58f, 0.69f, 0.81f, 0.93f, 0.99999f};
constexpr Kdz100SSchedule kKdz100SBlueTreblePeakDb{-1.5f, -0.94f, -0.98f, -0.72f, -0.46f, 0.3f, 0.0f, 0.2f, 0.4f, 0.6f, 0.0f};
// A factor, not dB: about -81.5 dB at knob 0, so not full silence, and about -0.2 dB at knob 1.
constexpr Kdz100SSchedule kKdz100SBlueVolumeTaper{0.0000837209f, 0.027508f, 0.047573f, 0.13139f, 0.20518f, 0.28026f,
                                                  0.35275f, 0.45955f, 0.62136f, 0.82848f, 0.97735f};

// Rises from -80 dB to about -16.8 dB while the shelf boost below falls from 19.5 to 0 dB, so the
// voicing flattens as the gain goes up.
constexpr Kdz100SSchedule kKdz100SBlueStageGain{0.0001f, 0.0029405f, 0.0057111f, 0.021386f, 0.041585f, 0.05166f,
                                                0.069568f, 0.089153f, 0.11589f, 0.13594f, 0.145f};
constexpr Kdz100SSchedule kKdz100SBlueShelfFreq{1200.0f, 1200.0f, 1200.0f, 800.0f, 800.0f, 600.0f, 600.0f, 600.0f, 650.0f, 740.0f, 750.0f};
constexpr Kdz100SSchedule kKdz100SBlueShelfGainDb{19.5f, 18.0f, 18.0f, 13.5f, 10.1f, 8.75f, 6.9f, 5.2f, 3.1f, 1.8f, 0.0f};
constexpr Kdz100SSchedule kKdz100SBlueShelfQ{0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.42f, 0.5f};
// The corner climbs with gain, from 140 to 260 Hz, and thins the lows at high settings.
constexpr Kdz100SSchedule kKdz100SBlueHighPassFreq{140.0f, 140.0f, 140.0f, 140.0f, 200.0f, 200.0f, 220.0f, 220.0f, 240.0f, 240.0f, 260.0f};
constexpr Kdz100SSchedule kKdz100SBlueBellFreq{500.0f, 500.0f, 650.0f, 650.0f, 675.0f, 675.0f, 675.0f, 675.0f, 650.0f, 650.0f, 675.0f};
constexpr Kdz100SSchedule kKdz100SBlueBellGainDb{4.2f, 4.2f, 4.2f, 2.3f, 2.1f, 2.2f, 2.2f, 2.2f, 2.4f, 2.6f, 2.4f};
constexpr Kdz100SSchedule kKdz100SBlueBellQ{0.46f, 0.46f, 0.5f, 0.5f, 0.6f, 0.6f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f};
// The steepest step is from knob 0.8 to 0.9, where the position goes from 0.38 to 0.75.
constexpr Kdz100SSchedule kKdz100SGreenBassTaper{0.0004f, 0.001f, 0.01f, 0.045f, 0.105f, 0.15f, 0.17f, 0.25f, 0.38f, 0.75f, 0.999f};
constexpr Kdz100SSchedule kKdz100SGreenMidTaper{0.0081f, 0.115f, 0.21f, 0.37f, 0.45f, 0.58f, 0.65f, 0.72f, 0.87f, 0.95f, 0.9999f};
constexpr Kdz100SSchedule kKdz100SGreenTrebleTaper{0.0009f, 0.06f, 0.15f, 0.28f, 0.39f, 0.57f, 0.65f, 0.73f, 0.82f, 0.9f, 0.9999f};
constexpr Kdz100SSchedule kKdz100SGreenVolumeTaper{0.00021f, 0.023842202f, 0.043132395f, 0.11334944f, 0.18316667f, 0.2554351f,
                                                   0.31801853f, 0.41474742f, 0.5756235f, 0.77614397f, 0.92039615f};
// With the -21 dB trim, a factor of about 0.0891, full gain comes to 0.9606 x 0.0891 = 0.0856.
constexpr Kdz100SSchedule kKdz100SGreenGainTaper{0.0032450675f, 0.019470405f, 0.040563345f, 0.12331256f, 0.20606178f,
                                                 0.2823209f, 0.36182502f, 0.49487278f, 0.66523886f, 0.8615654f, 0.96057117f};
// Ends at 0.6, so this pot does not reach the far end of its network, unlike the Blue and Green
// bass.
constexpr Kdz100SSchedule kKdz100SRedBassTaper{0.00001f, 0.019f, 0.045f, 0.11f, 0.145f, 0.19f, 0.27f, 0.36f, 0.49f, 0.55f, 0.6f};
constexpr Kdz100SSchedule kKdz100SRedMidTaper{0.04f, 0.11f, 0.26f, 0.355f, 0.465f, 0.55f, 0.655f, 0.75f, 0.84f, 0.91f, 0.9999f};
constexpr Kdz100SSchedule kKdz100SRedTrebleTaper{0.0001f, 0.05f, 0.165f, 0.32f, 0.365f, 0.5f, 0.57f, 0.7f, 0.81f, 0.94f, 0.95f};
// The top entry, 1.1873, is a boost of about 1.5 dB, so later stages cannot count on this factor
// staying at or below 1.
constexpr Kdz100SSchedule kKdz100SRedVolumeTaper{0.011f, 0.028f, 0.0714f, 0.1988f, 0.3389f, 0.4699f, 0.5361f, 0.6325f, 0.8012f, 1.0226f, 1.1873f};
constexpr Kdz100SSchedule kKdz100SRedStageGain{0.00005618f, 0.00095f, 0.0027f, 0.008f, 0.0125f, 0.0165f, 0.025f, 0.0515f, 0.0732f, 0.0856f, 0.1137f};
constexpr Kdz100SSchedule kKdz100SRedShelfFreq{1350.0f, 1350.0f, 1050.0f, 1050.0f, 1050.0f, 950.0f, 1400.0f, 1700.0f, 1700.0f, 2000.0f, 2000.0f};
// At knob 0 the 26 dB offsets part of a stage gain of about -85 dB. At knob 1 the shelf turns into
// a slight cut.
constexpr Kdz100SSchedule kKdz100SRedVoicingShelfGainDb{26.0f, 26.0f, 21.0f, 17.5f, 15.0f, 13.8f, 11.5f, 6.55f, 3.05f, 1.75f, -0.75f};
constexpr Kdz100SSchedule kKdz100SRedVoicingShelfQ{0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.37f, 0.35f, 0.36f, 0.42f, 0.4f};
// Unlike the Blue corner, this one is highest in the middle, 445 Hz from knob 0.2 to 0.7, and
// falls to 220 Hz at the top.
constexpr Kdz100SSchedule kKdz100SRedHighPassFreq{300.0f, 300.0f, 445.0f, 445.0f, 445.0f, 445.0f, 445.0f, 445.0f, 290.0f, 220.0f, 220.0f};
constexpr Kdz100SSchedule kKdz100SRedOutputResonanceGainDb{0.0f, 0.0f, 0.890163f, 2.617615f, 2.976741f, 3.023441f,
                                                           3.652541f, 4.899109f, 5.738472f, 6.415423f, 6.50016f};
constexpr Kdz100SSchedule kKdz100SRedOutputShelfGainDb{0.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.3f, 3.15f, 4.5f, 9.0f};
// The corner falls to 10 kHz from knob 0.8 on, so the rise to 9 dB at full Presence reaches well
// below the 19 kHz of the lower settings.
constexpr Kdz100SSchedule kKdz100SRedOutputShelfFreq{19000.0f, 19000.0f, 19000.0f, 19000.0f, 19000.0f, 19000.0f,
                                                     19000.0f, 17000.0f, 10000.0f, 10000.0f, 10000.0f};
// Widens to 0.3 at the same entry where the corner reaches 10 kHz. At knob 1 the top bell adds its
// 6 dB to this shelf.
constexpr Kdz100SSchedule kKdz100SRedOutputShelfQ{0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.3f, 0.3f, 0.3f};
constexpr Kdz100SSchedule kKdz100SRedOutputTopBellGainDb{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 6.0f};
// clang-format on

} // namespace tables
