/*
 * Turns 6 x 6 node tables of filter settings into 5 x 5 grids of bilinear cells, one grid for each
 * setting of the volume network, and holds the smaller knob tapers beside them. Nodes become cells
 * at compile time, and a few output-gain cells are then overwritten with stored values. At
 * start-up nestedCells turns the finished cells into the nested vectors that the header exports. A
 * cell gives c0 + c1 bright + c2 normal + c3 bright normal with the knob values themselves, not
 * offsets into the cell, so c0 is the plane's value extended back to both knobs at 0.
 */
#include "tables/JTM45Tables.h"

namespace tables {
namespace {

// Node values, rows NormalVolume 0, 0.2, ..., 1, columns BrightVolume 0, 0.2, ..., 1. The cells are formed
// from them at compile time.
// clang-format off

// Linear factors 10^(dB/20) of the design levels in dB, to full double precision.
constexpr double kVolNetGainNodes[6][6] = {
    {4.216965034285822e-06, 0.029546088884793386, 0.055462571295791074, 0.10990058394325211, 0.5591135275705601, 0.8231898369213964},
    {0.04430982144892989, 0.07302978128733652, 0.10495424286523226, 0.15417004529495595, 0.6471426157485831, 0.9120108393559098},
    {0.0939723310564638, 0.12008810730146716, 0.16106456351782708, 0.2058258890542055, 0.6950243175887968, 1.0139113857366795},
    {0.13197753117071157, 0.16500610013202277, 0.21232444620002192, 0.28183829312644537, 0.7925013304804718, 1.075226600392726},
    {0.576102818559856, 0.6894455931709226, 0.7071312006813011, 0.7682454556792668, 1.3152248321922384, 1.6788040181225603},
    {1.1748975549395295, 1.3489628825916535, 1.4028137045619582, 1.5031419660900223, 1.9453600816226628, 2.1702012035683533},
};
// Blended linearly in Hz, not in octaves: at NormalVolume 0.2, halfway between the nodes 8800 and
// 1250, the corner is 5025 Hz, where a geometric mean would give about 3317 Hz.
constexpr double kVolNetHighShelf1FreqNodes[6][6] = {
    {3050.0, 3260.0, 3090.0, 2350.0, 1900.0, 1900.0},
    {8800.0, 1250.0, 2400.0, 3500.0, 2600.0, 2600.0},
    {7500.0, 2800.0, 1400.0, 1400.0, 2100.0, 2000.0},
    {7900.0, 3000.0, 2000.0, 1650.0, 2100.0, 2000.0},
    {6710.0, 800.0, 800.0, 300.0, 300.0, 800.0},
    {6950.0, 800.0, 1200.0, 1000.0, 1000.0, 1000.0},
};
// These gains are blended in dB, unlike the output gain, which is blended as a factor. At
// NormalVolume 0 and BrightVolume 0.1 the result is (0 + 13.2) / 2 = 6.6 dB.
constexpr double kVolNetHighShelf1GainNodes[6][6] = {
    {0.0, 13.2, 10.8, 7.4, 0.0, 0.8},
    {-26.0, -1.4, -0.8, 3.5, 0.0, 0.0},
    {-26.7, -10.8, -3.6, -1.9, 1.3, 1.2},
    {-28.5, -13.2, -6.5, -3.5, 0.0, 0.0},
    {-40.0, 3.4, 4.8, 1.9, 1.0, -1.2},
    {-41.0, 1.2, 1.0, 0.5, 0.0, 0.0},
};
// The Q beside a 0 dB node still matters: away from that node the gain leaves 0 at once, and the
// blend there uses this value.
constexpr double kVolNetHighShelf1QNodes[6][6] = {
    {3.1, 1.75, 1.9, 2.1, 2.1, 2.1},
    {2.4, 3.5, 2.5, 2.57, 1.48, 1.48},
    {2.18, 3.0, 2.1, 2.1, 1.48, 1.08},
    {2.55, 3.0, 2.8, 1.9, 1.48, 1.08},
    {3.28, 2.8, 2.2, 2.6, 2.6, 2.6},
    {3.45, 2.8, 2.9, 2.9, 2.6, 2.6},
};
// Within a cell the blend stays between its lowest and highest node, so knobs in 0 to 1 keep this
// corner within 2700 to 18000 Hz.
constexpr double kVolNetHighShelf2FreqNodes[6][6] = {
    {18000.0, 18000.0, 18000.0, 14500.0, 7500.0, 7800.0},
    {18000.0, 7400.0, 5050.0, 16000.0, 7500.0, 8200.0},
    {9000.0, 6800.0, 6000.0, 5600.0, 5900.0, 5900.0},
    {9000.0, 7900.0, 6850.0, 4200.0, 6000.0, 6800.0},
    {9000.0, 9500.0, 8420.0, 9420.0, 6000.0, 6820.0},
    {9000.0, 12000.0, 11800.0, 10000.0, 3500.0, 2700.0},
};
// The first column is 0 throughout, so with BrightVolume at 0 this shelf has no gain at any
// NormalVolume; c0 and c2 of those cells are 0.
constexpr double kVolNetHighShelf2GainNodes[6][6] = {
    {0.0, 0.0, -2.0, -2.8, -8.6, -7.2},
    {0.0, 5.8, 5.3, -2.1, -10.5, -7.7},
    {0.0, 10.4, 4.3, 2.2, -12.0, -9.5},
    {0.0, 9.5, 4.2, 1.2, -12.5, -9.4},
    {0.0, -13.9, -11.0, -12.8, -17.4, -10.85},
    {0.0, -20.4, -21.2, -19.65, -20.2, -13.7},
};
// Runs from 1.3 to 3.8; positive nodes keep the blended Q positive for knobs in range.
constexpr double kVolNetHighShelf2QNodes[6][6] = {
    {2.0, 2.0, 2.0, 1.9, 1.5, 1.3},
    {2.0, 3.2, 3.1, 2.2, 1.4, 1.3},
    {2.0, 3.0, 3.0, 2.8, 1.6, 1.3},
    {2.0, 3.8, 3.8, 3.0, 1.6, 1.3},
    {2.0, 1.8, 3.0, 2.8, 1.8, 1.8},
    {2.0, 2.1, 2.1, 2.1, 2.98, 2.42},
};
// Constant at 20 Hz up to NormalVolume 0.6: the cells there have c0 = 20 and zero slopes. The
// corner moves only near the nodes of 22 and 25 Hz.
constexpr double kVolNetLowShelfFreqNodes[6][6] = {
    {20.0, 20.0, 20.0, 20.0, 20.0, 20.0},
    {20.0, 20.0, 20.0, 20.0, 20.0, 20.0},
    {20.0, 20.0, 20.0, 20.0, 20.0, 20.0},
    {20.0, 20.0, 20.0, 20.0, 20.0, 20.0},
    {20.0, 20.0, 20.0, 20.0, 25.0, 20.0},
    {20.0, 22.0, 22.0, 22.0, 25.0, 25.0},
};
// The one boost is 0.5 dB at the node (0.6, 0.6). It fades quickly: at NormalVolume 0.6 and
// BrightVolume 0.5 the gain is already (-1.2 + 0.5) / 2 = -0.35 dB.
constexpr double kVolNetLowShelfGainNodes[6][6] = {
    {0.0, -0.8, 0.0, -1.1, -2.2, -3.4},
    {-0.5, -0.5, -0.8, -1.1, -2.0, -4.0},
    {-1.2, -1.2, -0.8, -1.1, -2.0, -5.0},
    {-0.4, -1.2, -1.2, 0.5, -2.6, -2.4},
    {-4.2, -2.2, -2.0, -2.4, -1.8, -1.8},
    {-8.2, -9.0, -7.4, -9.0, -5.8, -3.8},
};
constexpr double kVolNetLowShelfQNodes[6][6] = {
    {2.5, 2.5, 2.5, 2.5, 2.5, 2.5},
    {2.5, 2.5, 2.5, 2.5, 2.5, 2.5},
    {2.5, 2.5, 2.5, 2.5, 2.5, 2.5},
    {2.5, 2.5, 2.5, 2.5, 2.5, 2.5},
    {2.5, 2.5, 2.5, 2.5, 3.5, 2.5},
    {2.5, 2.0, 2.5, 2.5, 2.5, 2.5},
};
constexpr double kVolNetPeakFreqNodes[6][6] = {
    {720.0, 3300.0, 4880.0, 4550.0, 5150.0, 4400.0},
    {720.0, 3300.0, 4880.0, 4550.0, 5150.0, 4400.0},
    {720.0, 4000.0, 4880.0, 4550.0, 5150.0, 4400.0},
    {720.0, 5000.0, 4880.0, 4550.0, 5150.0, 4400.0},
    {720.0, 5750.0, 4880.0, 4550.0, 5150.0, 4400.0},
    {7800.0, 7700.0, 6490.0, 6100.0, 5150.0, 4400.0},
};
constexpr double kVolNetPeakGainNodes[6][6] = {
    {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -0.5, 0.0, 0.0, 0.0, 0.0},
    {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -0.3, 0.0, 0.0, 0.0, 0.0},
    {0.7, -30.8, -23.14, -14.5, -3.9, -3.0},
    {0.0, -32.9, -29.0, -20.7, 0.0, 0.0},
};
// The lowest values, down to 0.35, lie in the NormalVolume 0.8 row, so the peak is broad where the
// deep cut sets in.
constexpr double kVolNetPeakQNodes[6][6] = {
    {2.0, 1.3, 1.27, 1.67, 1.48, 1.08},
    {2.0, 0.8, 1.27, 1.67, 1.48, 1.08},
    {2.0, 0.8, 1.27, 1.67, 1.48, 1.08},
    {2.0, 1.2, 1.27, 1.67, 1.48, 1.08},
    {1.0, 0.7, 0.48, 0.48, 0.35, 0.4},
    {1.06, 0.82, 0.9, 0.68, 0.6, 1.08},
};
// clang-format on

// The output gain's cells along NormalVolume 0 (BrightVolume cells 0 to 4, c0..c3) as the device stores
// them. Formed from the nodes they differ in their last digits (by up to about 1e-13 of their size), so
// this row is kept as stored; the other cells, but the last one below, are formed from the nodes.
constexpr double kVolNetGainStoredRow[5][4] = {
    {4.21696503428582e-06, 0.147709359598795, 0.221528022419478, -0.0205478020338115},
    {0.0036296064737957, 0.129582412054988, 0.187378566178226, 0.15019947917245},
    {-0.0534134539991311, 0.272190063237305, 0.299680460024579, -0.130555255443433},
    {-1.23773824693867, 2.24606471813654, -0.435047095636268, 1.09399067065798},
    {-0.497191709832785, 1.32038154675418, 0.424307155760307, 0.0197978564122572},
};

// Works on its by-value copy and returns it, so it can be chained inside a constant expression. It
// replaces the whole strip NormalVolume 0 to 0.2, so node row 0 no longer affects the gain; a
// change to node row 0 or 1 needs new stored coefficients too, or the surface steps at 0.2.
constexpr VolumeNetworkCells withStoredFirstRow(VolumeNetworkCells grid, const double (&row)[5][4]) {
    for (int j = 0; j < 5; ++j) {
        for (int k = 0; k < 4; ++k) {
            grid.rows[0][j][k] = row[j][k];
        }
    }
    // At BrightVolume 1 and NormalVolume 0 the last stored cell gives -0.49719 + 1.32038 =
    // 0.82319, the node at that corner.
    return grid;
}

// The output gain's last cell (NormalVolume and BrightVolume cells 4, c0..c3), also as the device stores it:
// formed from the nodes it lands a few units of the 14th digit away (c3 -3.46845159961578 for the stored
// -3.46845159961583), so it too is kept as stored.
constexpr double kVolNetGainStoredLastCell[4] = {-4.8794419330049, 4.59265720934428, 5.92543752684479,
                                                 -3.46845159961583};

// Both indices must lie in 0 to 4. Used in a constexpr initialiser, an index outside the grid
// stops the build instead of writing past it.
constexpr VolumeNetworkCells withStoredCell(VolumeNetworkCells grid, int outer, int inner, const double (&cell)[4]) {
    for (int k = 0; k < 4; ++k) {
        grid.rows[outer][inner][k] = cell[k];
    }
    // With cell (4, 4) stored, both knobs at 1 give -4.87944 + 4.59266 + 5.92544 - 3.46845 =
    // 2.17020, which matches the last node.
    return grid;
}

// The overwrites must come after bilinearCells, which supplies the other 19 cells. Their own order
// is free, as row 0 and cell (4, 4) do not overlap.
constexpr VolumeNetworkCells kVolNetGainCells =
    withStoredCell(withStoredFirstRow(bilinearCells<5>(kVolNetGainNodes), kVolNetGainStoredRow), 4, 4,
                   kVolNetGainStoredLastCell);
constexpr VolumeNetworkCells kVolNetHighShelf1FreqCells = bilinearCells<5>(kVolNetHighShelf1FreqNodes);
constexpr VolumeNetworkCells kVolNetHighShelf1GainCells = bilinearCells<5>(kVolNetHighShelf1GainNodes);
constexpr VolumeNetworkCells kVolNetHighShelf1QCells = bilinearCells<5>(kVolNetHighShelf1QNodes);
constexpr VolumeNetworkCells kVolNetHighShelf2FreqCells = bilinearCells<5>(kVolNetHighShelf2FreqNodes);
constexpr VolumeNetworkCells kVolNetHighShelf2GainCells = bilinearCells<5>(kVolNetHighShelf2GainNodes);
constexpr VolumeNetworkCells kVolNetHighShelf2QCells = bilinearCells<5>(kVolNetHighShelf2QNodes);
constexpr VolumeNetworkCells kVolNetLowShelfFreqCells = bilinearCells<5>(kVolNetLowShelfFreqNodes);
constexpr VolumeNetworkCells kVolNetLowShelfGainCells = bilinearCells<5>(kVolNetLowShelfGainNodes);
constexpr VolumeNetworkCells kVolNetLowShelfQCells = bilinearCells<5>(kVolNetLowShelfQNodes);
constexpr VolumeNetworkCells kVolNetPeakFreqCells = bilinearCells<5>(kVolNetPeakFreqNodes);
// Cell (0, 0) has a single nonzero corner, -0.5, so only c3 = -0.5 / 0.04 = -12.5 remains; both
// knobs at 0.1 give -0.125 dB.
constexpr VolumeNetworkCells kVolNetPeakGainCells = bilinearCells<5>(kVolNetPeakGainNodes);
constexpr VolumeNetworkCells kVolNetPeakQCells = bilinearCells<5>(kVolNetPeakQNodes);

} // namespace

// Filled at start-up from the cells above (no static initialiser reads them).
const VolumeNetworkGrid kVolNetGain = nestedCells(kVolNetGainCells);
// The constexpr cells are ready before any start-up code runs, but these vectors are not: a static
// initialiser in another source file could run first and find them unbuilt. Their external linkage
// comes from the extern declarations in the header, since a const at namespace scope is otherwise
// local to its file.
const VolumeNetworkGrid kVolNetHighShelf1Freq = nestedCells(kVolNetHighShelf1FreqCells);
const VolumeNetworkGrid kVolNetHighShelf1Gain = nestedCells(kVolNetHighShelf1GainCells);
const VolumeNetworkGrid kVolNetHighShelf1Q = nestedCells(kVolNetHighShelf1QCells);
const VolumeNetworkGrid kVolNetHighShelf2Freq = nestedCells(kVolNetHighShelf2FreqCells);
const VolumeNetworkGrid kVolNetHighShelf2Gain = nestedCells(kVolNetHighShelf2GainCells);
const VolumeNetworkGrid kVolNetHighShelf2Q = nestedCells(kVolNetHighShelf2QCells);
const VolumeNetworkGrid kVolNetLowShelfFreq = nestedCells(kVolNetLowShelfFreqCells);
const VolumeNetworkGrid kVolNetLowShelfGain = nestedCells(kVolNetLowShelfGainCells);
const VolumeNetworkGrid kVolNetLowShelfQ = nestedCells(kVolNetLowShelfQCells);
const VolumeNetworkGrid kVolNetPeakFreq = nestedCells(kVolNetPeakFreqCells);
const VolumeNetworkGrid kVolNetPeakGain = nestedCells(kVolNetPeakGainCells);
const VolumeNetworkGrid kVolNetPeakQ = nestedCells(kVolNetPeakQCells);

// Constant-initialised, so readable even during start-up. The curve flattens: the last fifth of
// the knob adds under 0.0002, and the trough keeps about half the level at full intensity.
constexpr std::array<float, 6> kJTM45TremoloIntensityTaper = {0.0f,       0.2725047f, 0.4084289f,
                                                              0.4917417f, 0.5021300f, 0.5022936f};
// Starts above 0, so the period stays finite: about 0.34 s at knob 0 and 0.13 s at knob 1.
constexpr std::array<float, 6> kJTM45TremoloSpeedTaper = {2.9239957f, 3.3222857f, 5.5554581f,
                                                          6.0606399f, 6.8031597f, 7.6337533f};

// clang-format off
constexpr std::array<float, 11> kJTM45TrebleTaper = {2.153316e-5f, 0.0255814f, 0.1537468f, 0.2747631f, 0.3850129f,
                                                      0.5129199f, 0.5480455f, 0.5831710f, 0.6182965f, 0.6573299f, 0.7f};
// Close to linear and reaching 1, while the treble taper stops at 0.7. Both start slightly above
// 0.
constexpr std::array<float, 11> kJTM45MiddleTaper = {2.180550e-4f, 0.0745748f, 0.1831662f, 0.3087658f, 0.3890100f,
                                                      0.5085042f, 0.6236371f, 0.7557784f, 0.8717837f, 0.9764501f, 1.0f};

// Indexed [setting][knob step], so one knob position reads a column. At knob 1 that is 29.47 dB at
// 2450 Hz with Q 1.9, -10 dB at 14800 Hz with Q 3.1, and gain 0.991.
constexpr std::array<std::array<float, 6>, 7> kJTM45PresenceTapers = {{
    {0.0f, 1.5f, 3.7f, 6.69f, 13.6f, 29.47f},
    {2060.0f, 2060.0f, 1200.0f, 1000.0f, 1150.0f, 2450.0f},
    {2.3f, 2.3f, 1.8f, 1.8f, 1.7f, 1.9f},
    {0.0f, 0.0f, 0.0f, 0.7f, 1.2f, -10.0f},
    {15000.0f, 15000.0f, 15000.0f, 10000.0f, 9000.0f, 14800.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 1.3f, 3.1f},
    {1.0f, 1.0f, 1.0f, 1.0f, 0.994f, 0.991f},
}};
// clang-format on

} // namespace tables
