#pragma once

#include <QByteArray>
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

// The contents of a file read whole by readLocalFile().
struct LocalFileContents {
    enum class Status { Read, CannotOpen, NotAFile, TooLarge, ReadFailed };
    Status status = Status::CannotOpen;
    QByteArray bytes;
    QString error; // why it was not read, for the log
};

// Reads the whole of the regular file at `path` if it holds at most `maxBytes`. A FIFO, device,
// socket or folder is refused without reading or waiting (it is opened non-blocking and checked
// before any read), and a file larger than `maxBytes` before anything is read. Any thread.
LocalFileContents readLocalFile(const QString& path, qint64 maxBytes);
