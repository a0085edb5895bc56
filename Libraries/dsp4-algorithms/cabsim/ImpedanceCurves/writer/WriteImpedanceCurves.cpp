// The curve writer: runs the curve generator over the data files at build time and writes every
// registered curve, and the registry over them, as the source that ImpedanceCurves.cpp includes:
// each curve a namespace-scope `const ImpedanceCurve` named as kImpedanceCurveConstantNames gives,
// initialised from a brace list of its 19,980 literals, then `impedanceCurves` built from the 68
// (name, address) pairs in registry order.
//
// The curves are defined in registry order too, so each curve is built at its registry place
// (FlipTop 41st, Fried_BE4x12_Greenback_V30 42nd and the copy right after it, Mar212Cent100 51st,
// Mbg_MkIICPlus_EVM12L 57th, Msh_Jubilee 59th, Peavey6240 62nd, User 66th, the Alnico Blue VoxAC30
// 67th, VoxAC30_Celestion_Greenback last) and released in the reverse order. Sorting by the bytes
// of the names instead would build FlipTop 8th; the curves keep the registry's order, whose places
// the cabinet table's curve indices hold (kImpedanceCurveNames).
// No curve's construction reads another.
//
//   impedance-curve-writer <output .inc>
//
// Each level is written as its hundredths in decimal ("1.54f", "-0.00f" for a negative zero),
// which the compiler reads as the float nearest to it; the writer reads every literal back and
// fails, naming the curve and the element, where that is not the generated float bit for bit. The
// output is rewritten only when its text changes, so what includes it is recompiled only then.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cabsim/ImpedanceCurves/ImpedanceCurveBuild.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurveNames.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

namespace {

using namespace impedance;

constexpr std::size_t kLevelsPerLine = 20;

// The literal of one level, or an empty string where no literal of hundredths reads back as it.
std::string literalOf(float level) {
    if (!std::isfinite(level)) {
        return {};
    }
    const long hundredths = std::lround(static_cast<double>(level) * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ldf", std::signbit(level) ? "-" : "", std::labs(hundredths) / 100,
                  std::labs(hundredths) % 100);
    const float back = std::strtof(text, nullptr);
    if (std::memcmp(&back, &level, sizeof level) != 0) {
        return {};
    }
    return text;
}

bool writeIfChanged(const std::string& path, const std::string& text) {
    {
        std::ifstream existing(path, std::ios::binary);
        if (existing) {
            std::ostringstream held;
            held << existing.rdbuf();
            if (held.str() == text) {
                return true;
            }
        }
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: impedance-curve-writer <output .inc>\n";
        return 2;
    }
    std::vector<std::vector<float>> curves;
    try {
        curves = buildImpedanceCurves();
    } catch (const std::exception& e) {
        std::cerr << "impedance-curve-writer: " << e.what() << '\n';
        return 1;
    }
    std::string text = "// Generated at build time by impedance-curve-writer from cabsim/ImpedanceCurves/data/*.json\n"
                       "// through the curve generator and its rules: edit those, not this file. Included by\n"
                       "// ImpedanceCurves.cpp inside namespace impedance.\n";
    text.reserve(curves.size() * kImpedanceCurveLength * 8);
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const std::vector<float>& curve = curves[k];
        if (curve.size() != kImpedanceCurveLength) {
            std::cerr << "impedance-curve-writer: " << kImpedanceCurveNames[k] << " has " << curve.size()
                      << " levels\n";
            return 1;
        }
        text += "\n// ";
        text += kImpedanceCurveNames[k];
        text += "\nconst ImpedanceCurve ";
        text += kImpedanceCurveConstantNames[k];
        text += " = {";
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const std::string literal = literalOf(curve[i]);
            if (literal.empty()) {
                std::cerr << "impedance-curve-writer: " << kImpedanceCurveNames[k] << " element " << i << " = "
                          << curve[i] << " is not the float of a whole number of hundredths\n";
                return 1;
            }
            text += i % kLevelsPerLine == 0 ? "\n    " : " ";
            text += literal;
            if (i + 1 < curve.size()) {
                text += ',';
            }
        }
        text += "\n};\n";
    }
    text += "\n// The registry, after every curve it points to.\n"
            "const std::unordered_map<std::string, const ImpedanceCurve*> impedanceCurves = {\n";
    for (std::size_t k = 0; k < curves.size(); ++k) {
        text += "    {\"";
        text += kImpedanceCurveNames[k];
        text += "\", &";
        text += kImpedanceCurveConstantNames[k];
        text += "},\n";
    }
    text += "};\n";
    if (!writeIfChanged(argv[1], text)) {
        std::cerr << "impedance-curve-writer: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
