// The KelderanReverb tone stacks' analog networks: each coefficient of N(s) = N1 s + ... + N4 s^4 and
// D(s) = D0 + ... + D5 s^5 as a sum of weighted monomials in the pot positions.
#include "amp/common/KelderanReverbStages.h"

namespace kelderanreverb {

// clang-format off
constexpr ToneTerm k65Terms[] = {
    {kN1, kBasVol, 1.94811516528e13}, {kN1, kTreVol, 4.59395376e10}, {kN1, kVol2, -5.347132e9},
    {kN1, kVol, 8.40059101480e11},

    {kN2, kBasTreVol, 29472342.9147505}, {kN2, kBasVol2, -119177017.041432}, {kN2, kTre2Vol, -67826.1204432},
    {kN2, kBasVol, 7627373862.36303}, {kN2, kTreVol, 638054596.804633}, {kN2, kVol2, -79490690.7630402},
    {kN2, kVol, 141988187.355491},

    {kN3, kBasTre2Vol, -1508.01883148593}, {kN3, kBasTreVol, 4458560.79321502}, {kN3, kBasVol2, -563679.349177546},
    {kN3, kTre2Vol, -1004.7354525733}, {kN3, kBasVol, 1001402.49062661}, {kN3, kTreVol, 975.260881211309},
    {kN3, kVol2, -4161.60018839522}, {kN3, kVol, 4191.07475975721},

    {kN4, kBasTre2Vol, -7.02079279261916}, {kN4, kBasTreVol, 6.81483324609993}, {kN4, kBasVol2, -29.0800255267355},
    {kN4, kBasVol, 29.2859850732548},

    {kD0, kBasVol, 2.024184e11}, {kD0, kTreVol, 1.898328e11}, {kD0, kVol2, -7.63876e11}, {kD0, kBas, 2.316e14},
    {kD0, kTre, 2.172e14}, {kD0, kVol, 7.6982794e11}, {kD0, kOne, 8.8081e14},

    {kD1, kBasTreVol, 4210334702.1072}, {kD1, kBasVol2, -17025288148.776}, {kD1, kTre2Vol, -9689445.7776},
    {kD1, kBasTre, 4.8173165928e12}, {kD1, kBasVol, 51681508849.6863}, {kD1, kTreVol, 32625231068.9076},
    {kD1, kTre2, -1.10863224e10}, {kD1, kVol2, -131284452093.647}, {kD1, kBas, 22770961155247.2},
    {kD1, kTre, 3228239666942.4}, {kD1, kVol, 132301705195.679}, {kD1, kOne, 13087778736476.0},

    {kD2, kBasTre2Vol, -215431.261640847}, {kD2, kBasTreVol, 680741773.622087}, {kD2, kBasTre2, -246488857.71264},
    {kD2, kBasVol2, -2753496609.90077}, {kD2, kTre2Vol, -1664777.97975534}, {kD2, kBasTre, 22562042781.7585},
    {kD2, kBasVol, 3205834591.49448}, {kD2, kTreVol, 443111914.962257}, {kD2, kTre2, -164227680.4029},
    {kD2, kVol2, -1783473977.00379}, {kD2, kBas, 92962375766.537}, {kD2, kTre, 159410729.52768},
    {kD2, kVol, 1796477543.99291}, {kD2, kOne, 685049261.1608},

    {kD3, kBasTre2Vol, -34825.6879570422}, {kD3, kBasTreVol, 3096891.94776516}, {kD3, kBasTre2, -1147574.23275644},
    {kD3, kBasVol2, -12646794.5198594}, {kD3, kTre2Vol, -22534.9938500551}, {kD3, kBasTre, 1113914.81020825},
    {kD3, kBasVol, 12760294.9408077}, {kD3, kTreVol, 21874.0126907914}, {kD3, kTre2, -0.00114958289768112},
    {kD3, kVol2, -93340.0066244636}, {kD3, kBas, 4786920.69005897}, {kD3, kTre, 0.00111585913182072},
    {kD3, kVol, 94001.0880948111}, {kD3, kOne, 0.0047952800454888},

    {kD4, kBasTre2Vol, -157.467841066837}, {kD4, kBasTreVol, 152.849100980352}, {kD4, kBasTre2, -8.03294369864893e-6},
    {kD4, kBasVol2, -652.232232208801}, {kD4, kTre2Vol, -1.50710317885995e-7}, {kD4, kBasTre, 7.7972920435926e-6},
    {kD4, kBasVol, 656.851673239333}, {kD4, kTreVol, 1.46289132181696e-7}, {kD4, kVol2, -6.24240028259283e-7},
    {kD4, kBas, 3.35079920746622e-5}, {kD4, kVol, 6.28661213963582e-7},

    {kD5, kBasTre2Vol, -1.05311891889287e-9}, {kD5, kBasTreVol, 1.02222498691499e-9},
    {kD5, kBasVol2, -4.36200382901033e-9}, {kD5, kBasVol, 4.39289776098822e-9},
};

// Each row adds weight times monomial to one coefficient, so row order does not matter, and no
// coefficient and monomial pair occurs twice. Every N4 and D5 row carries both bas and vol, so at
// bass 0 or volume 0 the network drops below fifth order. D5 factors as bas x vol x 1e-10 x
// (-2.293 tre^2 + 2.244 tre - 9.186 vol + 9.235): at bas 1, tre 0.77, vol 0.76 it is about
// 1.99e-10, and with all three at 1 it cancels to 0. N4 cancels there too, so the weights need all
// their digits.
constexpr ToneTerm k68Terms[] = {
    {kN1, kBasVol, 2.305911e13}, {kN1, kTreVol, 6.5535e10}, {kN1, kVol2, -7e9}, {kN1, kVol, 7.160906e11},

    {kN2, kBasTreVol, 40952362.5000001}, {kN2, kBasVol2, -1.614025e8}, {kN2, kTre2Vol, -113793.75},
    {kN2, kBasVol, 5284028153.5}, {kN2, kTreVol, 792906001.5}, {kN2, kVol2, -8.99556e7}, {kN2, kVol, 153071155.05},

    {kN3, kBasTre2Vol, -2617.25625}, {kN3, kBasTreVol, 3289513.41198}, {kN3, kBasVol2, -386378.104},
    {kN3, kTre2Vol, -1454.92137}, {kN3, kBasVol, 649394.47267}, {kN3, kTreVol, 1423.6604865},
    {kN3, kVol2, -5828.1657}, {kN3, kVol, 5859.4265835},

    {kN4, kBasTre2Vol, -6.03434601}, {kN4, kBasTreVol, 5.9046902145}, {kN4, kBasVol2, -24.1725561},
    {kN4, kBasVol, 24.3022118955},

    {kD0, kBasVol, 2.3e11}, {kD0, kTreVol, 2.55e11}, {kD0, kVol2, -1e12}, {kD0, kBas, 2.3e14}, {kD0, kTre, 2.55e14},
    {kD0, kVol, 1.0058e12}, {kD0, kOne, 1.0058e15},

    {kD1, kBasTreVol, 5.8503375e9}, {kD1, kBasVol2, -2.30575e10}, {kD1, kTre2Vol, -16256250.0},
    {kD1, kBasTre, 5.8503375e12}, {kD1, kBasVol, 36229478619.1133}, {kD1, kTreVol, 14751245675.535},
    {kD1, kTre2, -1.625625e10}, {kD1, kVol2, -57850922257.0}, {kD1, kBas, 25879478619110.0},
    {kD1, kTre, 3276245675535.0}, {kD1, kVol, 58182345116.0918}, {kD1, kOne, 12921345116090.6},

    {kD2, kBasTre2Vol, -373893.75}, {kD2, kBasTreVol, 276982589.388378}, {kD2, kBasTre2, -373893750.0},
    {kD2, kBasVol2, -1092784879.4264}, {kD2, kTre2Vol, -939379.143376294}, {kD2, kBasTre, 13717401888.3774},
    {kD2, kBasVol, 1220243109.72527}, {kD2, kTreVol, 147634437.339749}, {kD2, kTre2, -207847893.376294},
    {kD2, kVol2, -579124107.502956}, {kD2, kBas, 55666894681.6032}, {kD2, kTre, 203382845.668501},
    {kD2, kVol, 582297592.138664}, {kD2, kOne, 837071890.571155},

    {kD3, kBasTre2Vol, -17687.2764082798}, {kD3, kBasTreVol, 618126.62337899}, {kD3, kBasTre2, -862057.658279756},
    {kD3, kBasVol2, -2487335.34052567}, {kD3, kTre2Vol, -9353.15520259158}, {kD3, kBasTre, 843538.688675912},
    {kD3, kBasVol, 2508481.97795073}, {kD3, kTreVol, 9152.21711635671}, {kD3, kTre2, -0.00145492137},
    {kD3, kVol2, -37467.268789141}, {kD3, kBas, 3471789.98689447}, {kD3, kTre, 0.0014236604865},
    {kD3, kVol, 37668.2335717051}, {kD3, kOne, 0.0058594265835},

    {kD4, kBasTre2Vol, -38.7925946103026}, {kD4, kBasTreVol, 37.9591956152793}, {kD4, kBasTre2, -6.03434601e-6},
    {kD4, kBasVol2, -155.397033351541}, {kD4, kTre2Vol, -5.528701206e-8}, {kD4, kBasTre, 5.9046902145e-6},
    {kD4, kBasVol, 156.230543070684}, {kD4, kTreVol, 5.4099098487e-8}, {kD4, kVol2, -2.214702966e-7},
    {kD4, kBas, 2.43022118955e-5}, {kD4, kVol, 2.22658210173e-7},

    {kD5, kBasTre2Vol, -2.2930514838e-10}, {kD5, kBasTreVol, 2.24378228151e-10}, {kD5, kBasVol2, -9.185571318e-10},
    {kD5, kBasVol, 9.23484052029e-10},
};
// clang-format on

const ToneTerms k65ToneTerms{k65Terms, sizeof(k65Terms) / sizeof(k65Terms[0])};
// The count comes from the array itself, 85 rows here, so a row can be added or removed without
// touching this line; sizeof must be applied to the array, since on a pointer it would give the
// pointer's size. The struct only points at the rows, which have static storage and so outlive any
// user of the table. The array is private to this file, and this object is how other files reach
// it: a namespace-scope const would also be private by default, but the extern declaration in the
// included header gives it external linkage. Its initialiser is a constant expression, so the
// table is ready before any dynamic initialisation runs.
const ToneTerms k68ToneTerms{k68Terms, sizeof(k68Terms) / sizeof(k68Terms[0])};

} // namespace kelderanreverb
