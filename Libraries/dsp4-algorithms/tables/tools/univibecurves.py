#!/usr/bin/env python3
"""Generates the four UniVibe stage curve sets and checks them.

Each set holds 54 cells (6 intensity rows x 9 speed columns, cell index 9 * row + column) of 64 points, the
stage's corner frequency in Hz over one LFO cycle. Every swept cell is described by its value at point 0,
its peak value, the point of its peak and its value at point 63 (and its smallest value where that is not
point 0); a constant cell by its one value. Between those points a cell follows a normalised shape, the
slow sweep of stage 3's cell (1, 0) (or, where a stated lookup figure falls between a cell's stated points,
the blend of it with the fast sweep of cell (5, 8) that meets the figure), warped so that it rises from
point 0 to the cell's peak point and falls from there to point 63, ending on the cell's own point-63 level.
A cell that shares another cell's waveform (SHARED_WAVEFORMS) is that waveform at its own lowest and highest
values instead. The four stages of a cell share its shape. Every list known in full replaces its generated
cell, and the cells that hold the same list are copied from one source, so they stay identical to the bit.
The check also counts the distinct waveforms of the swept cells and the groups of cells that share one.

    univibecurves.py --output <file.h>     writes the C++ header that defines the four sets
    univibecurves.py --check               generates in memory and checks every stated value and property
"""

import argparse
import os
import struct
import sys

ROWS, COLUMNS, POINTS = 6, 9, 64


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def parse_floats(text):
    return [f32(float(v)) for v in text.split(",")]


# Cells per stage, row by row. "c V": constant V. "V0 PEAK@P V63": a sweep whose smallest value is V0.
# "V0 PEAK@P V63 min": a sweep whose smallest value is V63 (point 0 lies slightly above it).
# "full": the cell is one of the lists given in full below (its stated figures are checked there).
STAGE_CELLS = {
    1: [
        "c 20 | full | full | 1 20@28 1.3028909 | c 20 | c 20 | c 20 | c 20 | c 20",
        "full | full | 1 20@28 1.2212996 | 1 20@28 1.3028909 | 1 40@27 1.2188041 | 1 40@26 1.1187501 |"
        " 1 10@25 1.0303296 | 1.0267078 20@27 1 min | 1 20@25 1.0640291",
        "1 20@28 1.3367958 | 1 20@28 1.3367958 | 1 20@26 1.0517379 | 1 40@25 1.2025437 | 1 60@23 1.2295614 |"
        " 1 80@22 1.2464736 | 1 190@23 2.0219393 | 1 40@25 1.0378455 | 1 40@25 1.0378455",
        "1 20@28 1.1730728 | 1 150@28 2.357255 | 1 20@25 1.0311756 | 1 60@22 1.0602169 | 1 100@21 1.0465989 |"
        " 1 100@20 1.149618 | 1 700@20 1.2743344 | 1 80@23 1.1288542 | 1 60@23 1.0962329",
        "1 20@27 1.1144571 | 1 160@27 1.9578254 | 1.0192683 20@22 1 min | 1 120@19 1.1785736 | full |"
        " 1 300@18 1.1073842 | 1 700@18 1.1595194 | 1 200@20 1.1478947 | 1 100@20 1.0735757",
        "1 20@25 1.1021291 | 1 200@25 2.0696685 | 1 320@19 1.0265828 | 1 180@16 1.0419731 | 1 600@14 1.0978532 |"
        " 1 700@15 1.1112899 | 1 2470@17 1.4481453 | 1 1000@18 2.3983707 | full",
    ],
    2: [
        "c 20 | full | full | 1 20@28 1.3028909 | c 20 | c 20 | c 20 | c 20 | c 20",
        "full | full | 1 20@28 1.2212996 | 1 20@28 1.3028909 | 1 20@27 1.106597 | 1 20@26 1.0578526 |"
        " 1 20@25 1.0640291 | 1.0267078 20@27 1 min | 1 20@25 1.0640291",
        "1 20@28 1.3367958 | 1 20@28 1.3367958 | 1 20@26 1.0517379 | 1 40@25 1.2025437 | 1 20@23 1.0739266 |"
        " 1 40@22 1.1216768 | 1 20@23 1.1027347 | 1 20@25 1.0184375 | 1 20@25 1.0184375",
        "1 20@28 1.1730728 | 1 20@28 1.1730728 | 1 20@25 1.0311756 | 1 60@22 1.0602169 | 1 40@21 1.0183572 |"
        " 1 60@20 1.0891663 | 1 60@20 1.0231556 | 1 60@23 1.0962329 | 1 40@23 1.0636116",
        "1 20@27 1.1144571 | 1 20@27 1.1144571 | 1.0192683 20@22 1 min | 1 120@19 1.1785736 | full |"
        " 1 100@18 1.0355552 | 1 80@18 1.0180286 | 1 80@20 1.058712 | 1 80@20 1.058712",
        "1 20@25 1.1021291 | 1 20@25 1.1021291 | 1 20@19 1.0015833 | 1 180@16 1.0419731 | 1 40@14 1.006371 |"
        " 1 150@15 1.0237228 | 1 20@17 1.0034487 | 1 20@18 1.0265956 | c 1",
    ],
    3: [
        "c 200 | c 250 | c 170 | c 225 | c 215 | c 200 | c 200 | c 200 | c 200",
        "full | 130 1000@29 151.12242 | 130 400@28 133.14479 | 140 700@28 148.9273 | 150 1000@27 154.76881 |"
        " 170 500@26 171.0048 | 190 2070@25 196.33551 | 190.2952 400@27 190 min | 200 300@25 200.33699",
        "120 600@28 128.50853 | 130 500@28 136.55865 | 130 650@26 131.41599 | 140 1400@25 146.54372 |"
        " 150 2200@23 157.97629 | 170 1000@22 172.58954 | 190 7880@23 231.58049 | 200 900@25 200.67928 |"
        " 170 500@25 170.32024",
        "120 700@28 125.28327 | 130 600@28 134.28128 | 130 1250@25 131.83772 | 140 2800@22 142.71486 |"
        " 130 4500@21 132.05695 | 170 2400@20 173.37018 | 190 10100@20 193.88934 | 250 2200@23 253.18057 |"
        " 200 1200@23 201.63107",
        "120 950@27 124.99997 | 130 850@27 134.33733 | 132.50488 2600@22 130 min | 140 5000@19 147.29301 | full |"
        " 170 7800@18 172.74026 | 250 17100@18 253.84535 | 300 9000@20 306.46576 | 500 4000@20 502.60117",
        "120 1000@25 124.730194 | 130 1200@25 135.75148 | 180 5000@19 180.40166 | 150 10000@16 152.3097 |"
        " 170 18000@14 172.91272 | 215 18000@15 217.8316 | 215 20000@17 218.59116 | 380 20000@18 407.4635 | full",
    ],
    4: [
        "c 200 | c 250 | c 170 | c 225 | c 215 | c 200 | c 200 | c 200 | c 200",
        "full | 130 150@29 130.48558 | 130 150@28 130.23294 | 140 160@28 140.31883 | 150 175@27 150.14026 |"
        " 170 200@26 170.09134 | 190 200@25 190.0337 | 190.01405 200@27 190 min | 200 210@25 200.0337",
        "120 140@28 120.35452 | 130 170@28 130.70905 | 130 150@26 130.05446 | 140 200@25 140.3116 |"
        " 150 250@23 150.38908 | 170 400@22 170.71758 | 190 300@23 190.59477 | 200 280@25 200.07764 |"
        " 170 200@25 170.02911",
        "120 150@28 120.27327 | 130 200@28 130.63763 | 130 200@25 130.11485 | 140 200@22 140.06123 |"
        " 130 400@21 130.12709 | 170 800@20 170.95212 | 190 500@20 190.12166 | 250 400@23 250.24466 |"
        " 200 300@23 200.1631",
        "120 180@27 120.36144 | 130 250@27 130.72289 | 130.12169 250@22 130 min | 140 250@19 140.16507 | full |"
        " 170 2000@18 170.65723 | 290 1970@18 290.3834 | 300 1000@20 300.52023 | 250 800@20 250.40875",
        "120 200@25 120.430016 | 130 250@25 130.64502 | 180 250@19 180.00583 | 150 800@16 150.15242 |"
        " 170 2000@14 170.29895 | 215 3000@15 215.4434 | 590 1000@17 590.0744 | 380 1100@18 381.00784 | full",
    ],
}

SWEEP_01 = parse_floats(
    "1, 1.1952139, 1.5576655, 2.0000021, 2.5012493, 3.0606382, 3.6853104, 4.3641944, 5.110125, 5.9079113,"
    " 6.7533135, 7.646324, 8.588467, 9.572092, 10.592596, 11.647633, 12.721558, 13.770513, 14.745176,"
    " 15.625748, 16.433208, 17.209848, 17.98011, 18.692154, 19.26007, 19.592672, 19.738007, 19.863613,"
    " 19.97021, 20, 19.939272, 19.84798, 19.677895, 19.314373, 18.790838, 18.22025, 17.646776, 17.010708,"
    " 16.346697, 15.660621, 14.907438, 14.10334, 13.287522, 12.472832, 11.671828, 10.850584, 10.025435,"
    " 9.206017, 8.427325, 7.6880417, 6.994606, 6.327998, 5.68586, 5.0717025, 4.4894757, 3.9373732, 3.4326131,"
    " 2.9930215, 2.6058109, 2.3190289, 2.0603368, 1.8370752, 1.5793091, 1.4612944")
PLATEAU_02 = parse_floats(
    "1, 1.8516314, 4.577267, 9.085742, 13.902379, 17.025116, 17.878765, 17.947613, 18.017412, 18.075602,"
    " 18.14411, 18.102085, 17.971693, 17.787455, 17.603872, 17.505213, 17.672787, 18.226177, 19.090967,"
    " 19.868587, 20, 19.150291, 17.923386, 17.295948, 17.381973, 17.977137, 18.89783, 19.513737, 18.89562,"
    " 16.330345, 12.024447, 7.337576, 4.1184726, 2.9363499, 2.3266714, 1.5457654, 1.1747473, 1.9662534,"
    " 4.5158043, 8.374735, 11.669695, 12.083968, 9.008658, 4.960753, 2.8913908, 2.5457523, 2.4949062,"
    " 2.4723485, 2.4508758, 2.45521, 2.555229, 2.6193779, 2.633971, 2.6358743, 2.5894117, 2.449664, 2.2878218,"
    " 2.2899578, 2.5161471, 2.7972264, 2.940956, 2.7475953, 2.1631284, 1.3635204")
STAGE1_44 = parse_floats(
    "1.2079328, 1.451436, 2.7128334, 5.71706, 11.748963, 22.785786, 40.67554, 67.419106, 102.07921, 141.5793,"
    " 181.04132, 214.17366, 237.74197, 248.58824, 246.5116, 233.98982, 213.26393, 188.395, 162.03935,"
    " 136.63223, 113.74782, 94.622635, 78.59622, 65.59458, 54.565266, 46.214725, 38.869637, 32.80113,"
    " 27.771786, 23.46713, 19.63678, 16.43404, 13.926612, 11.27424, 9.272084, 7.3838005, 5.8577843, 4.292769,"
    " 3.4676287, 2.1524074, 1.7795478, 1, 1.9489417, 3.1856976, 7.6806436, 14.627542, 28.078392, 48.68934,"
    " 78.91151, 115.26125, 155.94046, 193.79805, 224.21608, 243.08582, 250, 244.37491, 227.70386, 206.12405,"
    " 179.13332, 154.08768, 127.43067, 109.02668, 86.20914, 79.119446")
STAGE1_58 = parse_floats(
    "1, 1.6967361, 4.2691855, 9.944963, 21.187881, 41.9869, 77.99016, 136.1388, 223.71638, 345.83017,"
    " 501.42392, 682.2893, 876.91205, 1073.9183, 1263.109, 1433.9065, 1573.4133, 1666.4918, 1700, 1672.3319,"
    " 1597.9977, 1495.347, 1373.5564, 1238.6346, 1099.9806, 966.58075, 843.888, 734.7239, 640.08325,"
    " 558.9837, 489.55267, 429.89618, 378.43054, 334.14655, 296.11462, 263.4029, 235.11694, 210.19133,"
    " 187.94305, 168.22844, 150.85658, 135.49312, 122.031784, 110.11534, 99.18637, 89.05481, 79.91862,"
    " 71.71848, 64.32207, 57.606052, 51.4725, 45.731316, 40.410553, 35.51113, 30.987728, 26.777914,"
    " 22.884914, 19.266817, 15.902532, 12.872889, 10.12697, 7.6326513, 5.250037, 3.37821")
STAGE3_10 = parse_floats(
    "120, 123.39056, 129.68576, 137.36845, 146.07433, 155.79004, 166.6396, 178.43074, 191.38638, 205.24268,"
    " 219.92598, 235.43616, 251.79968, 268.8837, 286.60825, 304.93256, 323.58496, 341.80365, 358.732,"
    " 374.02615, 388.05045, 401.53946, 414.9177, 427.2848, 437.1486, 442.92535, 445.4496, 447.6312,"
    " 449.48257, 450, 448.94525, 447.35968, 444.40555, 438.09174, 428.99875, 419.08853, 409.1282, 398.08072,"
    " 386.5479, 374.63184, 361.55023, 347.58432, 333.41486, 319.26498, 305.3528, 291.08908, 276.75757,"
    " 262.52557, 249.00092, 236.16072, 224.11684, 212.53891, 201.38599, 190.71904, 180.60669, 171.01753,"
    " 162.25064, 154.61563, 147.8904, 142.90945, 138.41638, 134.53868, 130.06169, 128.01196")
STAGE3_44 = parse_floats(
    "158.22546, 167.85802, 217.75665, 336.59857, 575.21, 1011.8072, 1719.4944, 2777.4224, 4148.5146, 5711.069,"
    " 7272.116, 8582.773, 9515.094, 9944.153, 9862.005, 9366.666, 8546.786, 7563.0156, 6520.432, 5515.3716,"
    " 4610.1045, 3853.546, 3219.5693, 2705.2476, 2268.9473, 1938.6146, 1648.0559, 1407.9965, 1209.0446,"
    " 1038.76, 887.2381, 760.54333, 661.35394, 556.4308, 477.22903, 402.53186, 342.16537, 280.2561, 247.61504,"
    " 195.5872, 180.83754, 150, 187.53845, 236.46233, 414.27444, 689.0815, 1221.1733, 2036.506, 3232.0415,"
    " 4669.973, 6279.1704, 7776.75, 8980.033, 9726.486, 10000, 9777.481, 9118.004, 8264.346, 7196.639,"
    " 6205.8774, 5151.374, 4423.3447, 3520.723, 3240.267")
STAGE3_58 = parse_floats(
    "640, 648.75946, 681.1005, 752.457, 893.8041, 1155.2915, 1607.9281, 2338.9788, 3440.013, 4975.2397,"
    " 6931.38, 9205.238, 11652.056, 14128.838, 16507.361, 18654.645, 20408.54, 21578.732, 22000, 21652.154,"
    " 20717.617, 19427.082, 17895.918, 16199.669, 14456.495, 12779.379, 11236.874, 9864.451, 8674.619,"
    " 7655.028, 6782.134, 6032.1265, 5385.0947, 4828.352, 4350.211, 3938.9558, 3583.3418, 3269.9746, 2990.267,"
    " 2742.4128, 2524.012, 2330.861, 2161.6238, 2011.8091, 1874.4089, 1747.034, 1632.1729, 1529.08, 1436.0914,"
    " 1351.657, 1274.5454, 1202.3667, 1135.4735, 1073.8774, 1017.0087, 964.0826, 915.13934, 869.6523,"
    " 827.35614, 789.26715, 754.7452, 723.38635, 693.4319, 669.8991")
STAGE4_10 = parse_floats(
    "120, 120.102745, 120.29351, 120.52631, 120.79013, 121.08455, 121.41332, 121.77063, 122.16322, 122.583115,"
    " 123.02806, 123.49806, 123.99393, 124.51163, 125.04874, 125.60402, 126.16924, 126.72132, 127.23431,"
    " 127.69776, 128.12274, 128.5315, 128.9369, 129.31166, 129.61057, 129.78561, 129.8621, 129.92822,"
    " 129.98431, 130, 129.96803, 129.91998, 129.83047, 129.63914, 129.3636, 129.0633, 128.76146, 128.42668,"
    " 128.07721, 127.71612, 127.3197, 126.89649, 126.46712, 126.03833, 125.61675, 125.18452, 124.75023,"
    " 124.318954, 123.90912, 123.52002, 123.15505, 122.80421, 122.46624, 122.143, 121.83656, 121.54598,"
    " 121.28032, 121.04896, 120.84516, 120.69423, 120.558075, 120.44057, 120.3049, 120.24279")
STAGE4_44 = parse_floats(
    "150.37578, 150.81584, 153.09547, 158.52481, 169.42584, 189.3719, 221.70279, 270.03452, 332.67328, 404.059,"
    " 475.3759, 535.2536, 577.8469, 597.44867, 593.6957, 571.0659, 533.6095, 488.66568, 441.03497, 395.1185,"
    " 353.7611, 319.19754, 290.23413, 266.7372, 246.8047, 231.71336, 218.4391, 207.47192, 198.38274,"
    " 190.60326, 183.68092, 177.89284, 173.36134, 168.5679, 164.94955, 161.53699, 158.77913, 155.95079,"
    " 154.45956, 152.08266, 151.40883, 150, 151.71495, 153.95006, 162.07346, 174.62808, 198.93686, 236.18555,"
    " 290.80392, 356.49625, 430.01288, 498.4302, 553.4025, 587.50446, 600, 589.83417, 559.70575, 520.7061,"
    " 471.92767, 426.66446, 378.48917, 345.22894, 303.99243, 291.17972")
STAGE4_58 = parse_floats(
    "850, 850.37726, 851.77026, 854.8436, 860.93164, 872.1942, 891.68976, 923.177, 970.5998, 1036.7238,"
    " 1120.977, 1218.9148, 1324.302, 1430.9799, 1533.4257, 1625.9117, 1701.454, 1751.8555, 1770, 1755.018,"
    " 1714.7662, 1659.1814, 1593.2324, 1520.173, 1445.0925, 1372.8572, 1306.4197, 1247.3079, 1196.0604,"
    " 1152.1454, 1114.5488, 1082.2451, 1054.3767, 1030.3972, 1009.8031, 992.08984, 976.77313, 963.27606,"
    " 951.22876, 940.55334, 931.1466, 922.82733, 915.5381, 909.0854, 903.1674, 897.6812, 892.734, 888.2937,"
    " 884.2886, 880.6519, 877.3306, 874.2218, 871.34064, 868.6876, 866.2382, 863.9586, 861.8506, 859.8914,"
    " 858.06964, 856.42914, 854.9422, 853.59155, 852.3014, 851.2878")


def stage2_of_stage1(curve, peak1, peak2):
    """Stage 2's list where it differs from stage 1 only in its peak: the same sweep above 1 Hz, rescaled."""
    return [f32(1.0 + f32(f32(peak2 - 1.0) * f32(f32(x - 1.0) / f32(peak1 - 1.0)))) for x in curve]


FULL_LISTS = {
    (1, 0, 1): SWEEP_01, (1, 1, 0): SWEEP_01, (1, 1, 1): SWEEP_01, (1, 0, 2): PLATEAU_02,
    (1, 4, 4): STAGE1_44, (1, 5, 8): STAGE1_58,
    (2, 0, 1): SWEEP_01, (2, 1, 0): SWEEP_01, (2, 1, 1): SWEEP_01, (2, 0, 2): PLATEAU_02,
    (2, 4, 4): stage2_of_stage1(STAGE1_44, 250.0, 40.0),
    (3, 1, 0): STAGE3_10, (3, 4, 4): STAGE3_44, (3, 5, 8): STAGE3_58,
    (4, 1, 0): STAGE4_10, (4, 4, 4): STAGE4_44, (4, 5, 8): STAGE4_58,
}

# Figures stated for the full lists, (stage, row, column) -> {point: value}. They are set over the list (stage 2's
# cell (4, 4) is derived from stage 1's, and its stated points differ from the rescaled ones in the last bits).
FULL_LIST_FIGURES = {
    (1, 4, 4): {0: 1.2079328, 13: 248.58824, 41: 1, 54: 250, 63: 79.119446},
    (2, 4, 4): {0: 1.0325679, 13: 39.77888, 41: 1, 54: 40, 63: 13.235576},
    (3, 4, 4): {0: 158.22546, 13: 9944.153, 41: 150, 54: 10000, 63: 3240.267},
    (4, 4, 4): {0: 150.37578, 13: 597.44867, 41: 150, 54: 600, 63: 291.17972},
    (1, 5, 8): {0: 1, 18: 1700, 63: 3.37821},
    (1, 0, 2): {0: 1, 20: 20, 36: 1.1747473, 41: 12.083968, 63: 1.3635204},
}

# Cells that hold one list: each target is a copy of its source (stage, row, column).
STAGE_1_AND_2_SHARED = [(0, c) for c in range(9)] + [(1, 0), (1, 1), (1, 2), (1, 3), (1, 7), (1, 8), (2, 0), (2, 1),
                                                      (2, 2), (2, 3), (3, 0), (3, 2), (3, 3), (4, 0), (4, 2), (4, 3),
                                                      (5, 0), (5, 3)]
WITHIN_SETS_1_AND_2 = [((0, 1), (1, 0)), ((0, 1), (1, 1)), ((0, 3), (1, 3)), ((2, 0), (2, 1)), ((2, 7), (2, 8))] + \
    [((0, 0), (0, c)) for c in range(4, 9)]
WITHIN_SET_2 = [((1, 8), (1, 6)), ((3, 0), (3, 1)), ((4, 0), (4, 1)), ((4, 7), (4, 8)), ((5, 0), (5, 1))]
# (source, target) pairs over the whole grid, applied in order.
COPIES = ([((1,) + a, (1,) + b) for a, b in WITHIN_SETS_1_AND_2] +
          [((1,) + cell, (2,) + cell) for cell in STAGE_1_AND_2_SHARED] +
          [((2,) + a, (2,) + b) for a, b in WITHIN_SETS_1_AND_2 + WITHIN_SET_2] +
          [((1, 3, 8), (2, 3, 7))] +
          [((3, 0, c), (4, 0, c)) for c in range(9)])

# Cells generated as the waveform of another (target: source): the source's waveform w (0 at its lowest value,
# 1 at its peak) at the target's own range, lo + (hi - lo) * w, in every stage that sweeps the target.
SHARED_WAVEFORMS = {(5, 7): (5, 8)}

# The swept cells (not constant in all four stages) hold this many distinct waveforms, and exactly these
# groups of cells share one.
DISTINCT_WAVEFORMS = 36
WAVEFORM_GROUPS = [[(0, 1), (1, 0), (1, 1)], [(0, 3), (1, 3)], [(1, 6), (1, 8)], [(2, 0), (2, 1)], [(2, 7), (2, 8)],
                   [(3, 0), (3, 1)], [(3, 7), (3, 8)], [(4, 0), (4, 1)], [(4, 7), (4, 8)], [(5, 0), (5, 1)],
                   [(5, 7), (5, 8)]]
# Two stored waveforms are one when they agree to a millionth of the range at every point: the stored values
# follow their cell's waveform to within float rounding, and distinct waveforms lie far further apart.
WAVEFORM_TOLERANCE = 1e-6

PEAK_POINTS = [
    [None, 29, 20, 28, None, None, None, None, None],
    [29, 29, 28, 28, 27, 26, 25, 27, 25],
    [28, 28, 26, 25, 23, 22, 23, 25, 25],
    [28, 28, 25, 22, 21, 20, 20, 23, 23],
    [27, 27, 22, 19, 54, 18, 18, 20, 20],
    [25, 25, 19, 16, 14, 15, 17, 18, 18],
]


def parse_cell(text):
    words = text.split()
    if words[0] == "c":
        return {"constant": f32(float(words[1]))}
    if words[0] == "full":
        return {"full": True}
    peak, point = words[1].split("@")
    cell = {"first": f32(float(words[0])), "peak": f32(float(peak)), "peakPoint": int(point),
            "last": f32(float(words[2]))}
    cell["lowest"] = cell["last"] if len(words) > 3 and words[3] == "min" else cell["first"]
    return cell


def cells_of(stage):
    rows = [[parse_cell(part) for part in row.split("|")] for row in STAGE_CELLS[stage]]
    assert len(rows) == ROWS and all(len(row) == COLUMNS for row in rows), stage
    return rows


# The normalised shapes of a sweep, 0 at its smallest value and 1 at its peak: the slow sweep of stage 3's
# cell (1, 0) and the fast one of its cell (5, 8). A cell follows the slow one, or a blend of the two where
# a stated figure needs it (SHAPE_PINS).
def normalised(curve, peak_point):
    return [(v - curve[0]) / (curve[peak_point] - curve[0]) for v in curve], peak_point


SLOW = normalised(STAGE3_10, 29)
FAST = normalised(STAGE3_58, 18)


def warped(reference, k, peak_point):
    """The reference shape moved so that its peak lies at peak_point, its rise and its fall each stretched
    to fit, the fall rescaled to run from 1 to 0 (the cell sets its own end level)."""
    shape, ref_peak = reference

    def at(position):
        i = min(int(position), POINTS - 2)
        return shape[i] + (shape[i + 1] - shape[i]) * (position - i)

    if k <= peak_point:
        return at(ref_peak * k / peak_point), True
    t = (k - peak_point) / (POINTS - 1 - peak_point)
    end = shape[POINTS - 1]
    return (at(ref_peak + t * (POINTS - 1 - ref_peak)) - end) / (1.0 - end), False


def blended(k, peak_point, fast_share):
    slow, rising = warped(SLOW, k, peak_point)
    fast, _ = warped(FAST, k, peak_point)
    return (1.0 - fast_share) * slow + fast_share * fast, rising


# Stated lookup figures that reach between a cell's stated points: at row 4, column 4 and phase 20 the
# lookup is the mean of cells (3, 4) and (5, 4) at point 20, stated for each stage. The two cells' shape
# values at point 20 are solved from the four figures (least squares, each figure weighed by the inverse of
# half a unit in its last written digit, so that every mean reads back as its figure: the eight-digit stage-2
# figure binds the hardest), and each cell's blend of the two reference shapes is chosen to pass through its
# value.
MEAN_PINS = [((3, 4), (5, 4), 20, ["266.3695", "34.484146", "8757.536", "944.5717"])]


def half_unit(figure):
    """Half a unit in the last digit of a figure written in plain decimals: "34.484146" gives 5e-7."""
    return 0.5 * 10.0 ** -(len(figure.split(".")[1]) if "." in figure else 0)


def shape_pins():
    pins = {}
    for cell_a, cell_b, point, means in MEAN_PINS:
        rows = []
        for stage, mean in zip((1, 2, 3, 4), means):
            a = cells_of(stage)[cell_a[0]][cell_a[1]]
            b = cells_of(stage)[cell_b[0]][cell_b[1]]
            weight = 1.0 / half_unit(mean)
            rows.append((weight * (a["peak"] - a["lowest"]), weight * (b["peak"] - b["lowest"]),
                         weight * (2.0 * float(mean) - a["lowest"] - b["lowest"])))
        saa = sum(r[0] * r[0] for r in rows)
        sab = sum(r[0] * r[1] for r in rows)
        sbb = sum(r[1] * r[1] for r in rows)
        sar = sum(r[0] * r[2] for r in rows)
        sbr = sum(r[1] * r[2] for r in rows)
        det = saa * sbb - sab * sab
        pins[cell_a] = (point, (sar * sbb - sbr * sab) / det)
        pins[cell_b] = (point, (saa * sbr - sab * sar) / det)
    return pins


SHAPE_PINS = shape_pins()


def fast_share_of(cell_index, peak_point, w_first, w_last):
    if cell_index not in SHAPE_PINS:
        return 0.0
    point, target = SHAPE_PINS[cell_index]
    slow, rising = warped(SLOW, point, peak_point)
    fast, _ = warped(FAST, point, peak_point)
    # The pin is a value of the whole shape; undo the cell's own start or end level.
    base = w_first if rising else w_last
    target = (target - base) / (1.0 - base)
    share = (slow - target) / (slow - fast)
    assert 0.0 <= share <= 1.0, (cell_index, share)
    return share


def sweep(cell, cell_index):
    lo, hi, peak_point = cell["lowest"], cell["peak"], cell["peakPoint"]
    span = hi - lo
    w_first = (cell["first"] - lo) / span
    w_last = (cell["last"] - lo) / span
    share = fast_share_of(cell_index, peak_point, w_first, w_last)
    values = []
    for k in range(POINTS):
        shape, rising = blended(k, peak_point, share)
        base = w_first if rising else w_last
        values.append(f32(lo + span * (base + (1.0 - base) * shape)))
    # The stated points exactly.
    values[0], values[peak_point], values[POINTS - 1] = cell["first"], hi, cell["last"]
    return values


def waveform(curve):
    """The curve's shape, 0 at its lowest value and 1 at its highest, or None for a constant curve."""
    lo, hi = min(curve), max(curve)
    return None if lo == hi else [(v - lo) / (hi - lo) for v in curve]


def cell_waveform(sets, cell):
    """A cell's waveform as its widest stage holds it (the least rounding), or None where no stage sweeps it."""
    widest = max((sets[stage][cell] for stage in (1, 2, 3, 4)), key=lambda curve: max(curve) - min(curve))
    return waveform(widest)


def on_waveform(cell, shape):
    lo, hi = cell["lowest"], cell["peak"]
    values = [f32(lo + (hi - lo) * w) for w in shape]
    # The stated points exactly.
    values[0], values[cell["peakPoint"]], values[POINTS - 1] = cell["first"], hi, cell["last"]
    return values


def generate():
    sets = {}
    for stage in (1, 2, 3, 4):
        rows = cells_of(stage)
        curves = {}
        for r in range(ROWS):
            for c in range(COLUMNS):
                cell = rows[r][c]
                if "constant" in cell:
                    curves[(r, c)] = [cell["constant"]] * POINTS
                elif "full" in cell:
                    curves[(r, c)] = list(FULL_LISTS[(stage, r, c)])
                    for point, value in FULL_LIST_FIGURES.get((stage, r, c), {}).items():
                        curves[(r, c)][point] = f32(value)
                else:
                    assert cell["peakPoint"] == PEAK_POINTS[r][c], (stage, r, c)
                    curves[(r, c)] = sweep(cell, (r, c))
        sets[stage] = curves
    for target, source in SHARED_WAVEFORMS.items():
        shape = cell_waveform(sets, source)
        for stage in (1, 2, 3, 4):
            cell = cells_of(stage)[target[0]][target[1]]
            if "peak" in cell:
                sets[stage][target] = on_waveform(cell, shape)
    for (s0, r0, c0), (s1, r1, c1) in COPIES:
        sets[s1][(r1, c1)] = list(sets[s0][(r0, c0)])
    return sets


def check(sets):
    failures = []

    def fail(message):
        failures.append(message)

    for stage in (1, 2, 3, 4):
        rows = cells_of(stage)
        for r in range(ROWS):
            for c in range(COLUMNS):
                curve = sets[stage][(r, c)]
                name = "stage %d cell (%d, %d)" % (stage, r, c)
                if len(curve) != POINTS or any(not (0.0 < v < 1e6) for v in curve):
                    fail(name + ": not 64 positive values")
                    continue
                cell = rows[r][c]
                if "constant" in cell:
                    if any(v != cell["constant"] for v in curve):
                        fail(name + ": not constant")
                    continue
                if "full" in cell:
                    for point, value in FULL_LIST_FIGURES.get((stage, r, c), {}).items():
                        if curve[point] != f32(value):
                            fail("%s: point %d is %r, not %r" % (name, point, curve[point], value))
                    continue
                peak = max(curve)
                if curve[0] != cell["first"] or curve[63] != cell["last"] or peak != cell["peak"]:
                    fail(name + ": first, peak or last value differs from the stated one")
                if curve.index(peak) != cell["peakPoint"] or curve.count(peak) != 1:
                    fail(name + ": the peak is not the one point %d" % cell["peakPoint"])
                if min(curve) != cell["lowest"]:
                    fail(name + ": smallest value %r, not %r" % (min(curve), cell["lowest"]))
    for source, target in COPIES:
        if sets[source[0]][source[1:]] != sets[target[0]][target[1:]]:
            fail("%r and %r differ" % (source, target))
    for cell_a, cell_b, point, means in MEAN_PINS:
        for stage, mean in zip((1, 2, 3, 4), means):
            # The lookup there: row weight 0.5 on rows 3 and 5, column weight 0, in float.
            value = f32(f32(0.5 * sets[stage][cell_a][point]) + f32(0.5 * sets[stage][cell_b][point]))
            if not abs(value - float(mean)) <= half_unit(mean):
                fail("stage %d: the mean of cells %r and %r at point %d is %r, not %s" %
                     (stage, cell_a, cell_b, point, value, mean))
    for message in check_waveform_groups(sets):
        fail(message)
    for message in check_shared_shapes(sets):
        fail(message)
    for message in check_stage_2_from_stage_1(sets):
        fail(message)
    for line in failures:
        print("univibecurves: " + line, file=sys.stderr)
    return not failures


def check_shared_shapes(sets):
    """In every cell the sweeping curves of the four stages are one normalised shape s(k) at their own rest and
    peak: each stored value lies within 2e-7 of itself of rest + (peak - rest) * s(k), s taken from the first
    stage that sweeps the cell."""
    messages = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            swept = [sets[stage][(r, c)] for stage in (1, 2, 3, 4) if len(set(sets[stage][(r, c)])) > 1]
            if not swept:
                continue
            low, high = min(swept[0]), max(swept[0])
            shape = [(v - low) / (high - low) for v in swept[0]]
            for curve in swept[1:]:
                rest, peak = min(curve), max(curve)
                worst = max(abs(rest + (peak - rest) * s - v) / v for s, v in zip(shape, curve))
                if not worst < 2e-7:
                    messages.append("cell (%d, %d): a stage leaves the cell's shape by %.3g of its value" % (r, c, worst))
    return messages


def check_stage_2_from_stage_1(sets):
    """Stage 2 holds stage 1's curve in the cells they share; where both sweep apart, stage 2's value is
    1 + (P2 - 1) * (x - 1) / (P1 - 1) of stage 1's value x to within 1e-7 * P2, and stage 2 peaks lower but in
    cell (1, 6); in cell (5, 8) stage 2 is constant at 1 Hz."""
    messages = []
    identical = sorted((r, c) for r in range(ROWS) for c in range(COLUMNS) if sets[1][(r, c)] == sets[2][(r, c)])
    if identical != sorted(STAGE_1_AND_2_SHARED):
        messages.append("stages 1 and 2 are identical in %r, not in the stated 27 cells" % identical)
    for r in range(ROWS):
        for c in range(COLUMNS):
            if (r, c) in STAGE_1_AND_2_SHARED or (r, c) == (5, 8):
                continue
            one, two = sets[1][(r, c)], sets[2][(r, c)]
            p1, p2 = max(one), max(two)
            if any(abs(1.0 + (p2 - 1.0) * (x - 1.0) / (p1 - 1.0) - y) > 1e-7 * p2 for x, y in zip(one, two)):
                messages.append("cell (%d, %d): stage 2 does not follow stage 1 to 1e-7 of its peak" % (r, c))
            if (p2 < p1) != ((r, c) != (1, 6)):
                messages.append("cell (%d, %d): stage 2's peak is on the wrong side of stage 1's" % (r, c))
    if any(v != 1.0 for v in sets[2][(5, 8)]):
        messages.append("stage 2 cell (5, 8) is not constant at 1 Hz")
    return messages


def check_waveform_groups(sets):
    """The distinct waveforms of the swept cells, grouped by cells that share one, against the stated ones."""
    groups = []  # [representative waveform, cells]
    for r in range(ROWS):
        for c in range(COLUMNS):
            shape = cell_waveform(sets, (r, c))
            if shape is None:
                continue
            for group in groups:
                if max(abs(a - b) for a, b in zip(group[0], shape)) <= WAVEFORM_TOLERANCE:
                    group[1].append((r, c))
                    break
            else:
                groups.append([shape, [(r, c)]])
    messages = []
    if len(groups) != DISTINCT_WAVEFORMS:
        messages.append("%d distinct waveforms, not %d" % (len(groups), DISTINCT_WAVEFORMS))
    shared = sorted(cells for _, cells in groups if len(cells) > 1)
    if shared != sorted(WAVEFORM_GROUPS):
        messages.append("cells sharing a waveform: %r, not %r" % (shared, sorted(WAVEFORM_GROUPS)))
    return messages


def cpp_float(value):
    text = repr(value)
    for digits in range(6, 10):
        candidate = "%.*g" % (digits, value)
        if f32(float(candidate)) == value:
            text = candidate
            break
    if "." not in text and "e" not in text:
        text += ".0"
    return text + "f"


def write_header(sets, path):
    # Every curve is a constant of its own: the 54 curves of stage 1 in row-major cell order, then stage 1's
    # set, which holds copies of them in the same order; then stage 2's curves and set, and so on. A curve
    # that several cells hold is written once per cell, so each cell's constant can be read on its own.
    # They are inline constants of a header, one object each for the whole program; each curve is a vector of
    # 64 floats and each set a fixed-size array of 54 of them, built during static initialisation in this order.
    lines = ["// Generated by tables/tools/univibecurves.py at build time; do not edit.",
             "// The definitions of the curve sets that tables/UniVibeCurves.h declares the types of; included",
             "// by that header only, after those types.",
             "#pragma once", "", "namespace tables {", ""]
    for stage in (1, 2, 3, 4):
        for r in range(ROWS):
            for c in range(COLUMNS):
                values = ", ".join(cpp_float(v) for v in sets[stage][(r, c)])
                lines.append("inline const UniVibeCurve kUniVibeStage%dCell%d%d{%s};" % (stage, r, c, values))
        lines.append("")
        lines.append("inline const UniVibeCurveSet kUniVibeStage%dCurves{{" % stage)
        for r in range(ROWS):
            cells = ["kUniVibeStage%dCell%d%d" % (stage, r, c) for c in range(COLUMNS)]
            lines.append("    %s," % ", ".join(cells))
        lines.append("}};")
        lines.append("")
    lines.append("} // namespace tables")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--output")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    sets = generate()
    if not check(sets):
        return 1
    if args.output:
        write_header(sets, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
