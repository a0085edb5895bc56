#pragma once

#include <QString>

class QQuickWindow;

// The full path of a file in `folder` that does not exist yet, named after `name` followed by
// `extension` (with its dot, e.g. ".preset"). Characters that are not allowed in file names on
// every platform are removed, a reserved device name such as "CON" gets "_file" appended, a name
// that is left empty becomes "file", and a taken name gets " (1)", " (2)", ... before the
// extension.
QString uniqueFilePath(const QString& folder, const QString& name, const QString& extension);

// Writes `text` as UTF-8 to `path`, replacing the file. Returns false, and logs why on the
// Backend logger, when the file cannot be opened or the whole text cannot be written.
bool writeTextFile(const QString& path, const QString& text);

// Saves the window's contents as "screenshot-<UTC time>.png" in the current working directory.
// The outcome is logged on the Server logger; nothing is reported to the caller.
void captureScreenshot(QQuickWindow* window);
