#pragma once

#include "formats/XRStringsFileReader.h"
#include "platform/CompressedBytes.h"
#include "platform/TextEncoding.h"

#include <functional>
#include <optional>

class LocalizedDirectory;

// Reads a translation .strings file, whose block headers name the language, directory
// and file of the statements that follow, into a store of its own; a file without
// headers becomes one file in the language "Translation".
class XRTranslationStringsFileReader : public XRStringsFileReader
{
public:
    enum class FileReaderMode { Plain = 0, Structured = 1 };
    static const QString LanguageKeyword;
    static const QString DirectoryKeyword;
    static const QString FileKeyword;
    static const QString ErrorTranslationFileKey;
    enum ErrorCode { ImportErrorCode = 204 };

    // The caller has set the main context (and, for a plain file, the document whose
    // folder names the file). Failures come back with code 204 and the path.
    bool readTranslationFileWithPath(const QString &path, Error *error = nullptr);

    FileReaderMode fileReaderMode() const { return m_fileReaderMode; }

    // Whether the comment (markers removed) opens with a keyword, as a block header does.
    static bool isBlockHeader(const QString &comment);
    // The rest of the line that the keyword opens, trimmed; null when the comment is no
    // block header or no line of it opens with the keyword, empty when nothing follows it.
    static QString valueForKeyword(const QString &keyword, const QString &comment);
    // The language and file that a file without headers is read into; the file is named
    // after the document's path.
    static QString plainLanguageName();
    static QString plainFilePath(const QString &documentPath);
    // Told the whole text before the parse, which reads the file again a piece at a time:
    // only the bytes are kept. An Exception it throws fails a read whose text parses.
    void setTextHandler(std::function<void(const QString &text)> handler) { m_textHandler = std::move(handler); }
    // The bytes last read, and their encoding; none when another program changed them
    // while the reader parsed their text.
    const std::optional<CompressedBytes> &bytes() const { return m_bytes; }
    TextEncoding encoding() const { return m_encoding; }

protected:
    void handleComment(const QString &comment) override;
    void handleTokenWithName(const QString &name, const QString &tokenValue, int index) override;

    LocalizedDirectory *currentDirectory() const { return m_currentDirectory; }
    void setCurrentDirectory(LocalizedDirectory *directory) { m_currentDirectory = directory; }

private:
    enum class ReadOutcome { Read, Failed, Changed };
    // Changed: the bytes read in pieces were not those checked first.
    ReadOutcome readTranslationFileOnce(const QString &path, Error *error);
    void preparePlainStringsFile();
    void keepBytesAsParsed(const QString &path, qint64 size, size_t hash);
    void selectBlock(const QString &languageName, const QString &directoryPath, const QString &filePath);

    std::optional<CompressedBytes> m_bytes;
    TextEncoding m_encoding;
    std::function<void(const QString &text)> m_textHandler;
    LocalizedDirectory *m_currentDirectory = nullptr;
    FileReaderMode m_fileReaderMode = FileReaderMode::Plain;
    bool m_startProcessed = false;
};
