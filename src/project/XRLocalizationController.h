#pragma once

#include "formats/StringsFileEdits.h"
#include "platform/ObjectID.h"
#include "project/DiskEntryAdoption.h"
#include "project/SourceScan.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <memory>

class Error;
class Exception;
class File;
class FileEditTracker;
class Language;
class LocalizationDocument;
class StringsLayoutCache;
class ReadProgress;
class XRIBToolExtraction;
class XRLocalizationValidator;
class XRStringsFileReader;
class XRStringsFileWriter;

// The worker of one project document: scans, reads, validates, writes back and imports
// through the readers, writers and scanners, and aggregates their errors.
class XRLocalizationController
{
    Q_DECLARE_TR_FUNCTIONS(XRLocalizationController)

public:
    static const QString ErrorDomain;
    enum ErrorCode { UnreadFileNotWrittenError = 207, GoneFileNotWrittenError = 208 };
    static const QString ParsingErrorsKey;
    // Domain of the Xcode-project and source-scan errors.
    static const QString XcodeProjectErrorDomain;
    static const QString CheckMessageImage;
    static const QString ErrorMessageImage;

    explicit XRLocalizationController(LocalizationDocument *document);
    ~XRLocalizationController();

    LocalizationDocument *document() const { return m_document; }
    XRLocalizationValidator &validator() const { return *m_validator; }
    // Scans the sources of an Xcode project for keys the project lacks.
    SourceScan &sourceScan() { return m_sourceScan; }

    bool scanDirectory(const QString &directoryPath, Error *error);
    bool processXcodeProjectFileWithPath(const QString &xcodeProjectPath, Error *error);

    // Re-reads every language of the file, the primary translation language first. A
    // failed language never stops the others: the error lists every failure and warning
    // under ParsingErrorsKey, in reading order (with warnings alone the result is true).
    // A language whose file exists but failed to read is kept out of every write until
    // it is read again. With a progress, each language is announced before it is read,
    // and a cancelled progress stops the reading before the next language (false).
    bool parseFile(File *file, Error *error, ReadProgress *progress = nullptr);
    // Re-reads the file in one language: its texts in the language are replaced with what
    // the file holds, keys it alone held and no longer holds go, the edits of the other
    // languages stay. Errors as above.
    bool parseFile(File *file, Language *language, Error *error);
    // Before many files are read: ibtool extracts the texts of their interface files
    // side by side, which parseFile() then reads until endReadingFiles() (which removes
    // the extraction's temporary folder).
    void beginReadingFiles(const QList<File *> &files, ReadProgress *progress = nullptr);
    void endReadingFiles();
    // Writes every language of the file. The first failing language stops the file; a
    // re-encoding notice (the text was written) does not. A language that failed to read
    // is not written: the result is then false with UnreadFileNotWrittenError.
    bool writeFile(File *file, Error *error);
    // Writes the file in one language, announcing the write to the document first; true
    // for a file of a type nobody writes, UnreadFileNotWrittenError for one that failed
    // to read.
    bool writeFile(File *file, Language *language, Error *error);
    // Whether the last writeFile() of one language applied the edits to a file that
    // another program had changed since it was read or written.
    bool lastWriteMetChangesOnDisk() const { return m_lastWriteMetChangesOnDisk; }
    FileEditTracker &editTracker() const { return *m_editTracker; }
    // Whether the file holds exactly the text last read from it or written to it.
    bool holdsTextLastReadOrWritten(File *file, Language *language) const;
    // Whether a failed writeFile() still put its text on disk: a re-encoding notice.
    static bool isWrittenDespite(const Error &error);
    static bool isUnreadFileError(const Error &error);
    // Whether a write stopped because the user cancelled a question: no failure to report.
    static bool isCancelledByUser(const Error &error);

    // readBytes: the bytes read, for the document to save its edits into later.
    bool parseXliffFileWithPath(const QString &path, Error *error, QByteArray *readBytes = nullptr);
    // Asks whether the document's own file, which another program deleted since it was
    // last read or written, is made again; false with GoneFileNotWrittenError when not.
    bool mayCreateDocumentAgain(const QString &path, Error *error);
    // Takes into the store the entries a write kept from another program.
    DiskEntryAdoption &diskEntryAdoption() { return m_adoption; }
    // The error of a document file whose save threw (the user cancelled it, or it failed).
    static Error notSavedError(const QString &path, const Exception &exception);
    // Imports the translations of a translation .strings or XLIFF file; any other
    // extension is refused with an alert and no error. What the import noticed on the way
    // (older sources, added keys, empty values left out) goes to *notices, for the log.
    bool importTranslationFileWithPath(const QString &path, Error *error, QList<Error> *notices = nullptr);

    // NO with an error in the validator's domain holding its findings.
    bool validateProject(Error *error);
    // The same for one file, as after it was read again.
    bool validateFile(File *file, Error *error);

private:
    using FileLanguage = std::pair<ObjectID, ObjectID>;

    // False with the validator's findings in *error.
    bool findingsOfLastValidation(Error *error) const;

    // The reader of the file's kind, set up for the document; nullptr for a kind nobody reads.
    std::unique_ptr<XRStringsFileReader> readerFor(File *file) const;
    // Reads the file in the language and notes the outcome; errors and warnings go to reported.
    bool readLanguage(XRStringsFileReader &reader, File *file, Language *language, QVariantList &reported);
    void setUnread(File *file, Language *language, bool unread);
    bool isUnread(File *file, Language *language) const;
    static Error unreadFileError(File *file, Language *language);
    static Error goneFileError(const QString &path);
    static Error goneFileError(File *file, Language *language);
    // Asks whether a file that another program deleted since it was read is made again.
    bool mayCreateAgain(File *file, Language *language);
    bool mayCreateAgain(const QString &path, const QString &question);
    bool writeStringsFile(File *file, Language *language, XRStringsFileWriter &writer, Error *error);

    LocalizationDocument *m_document;
    std::unique_ptr<FileEditTracker> m_editTracker;
    std::unique_ptr<StringsLayoutCache> m_layoutCache;
    bool m_lastWriteMetChangesOnDisk = false;
    std::unique_ptr<XRLocalizationValidator> m_validator;
    // After the tracker and the validator it uses.
    DiskEntryAdoption m_adoption;
    SourceScan m_sourceScan;
    std::unique_ptr<XRIBToolExtraction> m_interfaceFileExtraction;
    // (File, Language) pairs whose file on disk failed to read.
    QSet<FileLanguage> m_unreadFiles;
};
