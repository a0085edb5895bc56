// Prints a speaker-impedance model's response in dB at every curve element, one value a line, for
// the offline placement tools of this folder (tools/README.md):
//
//   impedance-curve-responses <model name> [frequency scale] [wholeHertz]
//
// The response is the one the generator and the data test use (impedanceModelCurveResponseDb).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: impedance-curve-responses <model name> [frequency scale] [wholeHertz]\n");
        return 2;
    }
    const double scale = argc > 2 ? std::strtod(argv[2], nullptr) : 1.0;
    const bool wholeHertz = argc > 3 && std::string(argv[3]) == "wholeHertz";
    const std::vector<double> db = impedance::impedanceModelCurveResponseDb(argv[1], scale, wholeHertz);
    if (db.empty()) {
        std::fprintf(stderr, "impedance-curve-responses: no model named %s\n", argv[1]);
        return 1;
    }
    for (const double level : db) {
        std::printf("%.12f\n", level);
    }
    return 0;
}
