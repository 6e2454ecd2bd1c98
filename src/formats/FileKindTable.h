#pragma once

#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"

#include <QList>
#include <QString>

#include <memory>

// The kinds of files the editor knows, in one table: which reader and writer a project's
// resource file of the kind takes, whether a translator's file of the kind imports into
// an open project, and which document opens it.
struct FileKind
{
    enum class Document { None, Folder, XcodeProject, TranslationStrings, Xliff };

    QString extension; // lower case, without the dot
    QString fileType; // File::fileType() of a resource file of the kind; empty for none
    std::unique_ptr<XRStringsFileReader> (*makeReader)(); // nullptr: no project file of the kind
    std::unique_ptr<XRStringsFileWriter> (*makeWriter)();
    bool importable;
    Document document;
};

namespace FileKindTable {

const QList<FileKind> &kinds();
// The kind of a file or folder name by its extension, any case; nullptr when unknown.
const FileKind *forPath(const QString &path);
// The kind of a project's resource file type (XRFileTypeStrings, ...); nullptr when none.
// XRFileReaderFactory and XRFileWriterFactory make its reader and writer.
const FileKind *forFileType(const QString &fileType);

} // namespace FileKindTable
