/*
 * Walks the statements of a translation .strings text once and cuts the text at each comment that
 * is a block header. The Splitter holds the block being gathered: each header closes it at the
 * header's own start and opens the next with the header's language, folder and file, falling back
 * to those of the block before. finish() closes the last block at the end of the text. Comments
 * must reach the Splitter in text order, since each header ends the block before at its start,
 * while a header inside a statement throws instead.
 */
#include "formats/TranslationStringsBlocks.h"

#include "formats/StringsStatementParser.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "platform/Exception.h"

#include <QCoreApplication>

namespace TranslationStringsBlocks {

namespace {

class Splitter
{
public:
    // The first block starts at 0 with the plain language and file, an empty folder and no header;
    // closeBlock keeps it only if its text holds more than white space.
    Splitter(const QString &text, const QString &plainLanguage, const QString &plainFile) : m_text(text)
    {
        m_current.language = plainLanguage;
        m_current.directory = QString(QLatin1String(""));
        m_current.file = plainFile;
        m_current.hasHeader = false;
        m_current.span.start = 0;
    }

    void passComments(const QList<StringsComment> &comments)
    {
        for (const StringsComment &comment : comments) {
            const QString content = comment.content(m_text).toString();
            if (XRTranslationStringsFileReader::isBlockHeader(content))
                startBlock(comment.span.start, content);
        }
    }

    // The exception carries the comment's start under the tokenizer's position key, so the error
    // report can place it in line and column.
    void refuseHeaders(const QList<StringsComment> &comments) const
    {
        for (const StringsComment &comment : comments) {
            if (XRTranslationStringsFileReader::isBlockHeader(comment.content(m_text).toString())) {
                const QString reason = QCoreApplication::translate(
                    "TranslationStringsBlocks", "a block header stands inside a statement");
                throw Exception(StringsStatementParser::ParseErrorName, reason,
                    { { SimpleStringsFileTokenizer::ErrorFilePositionKey, comment.span.start } });
            }
        }
    }

    QList<TranslationStringsBlock> finish()
    {
        closeBlock(m_text.size());
        return m_blocks;
    }

private:
    void startBlock(qsizetype start, const QString &header)
    {
        // The block before ends just before the header comment, so the header text belongs to the
        // block it opens.
        closeBlock(start);
        using Reader = XRTranslationStringsFileReader;
        const QString language = Reader::valueForKeyword(Reader::LanguageKeyword, header);
        const QString directory = Reader::valueForKeyword(Reader::DirectoryKeyword, header);
        const QString file = Reader::valueForKeyword(Reader::FileKeyword, header);
        if (!language.isEmpty())
            m_current.language = language;
        // A header without a file keeps the file, with its folder, of the block before.
        if (!file.isEmpty()) {
            // A file given without a folder keyword gets an empty folder rather than a null
            // string, as the first block has.
            m_current.directory = directory.isNull() ? QString(QLatin1String("")) : directory;
            m_current.file = file;
        }
        m_current.hasHeader = true;
        m_current.span.start = start;
    }

    void closeBlock(qsizetype end)
    {
        // A block opened by a header is kept even when it holds no statements; the first block's
        // text is [0, end), so a text whose first header follows only blank lines yields no first
        // block.
        m_current.span.end = end;
        // The part before the first header only counts when it holds anything.
        if (m_current.hasHeader || !QStringView(m_text).first(end).trimmed().isEmpty())
            m_blocks.append(m_current);
    }

    // A reference: the Splitter must not outlive the text given to it.
    const QString &m_text;
    TranslationStringsBlock m_current;
    QList<TranslationStringsBlock> m_blocks;
};

} // namespace

QList<TranslationStringsBlock> inText(const QString &text, const QString &plainLanguage, const QString &plainFile)
{
    StringsStatementParser parser(text, StringsStatementParser::FileHeader::Ignore);
    Splitter splitter(text, plainLanguage, plainFile);
    while (parser.next()) {
        splitter.passComments(parser.statement().comments);
        splitter.refuseHeaders(parser.statement().innerComments);
    }
    // Comments behind the last statement may still open blocks; such a block holds no statements
    // but is kept, since it has a header.
    splitter.passComments(parser.trailingComments());
    return splitter.finish();
}

} // namespace TranslationStringsBlocks
