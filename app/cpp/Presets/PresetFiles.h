#pragma once

#include <QByteArray>
#include <QString>

#include "Logging/FileHelpers.h"

// The ".preset" files of preset export and import: the preset JSON text exactly as the device's
// export answer carries it, neither parsed nor changed. Any thread may call these.

// The most a preset file may hold; a preset document is a few tens of KiB, so anything near this
// is not a preset, and reading it whole would only waste memory.
inline constexpr qint64 kMaxPresetFileBytes = 4 * 1024 * 1024;

// Creates a new file in `folder`, named after `presetName` (device or cloud text: path
// separators, dots and control characters are removed) with the extension ".preset", and writes
// `json` to it. The file is created exclusively: an existing file is never overwritten, a taken
// name gets the next free " (n)". Returns the path, or an empty text (logged on the Backend
// logger) when no file could be created or written; a partly written file is removed.
QString writeNewPresetFile(const QString& folder, const QString& presetName, const QByteArray& json);

using PresetFileContents = LocalFileContents;

// Reads a whole preset file of at most `maxBytes`; anything but a regular file is refused
// without waiting (see readLocalFile()).
PresetFileContents readPresetFile(const QString& path, qint64 maxBytes = kMaxPresetFileBytes);
