// Written by amp/common/tools/passivenetworks.py from the nodal analysis of each circuit; do not edit.
#pragma once

#include <array>

// A passive network's transfer function H(s) = (n[1] s + .. + n[4] s^4) / (d[0] + d[1] s + .. + d[4] s^4)
// at given pot positions (n[0] is always 0: no network passes DC; a third-order one leaves n[4] and d[4]
// at 0). Each coefficient is in the impedance form of its circuit or scaled so that d[0] at positions 0
// is 1 (see the tool).
struct NetworkPolynomials {
    std::array<double, 5> n;
    std::array<double, 5> d;
};

// The shared bass/middle/treble stack with its volume pot (positions b, m, t, v).
NetworkPolynomials tonestackCorePolynomials(double bass, double mid, double treble, double volume);

// The SablinReverb65 normal channel's stack: the shared one, its volume wiper loaded differently.
NetworkPolynomials sablinReverb65TonestackPolynomials(double bass, double mid, double treble, double volume);

// The SablinReverb68Custom stack: the same circuit with its own parts.
NetworkPolynomials sablinReverb68CustomTonestackPolynomials(double bass, double mid, double treble, double volume);

// The Kdz100S Blue channel's stack (positions b, m, t).
NetworkPolynomials kdz100SBlueToneNetworkPolynomials(double bass, double mid, double treble);

// The Kdz100S Red channel's stack (positions b, m, t).
NetworkPolynomials kdz100SRedToneNetworkPolynomials(double bass, double mid, double treble);

// The Kdz100S Green channel's stack, third order (positions b, m, t).
NetworkPolynomials kdz100SGreenToneNetworkPolynomials(double bass, double mid, double treble);

// The DualRectifier stack with its master and presence pots (bass, mid, treble, master, presence).
NetworkPolynomials dualRectifierTonestackPolynomials(double bass, double mid, double treble, double master, double presence);

// The DiezelVh4Ch3 stack with its volume pot behind it (positions b, m, t, v).
NetworkPolynomials diezelVh4Ch3TonestackPolynomials(double bass, double mid, double treble, double volume);

// The AC30's treble and bass network, third order (positions b, t).
NetworkPolynomials ac30ToneNetworkPolynomials(double bass, double treble);

// The PellumIV stack, third order (positions b, m, t).
NetworkPolynomials pellumIVToneStackPolynomials(double bass, double mid, double treble);

// The Corvint Blue channel's stack with its volume pot (positions b, m, t, v).
NetworkPolynomials corvintBlueTonestackPolynomials(double bass, double mid, double treble, double volume);

// The Corvint Green channel's stack with its volume pot (positions b, m, t, v).
NetworkPolynomials corvintGreenTonestackPolynomials(double bass, double mid, double treble, double volume);

// The Corvint Red channel's stack with its volume pot, third order (positions b, m, t, v).
NetworkPolynomials corvintRedTonestackPolynomials(double bass, double mid, double treble, double volume);
