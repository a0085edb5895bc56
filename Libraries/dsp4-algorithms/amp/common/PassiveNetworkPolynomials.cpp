// Written by amp/common/tools/passivenetworks.py from the nodal analysis of each circuit; do not edit.
#include "amp/common/PassiveNetworkPolynomials.h"

// clang-format off

NetworkPolynomials tonestackCorePolynomials(double bass, double mid, double treble, double volume) {
    NetworkPolynomials p{};
    p.n[1] = 242605000000.0 * bass * volume +
             14725000000.0 * mid * volume +
             605000000.0 * treble * volume;
    p.n[2] = 114024350.0 * bass * mid * volume +
             23534500.0 * bass * volume +
             1256850.0 * mid * volume +
             8893500.0 * treble * volume;
    p.n[3] = 9724.77 * bass * mid * volume +
             68812.7 * bass * treble * volume;
    p.d[0] = 242000000000.0 * bass * volume +
             2420000000000.0 * bass +
             10000000000.0 * mid * volume +
             100000000000.0 * mid +
             242000000000.0 * treble * volume +
             2420000000000.0 * treble -
             1000000000000.0 * volume * volume +
             1000000000000.0 * volume +
             10000000000000.0;
    p.d[1] = 113740000.0 * bass * mid * volume +
             1137400000.0 * bass * mid +
             5841759000.0 * bass * treble * volume +
             58417590000.0 * bass * treble -
             24260500000.0 * bass * volume * volume +
             30252541000.0 * bass * volume +
             278325410000.0 * bass +
             355135000.0 * mid * treble * volume +
             3551350000.0 * mid * treble -
             1472500000.0 * mid * volume * volume +
             1720105000.0 * mid * volume +
             16201050000.0 * mid -
             14641000.0 * treble * treble * volume -
             146410000.0 * treble * treble +
             5992041000.0 * treble * volume +
             35720410000.0 * treble -
             24760500000.0 * volume * volume +
             24760500000.0 * volume +
             147605000000.0;
    p.d[2] = 2745626.73 * bass * mid * treble * volume +
             27456267.3 * bass * mid * treble -
             11402435.0 * bass * mid * volume * volume +
             13684116.27 * bass * mid * volume +
             125467162.7 * bass * mid -
             354312.2 * bass * treble * treble * volume -
             3543122.0 * bass * treble * treble +
             86081759.5 * bass * treble * volume +
             276641695.0 * bass * treble -
             358698450.0 * bass * volume * volume +
             394634082.7 * bass * volume +
             1163086727.0 * bass -
             21522.27 * mid * treble * treble * volume -
             215222.7 * mid * treble * treble +
             3563978.77 * mid * treble * volume +
             126287.7 * mid * treble -
             14850685.0 * mid * volume * volume +
             16335628.5 * mid * volume +
             1345785.0 * mid -
             361632.7 * treble * treble * volume -
             2152227.0 * treble * treble +
             35935632.7 * treble * volume +
             2152227.0 * treble -
             148494350.0 * volume * volume +
             148494350.0 * volume +
             8893500.0;
    p.d[3] = -166.526734 * bass * mid * treble * treble * volume -
             1665.26734 * bass * mid * treble * treble +
             27553.981334 * bass * mid * treble * volume +
             977.14034 * bass * mid * treble -
             114996.827 * bass * mid * volume * volume +
             126508.4524 * bass * mid * volume +
             10412.897 * bass * mid -
             5208.38934 * bass * treble * treble * volume -
             16652.6734 * bass * treble * treble +
             278306.96234 * bass * treble * volume +
             16652.6734 * bass * treble -
             1167815.77 * bass * volume * volume +
             1169967.997 * bass * volume +
             68812.7 * bass -
             215.2227 * mid * treble * treble * volume +
             126.2877 * mid * treble * volume -
             1256.85 * mid * volume * volume +
             1345.785 * mid * volume -
             2152.227 * treble * treble * volume +
             2152.227 * treble * volume -
             8893.5 * volume * volume +
             8893.5 * volume;
    p.d[4] = -1.66526734 * bass * mid * treble * treble * volume +
             0.97714034 * bass * mid * treble * volume -
             9.72477 * bass * mid * volume * volume +
             10.412897 * bass * mid * volume -
             16.6526734 * bass * treble * treble * volume +
             16.6526734 * bass * treble * volume -
             68.8127 * bass * volume * volume +
             68.8127 * bass * volume;
    return p;
}

NetworkPolynomials sablinReverb65TonestackPolynomials(double bass, double mid, double treble, double volume) {
    NetworkPolynomials p{};
    p.n[1] = 242605000000.0 * bass * volume +
             14725000000.0 * mid * volume +
             605000000.0 * treble * volume;
    p.n[2] = 114024350.0 * bass * mid * volume +
             23534500.0 * bass * volume +
             1256850.0 * mid * volume +
             8893500.0 * treble * volume;
    p.n[3] = 9724.77 * bass * mid * volume +
             68812.7 * bass * treble * volume;
    p.d[0] = 242000000000.0 * bass * volume +
             2420000000000.0 * bass +
             10000000000.0 * mid * volume +
             100000000000.0 * mid +
             242000000000.0 * treble * volume +
             2420000000000.0 * treble -
             1000000000000.0 * volume * volume +
             1000000000000.0 * volume +
             10000000000000.0;
    p.d[1] = 113740000.0 * bass * mid * volume +
             1137400000.0 * bass * mid +
             5841759000.0 * bass * treble * volume +
             58417590000.0 * bass * treble -
             24260500000.0 * bass * volume * volume +
             28631141000.0 * bass * volume +
             278325410000.0 * bass +
             355135000.0 * mid * treble * volume +
             3551350000.0 * mid * treble -
             1472500000.0 * mid * volume * volume +
             1653105000.0 * mid * volume +
             16201050000.0 * mid -
             14641000.0 * treble * treble * volume -
             146410000.0 * treble * treble +
             4370641000.0 * treble * volume +
             35720410000.0 * treble -
             18060500000.0 * volume * volume +
             18060500000.0 * volume +
             147605000000.0;
    p.d[2] = 2745626.73 * bass * mid * treble * volume +
             27456267.3 * bass * mid * treble -
             11402435.0 * bass * mid * volume * volume +
             12922058.27 * bass * mid * volume +
             125467162.7 * bass * mid -
             354312.2 * bass * treble * treble * volume -
             3543122.0 * bass * treble * treble +
             46941974.2 * bass * treble * volume +
             276641695.0 * bass * treble -
             196153100.0 * bass * volume * volume +
             208156058.0 * bass * volume +
             1163086727.0 * bass -
             21522.27 * mid * treble * treble * volume -
             215222.7 * mid * treble * treble +
             1184574.27 * mid * treble * volume +
             126287.7 * mid * treble -
             4984935.0 * mid * volume * volume +
             5480925.0 * mid * volume +
             1345785.0 * mid -
             263538.0 * treble * treble * volume -
             2152227.0 * treble * treble +
             12002958.0 * treble * volume +
             2152227.0 * treble -
             49599000.0 * volume * volume +
             49599000.0 * volume +
             8893500.0;
    p.d[3] = -166.526734 * bass * mid * treble * treble * volume -
             1665.26734 * bass * mid * treble * treble +
             9158.282243 * bass * mid * treble * volume +
             977.14034 * bass * mid * treble -
             38600.5125 * bass * mid * volume * volume +
             42445.453391 * bass * mid * volume +
             10412.897 * bass * mid -
             2834.4976 * bass * treble * treble * volume -
             16652.6734 * bass * treble * treble +
             92957.02669 * bass * treble * volume +
             16652.6734 * bass * treble -
             389989.655 * bass * volume * volume +
             390699.88991 * bass * volume +
             68812.7 * bass -
             71.023491 * mid * treble * treble * volume +
             41.674941 * mid * treble * volume -
             414.7605 * mid * volume * volume +
             444.10905 * mid * volume -
             710.23491 * treble * treble * volume +
             710.23491 * treble * volume -
             2934.855 * volume * volume +
             2934.855 * volume;
    p.d[4] = -0.5495382222 * bass * mid * treble * treble * volume +
             0.3224563122 * bass * mid * treble * volume -
             3.2091741 * bass * mid * volume * volume +
             3.43625601 * bass * mid * volume -
             5.495382222 * bass * treble * treble * volume +
             5.495382222 * bass * treble * volume -
             22.708191 * bass * volume * volume +
             22.708191 * bass * volume;
    return p;
}

NetworkPolynomials sablinReverb68CustomTonestackPolynomials(double bass, double mid, double treble, double volume) {
    NetworkPolynomials p{};
    p.n[1] = 8853750000.0 * bass * volume +
             353022000.0 * mid * volume +
             41250000.0 * treble * volume;
    p.n[2] = 1324521.0 * bass * mid * volume +
             718080.0 * bass * volume +
             25702.776 * mid * volume +
             233392.5 * treble * volume;
    p.n[3] = 96.292284 * bass * mid * volume +
             874.37625 * bass * treble * volume;
    p.d[0] = 125000000000.0 * bass * volume +
             375000000000.0 * bass +
             3400000000.0 * mid * volume +
             10200000000.0 * mid +
             125000000000.0 * treble * volume +
             375000000000.0 * treble -
             250000000000.0 * volume * volume +
             250000000000.0 * volume +
             750000000000.0;
    p.d[1] = 18700000.0 * bass * mid * volume +
             56100000.0 * bass * mid +
             1461875000.0 * bass * treble * volume +
             4385625000.0 * bass * treble -
             2951250000.0 * bass * volume * volume +
             3753500000.0 * bass * volume +
             10996125000.0 * bass +
             58463000.0 * mid * treble * volume +
             175389000.0 * mid * treble -
             117674000.0 * mid * volume * volume +
             139495200.0 * mid * volume +
             411294600.0 * mid -
             6875000.0 * treble * treble * volume -
             20625000.0 * treble * treble +
             802250000.0 * treble * volume +
             2142375000.0 * treble -
             1604500000.0 * volume * volume +
             1604500000.0 * volume +
             4284750000.0;
    p.d[2] = 218696.5 * bass * mid * treble * volume +
             656089.5 * bass * mid * treble -
             441507.0 * bass * mid * volume * volume +
             527788.8 * bass * mid * volume +
             1543815.9 * bass * mid -
             80781.25 * bass * treble * treble * volume -
             242343.75 * bass * treble * treble +
             3722129.375 * bass * treble * volume +
             8074522.5 * bass * treble -
             7619241.25 * bass * volume * volume +
             8161598.125 * bass * volume +
             16732526.25 * bass -
             3225.75 * mid * treble * treble * volume -
             9677.25 * mid * treble * treble +
             43384.119 * mid * treble * volume +
             6503.112 * mid * treble -
             91527.762 * mid * volume * volume +
             106279.869 * mid * volume +
             28876.914 * mid -
             43745.625 * treble * treble * volume -
             116696.25 * treble * treble +
             542356.875 * treble * volume +
             116696.25 * treble -
             1084713.75 * volume * volume +
             1084713.75 * volume +
             233392.5;
    p.d[3] = -12.084875 * bass * mid * treble * treble * volume -
             36.254625 * bass * mid * treble * treble +
             162.3020685 * bass * mid * treble * volume +
             24.363108 * bass * mid * treble -
             343.359863 * bass * mid * volume * volume +
             398.8580035 * bass * mid * volume +
             108.183801 * bass * mid -
             202.68015625 * bass * treble * treble * volume -
             437.188125 * bass * treble * treble +
             2043.2421625 * bass * treble * volume +
             437.188125 * bass * treble -
             4196.1788 * bass * volume * volume +
             4223.60241875 * bass * volume +
             874.37625 * bass -
             2.27415375 * mid * treble * treble * volume +
             1.52823132 * mid * treble * volume -
             6.04015236 * mid * volume * volume +
             6.78607479 * mid * volume -
             27.42361875 * treble * treble * volume +
             27.42361875 * treble * volume -
             54.8472375 * volume * volume +
             54.8472375 * volume;
    p.d[4] = -0.008519836875 * bass * mid * treble * treble * volume +
             0.00572533038 * bass * mid * treble * volume -
             0.02262868674 * bass * mid * volume * volume +
             0.025423193235 * bass * mid * volume -
             0.102739209375 * bass * treble * treble * volume +
             0.102739209375 * bass * treble * volume -
             0.20547841875 * bass * volume * volume +
             0.20547841875 * bass * volume;
    return p;
}

NetworkPolynomials kdz100SBlueToneNetworkPolynomials(double bass, double mid, double treble) {
    NetworkPolynomials p{};
    p.n[1] = 0.022247524752475246 * bass +
             0.00021782178217821783 * mid +
             0.00011633663366336633 * treble +
             0.00022247524752475249;
    p.n[2] = 4.8944554455445545e-06 * bass * mid +
             4.606930693069307e-06 * bass -
             4.894455445544554e-08 * mid * mid +
             7.453861386138613e-08 * mid +
             5.118811881188119e-07 * treble +
             4.606930693069307e-08;
    p.n[3] = 7.882970297029703e-10 * bass * mid +
             5.6306930693069305e-09 * bass * treble -
             7.882970297029703e-12 * mid * mid -
             5.6306930693069305e-11 * mid * treble +
             7.882970297029703e-12 * mid +
             5.6306930693069305e-11 * treble;
    p.d[0] = 0.9900990099009901 * bass +
             0.24752475247524752 * treble +
             1.0;
    p.d[1] = 0.00021782178217821783 * bass * mid +
             0.00532920792079208 * bass * treble +
             0.02858049504950495 * bass -
             2.178217821782178e-06 * mid * mid +
             5.4455445544554456e-05 * mid * treble +
             0.00022 * mid -
             2.9084158415841583e-05 * treble * treble +
             0.0016365346534653465 * treble +
             0.006519765346534654;
    p.d[2] = 1.1724257425742574e-06 * bass * mid * treble +
             5.6168178217821785e-06 * bass * mid -
             6.398514851485148e-07 * bass * treble * treble +
             1.733079207920792e-05 * bass * treble +
             7.352747524752475e-05 * bass -
             1.1724257425742574e-08 * mid * mid * treble -
             5.616817821782178e-08 * mid * mid -
             6.398514851485148e-09 * mid * treble * treble -
             1.4313069306930692e-07 * mid * treble -
             5.93223900990099e-07 * mid -
             1.8846534653465347e-07 * treble * treble +
             5.287905940594059e-07 * treble +
             1.533809405940594e-06;
    p.d[3] = -1.4076732673267328e-10 * bass * mid * treble * treble +
             2.017029702970297e-10 * bass * mid * treble +
             9.461938613861387e-10 * bass * mid -
             2.034727722772277e-09 * bass * treble * treble +
             3.875757425742574e-09 * bass * treble +
             8.863734653465347e-09 * bass +
             1.4076732673267326e-12 * mid * mid * treble * treble -
             2.017029702970297e-12 * mid * mid * treble -
             9.461938613861385e-12 * mid * mid +
             1.765990099009901e-11 * mid * treble * treble -
             3.597272277227723e-11 * mid * treble -
             7.837687326732673e-11 * mid -
             3.8263118811881186e-11 * treble * treble +
             5.872094059405941e-11 * treble +
             8.863734653465347e-11;
    p.d[4] = -1.4076732673267326e-14 * bass * mid * treble * treble +
             8.446039603960395e-15 * bass * mid * treble +
             8.783881188118811e-15 * bass * mid -
             1.9707425742574257e-13 * bass * treble * treble +
             2.195970297029703e-13 * bass * treble +
             1.4076732673267328e-16 * mid * mid * treble * treble -
             8.446039603960397e-17 * mid * mid * treble -
             8.783881188118811e-17 * mid * mid +
             1.8299752475247524e-15 * mid * treble * treble -
             2.111509900990099e-15 * mid * treble +
             8.783881188118811e-17 * mid -
             1.9707425742574256e-15 * treble * treble +
             2.195970297029703e-15 * treble;
    return p;
}

NetworkPolynomials kdz100SRedToneNetworkPolynomials(double bass, double mid, double treble) {
    NetworkPolynomials p{};
    p.n[1] = 0.0225 * bass +
             0.000695 * mid +
             0.000125 * treble;
    p.n[2] = 1.0575e-05 * bass * mid +
             6.2e-06 * bass +
             1.2075e-07 * mid +
             8.625e-07 * treble;
    p.n[3] = 1.8095e-09 * bass * mid +
             1.2925e-08 * bass * treble;
    p.d[0] = 1.0 * bass +
             0.01 * mid +
             0.25 * treble +
             1.0;
    p.d[1] = 0.00047 * bass * mid +
             0.005375 * bass * treble +
             0.032455 * bass +
             0.00017125 * mid * treble +
             0.00079455 * mid -
             3.125e-05 * treble * treble +
             0.00248875 * treble +
             0.009805;
    p.d[2] = 2.52625e-06 * bass * mid * treble +
             1.216125e-05 * bass * mid -
             6.875e-07 * bass * treble * treble +
             3.658625e-05 * bass * treble +
             0.00015471625 * bass -
             2.15625e-08 * mid * treble * treble +
             3.8625e-08 * mid * treble +
             1.489125e-07 * mid -
             3.065625e-07 * treble * treble +
             7.040625e-07 * treble +
             1.3455e-06;
    p.d[3] = -3.23125e-10 * bass * mid * treble * treble +
             5.728125e-10 * bass * mid * treble +
             2.2384925e-09 * bass * mid -
             4.626875e-09 * bass * treble * treble +
             1.040775e-08 * bass * treble +
             2.0364825e-08 * bass -
             3.234375e-12 * mid * treble * treble +
             1.940625e-12 * mid * treble +
             2.01825e-12 * mid -
             4.528125e-11 * treble * treble +
             5.045625e-11 * treble;
    p.d[4] = -4.846875e-14 * bass * mid * treble * treble +
             2.908125e-14 * bass * mid * treble +
             3.02445e-14 * bass * mid -
             6.785625e-13 * bass * treble * treble +
             7.561125e-13 * bass * treble;
    return p;
}

NetworkPolynomials kdz100SGreenToneNetworkPolynomials(double bass, double mid, double treble) {
    NetworkPolynomials p{};
    p.n[1] = 0.046097560975609755 * bass +
             0.0005365853658536586 * mid +
             6.097560975609756e-05 * treble +
             0.0011524390243902438;
    p.n[2] = 2.5353658536585366e-05 * bass * mid +
             4.548780487804878e-06 * bass -
             6.338414634146342e-07 * mid * mid +
             6.673780487804878e-07 * mid +
             4.2073170731707316e-07 * treble +
             1.1371951219512195e-07;
    p.n[3] = 2.206707317073171e-09 * bass * mid +
             6.304878048780488e-09 * bass * treble -
             5.5167682926829266e-11 * mid * mid -
             1.576219512195122e-10 * mid * treble +
             5.5167682926829266e-11 * mid +
             1.576219512195122e-10 * treble;
    p.d[0] = 0.975609756097561 * bass +
             0.24390243902439024 * treble +
             1.0;
    p.d[1] = 0.0005365853658536586 * bass * mid +
             0.011402439024390244 * bass * treble +
             0.05289024390243902 * bass -
             1.3414634146341464e-05 * mid * mid +
             0.00013414634146341464 * mid * treble +
             0.00055 * mid -
             1.524390243902439e-05 * treble * treble +
             0.001983231707317073 * treble +
             0.008114939024390243;
    p.d[2] = 6.271341463414634e-06 * bass * mid * treble +
             2.7909146341463416e-05 * bass * mid -
             7.164634146341464e-07 * bass * treble * treble +
             2.5515243902439026e-05 * bass * treble +
             0.00010584756097560976 * bass -
             1.5678353658536586e-07 * mid * mid * treble -
             6.977286585365854e-07 * mid * mid -
             8.384146341463415e-09 * mid * treble * treble -
             4.6532012195121954e-07 * mid * treble -
             1.790685975609756e-06 * mid -
             1.2309451219512196e-07 * treble * treble +
             7.430640243902439e-07 * treble +
             3.066920731707317e-06;
    p.d[3] = -3.940548780487805e-10 * bass * mid * treble * treble +
             2.364329268292683e-10 * bass * mid * treble +
             2.3643292682926828e-09 * bass * mid -
             1.576219512195122e-09 * bass * treble * treble +
             1.576219512195122e-09 * bass * treble +
             6.304878048780488e-09 * bass +
             9.851371951219512e-12 * mid * mid * treble * treble -
             5.9108231707317075e-12 * mid * mid * treble -
             5.910823170731707e-11 * mid * mid +
             2.9554115853658536e-11 * mid * treble * treble -
             3.349466463414634e-11 * mid * treble -
             9.851371951219512e-11 * mid -
             3.940548780487805e-11 * treble * treble +
             3.940548780487805e-11 * treble +
             1.576219512195122e-10;
    return p;
}

NetworkPolynomials dualRectifierTonestackPolynomials(double bass, double mid, double treble, double master, double presence) {
    NetworkPolynomials p{};
    p.n[1] = 0.022247524752475246 * bass * master +
             0.0004653465346534653 * mid * master +
             0.00011633663366336633 * treble * master +
             0.00022247524752475249 * master;
    p.n[2] = 1.0456336633663366e-05 * bass * mid * master -
             1.0456336633663367e-06 * bass * master * master -
             2.5594059405940593e-06 * bass * master * presence +
             9.375336633663366e-06 * bass * master -
             1.0456336633663367e-07 * mid * mid * master -
             2.187128712871287e-08 * mid * master * master -
             5.4678217821782175e-08 * mid * master * presence +
             2.357910891089109e-07 * mid * master -
             5.4678217821782175e-09 * treble * master * master +
             8.081905940594059e-07 * treble * master -
             1.0456336633663367e-08 * master * master -
             2.5594059405940593e-08 * master * presence +
             9.375336633663367e-08 * master;
    p.n[3] = -4.914478217821782e-10 * bass * mid * master * master -
             1.2029207920792078e-09 * bass * mid * master * presence +
             3.3784577227722773e-09 * bass * mid * master +
             1.202920792079208e-08 * bass * treble * master +
             1.202920792079208e-10 * bass * master * master * presence -
             3.914960396039604e-10 * bass * master * master -
             1.202920792079208e-10 * bass * master * presence +
             3.914960396039604e-10 * bass * master +
             4.9144782178217824e-12 * mid * mid * master * master +
             1.2029207920792079e-11 * mid * mid * master * presence -
             3.3784577227722775e-11 * mid * mid * master -
             1.202920792079208e-10 * mid * treble * master +
             2.5698762376237623e-12 * mid * master * master * presence -
             1.0054230693069307e-11 * mid * master * master -
             1.4599084158415842e-11 * mid * master * presence +
             3.89243297029703e-11 * mid * master -
             3.77279702970297e-11 * treble * master * master +
             1.580200495049505e-10 * treble * master +
             1.202920792079208e-12 * master * master * presence -
             3.914960396039604e-12 * master * master -
             1.202920792079208e-12 * master * presence +
             3.914960396039604e-12 * master;
    p.n[4] = 5.653727722772277e-14 * bass * mid * master * master * presence -
             1.3568946534653464e-13 * bass * mid * master * master -
             5.653727722772277e-14 * bass * mid * master * presence +
             1.3568946534653464e-13 * bass * mid * master -
             5.653727722772277e-13 * bass * treble * master * master +
             5.653727722772277e-13 * bass * treble * master -
             5.653727722772277e-16 * mid * mid * master * master * presence +
             1.3568946534653464e-15 * mid * mid * master * master +
             5.653727722772277e-16 * mid * mid * master * presence -
             1.3568946534653464e-15 * mid * mid * master +
             5.6537277227722774e-15 * mid * treble * master * master -
             5.6537277227722774e-15 * mid * treble * master +
             5.653727722772277e-16 * mid * master * master * presence -
             1.3568946534653464e-15 * mid * master * master -
             5.653727722772277e-16 * mid * master * presence +
             1.3568946534653464e-15 * mid * master -
             5.6537277227722774e-15 * treble * master * master +
             5.6537277227722774e-15 * treble * master;
    p.d[0] = 0.9900990099009901 * bass +
             0.24752475247524752 * treble +
             1.0;
    p.d[1] = 0.0004653465346534653 * bass * mid +
             0.00532920792079208 * bass * treble -
             4.653465346534654e-05 * bass * master -
             0.00011633663366336633 * bass * presence +
             0.02935841584158416 * bass -
             4.653465346534654e-06 * mid * mid +
             0.00011633663366336633 * mid * treble +
             0.00047 * mid -
             2.9084158415841583e-05 * treble * treble -
             1.1633663366336634e-05 * treble * master -
             2.9084158415841583e-05 * treble * presence +
             0.0018310148514851486 * treble -
             4.653465346534654e-05 * master * master +
             4.606930693069307e-05 * master -
             0.0001175 * presence +
             0.007357940594059406;
    p.d[2] = 2.504727722772277e-06 * bass * mid * treble -
             2.187128712871287e-08 * bass * mid * master -
             5.4678217821782175e-08 * bass * mid * presence +
             1.1611326732673267e-05 * bass * mid -
             6.398514851485148e-07 * bass * treble * treble -
             2.5047277227722773e-07 * bass * treble * master -
             6.398514851485148e-07 * bass * treble * presence +
             2.6321512376237624e-05 * bass * treble -
             1.0456336633663367e-06 * bass * master * master +
             5.4678217821782175e-09 * bass * master * presence +
             7.136089108910891e-07 * bass * master -
             3.3675965346534653e-06 * bass * presence +
             0.00011264341089108911 * bass -
             2.504727722772277e-08 * mid * mid * treble +
             2.187128712871287e-10 * mid * mid * master +
             5.467821782178217e-10 * mid * mid * presence -
             1.1611326732673267e-07 * mid * mid -
             1.3669554455445544e-08 * mid * treble * treble -
             5.4678217821782175e-09 * mid * treble * master -
             1.3669554455445544e-08 * mid * treble * presence -
             1.9808638613861386e-07 * mid * treble -
             2.187128712871287e-08 * mid * master * master +
             2.1652574257425742e-08 * mid * master -
             5.5225e-08 * mid * presence -
             7.982926732673267e-07 * mid +
             1.3669554455445544e-09 * treble * treble * master -
             2.0844616336633664e-07 * treble * treble +
             1.3669554455445544e-09 * treble * master * presence -
             8.551091584158416e-08 * treble * master -
             2.0844616336633664e-07 * treble * presence +
             7.47582698019802e-07 * treble +
             5.4678217821782175e-09 * master * master * presence -
             3.424810891089109e-07 * master * master -
             5.4131435643564355e-09 * master * presence +
             3.391608415841584e-07 * master -
             8.363987376237624e-07 * presence +
             2.7318796534653466e-06;
    p.d[3] = -3.0073019801980196e-10 * bass * mid * treble * treble -
             1.1772220297029702e-10 * bass * mid * treble * master -
             3.0073019801980196e-10 * bass * mid * treble * presence +
             5.988905198019802e-10 * bass * mid * treble -
             4.914478217821782e-10 * bass * mid * master * master +
             2.5698762376237623e-12 * bass * mid * master * presence +
             4.381912376237624e-10 * bass * mid * master -
             1.3257827475247524e-09 * bass * mid * presence +
             3.1808506435643566e-09 * bass * mid +
             3.00730198019802e-11 * bass * treble * treble * master -
             3.037375e-09 * bass * treble * treble +
             3.00730198019802e-11 * bass * treble * master * presence -
             1.2253388613861385e-09 * bass * treble * master -
             3.037375e-09 * bass * treble * presence +
             7.239942821782178e-09 * bass * treble +
             1.202920792079208e-10 * bass * master * master * presence -
             5.2031792079207924e-09 * bass * master * master -
             8.256410891089109e-11 * bass * master * presence +
             5.127723267326733e-09 * bass * master -
             1.2066935891089108e-08 * bass * presence +
             2.4133871782178217e-08 * bass +
             3.0073019801980198e-12 * mid * mid * treble * treble +
             1.1772220297029704e-12 * mid * mid * treble * master +
             3.0073019801980198e-12 * mid * mid * treble * presence -
             5.988905198019802e-12 * mid * mid * treble +
             4.9144782178217824e-12 * mid * mid * master * master -
             2.5698762376237625e-14 * mid * mid * master * presence -
             4.381912376237624e-12 * mid * mid * master +
             1.3257827475247524e-11 * mid * mid * presence -
             3.1808506435643563e-11 * mid * mid +
             6.424690594059406e-13 * mid * treble * treble * master +
             2.6423248762376238e-11 * mid * treble * treble +
             6.424690594059406e-13 * mid * treble * master * presence +
             9.567047772277228e-12 * mid * treble * master +
             2.6423248762376238e-11 * mid * treble * presence -
             6.490140420792079e-11 * mid * treble +
             2.5698762376237623e-12 * mid * master * master * presence +
             3.806260099009901e-11 * mid * master * master -
             2.544177475247525e-12 * mid * master * presence -
             3.8595166831683166e-11 * mid * master +
             1.0703425173267327e-10 * mid * presence -
             2.0877565198019802e-10 * mid +
             9.732722772277227e-12 * treble * treble * master -
             3.980574257425742e-11 * treble * treble +
             9.732722772277227e-12 * treble * master * presence -
             3.111737376237624e-11 * treble * master -
             3.980574257425742e-11 * treble * presence +
             9.126341336633663e-11 * treble +
             3.893089108910891e-11 * master * master * presence -
             1.2748773267326732e-10 * master * master -
             3.8553611386138614e-11 * master * presence +
             1.2673317326732673e-10 * master -
             1.206693589108911e-10 * presence +
             2.413387178217822e-10;
    p.d[4] = 1.4134319306930693e-14 * bass * mid * treble * treble * master -
             1.4134319306930693e-14 * bass * mid * treble * treble +
             1.4134319306930693e-14 * bass * mid * treble * master * presence -
             2.261491089108911e-14 * bass * mid * treble * master -
             1.4134319306930693e-14 * bass * mid * treble * presence +
             2.261491089108911e-14 * bass * mid * treble +
             5.653727722772277e-14 * bass * mid * master * master * presence -
             1.3568946534653464e-13 * bass * mid * master * master -
             5.0883549504950495e-14 * bass * mid * master * presence +
             1.243820099009901e-13 * bass * mid * master -
             5.6537277227722774e-15 * bass * mid * presence +
             1.1307455445544555e-14 * bass * mid +
             1.4134319306930693e-13 * bass * treble * treble * master -
             1.4134319306930693e-13 * bass * treble * treble +
             1.4134319306930693e-13 * bass * treble * master * presence -
             2.8268638613861385e-13 * bass * treble * master -
             1.4134319306930693e-13 * bass * treble * presence +
             2.8268638613861385e-13 * bass * treble +
             5.653727722772277e-13 * bass * master * master * presence -
             1.1307455445544554e-12 * bass * master * master -
             5.653727722772277e-13 * bass * master * presence +
             1.1307455445544554e-12 * bass * master -
             1.4134319306930693e-16 * mid * mid * treble * treble * master +
             1.4134319306930693e-16 * mid * mid * treble * treble -
             1.4134319306930693e-16 * mid * mid * treble * master * presence +
             2.261491089108911e-16 * mid * mid * treble * master +
             1.4134319306930693e-16 * mid * mid * treble * presence -
             2.261491089108911e-16 * mid * mid * treble -
             5.653727722772277e-16 * mid * mid * master * master * presence +
             1.3568946534653464e-15 * mid * mid * master * master +
             5.08835495049505e-16 * mid * mid * master * presence -
             1.243820099009901e-15 * mid * mid * master +
             5.653727722772277e-17 * mid * mid * presence -
             1.1307455445544554e-16 * mid * mid -
             1.2720887376237624e-15 * mid * treble * treble * master +
             1.2720887376237624e-15 * mid * treble * treble -
             1.2720887376237624e-15 * mid * treble * master * presence +
             2.6007147524752475e-15 * mid * treble * master +
             1.2720887376237624e-15 * mid * treble * presence -
             2.6007147524752475e-15 * mid * treble -
             5.0883549504950495e-15 * mid * master * master * presence +
             9.950560792079208e-15 * mid * master * master +
             5.1448922277227726e-15 * mid * master * presence -
             1.0063635346534653e-14 * mid * master -
             5.653727722772277e-17 * mid * presence +
             1.1307455445544554e-16 * mid +
             1.4134319306930693e-15 * treble * treble * master -
             1.4134319306930693e-15 * treble * treble +
             1.4134319306930693e-15 * treble * master * presence -
             2.8268638613861387e-15 * treble * master -
             1.4134319306930693e-15 * treble * presence +
             2.8268638613861387e-15 * treble +
             5.6537277227722774e-15 * master * master * presence -
             1.1307455445544555e-14 * master * master -
             5.6537277227722774e-15 * master * presence +
             1.1307455445544555e-14 * master;
    return p;
}

NetworkPolynomials diezelVh4Ch3TonestackPolynomials(double bass, double mid, double treble, double volume) {
    NetworkPolynomials p{};
    p.n[1] = 0.04733 * bass * volume +
             0.0006933 * mid * volume +
             8.25e-05 * treble * volume;
    p.n[2] = 1.04126e-05 * bass * mid * volume -
             4.733e-06 * bass * volume * volume +
             1.08875e-05 * bass * volume -
             6.933e-08 * mid * volume * volume +
             1.49025e-07 * mid * volume -
             8.25e-09 * treble * volume * volume +
             5.775e-07 * treble * volume;
    p.n[3] = -1.04126e-09 * bass * mid * volume * volume +
             2.23553e-09 * bass * mid * volume +
             8.5305e-09 * bass * treble * volume -
             6.1545e-10 * bass * volume * volume +
             6.1545e-10 * bass * volume -
             7.9695e-12 * mid * volume * volume +
             7.9695e-12 * mid * volume -
             5.6925e-11 * treble * volume * volume +
             5.6925e-11 * treble * volume;
    p.n[4] = -1.19427e-13 * bass * mid * volume * volume +
             1.19427e-13 * bass * mid * volume -
             8.5305e-13 * bass * treble * volume * volume +
             8.5305e-13 * bass * treble * volume;
    p.d[0] = 1.0 * bass * volume +
             1.0 * bass +
             0.01 * mid * volume +
             0.01 * mid +
             0.25 * treble * volume +
             0.25 * treble -
             1.0 * volume * volume +
             1.0 * volume +
             1.0;
    p.d[1] = 0.00022 * bass * mid * volume +
             0.00022 * bass * mid +
             0.0116675 * bass * treble * volume +
             0.0116675 * bass * treble -
             0.04743 * bass * volume * volume +
             0.0570857 * bass * volume +
             0.0571857 * bass +
             0.000171675 * mid * treble * volume +
             0.000171675 * mid * treble -
             0.0006943 * mid * volume * volume +
             0.000790857 * mid * volume +
             0.000791857 * mid -
             2.0625e-05 * treble * treble * volume -
             2.0625e-05 * treble * treble -
             2.5e-05 * treble * volume * volume +
             0.002438925 * treble * volume +
             0.002463925 * treble -
             0.0098557 * volume * volume +
             0.0098557 * volume +
             0.0097557;
    p.d[2] = 2.56685e-06 * bass * mid * treble * volume +
             2.56685e-06 * bass * mid * treble -
             1.04346e-05 * bass * mid * volume * volume +
             1.1881254e-05 * bass * mid * volume +
             1.1903254e-05 * bass * mid -
             9.69375e-07 * bass * treble * treble * volume -
             9.69375e-07 * bass * treble * treble -
             1.16675e-06 * bass * treble * volume * volume +
             3.6517525e-05 * bass * treble * volume +
             3.7684275e-05 * bass * treble -
             0.00015691347 * bass * volume * volume +
             0.00015682593 * bass * volume +
             0.0001530685 * bass -
             1.423125e-08 * mid * treble * treble * volume -
             1.423125e-08 * mid * treble * treble -
             1.71675e-08 * mid * treble * volume * volume +
             8.53875e-09 * mid * treble * volume +
             2.570625e-08 * mid * treble -
             1.587807e-07 * mid * volume * volume +
             1.579053e-07 * mid * volume +
             9.8331e-08 * mid +
             2.0625e-09 * treble * treble * volume * volume -
             1.992375e-07 * treble * treble * volume -
             2.013e-07 * treble * treble -
             2.438925e-07 * treble * volume * volume +
             2.220075e-07 * treble * volume +
             4.659e-07 * treble -
             1.8636e-06 * volume * volume +
             1.8636e-06 * volume +
             8.8803e-07;
    p.d[3] = -2.132625e-10 * bass * mid * treble * treble * volume -
             2.132625e-10 * bass * mid * treble * treble -
             2.56685e-10 * bass * mid * treble * volume * volume +
             1.279575e-10 * bass * mid * treble * volume +
             3.846425e-10 * bass * mid * treble -
             2.3823954e-09 * bass * mid * volume * volume +
             2.3686058e-09 * bass * mid * volume +
             1.4742112e-09 * bass * mid +
             9.69375e-11 * bass * treble * treble * volume * volume -
             2.985675e-09 * bass * treble * treble * volume -
             3.0826125e-09 * bass * treble * treble -
             3.6517525e-09 * bass * treble * volume * volume +
             3.326895e-09 * bass * treble * volume +
             6.9786475e-09 * bass * treble -
             2.8516873e-08 * bass * volume * volume +
             2.842807e-08 * bass * volume +
             1.3396383e-08 * bass +
             1.423125e-12 * mid * treble * treble * volume * volume -
             1.423125e-12 * mid * treble * treble -
             8.53875e-13 * mid * treble * volume * volume +
             8.53875e-13 * mid * treble -
             8.85753e-12 * mid * volume * volume +
             7.9695e-12 * mid * volume +
             8.8803e-13 * mid +
             1.992375e-11 * treble * treble * volume * volume -
             1.992375e-11 * treble * treble -
             2.220075e-11 * treble * volume * volume +
             2.220075e-11 * treble -
             8.8803e-11 * volume * volume +
             8.8803e-11 * volume;
    p.d[4] = 2.132625e-14 * bass * mid * treble * treble * volume * volume -
             2.132625e-14 * bass * mid * treble * treble -
             1.279575e-14 * bass * mid * treble * volume * volume +
             1.279575e-14 * bass * mid * treble -
             1.3273458e-13 * bass * mid * volume * volume +
             1.19427e-13 * bass * mid * volume +
             1.330758e-14 * bass * mid +
             2.985675e-13 * bass * treble * treble * volume * volume -
             2.985675e-13 * bass * treble * treble -
             3.326895e-13 * bass * treble * volume * volume +
             3.326895e-13 * bass * treble -
             1.330758e-12 * bass * volume * volume +
             1.330758e-12 * bass * volume;
    return p;
}

NetworkPolynomials ac30ToneNetworkPolynomials(double bass, double treble) {
    NetworkPolynomials p{};
    p.n[1] = -9149505000.0 * bass * bass -
             19505000.0 * bass * treble +
             9061857000.0 * bass +
             19692248.0 * treble +
             175483248.0;
    p.n[2] = -2447307.456 * bass * bass -
             85822.0 * bass * treble +
             2443188.0 * bass +
             86645.8912 * treble +
             9062.8032;
    p.n[3] = -944.042 * bass * bass * treble -
             99.6908352 * bass * bass +
             953.1048032 * bass * treble +
             99.6908352 * bass;
    p.d[0] = -1000000000000.0 * bass * bass -
             1000000000000.0 * bass * treble +
             585000000000.0 * bass +
             1009600000000.0 * treble +
             428584000000.0;
    p.d[1] = -21953000000.0 * bass * bass * treble -
             13807705000.0 * bass * bass +
             47000000.0 * bass * treble * treble +
             17294800000.0 * bass * treble +
             11874552000.0 * bass -
             47451200.0 * treble * treble +
             4911640000.0 * treble +
             2081396296.0;
    p.d[2] = 1034000.0 * bass * bass * treble * treble -
             53863673.6 * bass * bass * treble -
             23214673.856 * bass * bass -
             817273.6 * bass * treble * treble +
             54111587.2 * bass * treble +
             23317558.0 * bass -
             228638.08 * treble * treble +
             226652.8 * treble +
             97693.9744;
    p.d[3] = 2493.1808 * bass * bass * treble * treble -
             2471.34272 * bass * bass * treble -
             1065.5709152 * bass * bass -
             2515.01888 * bass * treble * treble +
             2493.1808 * bass * treble +
             1074.6337184 * bass;
    return p;
}

NetworkPolynomials pellumIVToneStackPolynomials(double bass, double mid, double treble) {
    NetworkPolynomials p{};
    p.n[1] = 0.0055625 * bass +
             0.00110625 * mid +
             6.25e-05 * treble;
    p.n[2] = 3.059375e-06 * bass * mid +
             6.1875e-07 * bass +
             9.625e-08 * mid +
             2.75e-07 * treble;
    p.n[3] = 2.646875e-10 * bass * mid +
             7.5625e-10 * bass * treble;
    p.d[0] = 0.6944444444444444 * bass +
             0.06944444444444445 * mid +
             0.6944444444444444 * treble +
             1.0;
    p.d[1] = 0.00038194444444444446 * bass * mid +
             0.0037760416666666667 * bass * treble +
             0.009843302083333333 * bass +
             0.0007595486111111111 * mid * treble +
             0.0015343302083333334 * mid -
             4.340277777777778e-05 * treble * treble +
             0.0042808020833333335 * treble +
             0.006164355;
    p.d[2] = 2.0768229166666665e-06 * bass * mid * treble +
             4.250367534722222e-06 * bass * mid -
             2.3871527777777776e-07 * bass * treble * treble +
             1.1645505208333333e-05 * bass * treble +
             1.7719091805555556e-05 * bass -
             4.7743055555555557e-08 * mid * treble * treble +
             2.8645833333333333e-08 * mid * treble +
             1.2562993055555555e-07 * mid -
             2.644201388888889e-07 * treble * treble +
             2.9379930555555553e-07 * treble +
             4.23071e-07;
    p.d[3] = -1.3129340277777777e-10 * bass * mid * treble * treble +
             7.877604166666666e-11 * bass * mid * treble +
             3.454823090277778e-10 * bass * mid -
             7.271553819444445e-10 * bass * treble * treble +
             8.079480902777778e-10 * bass * treble +
             1.16344525e-09 * bass;
    return p;
}

NetworkPolynomials corvintBlueTonestackPolynomials(double bass, double mid, double treble, double volume) {
    NetworkPolynomials p{};
    p.n[1] = 0.023625 * bass * volume +
             0.0006925 * mid * volume +
             6.25e-05 * treble * volume;
    p.n[2] = 5.1975e-06 * bass * mid * volume +
             2.176e-06 * bass * volume +
             5.727e-08 * mid * volume +
             3.53625e-07 * treble * volume;
    p.n[3] = 4.2911e-10 * bass * mid * volume +
             2.649625e-09 * bass * treble * volume;
    p.d[0] = 0.5 * bass * volume +
             0.5 * bass +
             0.01 * mid * volume +
             0.01 * mid +
             0.25 * treble * volume +
             0.25 * treble -
             1.0 * volume * volume +
             1.0 * volume +
             1.0;
    p.d[1] = 0.00011 * bass * mid * volume +
             0.00011 * bass * mid +
             0.00584375 * bass * treble * volume +
             0.00584375 * bass * treble -
             0.023625 * bass * volume * volume +
             0.02672025 * bass * volume +
             0.02648525 * bass +
             0.000171875 * mid * treble * volume +
             0.000171875 * mid * treble -
             0.0006925 * mid * volume * volume +
             0.000754405 * mid * volume +
             0.000749705 * mid -
             1.5625e-05 * treble * treble * volume -
             1.5625e-05 * treble * treble +
             0.001547625 * treble * volume +
             0.001430125 * treble -
             0.0061905 * volume * volume +
             0.0061905 * volume +
             0.0057205;
    p.d[2] = 1.285625e-06 * bass * mid * treble * volume +
             1.285625e-06 * bass * mid * treble -
             5.1975e-06 * bass * mid * volume * volume +
             5.680015e-06 * bass * mid * volume +
             5.628315e-06 * bass * mid -
             3.671875e-07 * bass * treble * treble * volume -
             3.671875e-07 * bass * treble * treble +
             1.35354375e-05 * bass * treble * volume +
             1.0788875e-05 * bass * treble -
             5.567375e-05 * bass * volume * volume +
             5.719488e-05 * bass * volume +
             4.47468125e-05 * bass -
             1.078125e-08 * mid * treble * treble * volume -
             1.078125e-08 * mid * treble * treble +
             8.802625e-08 * mid * treble * volume +
             7.245e-09 * mid * treble -
             3.82745e-07 * mid * volume * volume +
             4.131676e-07 * mid * volume +
             6.080625e-08 * mid -
             9.575e-08 * treble * treble * volume -
             8.840625e-08 * treble * treble +
             7.60565e-07 * treble * volume +
             8.840625e-08 * treble -
             3.04226e-06 * volume * volume +
             3.04226e-06 * volume +
             3.53625e-07;
    p.d[3] = -8.078125e-11 * bass * mid * treble * treble * volume -
             8.078125e-11 * bass * mid * treble * treble +
             6.5852875e-10 * bass * mid * treble * volume +
             5.4285e-11 * bass * mid * treble -
             2.871935e-09 * bass * mid * volume * volume +
             3.1009143e-09 * bass * mid * volume +
             4.5560625e-10 * bass * mid -
             8.34984375e-10 * bass * treble * treble * volume -
             6.6240625e-10 * bass * treble * treble +
             5.7331775e-09 * bass * treble * volume +
             6.6240625e-10 * bass * treble -
             2.3597525e-08 * bass * volume * volume +
             2.3680626875e-08 * bass * volume +
             2.649625e-09 * bass -
             5.0671875e-12 * mid * treble * treble * volume +
             3.40515e-12 * mid * treble * volume -
             2.69169e-11 * mid * volume * volume +
             2.85789375e-11 * mid * volume -
             4.15509375e-11 * treble * treble * volume +
             4.15509375e-11 * treble * volume -
             1.6620375e-10 * volume * volume +
             1.6620375e-10 * volume;
    p.d[4] = -3.79671875e-14 * bass * mid * treble * treble * volume +
             2.551395e-14 * bass * mid * treble * volume -
             2.016817e-13 * bass * mid * volume * volume +
             2.141349375e-13 * bass * mid * volume -
             3.113309375e-13 * bass * treble * treble * volume +
             3.113309375e-13 * bass * treble * volume -
             1.24532375e-12 * bass * volume * volume +
             1.24532375e-12 * bass * volume;
    return p;
}

NetworkPolynomials corvintGreenTonestackPolynomials(double bass, double mid, double treble, double volume) {
    NetworkPolynomials p{};
    p.n[1] = 0.04733 * bass * volume +
             0.0006933 * mid * volume +
             8.25e-05 * treble * volume;
    p.n[2] = 1.04126e-05 * bass * mid * volume +
             6.1545e-06 * bass * volume +
             7.9695e-08 * mid * volume +
             5.6925e-07 * treble * volume;
    p.n[3] = 1.19427e-09 * bass * mid * volume +
             8.5305e-09 * bass * treble * volume;
    p.d[0] = 1.0 * bass * volume +
             1.0 * bass +
             0.01 * mid * volume +
             0.01 * mid +
             0.25 * treble * volume +
             0.25 * treble -
             1.0 * volume * volume +
             1.0 * volume +
             1.0;
    p.d[1] = 0.00022 * bass * mid * volume +
             0.00022 * bass * mid +
             0.0116675 * bass * treble * volume +
             0.0116675 * bass * treble -
             0.04733 * bass * volume * volume +
             0.0545325 * bass * volume +
             0.0543125 * bass +
             0.000171675 * mid * treble * volume +
             0.000171675 * mid * treble -
             0.0006933 * mid * volume * volume +
             0.000765325 * mid * volume +
             0.000763125 * mid -
             2.0625e-05 * treble * treble * volume -
             2.0625e-05 * treble * treble +
             0.001800625 * treble * volume +
             0.001745625 * treble -
             0.0072025 * volume * volume +
             0.0072025 * volume +
             0.0069825;
    p.d[2] = 2.56685e-06 * bass * mid * treble * volume +
             2.56685e-06 * bass * mid * treble -
             1.04126e-05 * bass * mid * volume * volume +
             1.151315e-05 * bass * mid * volume +
             1.146475e-05 * bass * mid -
             9.69375e-07 * bass * treble * treble * volume -
             9.69375e-07 * bass * treble * treble +
             2.8816975e-05 * bass * treble * volume +
             2.6250125e-05 * bass * treble -
             0.0001199671 * bass * volume * volume +
             0.0001220725 * bass * volume +
             0.00011012375 * bass -
             1.423125e-08 * mid * treble * treble * volume -
             1.423125e-08 * mid * treble * treble +
             4.630725e-08 * mid * treble * volume +
             8.53875e-09 * mid * treble -
             2.32221e-07 * mid * volume * volume +
             2.53275e-07 * mid * volume +
             8.53875e-08 * mid -
             1.4685e-07 * treble * treble * volume -
             1.423125e-07 * treble * treble +
             5.2635e-07 * treble * volume +
             1.423125e-07 * treble -
             2.1054e-06 * volume * volume +
             2.1054e-06 * volume +
             5.6925e-07;
    p.d[3] = -2.132625e-10 * bass * mid * treble * treble * volume -
             2.132625e-10 * bass * mid * treble * treble +
             6.926645e-10 * bass * mid * treble * volume +
             1.279575e-10 * bass * mid * treble -
             3.485042e-09 * bass * mid * volume * volume +
             3.80182e-09 * bass * mid * volume +
             1.279575e-09 * bass * mid -
             2.3458875e-09 * bass * treble * treble * volume -
             2.132625e-09 * bass * treble * treble +
             7.9076525e-09 * bass * treble * volume +
             2.132625e-09 * bass * treble -
             3.263249e-08 * bass * volume * volume +
             3.2757725e-08 * bass * volume +
             8.5305e-09 * bass -
             3.130875e-12 * mid * treble * treble * volume +
             1.878525e-12 * mid * treble * volume -
             1.75329e-11 * mid * volume * volume +
             1.878525e-11 * mid * volume -
             3.130875e-11 * treble * treble * volume +
             3.130875e-11 * treble * volume -
             1.25235e-10 * volume * volume +
             1.25235e-10 * volume;
    p.d[4] = -4.691775e-14 * bass * mid * treble * treble * volume +
             2.815065e-14 * bass * mid * treble * volume -
             2.627394e-13 * bass * mid * volume * volume +
             2.815065e-13 * bass * mid * volume -
             4.691775e-13 * bass * treble * treble * volume +
             4.691775e-13 * bass * treble * volume -
             1.87671e-12 * bass * volume * volume +
             1.87671e-12 * bass * volume;
    return p;
}

NetworkPolynomials corvintRedTonestackPolynomials(double bass, double mid, double treble, double volume) {
    NetworkPolynomials p{};
    p.n[1] = 0.0225 * bass * volume +
             0.0011125 * mid * volume +
             0.000125 * treble * volume;
    p.n[2] = 1.2375e-05 * bass * mid * volume +
             3.476e-06 * bass * volume +
             1.5565e-07 * mid * volume +
             1.815e-07 * treble * volume;
    p.n[3] = 1.71215e-09 * bass * mid * volume +
             1.9965e-09 * bass * treble * volume;
    p.d[0] = 1.0 * bass * volume +
             1.0 * bass +
             0.025 * mid * volume +
             0.025 * mid +
             0.25 * treble * volume +
             0.25 * treble -
             1.0 * volume * volume +
             1.0 * volume +
             1.0;
    p.d[1] = 0.00055 * bass * mid * volume +
             0.00055 * bass * mid +
             0.005375 * bass * treble * volume +
             0.005375 * bass * treble -
             0.0225 * bass * volume * volume +
             0.024077 * bass * volume +
             0.024077 * bass +
             0.000271875 * mid * treble * volume +
             0.000271875 * mid * treble -
             0.0011125 * mid * volume * volume +
             0.001151925 * mid * volume +
             0.001151925 * mid -
             3.125e-05 * treble * treble * volume -
             3.125e-05 * treble * treble +
             0.00039425 * treble * volume +
             0.00039425 * treble -
             0.001577 * volume * volume +
             0.001577 * volume +
             0.001577;
    p.d[2] = 2.95625e-06 * bass * mid * treble * volume +
             2.95625e-06 * bass * mid * treble -
             1.2375e-05 * bass * mid * volume * volume +
             1.284305e-05 * bass * mid * volume +
             1.284305e-05 * bass * mid -
             6.875e-07 * bass * treble * treble * volume -
             6.875e-07 * bass * treble * treble +
             4.499e-06 * bass * treble * volume +
             4.499e-06 * bass * treble -
             1.9448e-05 * bass * volume * volume +
             1.96295e-05 * bass * volume +
             1.96295e-05 * bass -
             3.4375e-08 * mid * treble * treble * volume -
             3.4375e-08 * mid * treble * treble +
             2.98375e-08 * mid * treble * volume +
             2.98375e-08 * mid * treble -
             1.5565e-07 * mid * volume * volume +
             1.601875e-07 * mid * volume +
             1.601875e-07 * mid -
             4.5375e-08 * treble * treble * volume -
             4.5375e-08 * treble * treble +
             4.5375e-08 * treble * volume +
             4.5375e-08 * treble -
             1.815e-07 * volume * volume +
             1.815e-07 * volume +
             1.815e-07;
    p.d[3] = -3.78125e-10 * bass * mid * treble * treble * volume -
             3.78125e-10 * bass * mid * treble * treble +
             3.282125e-10 * bass * mid * treble * volume +
             3.282125e-10 * bass * mid * treble -
             1.71215e-09 * bass * mid * volume * volume +
             1.7620625e-09 * bass * mid * volume +
             1.7620625e-09 * bass * mid -
             4.99125e-10 * bass * treble * treble * volume -
             4.99125e-10 * bass * treble * treble +
             4.99125e-10 * bass * treble * volume +
             4.99125e-10 * bass * treble -
             1.9965e-09 * bass * volume * volume +
             1.9965e-09 * bass * volume +
             1.9965e-09 * bass;
    return p;
}
// clang-format on
