#pragma once

#include <string>

#include "dsp4-core/DspUnitSystem/generated/UtilizationProfileTexts.h"

namespace vlx {

// The processor budget of the Brevik Pro (product id "bvStomp") as one JSON text:
// "utilizationBudget", the share of the DSP processor one preset may use, in percent, and in
// "modules" the cost of one instance of each listed model ("velmarId", "utilizationPercentage",
// percent). Both budget readers take this text directly: the application's provider and the
// SDK's current-preset model, which hands it to its unit host. Both charge 20 for a model the
// profile does not list.
//
// The data is UtilizationProfiles/bvStomp.json. Models whose measured cost has not been
// supplied yet are listed at 20, the charge for an unlisted model, so listing them changes no
// budget decision; replace them with the maker's figures as they become known.
//
// One object for the whole program, built during static initialisation and never changed: any
// thread may read it without a lock.
inline const std::string UTILIZATION_PROFILE_BVSTOMP = generated::utilizationProfileBvStompText;

} // namespace vlx
