// Written by amp/common/tools/tonenetwork.py from the nodal analysis of the BVAlcorn tone circuit;
// do not edit.
#include "amp/common/BVAlcornToneNetwork.h"

// clang-format off
const BVAlcornToneNetwork::Term BVAlcornToneNetwork::kTerms[BVAlcornToneNetwork::kTermCount] = {
    {0, 1, 0, 0, 1},
    {0, 0, 1, 0, 1},
    {0, 0, 0, 1, 1},
    {1, 1, 1, 0, 1},
    {1, 1, 0, 0, 1},
    {1, 0, 1, 0, 1},
    {1, 0, 0, 1, 1},
    {2, 1, 1, 0, 1},
    {2, 1, 0, 1, 1},
    {3, 1, 0, 0, 1},
    {3, 1, 0, 0, 0},
    {3, 0, 1, 0, 1},
    {3, 0, 1, 0, 0},
    {3, 0, 0, 1, 1},
    {3, 0, 0, 1, 0},
    {3, 0, 0, 0, 2},
    {3, 0, 0, 0, 1},
    {3, 0, 0, 0, 0},
    {4, 1, 1, 0, 1},
    {4, 1, 1, 0, 0},
    {4, 1, 0, 1, 1},
    {4, 1, 0, 1, 0},
    {4, 1, 0, 0, 2},
    {4, 1, 0, 0, 1},
    {4, 1, 0, 0, 0},
    {4, 0, 1, 1, 1},
    {4, 0, 1, 1, 0},
    {4, 0, 1, 0, 2},
    {4, 0, 1, 0, 1},
    {4, 0, 1, 0, 0},
    {4, 0, 0, 2, 1},
    {4, 0, 0, 2, 0},
    {4, 0, 0, 1, 1},
    {4, 0, 0, 1, 0},
    {4, 0, 0, 0, 2},
    {4, 0, 0, 0, 1},
    {4, 0, 0, 0, 0},
    {5, 1, 1, 1, 1},
    {5, 1, 1, 1, 0},
    {5, 1, 1, 0, 2},
    {5, 1, 1, 0, 1},
    {5, 1, 1, 0, 0},
    {5, 1, 0, 2, 1},
    {5, 1, 0, 2, 0},
    {5, 1, 0, 1, 1},
    {5, 1, 0, 1, 0},
    {5, 1, 0, 0, 2},
    {5, 1, 0, 0, 1},
    {5, 1, 0, 0, 0},
    {5, 0, 1, 2, 1},
    {5, 0, 1, 2, 0},
    {5, 0, 1, 1, 1},
    {5, 0, 1, 1, 0},
    {5, 0, 1, 0, 2},
    {5, 0, 1, 0, 1},
    {5, 0, 1, 0, 0},
    {5, 0, 0, 2, 1},
    {5, 0, 0, 2, 0},
    {5, 0, 0, 1, 1},
    {5, 0, 0, 1, 0},
    {5, 0, 0, 0, 2},
    {5, 0, 0, 0, 1},
    {5, 0, 0, 0, 0},
    {6, 1, 1, 2, 1},
    {6, 1, 1, 2, 0},
    {6, 1, 1, 1, 1},
    {6, 1, 1, 1, 0},
    {6, 1, 1, 0, 2},
    {6, 1, 1, 0, 1},
    {6, 1, 1, 0, 0},
    {6, 1, 0, 2, 1},
    {6, 1, 0, 2, 0},
    {6, 1, 0, 1, 1},
    {6, 1, 0, 1, 0},
    {6, 1, 0, 0, 2},
    {6, 1, 0, 0, 1},
    {6, 1, 0, 0, 0},
    {6, 0, 1, 2, 1},
    {6, 0, 1, 1, 1},
    {6, 0, 1, 0, 2},
    {6, 0, 1, 0, 1},
    {6, 0, 0, 2, 1},
    {6, 0, 0, 1, 1},
    {6, 0, 0, 0, 2},
    {6, 0, 0, 0, 1},
    {7, 1, 1, 2, 1},
    {7, 1, 1, 1, 1},
    {7, 1, 1, 0, 2},
    {7, 1, 1, 0, 1},
    {7, 1, 0, 2, 1},
    {7, 1, 0, 1, 1},
    {7, 1, 0, 0, 2},
    {7, 1, 0, 0, 1},
};

void BVAlcornToneNetwork::foldComponents(const double* c, double* k) {
    const double t0 = c[0] + c[1];
    const double t1 = c[4]*c[8];
    const double t2 = t0*t1;
    const double t3 = c[2] + t0;
    const double t4 = c[5]*c[8];
    const double t5 = c[3]*c[8];
    const double t6 = c[0]*c[9];
    const double t7 = t5*t6;
    const double t8 = c[5]*c[9];
    const double t9 = c[2]*t8;
    const double t10 = c[1]*c[3];
    const double t11 = c[1]*c[6];
    const double t12 = c[2]*c[6];
    const double t13 = t11 + t12;
    const double t14 = t1*t6;
    const double t15 = c[3] + c[6];
    const double t16 = c[1] + c[2];
    const double t17 = t16*t4;
    const double t18 = c[0]*c[2];
    const double t19 = c[1]*t1;
    const double t20 = c[4]*c[9];
    const double t21 = c[3]*c[9];
    const double t22 = pow(c[8], 2);
    const double t23 = c[8]*c[9];
    const double t24 = c[2]*c[5];
    const double t25 = t1*t24;
    const double t26 = t20*t24;
    const double t27 = c[3]*(c[0] - c[1]);
    const double t28 = c[4]*t22;
    const double t29 = t0*t28;
    const double t30 = c[10]*c[9];
    const double t31 = c[2]*c[7];
    const double t32 = t30 + t31;
    const double t33 = c[1]*c[7];
    const double t34 = t13 + t33;
    const double t35 = t32 + t34;
    const double t36 = c[0]*c[3];
    const double t37 = c[0]*c[7];
    const double t38 = t36 + t37;
    const double t39 = c[0]*c[8];
    const double t40 = c[1]*c[8] + t39;
    const double t41 = t38 + t40;
    const double t42 = t35 + t41;
    const double t43 = t31 + t34 + t38;
    const double t44 = t40 + t43;
    const double t45 = c[3]*(c[0] - t16);
    const double t46 = c[5]*t22;
    const double t47 = c[2]*c[8];
    const double t48 = pow(c[3], 2);
    const double t49 = t39*t48;
    const double t50 = t48*t6;
    const double t51 = t35 + t38;
    const double t52 = t22*t51;
    const double t53 = t11 + t33 + t41;
    const double t54 = c[0]*t48;
    const double t55 = t19*t54;
    const double t56 = c[1]*t54;
    const double t57 = c[0]*t12;
    const double t58 = c[2]*t37;
    const double t59 = c[0]*t30;
    const double t60 = c[0]*t11;
    const double t61 = t59 + t60;
    const double t62 = -c[0]*c[1]*c[3] - c[10]*c[1]*c[9] + t61;
    const double t63 = c[3]*t1;
    const double t64 = c[0]*t10;
    const double t65 = -t57 - t60;
    const double t66 = c[2]*t11;
    const double t67 = c[2]*t33;
    const double t68 = t66 + t67;
    const double t69 = c[1]*t30;
    const double t70 = t64 + t69;
    const double t71 = t61 + t70;
    const double t72 = t57 + t71;
    const double t73 = t12*t36 + t12*t37 + t31*t36;
    const double t74 = t12*t39 + t73;
    const double t75 = t11*t47 + t33*t47 + t37*t47 + t74;
    const double t76 = c[0]*c[10];
    const double t77 = t23*t76;
    const double t78 = c[10]*t23;
    const double t79 = c[6]*t64;
    const double t80 = t10*t37;
    const double t81 = t10*t39;
    const double t82 = t11*t37;
    const double t83 = t11*t39 + t79 + t80 + t81 + t82;
    const double t84 = t21*t76;
    const double t85 = t30*t37;
    const double t86 = t11*t30 + t30*t33 + t84 + t85;
    const double t87 = c[1]*t78 + t77 + t83 + t86;
    const double t88 = t12*t30 + t30*t31;
    const double t89 = t87 + t88;
    const double t90 = t16*t54;
    const double t91 = c[2]*t30;
    const double t92 = c[2]*t36 + t91;
    const double t93 = c[3] - c[6];
    const double t94 = t16*t8;
    const double t95 = c[0]*t16;
    const double t96 = c[3]*c[6] + c[3]*c[7] + c[6]*c[7];
    const double t97 = c[6]*c[8] + t5 + t96;
    const double t98 = t8*t97;
    const double t99 = c[6] + c[7];
    const double t100 = t16*t99;
    const double t101 = t73 + t79 + t80 + t82 + t86 + t88;
    const double t102 = t95*t96;
    const double t103 = t101*t22;
    const double t104 = t64*t93;
    const double t105 = c[1]*t20;
    const double t106 = t18*t48*t99;
    const double t107 = t11*t59;
    const double t108 = t12*t59;
    const double t109 = t30*t58;
    const double t110 = t10*t58 + t12*t64 + t30*t64 + t30*t66 + t30*t67 + t37*t66;
    const double t111 = c[2]*t96;
    const double t112 = c[10]*t21;
    const double t113 = t17*t59;
    const double t114 = t15*t76;
    const double t115 = t16*t59;
    const double t116 = t22*t96;
    const double t117 = t115*t116;
    const double t118 = t19*t76;
    const double t119 = c[2]*t105;
    const double t120 = t116*t119*t76;
    k[0] = -c[9]*t2;
    k[1] = -c[9]*t3*t4;
    k[2] = -t7;
    k[3] = -t2*t9;
    k[4] = -t14*(t10 + t13);
    k[5] = -t15*t17*t6;
    k[6] = -c[6]*t16*t7;
    k[7] = -t15*t18*t19*t8;
    k[8] = -t10*t12*t14;
    k[9] = -t1;
    k[10] = -t20;
    k[11] = -t4;
    k[12] = -t8;
    k[13] = -t5;
    k[14] = -t21;
    k[15] = t22;
    k[16] = -t22;
    k[17] = -t23;
    k[18] = -t25;
    k[19] = -t26;
    k[20] = t1*t27;
    k[21] = t20*t27;
    k[22] = t29;
    k[23] = -t1*t42;
    k[24] = -t20*t44;
    k[25] = t4*t45;
    k[26] = t45*t8;
    k[27] = t3*t46;
    k[28] = -t4*(t42 + t47);
    k[29] = -t8*(t44 + t47);
    k[30] = t49;
    k[31] = t50;
    k[32] = -t5*t51;
    k[33] = -t21*t43;
    k[34] = t52;
    k[35] = -t52;
    k[36] = -t23*t43;
    k[37] = t25*t27;
    k[38] = t26*t27;
    k[39] = t24*t29;
    k[40] = -t25*(t30 + t53);
    k[41] = -t26*t53;
    k[42] = t55;
    k[43] = t20*t56;
    k[44] = -t63*(c[1]*c[2]*c[6] + c[1]*c[2]*c[7] - t57 - t58 - t62);
    k[45] = -c[3]*t20*(-t58 + t64 + t65 + t68);
    k[46] = t28*(t58 + t68 + t72);
    k[47] = -t1*(t75 + t89);
    k[48] = -t20*(t75 + t83);
    k[49] = t4*t90;
    k[50] = t8*t90;
    k[51] = -c[3]*t4*(-t59 + t65 + t70 + t92);
    k[52] = -t36*t93*t94;
    k[53] = t46*(t72 + t92);
    k[54] = -t4*(c[2]*t78 + t18*t5 + t74 + t89);
    k[55] = -t95*t98;
    k[56] = t35*t49;
    k[57] = t100*t50;
    k[58] = -t101*t5;
    k[59] = -t102*t21;
    k[60] = t103;
    k[61] = -t103;
    k[62] = -t102*t23;
    k[63] = t25*t56;
    k[64] = t26*t56;
    k[65] = c[3]*t25*t62;
    k[66] = -t104*t26;
    k[67] = t24*t28*t71;
    k[68] = -t25*t87;
    k[69] = -c[0]*c[1]*t26*t97;
    k[70] = t55*(t12 + t32);
    k[71] = t105*t106;
    k[72] = -t63*(-t107 - t108 - t109 + t110);
    k[73] = -t111*t20*t64;
    k[74] = t28*(t107 + t108 + t109 + t110);
    k[75] = -t1*(t10*t85 + t11*t85 + t112*t57 + t112*t58 + t12*t81 + t12*t85 + t30*t79 + t47*t80 + t47*t82 + t57*t78 + t58*t78 + t60*t78 + t64*t78 + t66*t78 + t67*t78);
    k[76] = -c[1]*t111*t14;
    k[77] = t113*t48;
    k[78] = -t17*t84*t93;
    k[79] = t114*t22*t94;
    k[80] = -t113*t97;
    k[81] = t100*t48*t77;
    k[82] = -t115*t5*t96;
    k[83] = t117;
    k[84] = -t117;
    k[85] = t118*t48*t9;
    k[86] = -c[10]*t1*t104*t9;
    k[87] = t114*t119*t46;
    k[88] = -c[2]*t118*t98;
    k[89] = t1*t106*t69;
    k[90] = -t1*t64*t91*t96;
    k[91] = t120;
    k[92] = -t120;
}
// clang-format on
