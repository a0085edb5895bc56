// A second translation unit that includes every constants header: the headers link into
// several files without clashes; the inline objects are the same objects here, and the
// file-local constants are this file's own copies.
#include <cstring>

#include "Constants/InlineConstants.h"
#include "Constants/SpecialBlockIds.h"
#include "Core/FxLoopBlocks.h"
#include "Core/GenreKeyTable.h"
#include "dsp4-core/DspUnitSystem/ChainTemplates.h"
#include "source/Shared/PresetTabListTypes.h"

const void* seenFromOtherUnit(const char* name) {
    const std::pair<const char*, const void*> objects[] = {
        {"memorizedKeywords", &memorizedKeywords},
        {"unknownNodeName", &unknownNodeName},
        {"unknownParameterName", &unknownParameterName},
        {"dualCabBlendParameterId", &dualCabBlendParameterId},
        {"SIC_PARAMETER_ID", &SIC_PARAMETER_ID},
        {"SIC_PARAMETER_ID", &SIC_PARAMETER_ID},
        {"genreByKey", &GENRE_KEY_TABLE},
        {"presetListTypeByTab", &vlx::presetListTypeByTab},
        {"unknownModelId", &unknownModelId},
        {"externalCabModelId", &externalCabModelId},
        {"cabSimModelId", &cabSimModelId},
        {"templateNodeOrder", &vlx::templateNodeOrder},
        {"templateJsonByName", &vlx::templateJsonByName},
        {"fxLoopControls", &fxLoopControls},
        {"fxLoop1", &fxLoop1},
        {"fxLoop2NodeData", &fxLoop2NodeData},
    };
    for (const auto& [key, address] : objects) {
        if (std::strcmp(key, name) == 0) {
            return address;
        }
    }
    return nullptr;
}
