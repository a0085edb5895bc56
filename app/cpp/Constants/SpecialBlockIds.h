#pragma once

#include <string>

// Model ids that the application treats apart from all others. Readers compare whole ids,
// byte for byte: a longer id that starts with one of these is a different model.
//
// Every source file that includes this header holds copies of its own (internal linkage), built
// during that file's static initialisation as one block in the order below (the fallback id, the
// external cabinet, then the dual cabinet) and never changed. No initialiser reads another
// constant; a reader compares with its own file's copies.

// The fallback block that stands in for a model without a model unit. It keeps the "Unknown"
// category and stays in a chain whatever the product profile lists.
static const std::string UNKNOWN_VELMAR_ID = "RUVO_Unknown";

// The external-cabinet block: shown with the cabinet-settings image and never counted against
// the cabinet limit.
static const std::string EXTERNAL_CAB_VELMAR_ID = "ACD_ExternalCab";

// The generic cabinet block with two cabinets, offered in the library as "Dual Cabs". It keeps
// the cabinet category and stays in a chain whatever the product profile lists.
static const std::string CAB_SIM_VELMAR_ID = "ACD_CabSimBVS";

// Keeping the fallback and dual-cabinet blocks whatever the product profile lists is done where the
// device's chain arrives and is pruned, SignalChainOperationsAdapter; NodesOperationsAdapter
// prunes nothing, so the keeping does not belong there.

// The same three ids under their second names.
static const std::string& unknownModelId = UNKNOWN_VELMAR_ID;
static const std::string& externalCabModelId = EXTERNAL_CAB_VELMAR_ID;
static const std::string& cabSimModelId = CAB_SIM_VELMAR_ID;
