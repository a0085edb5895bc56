// A second translation unit that includes every constants header: the headers link into
// several files without clashes, and each of their objects exists once for the whole program.
#include "Core/GenreKeyTable.h"
#include "Constants/InlineConstants.h"
#include "Constants/SpecialBlockIds.h"

const void* memorizedKeywordsSeenFromOtherUnit() {
    return &MEMORIZED_KEYWORDS;
}
const void* placeholderNameSeenFromOtherUnit() {
    return &PLACEHOLDER_NAME_TEXT;
}
const void* genreKeyTableSeenFromOtherUnit() {
    return &GENRE_KEY_TABLE;
}
const void* unknownVelmarIdSeenFromOtherUnit() {
    return &UNKNOWN_VELMAR_ID;
}
