#include "tables/PowerAmpCouplingConstants.h"

#include <cmath>

namespace tables {

float couplingCoefficient(float couplingHz, float sampleRate, int oversampling) {
    return std::exp(couplingHz * -6.2831855f / sampleRate / static_cast<float>(oversampling));
}

namespace dorrick59 {
constexpr float kStage1CouplingHz = 30.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace dorrick59
namespace wrennet57 {
constexpr float kStage1CouplingHz = 20.0f;
} // namespace wrennet57
namespace dr103 {
constexpr float kStage1CouplingHz = 35.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace dr103
namespace sablin57 {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace sablin57
namespace sablin65 {
constexpr float kStage1CouplingHz = 70.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace sablin65
namespace morvel65 {
constexpr float kStage1CouplingHz = 70.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace morvel65
namespace kdz3 {
constexpr float kStage1CouplingHz = 40.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace kdz3
namespace jcm800 {
constexpr float kStage1CouplingHz = 70.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace jcm800
namespace or120 {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace or120
namespace plexi87 {
constexpr float kStage1CouplingHz = 20.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace plexi87
namespace kelderan65 {
constexpr float kStage1CouplingHz = 20.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace kelderan65
namespace rect2 {
constexpr float kStage1CouplingHz = 60.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace rect2
namespace silvertone {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace silvertone
namespace quenby {
constexpr float kStage1CouplingHz = 50.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace quenby
namespace morvel57 {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace morvel57

} // namespace tables
