// Prints a speaker-impedance model's response in dB at every curve element, one value a line, for
// the offline placement tools of this folder (tools/README.md):
//
//   impedance-curve-responses [--stated] <model name> [frequency scale] [wholeHertz|-] [stage scale] [stage,stage,...]
//
// With --stated, the model's stated sections worked in double (statedModelCurveResponseDb), the
// response the data test takes agreement counts against.
//
// With a stage scale, the listed stages of a parametric model (by index in processing order) are
// designed at that multiple of their frequency.
//
// The response is the one the generator and the data test use (impedanceModelCurveResponseDb).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"

int main(int argc, char** argv) {
    const bool stated = argc > 1 && std::string(argv[1]) == "--stated";
    if (stated) {
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 6 || argc == 5) {
        std::fprintf(stderr, "usage: impedance-curve-responses [--stated] <model name> [frequency scale] [wholeHertz|-] "
                             "[stage scale] [stage,stage,...]\n");
        return 2;
    }
    const double scale = argc > 2 ? std::strtod(argv[2], nullptr) : 1.0;
    const bool wholeHertz = argc > 3 && std::string(argv[3]) == "wholeHertz";
    std::vector<double> db;
    if (argc == 6) {
        impedance::StageFrequencyScale stages{std::strtod(argv[4], nullptr), {}};
        for (const char* p = argv[5]; *p != '\0';) {
            char* end = nullptr;
            stages.stages.push_back(static_cast<std::size_t>(std::strtoul(p, &end, 10)));
            p = *end == ',' ? end + 1 : end;
            if (end == p && *p != '\0') {
                break;
            }
        }
        db = impedance::impedanceModelCurveResponseDb(argv[1], scale, wholeHertz, stages);
    } else if (stated) {
        db = impedance::statedModelCurveResponseDb(argv[1], scale, wholeHertz);
    } else {
        db = impedance::impedanceModelCurveResponseDb(argv[1], scale, wholeHertz);
    }
    if (db.empty()) {
        std::fprintf(stderr, "impedance-curve-responses: no model named %s\n", argv[1]);
        return 1;
    }
    for (const double level : db) {
        std::printf("%.12f\n", level);
    }
    return 0;
}
