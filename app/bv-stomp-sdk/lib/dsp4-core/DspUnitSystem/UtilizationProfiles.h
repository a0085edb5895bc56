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
// The data is UtilizationProfiles/bvStomp.json. The costs of models never measured are
// estimated (UtilizationProfiles/estimate_costs.py: the rule is in its header, the figures in its
// tables; it refuses estimates that break the spread, extremes and ranks of the measured figures)
// and their ids listed in UtilizationProfiles/bvStomp.estimated; replace them with the maker's
// figures as they become known, and drop the ids from that list.
//
// The maker's second product ("kvr2", a budget of 100.0 and 83 models) has a profile of its own,
// which nothing here would load. Its model ids are known but its per-model figures are not, so it
// is not carried: a text with made-up costs would be worse than none.
//
// One object for the whole program, built during static initialisation and never changed: any
// thread may read it without a lock.
inline const std::string UTILIZATION_PROFILE_BVSTOMP = generated::utilizationProfileBvStompText;

} // namespace vlx
