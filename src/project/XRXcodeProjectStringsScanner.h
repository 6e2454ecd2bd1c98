#pragma once

#include "platform/Error.h"
#include "platform/ObjectID.h"
#include "project/LoggingObject.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ManagedObjectContext;
class XRMergeStringsFileReader;

// Adds the keys that a project's sources use and its .strings tables lack: the keys are
// gathered into generated tables in a temporary folder of its own, which lives as long
// as the scanner, and then merged into the project's files of the same names.
class XRXcodeProjectStringsScanner
{
    Q_DECLARE_TR_FUNCTIONS(XRXcodeProjectStringsScanner)

public:
    static const QString ErrorDomain;

    static std::unique_ptr<XRXcodeProjectStringsScanner> projectScanner();

    XRXcodeProjectStringsScanner() = default;
    ~XRXcodeProjectStringsScanner();
    XRXcodeProjectStringsScanner(const XRXcodeProjectStringsScanner &) = delete;
    XRXcodeProjectStringsScanner &operator=(const XRXcodeProjectStringsScanner &) = delete;

    ManagedObjectContext *context() const { return m_context; }
    void setContext(ManagedObjectContext *context) { m_context = context; }
    // Empty until a scan has made its folder.
    QString tempDirectoryPath() const { return m_tempDirectory ? m_tempDirectory->path() : QString(); }
    // Warning entries of the last merge: generated tables that match no project file.
    const QList<LoggingObject> &warnings() const { return m_warnings; }
    // The source files the last scan could not read, one error each; the others were scanned.
    const QList<Error> &readErrors() const { return m_readErrors; }
    // The tokens the last merge inserted; empty when it inserted none.
    const QList<ObjectID> &insertedTokens() const { return m_insertedTokens; }
    // Texts for the result sheet; nothing fills them yet.
    const QString &errorString() const { return m_errorString; }
    const QString &warningString() const { return m_warningString; }

    // Writes one .strings table per table name that the source files use, in UTF-16, into
    // a new temporary folder; the "localizationMacro" setting names the macro to look for.
    bool importMissingTokenWithFilePaths(const QStringList &filePaths, Error *error = nullptr);
    // Adds the keys of the generated tables to the project's files of the same name in
    // the primary translation language. Two project files of one name stop it before
    // anything is merged; a table without a file becomes a warning.
    bool mergeStringsFilesWithError(Error *error = nullptr);

private:
    static Error scannerError(const QString &description);
    bool makeTempDirectory(Error *error);
    void removeTempDirectory();
    void writeStringTables(const QStringList &filePaths);
    bool mergeStringsFiles(XRMergeStringsFileReader &reader, Error *error);

    ManagedObjectContext *m_context = nullptr;
    std::unique_ptr<QTemporaryDir> m_tempDirectory;
    QList<LoggingObject> m_warnings;
    QList<Error> m_readErrors;
    QList<ObjectID> m_insertedTokens;
    QString m_errorString;
    QString m_warningString;
};
