#pragma once

#include "DiskSnapshot.h"

#include <QJsonArray>
#include <QJsonObject>

class DerevireduvuZurevaDocument;

// Runs the Save command of an open document and tells which files reached the disk.
class DocumentSaveReport
{
public:
    struct Outcome
    {
        // The time of the Save command alone.
        double milliseconds = 0;
        // Whether everything reached the disk, as the document tells.
        bool saved = false;
        // The folder whose files a save may write: the project folder, or the folder of
        // an opened translation file.
        QString folder;
        DiskSnapshot::Difference written;
        // For the first `listed` written paths: {path, linesRemoved, linesAdded}.
        QJsonArray changes;
    };

    // Saves and compares the folder before and after; lists lines for at most `listed` paths.
    static Outcome save(DerevireduvuZurevaDocument &document, qsizetype listed);
    // Adds "written" (files, bytes, the first paths with the lines each lost and gained)
    // and "editedAfterSave" to the report;
    // returns the time of the Save command alone in ms.
    static double save(DerevireduvuZurevaDocument &document, QJsonObject &report);
};
