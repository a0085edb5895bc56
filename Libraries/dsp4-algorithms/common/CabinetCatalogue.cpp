/*
 * Joins a cabinet set-up's ids into its response's file name, replacing an axis that has no
 * recording; irFileName leaves the staysInFolder check to its caller.
 */
#include "common/CabinetCatalogue.h"

namespace cabinet {

bool offAxisRecorded(std::string_view microphone, std::string_view position) {
    return microphone != "m23" && position != "cone" && position != "coneEdge";
}

bool staysInFolder(std::string_view name) {
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string irFileName(std::string_view folder, std::string_view cabinet, std::string_view microphone,
                       std::string_view position, std::string_view axis, std::string_view distance) {
    // Only "off_axis" is ever replaced: with "m23" it becomes "on_axis", while other axis strings
    // pass through unchanged.
    const std::string_view playedAxis = axis == kOffAxis && !offAxisRecorded(microphone, position) ? kOnAxis : axis;
    std::string name;
    // The 8 covers four underscores and the four characters of ".wav".
    name.reserve(folder.size() + cabinet.size() + microphone.size() + position.size() + playedAxis.size() +
                 distance.size() + 8);
    name.append(folder).append(cabinet).append("_").append(microphone).append("_").append(position);
    name.append("_").append(playedAxis).append("_").append(distance).append(".wav");
    return name;
}

} // namespace cabinet
