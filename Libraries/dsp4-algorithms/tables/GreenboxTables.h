#pragma once

#include <array>
#include <vector>

// The clip gains of Greenbox and the knob tapers of Greenbox10 (entry k at knob k/10, each from 0 to 1,
// never falling). Greenbox10's setters look the tapers up when a control is set; the results are
// potentiometer positions of its stages (held within 0.001..0.999 there) and, for level, also the
// clean path's gain.
namespace tables {

// Greenbox: linear gain ahead of the clipper, 10^0.5 (+10 dB, 3.1622777), and after it, 10^-1.05
// (-21 dB), each the power taken in single precision. 10^-1.05f is 0.089125104, one ulp above the
// float nearest 10^-1.05 (0.089125097): the clipper's level is set by the single-precision power,
// so 0.089125104 is the gain it reads.
extern const float kGreenboxPreClipGain;
extern const float kGreenboxPostClipGain;

// The three knob tapers are immutable vectors, built during static initialisation (no static
// initialiser reads them) and copied by Greenbox10's constructor. They also go by the
// names Greenbox10DriveTaper, Greenbox10LevelTaper and Greenbox10ToneTaper; the k-names of the drive
// tables hold, and the table tests keep the others as references to these same lists
// (tables/tests/TableAliases.h).
// Drive -> drive potentiometer position; steep above 0.7.
inline const std::vector<float> kGreenbox10DriveTaper{0.0f,  0.02f, 0.08f, 0.13f, 0.17f, 0.22f,
                                                      0.28f, 0.35f, 0.6f,  0.99f, 1.0f};
// Level -> level potentiometer position and clean-path gain; 0 for every Level up to 0.1.
inline const std::vector<float> kGreenbox10LevelTaper{0.0f,  0.0f,  0.13f, 0.23f, 0.33f, 0.44f,
                                                      0.57f, 0.66f, 0.82f, 0.99f, 1.0f};
// Tone -> tone potentiometer position; steepest in the middle.
inline const std::vector<float> kGreenbox10ToneTaper{0.0f,  0.03f, 0.13f, 0.21f,  0.47f, 0.74f,
                                                     0.82f, 0.92f, 0.95f, 0.995f, 1.0f};

// Greenbox10's two state-variable shelves, entry k at knob k/10: the low shelf after the clipping stage
// over the drive knob (flat, 0 dB at 0 Hz, from drive 0.7) and the output high shelf over the tone knob
// (flat from tone 0.3 to 0.9). Gain in dB, frequency in Hz, Q.
extern const std::array<float, 11> kGreenbox10LowShelfGain;
extern const std::array<float, 11> kGreenbox10LowShelfFrequency;
extern const std::array<float, 11> kGreenbox10LowShelfQ;
extern const std::array<float, 11> kGreenbox10OutputShelfGain;
extern const std::array<float, 11> kGreenbox10OutputShelfFrequency;
extern const std::array<float, 11> kGreenbox10OutputShelfQ;

// The tone rows of Greenbox, row k at tone k/4, in OneDli's layout: low-band gain, mid-band gain,
// high-band gain, lower corner (Hz), upper corner (Hz).
extern const float kGreenboxToneRows[5][5];

} // namespace tables
