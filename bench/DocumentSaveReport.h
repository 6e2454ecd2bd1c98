#pragma once

#include <QJsonObject>

class DerevireduvuZurevaDocument;

// Runs the Save command of an open document and tells which files reached the disk.
class DocumentSaveReport
{
public:
    // Adds "written" (files, bytes, the first paths with the lines each lost and gained)
    // and "editedAfterSave" to the report;
    // returns the time of the Save command alone in ms.
    static double save(DerevireduvuZurevaDocument &document, QJsonObject &report);
};
