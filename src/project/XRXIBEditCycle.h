#pragma once

#include "platform/Error.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class DocumentLog;
class File;
class Language;
class LocalizationDocument;
class ManagedObjectContext;
class XRLocalizationController;
class XRTemporaryFile;

// The interface-file commands of a document: copying the main language's .xib or
// .storyboard over the other languages, and the edit cycle: the user edits a copy of
// the main language's file in the interface editor, and on Continue the tool carries
// the change into every language incrementally, keeping their translations.
class XRXIBEditCycle
{
    Q_DECLARE_TR_FUNCTIONS(XRXIBEditCycle)

public:
    static const QString ErrorDomain;
    // Codes the log shows by their description (the low ones carry meanings of their own);
    // Synchronized is the info line of a synchronization.
    enum class ErrorCode { MergeFailed = 710, NoTool = 711, NoEditor = 712, Synchronized = 713 };
    // Opens the file in its default editor; false when nothing could open it.
    using FileOpener = std::function<bool(const QString &path)>;

    XRXIBEditCycle(
        XRLocalizationController &controller, LocalizationDocument &document, DocumentLog &log, FileOpener openFile);
    ~XRXIBEditCycle();

    // The language whose interface file the others are made from: Base when the File has
    // it, else the primary translation language when the File has it, else its first.
    static Language *sourceLanguageOfFile(File *file, ManagedObjectContext *context);

    // Replaces every other language's file by a copy of the main language's, then writes
    // the File's texts back into them; an info line in the log names the languages
    // replaced. Asks first, in a sheet, when copies exist (their layouts go); what fails
    // after the answer is logged. A target is replaced only by a complete copy.
    bool synchronizeXIBWithFile(File *file, Language *mainLanguage, Error *error);
    // Writes the File, copies its main language into a private temporary folder, opens
    // the copy and asks, in a sheet, to continue (merge) or cancel.
    bool editXIBWithFile(File *file, Language *mainLanguage, Error *error);
    // The answer of the "Editing XIBs" sheet: 0 Continue, 1 Cancel. The temporary copy
    // goes in every case; a failed merge is logged.
    void editingXIBAlertDidEnd(int buttonIndex);
    // Localizes every language of the File incrementally from the edited copy, then
    // re-reads the File.
    bool mergeXIBAtPath(const QString &editedPath, File *file, Language *mainLanguage, Error *error);

    File *currentlyEditedFile() const { return m_currentlyEditedFile; }
    Language *currentlyEditedLanguage() const { return m_currentlyEditedLanguage; }
    const QString &temporaryXIBFilePath() const { return m_temporaryXIBFilePath; }

private:
    bool replaceLanguageFile(File *file, Language *language, const QString &source, Error *error);
    bool copyMainLanguageOver(File *file, Language *mainLanguage, Error *error);

    XRLocalizationController &m_controller;
    LocalizationDocument &m_document;
    DocumentLog &m_log;
    FileOpener m_openFile;
    File *m_currentlyEditedFile = nullptr;
    Language *m_currentlyEditedLanguage = nullptr;
    QString m_temporaryXIBFilePath;
    // Holds the edited copy, away from the project, while the sheet is up.
    std::unique_ptr<QTemporaryDir> m_editingFolder;
};
