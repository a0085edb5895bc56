/*
 * Builds the category lists during static initialisation, and supplies the reverse lookup's error
 * and the import's file name test.
 */
#include "Constants/AppConstantTables.h"

#include <algorithm>

namespace constant_tables {

void throwNoKeyForValue(const char* valueTypeName) {
    throw std::invalid_argument(std::string("Cannot retrieve map key for a given value of type ") + valueTypeName);
}

std::vector<CategoryEntry> categoryEntries(std::initializer_list<CategoryId> ids) {
    std::vector<CategoryEntry> entries;
    entries.reserve(ids.size());
    // Repeated ids stay repeated here; a ConstantMap built from the result keeps the first.
    for (const CategoryId id : ids) {
        entries.push_back({nodeCategoryDisplayName(id), id});
    }
    return entries;
}

bool hasUserIrFileExtension(const QString& urlText) {
    // Only the end of the text counts: "A.WAV" matches, "a.wav.txt" does not.
    return std::any_of(userIrFileExtensions.begin(), userIrFileExtensions.end(), [&urlText](const QString& extension) {
        return urlText.endsWith(extension, Qt::CaseInsensitive);
    });
}

} // namespace constant_tables
