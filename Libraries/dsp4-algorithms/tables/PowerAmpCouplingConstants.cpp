#include "tables/PowerAmpCouplingConstants.h"

#include <cmath>

namespace tables {

float couplingCoefficient(float couplingHz, float sampleRate, int oversampling) {
    return std::exp(couplingHz * -6.2831855f / sampleRate / static_cast<float>(oversampling));
}

namespace dorrick59 {
constexpr float kStage1CouplingHz = 30.0f;
constexpr float kStage2CouplingHz = 30.0f;
constexpr float kStage3CouplingHz = 30.0f;
constexpr float kStage4CouplingHz = 30.0f;
} // namespace dorrick59
namespace wrennet57 {
constexpr float kStage1CouplingHz = 20.0f;
} // namespace wrennet57
namespace dr103 {
constexpr float kStage1CouplingHz = 35.0f;
constexpr float kStage2CouplingHz = 35.0f;
} // namespace dr103
namespace sablin57 {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = 10.0f;
constexpr float kStage3CouplingHz = 10.0f;
constexpr float kStage4CouplingHz = 10.0f;
} // namespace sablin57
namespace sablin65 {
constexpr float kStage1CouplingHz = 70.0f;
constexpr float kStage2CouplingHz = 70.0f;
constexpr float kStage3CouplingHz = 70.0f;
constexpr float kStage4CouplingHz = 70.0f;
} // namespace sablin65
namespace morvel65 {
constexpr float kStage1CouplingHz = 70.0f;
constexpr float kStage2CouplingHz = 70.0f;
constexpr float kStage3CouplingHz = 70.0f;
constexpr float kStage4CouplingHz = 70.0f;
} // namespace morvel65
namespace kdz3 {
constexpr float kStage1CouplingHz = 40.0f;
constexpr float kStage2CouplingHz = 40.0f;
} // namespace kdz3
namespace jcm800 {
constexpr float kStage1CouplingHz = 70.0f;
constexpr float kStage2CouplingHz = 70.0f;
} // namespace jcm800
namespace or120 {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = 10.0f;
} // namespace or120
namespace plexi87 {
constexpr float kStage1CouplingHz = 20.0f;
constexpr float kStage2CouplingHz = 20.0f;
} // namespace plexi87
namespace kelderan65 {
constexpr float kStage1CouplingHz = 20.0f;
constexpr float kStage2CouplingHz = 20.0f;
constexpr float kStage3CouplingHz = 20.0f;
constexpr float kStage4CouplingHz = 20.0f;
} // namespace kelderan65
namespace rect2 {
constexpr float kStage1CouplingHz = 60.0f;
constexpr float kStage2CouplingHz = 60.0f;
} // namespace rect2
namespace silvertone {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = 10.0f;
constexpr float kStage3CouplingHz = 10.0f;
constexpr float kStage4CouplingHz = 10.0f;
} // namespace silvertone
namespace quenby {
constexpr float kStage1CouplingHz = 50.0f;
constexpr float kStage2CouplingHz = 50.0f;
} // namespace quenby
namespace morvel57 {
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = 10.0f;
constexpr float kStage3CouplingHz = 10.0f;
constexpr float kStage4CouplingHz = 10.0f;
} // namespace morvel57

} // namespace tables
