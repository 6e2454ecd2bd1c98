/*
 * Holds the editor's file kinds in one static table, built on first use, and finds a row by a
 * path's extension or by a resource file type. Each lookup returns a pointer into that table,
 * which lasts for the rest of the program, or nullptr.
 */
#include "formats/FileKindTable.h"

#include "formats/XRXIBFileReader.h"
#include "formats/XRXIBFileWriter.h"
#include "model/File.h"

#include <QFileInfo>

#include <algorithm>

namespace {

template<typename T, typename Base> std::unique_ptr<Base> make()
{
    return std::make_unique<T>();
}

} // namespace

namespace FileKindTable {

const QList<FileKind> &kinds()
{
    using Document = FileKind::Document;
    static const QList<FileKind> table {
        { QStringLiteral("strings"), XRFileTypeStrings, make<XRStringsFileReader, XRStringsFileReader>,
            make<XRStringsFileWriter, XRStringsFileWriter>, true, Document::TranslationStrings },
        { QStringLiteral("xib"), XRFileTypeXIB, make<XRXIBFileReader, XRStringsFileReader>,
            make<XRXIBFileWriter, XRStringsFileWriter>, false, Document::None },
        { QStringLiteral("storyboard"), XRFileTypeStoryboard, make<XRXIBFileReader, XRStringsFileReader>,
            make<XRXIBFileWriter, XRStringsFileWriter>, false, Document::None },
        { QStringLiteral("xcodeproj"), QString(), nullptr, nullptr, false, Document::XcodeProject },
        { QStringLiteral("xliff"), QString(), nullptr, nullptr, true, Document::Xliff },
    };
    return table;
}

const FileKind *forPath(const QString &path)
{
    // suffix() is the text after the last dot, so "a.b.XIB" gives "xib"; a name without a dot
    // gives the empty string, which no row has.
    const QString extension = QFileInfo(path).suffix().toLower();
    const QList<FileKind> &table = kinds();
    const auto found = std::find_if(
        table.begin(), table.end(), [&extension](const FileKind &kind) { return kind.extension == extension; });
    return found == table.end() ? nullptr : &*found;
}

const FileKind *forFileType(const QString &fileType)
{
    // The xcodeproj and xliff rows have an empty file type, so without this check an empty query
    // would return the xcodeproj row.
    if (fileType.isEmpty())
        return nullptr;
    const QList<FileKind> &table = kinds();
    const auto found = std::find_if(
        table.begin(), table.end(), [&fileType](const FileKind &kind) { return kind.fileType == fileType; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace FileKindTable
