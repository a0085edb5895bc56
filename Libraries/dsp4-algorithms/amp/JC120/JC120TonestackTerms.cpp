// Written by amp/common/tools/jc120tonestack.py from the nodal analysis of the JC120 tone stack;
// do not edit.
#include "amp/JC120/JC120.h"

// clang-format off
void JC120Tonestack::network(const std::array<double, 9>& c, double bass, double mid, double treble,
                             std::array<double, 3>& n, std::array<double, 4>& d) {
    const double t0 = c[3]*treble;
    const double t1 = c[0]*c[8];
    const double t2 = t0*t1;
    const double t3 = bass*c[4];
    const double t4 = t1*t3;
    const double t5 = c[5]*mid;
    const double t6 = t1*t5;
    const double t7 = c[1]*c[8];
    const double t8 = t3*t7;
    const double t9 = c[2]*c[8];
    const double t10 = t4 + t5*t7 + t5*t9 + t6 + t8;
    const double t11 = c[1]*c[6];
    const double t12 = c[2]*c[6];
    const double t13 = c[3]*t1;
    const double t14 = c[1]*t3;
    const double t15 = t13*t14;
    const double t16 = c[1]*t5;
    const double t17 = c[2]*t5;
    const double t18 = t11*t4 + t11*t6 + t12*t4 + t12*t6 + t13*t16 + t13*t17 + t15 + t17*t4 + t17*t8;
    const double t19 = c[6]*t14;
    const double t20 = c[2]*t19;
    const double t21 = c[6]*t16;
    const double t22 = c[2]*t21;
    const double t23 = t15*t17 + t22*t4;
    const double t24 = c[7]*t1;
    const double t25 = c[0]*pow(c[3], 2);
    const double t26 = t25*treble;
    const double t27 = c[6]*t7;
    const double t28 = c[7]*t7;
    const double t29 = t25*pow(treble, 2);
    const double t30 = c[0]*c[3];
    const double t31 = t3*t30;
    const double t32 = t30*t5;
    const double t33 = c[0]*c[7];
    const double t34 = t0*t33;
    const double t35 = t3*t33;
    const double t36 = t33*t5;
    const double t37 = c[1]*t0;
    const double t38 = c[6]*t37;
    const double t39 = c[7]*t37;
    const double t40 = c[7]*t14;
    const double t41 = c[7]*t16;
    const double t42 = c[2]*t0;
    const double t43 = c[6]*t42;
    const double t44 = c[2]*t3;
    const double t45 = t37*t5;
    const double t46 = t42*t5;
    const double t47 = t44*t5;
    const double t48 = c[0]*t0;
    const double t49 = c[1]*t13;
    const double t50 = c[7]*t26;
    const double t51 = c[2]*t13;
    const double t52 = c[7]*t29;
    const double t53 = c[1]*c[7];
    const double t54 = t14*t26;
    const double t55 = c[2]*c[7];
    const double t56 = t14*t29;
    const double t57 = c[0]*t38;
    const double t58 = c[0]*t43;
    const double t59 = c[2]*t40;
    n[0] = t10 + t2;
    n[1] = t11*t2 + t12*t2 + t18;
    n[2] = t2*t20 + t23;
    d[0] = c[8] + t0 + t3 + t5;
    d[1] = c[6]*t17 + c[6]*t44 + c[6]*t9 + c[7]*t17 + c[7]*t42 + c[7]*t44 + c[7]*t9 + t10 + t13 + t19 + t21 + t24 + t26 + t27 + t28 - t29 + t3*t37 - t3*t48 + t31 + t32 + t34 + t35 + t36 + t38 + t39 + t40 + t41 + t43 + t45 + t46 + t47 - t48*t5;
    d[2] = -c[0]*t3*t46 + c[1]*t50 - c[1]*t52 + c[2]*t50 - c[2]*t52 + c[6]*t49 + c[6]*t51 + c[7]*t49 + c[7]*t51 + t11*t24 + t11*t26 - t11*t29 + t11*t31 + t11*t32 + t11*t34 + t11*t35 + t11*t36 + t12*t24 + t12*t26 - t12*t29 + t12*t31 + t12*t32 + t12*t34 + t12*t35 + t12*t36 + t16*t26 - t16*t29 + t17*t19 + t17*t26 - t17*t29 + t17*t31 + t17*t35 + t17*t40 + t18 + t24*t44 + t27*t44 + t28*t44 - t3*t57 - t3*t58 + t31*t53 + t31*t55 + t32*t53 + t32*t55 - t34*t44 + t38*t44 + t39*t44 + t44*t45 - t5*t57 - t5*t58 + t54 - t56;
    d[3] = c[2]*t31*t41 + t17*t54 - t17*t56 + t19*t51 + t20*t24 + t20*t26 - t20*t29 + t20*t34 + t22*t31 + t22*t35 + t23 + t26*t59 - t29*t59 + t40*t51 - t47*t57;
}
// clang-format on
