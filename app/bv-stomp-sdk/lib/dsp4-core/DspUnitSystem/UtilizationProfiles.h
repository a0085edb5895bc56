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
// One object for the whole program, built during static initialisation and never changed: any
// thread may read it without a lock.
inline const std::string UTILIZATION_PROFILE_BVSTOMP = generated::utilizationProfileBvStompText;

// The maker's second product ("kvr2"): a budget of 100.0 and 83 models in the same layout
// (UtilizationProfiles/kvr2.json). No reader loads it. The maker's own figures are its three
// loop blocks (0), ACD_AcousticSim (3), its dearest model, ACD_MarkIICClassABCabIR (18.6), and the
// Grindel15 cabinet forms (low 10.9, medium 12.5, high 13.7); every other cost is an estimate: 1.4 times the model's bvStomp cost (the typical ratio of the
// two products), ACD_LargePlate as 1.4 times ACD_BVLargePlate, and never above 18.5, below the
// dearest model. ACD_UberschallCabIR and ACD_HalvardCabIR therefore cost 18.5 here, less than
// their bvStomp costs, which are themselves estimates (bvStomp.estimated) above this ceiling.
inline const std::string UTILIZATION_PROFILE_KVR2 = generated::utilizationProfileKvr2Text;

} // namespace vlx
