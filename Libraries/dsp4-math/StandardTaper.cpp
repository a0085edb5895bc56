#include "dsp4-math/StandardTaper.h"

#include <cstring>

#include "dsp4-math/TaperCurves.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// For each percentage N the two bases: b gives N/100 at mid-travel on the exponential curve
// ((√b - 1)/(b - 1) = 1/(√b + 1)), r gives 1 - N/100 on the logarithmic one.
struct PercentBases {
    int percent;
    float b;
    float r;
};

constexpr PercentBases kPercentBases[] = {
    {5, 361.0f, 1048499.0f}, {10, 81.0f, 1013.99f},   {15, 32.111f, 94.725f},
    {20, 16.0f, 26.61f},     {25, 9.0f, 11.4445f},    {30, 5.44445f, 6.05615f},
    {35, 3.44899f, 3.5918f}, {40, 2.25f, 2.27541f},   {45, 1.49383f, 1.49585f},
};

enum class Shape { Exponential, Logarithmic, SExponential, SLogarithmic };
enum class Base { B, R };

// The eight names of each percentage: "t" + N + suffix. The first four are the plain forms,
// the last four ("i") swap the curve kind and keep the base.
struct Form {
    const char* suffix;
    Shape shape;
    Base base;
};

constexpr Form kForms[] = {
    {"", Shape::Exponential, Base::B},    {"r", Shape::Logarithmic, Base::R},
    {"s", Shape::SExponential, Base::B},  {"rs", Shape::SLogarithmic, Base::R},
    {"ri", Shape::Exponential, Base::R},  {"i", Shape::Logarithmic, Base::B},
    {"rsi", Shape::SExponential, Base::R}, {"si", Shape::SLogarithmic, Base::B},
};

std::unique_ptr<ITaper> makeCurve(Shape shape, float base) {
    switch (shape) {
    case Shape::Exponential:
        return std::make_unique<TaperExponential>(base);
    case Shape::Logarithmic:
        return std::make_unique<TaperLogarithmic>(base);
    case Shape::SExponential:
        return std::make_unique<TaperSCurve<TaperExponential>>(base);
    case Shape::SLogarithmic:
        return std::make_unique<TaperSCurve<TaperLogarithmic>>(base);
    }
    return std::make_unique<TaperLinear>();
}

std::unique_ptr<ITaper> makeTaper(const char* taperType) {
    if (taperType == nullptr) {
        VLX_LOG_ERROR("unrecognized taper type = %s", "(null)");
        return std::make_unique<TaperLinear>();
    }
    if (std::strcmp(taperType, "t50") == 0) {
        return std::make_unique<TaperLinear>();
    }
    // "t", the percentage in plain decimal digits (no sign, no leading zero), then a form's suffix.
    const char* at = taperType;
    int percent = 0;
    if (*at == 't' && at[1] >= '1' && at[1] <= '9') {
        for (++at; *at >= '0' && *at <= '9' && percent < 100; ++at) {
            percent = percent * 10 + (*at - '0');
        }
    }
    for (const PercentBases& bases : kPercentBases) {
        if (bases.percent != percent) {
            continue;
        }
        for (const Form& form : kForms) {
            if (std::strcmp(at, form.suffix) == 0) {
                return makeCurve(form.shape, form.base == Base::B ? bases.b : bases.r);
            }
        }
    }
    VLX_LOG_ERROR("unrecognized taper type = %s", taperType);
    return std::make_unique<TaperLinear>();
}

} // namespace

StandardTaper::StandardTaper(const char* taperType) : taper_(makeTaper(taperType)) {}
