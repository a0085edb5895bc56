#pragma once

#include "reverb/common/FdnBase.h"

// The two feedback-delay-network voicings: Ambient's short room and Arena's long hall (the same
// record with a longer decay, other early gains and narrower control ranges).
namespace fdn {

const FdnConfig& ambientConfig();
const FdnConfig& arenaConfig();

} // namespace fdn
