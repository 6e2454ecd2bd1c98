#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

class Error;
class File;
class LocalizationDocument;
class XRLocalizationValidator;

// The worker of one project document: scans, reads, validates, writes back and imports
// through the readers, writers and scanners, and aggregates their errors.
class XRLocalizationController
{
    Q_DECLARE_TR_FUNCTIONS(XRLocalizationController)

public:
    static const QString ErrorDomain;
    static const QString ParsingErrorsKey;
    // Domain of the Xcode-project errors.
    static const QString XcodeProjectErrorDomain;

    explicit XRLocalizationController(LocalizationDocument *document);
    ~XRLocalizationController();

    LocalizationDocument *document() const { return m_document; }
    XRLocalizationValidator &validator() const { return *m_validator; }

    bool scanDirectory(const QString &directoryPath, Error *error);
    bool processXcodeProjectFileWithPath(const QString &xcodeProjectPath, Error *error);

    // Re-reads every language of the file, the primary translation language first. A
    // failed language never stops the others: the error lists every failure under
    // ParsingErrorsKey, in reading order.
    bool parseFile(File *file, Error *error);
    // Writes every language of the file. The first failing language stops the file; a
    // re-encoding notice (the text was written) does not.
    bool writeFile(File *file, Error *error);
    // Whether a failed writeFile() still put its text on disk: a re-encoding notice.
    static bool isWrittenDespite(const Error &error);

    bool parseStringsFileWithPath(const QString &path, Error *error);
    bool parseXliffFileWithPath(const QString &path, Error *error);
    // Imports a translation .strings or XLIFF file; any other extension is refused with
    // an alert and no error.
    bool importTranslationFileWithPath(const QString &path, Error *error);

    // NO with an error in the validator's domain holding its findings.
    bool validateProject(Error *error);

private:
    LocalizationDocument *m_document;
    std::unique_ptr<XRLocalizationValidator> m_validator;
};
