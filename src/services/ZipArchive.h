#pragma once

#include <QStringList>

// Zip files through libzip.
class ZipArchive
{
public:
    // Stores each file under its own file name; false (and no zip left) on any failure.
    static bool createZipFileAtPath(const QString &zipPath, const QStringList &filePaths);
};
