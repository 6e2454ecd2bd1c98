#pragma once

#include "formats/XRStringsFileReader.h"

#include <QCoreApplication>

class XRIBToolExtraction;
class XRIBToolTask;

// Reads a .xib or .storyboard file in one language: ibtool extracts its localizable texts
// as a .strings text, which the base reader parses like any .strings file.
class XRXIBFileReader : public XRStringsFileReader
{
    Q_DECLARE_TR_FUNCTIONS(XRXIBFileReader)

public:
    enum class ErrorCode { ExtractionFailed = 205 };

    // The extracted text; nullopt with ExtractionFailed when ibtool is missing or wrote
    // no strings file, or when the file declares entities.
    std::optional<QString> contentOfFile(File *file, Language *language, Error *error) override;
    // Texts extracted ahead for many files at once; a file it did not run is extracted
    // on its own. Not owned; nullptr for none.
    void setExtraction(const XRIBToolExtraction *extraction) { m_extraction = extraction; }

    // ExtractionFailed, naming the file in the language and quoting what the tool printed
    // (nothing when there was no task), or why it did not run to its end.
    static Error generateErrorForFile(
        const File *file, const Language *language, const XRIBToolTask *ibtoolTask, const Error &runError = Error());
    static Error generateErrorForFile(const File *file, const Language *language, QString standardError,
        const QString &standardOut, const Error &runError);

private:
    const XRIBToolExtraction *m_extraction = nullptr;
};
