/*
 * Chooses a document kind from a path and creates the matching document class, wrapped in
 * TimedDocument, which calls back when its scan ends. The kind is worked out once in the
 * constructor. name() and makeTimedDocument() both switch on that kind, so a new kind needs a case
 * in each.
 */
#include "DocumentKind.h"

#include "TimedDocument.h"

#include "app/DerevireduvuZurevaStringsDocument.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "app/DerevireduvuZurevaXliffDocument.h"

#include <QFileInfo>

namespace {
DocumentKind::Kind kindOfPath(const QString &path)
{
    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();
    // The directory test comes first, so a folder named "x.strings" opens as a folder. Suffixes
    // are lowercased, so "A.XLIFF" counts as XLIFF.
    if (info.isDir())
        return extension == QLatin1String("xcodeproj") ? DocumentKind::Kind::XcodeProject : DocumentKind::Kind::Folder;
    if (extension == QLatin1String("strings"))
        return DocumentKind::Kind::TranslationStrings;
    if (extension == QLatin1String("xliff"))
        return DocumentKind::Kind::Xliff;
    return DocumentKind::Kind::Unknown;
}

template<class Document> std::unique_ptr<DerevireduvuZurevaDocument> make(std::function<void()> scanned)
{
    return std::make_unique<TimedDocument<Document>>(std::move(scanned));
}
} // namespace

// An unrecognised path gives Kind::Unknown, for which name() returns "unknown" and
// makeTimedDocument() returns nullptr.
DocumentKind::DocumentKind(const QString &path) : m_kind(kindOfPath(path))
{ }

QString DocumentKind::name() const
{
    switch (m_kind) {
    case Kind::Folder:
        return QStringLiteral("folder");
    case Kind::XcodeProject:
        return QStringLiteral("xcodeproj");
    case Kind::TranslationStrings:
        return QStringLiteral("strings");
    case Kind::Xliff:
        return QStringLiteral("xliff");
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::unique_ptr<DerevireduvuZurevaDocument> DocumentKind::makeTimedDocument(std::function<void()> scanned) const
{
    switch (m_kind) {
    case Kind::Folder:
        return make<DerevireduvuZurevaDocument>(std::move(scanned));
    case Kind::XcodeProject:
        return make<DerevireduvuZurevaXcodeProjectDocument>(std::move(scanned));
    case Kind::TranslationStrings:
        return make<DerevireduvuZurevaStringsDocument>(std::move(scanned));
    case Kind::Xliff:
        return make<DerevireduvuZurevaXliffDocument>(std::move(scanned));
    case Kind::Unknown:
        break;
    }
    return nullptr;
}
