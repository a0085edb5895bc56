#pragma once

#include <string>

// Model ids that the application treats apart from all others. Readers compare whole ids,
// byte for byte: a longer id that starts with one of these is a different model.
//
// Built during static initialisation, in the order below (the fallback id, the external cabinet,
// then the dual cabinet), and never changed. They are one object each for the whole program rather
// than a copy in every source file that includes this header: every reader compares the ids by
// value, so a copy per file would change nothing a reader can see.

// The fallback block that stands in for a model without a model unit. It keeps the "Unknown"
// category and stays in a chain whatever the product profile lists.
inline const std::string UNKNOWN_VELMAR_ID = "RUVO_Unknown";

// The external-cabinet block: shown with the cabinet-settings image and never counted against
// the cabinet limit.
inline const std::string EXTERNAL_CAB_VELMAR_ID = "ACD_ExternalCab";

// The generic cabinet block with two cabinets, offered in the library as "Dual Cabs". It keeps
// the cabinet category and stays in a chain whatever the product profile lists.
inline const std::string CAB_SIM_VELMAR_ID = "ACD_CabSimBVS";

// Keeping the fallback and dual-cabinet blocks whatever the product profile lists is done where the
// device's chain arrives and is pruned, SignalChainOperationsAdapter; NodesOperationsAdapter
// prunes nothing, so the keeping does not belong there.

// The same three ids under their second names.
inline const std::string& unknownModelId = UNKNOWN_VELMAR_ID;
inline const std::string& externalCabModelId = EXTERNAL_CAB_VELMAR_ID;
inline const std::string& cabSimModelId = CAB_SIM_VELMAR_ID;
