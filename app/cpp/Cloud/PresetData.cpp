#include "Cloud/PresetData.h"

#include <array>
#include <functional>

namespace cloud {

bool PresetData::matchesWord(const QString& word) const {
    const std::array<std::reference_wrapper<const QString>, 5> searchedFields{name, description, author.name, songName,
                                                                              artistName};
    for (const QString& field : searchedFields) {
        if (field.contains(word, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace cloud
