/*
 * Writes a new zip through libzip, replacing any file at the path, with each input stored under
 * its base name.
 */
#include "services/ZipArchive.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

bool ZipArchive::createZipFileAtPath(const QString &zipPath, const QStringList &filePaths)
{
    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive)
        return false;
    for (const QString &path : filePaths) {
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        // Inputs with the same base name overwrite one another. On failure the unused source is
        // freed and the archive is discarded unwritten.
        if (!source
            || zip_file_add(archive, QFileInfo(path).fileName().toUtf8().constData(), source,
                   ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // libzip reads the inputs and writes the archive at close, so a failure here may leave a
    // partial file, which is removed.
    if (zip_close(archive) < 0) {
        zip_discard(archive);
        QFile::remove(zipPath);
        return false;
    }
    return true;
}
