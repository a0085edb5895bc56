#pragma once

#include <string>

namespace vlx {

// The simulated device's product profile: every model of the model database but the fallback
// unit "RUVO_Unknown", in the database's order, under the node-library category the model belongs
// to, as the product-profile response carries it ({"effectCategories": [{"categoryName",
// "dspUnits": [{"VelmarId"}]}]}). Categories come in a fixed order and an empty one is left out.
// Built once; any thread may call it.
const std::string& demoProductProfileJson();

// The category a model id of the database is listed under ("combos", "stompbox", ...); exposed
// for the tests.
std::string demoProfileCategoryOf(const std::string& modelId);

} // namespace vlx
