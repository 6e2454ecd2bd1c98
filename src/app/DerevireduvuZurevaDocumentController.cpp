/*
 * Keeps the process's single registry of open documents and the recent-documents list.
 * openDocumentWithContentsOfURL first looks for an open document with the same cleaned path.
 * Otherwise makeDocumentForURL picks a document class from the file kind of the path, and the
 * controller takes ownership. It then makes the windows when displaying, registers the document
 * and has it read the project. If that fails, closeDocument unregisters the document and defers
 * its deletion to the event loop. The recent list lives in the user defaults as cleaned paths and
 * is rebuilt on each successful open.
 */
#include "app/DerevireduvuZurevaDocumentController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaStringsDocument.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "app/DerevireduvuZurevaXliffDocument.h"
#include "app/DocumentDisplay.h"
#include "formats/FileKindTable.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

const QString DerevireduvuZurevaDocumentController::ErrorDomain
    = QStringLiteral("DerevireduvuZurevaDocumentController");
const QString DerevireduvuZurevaDocumentController::RecentDocumentsKey = QStringLiteral("recentDocumentPaths");

namespace {

// One spelling per document: no trailing separator, no "." or "..".
QString normalizedPath(const QUrl &url)
{
    // Example: "/p/App/../App/" becomes "/p/App", so two spellings of one folder find the same
    // open document.
    return QDir::cleanPath(url.toLocalFile());
}

// A fixed translation context, so these free functions' strings sit beside the controller's own.
QString tr(const char *text)
{
    return QCoreApplication::translate("DerevireduvuZurevaDocumentController", text);
}

Error openError(int code, const QString &description, const QString &path)
{
    return Error(DerevireduvuZurevaDocumentController::ErrorDomain, code,
        { { Error::LocalizedDescriptionKey, description }, { Error::FilePathKey, path } });
}

// An Xcode project is a folder; any other folder is a project folder.
FileKind::Document documentKindOf(const QFileInfo &info)
{
    // The kind comes from the file name alone; an unknown name gives None.
    const FileKind *kind = FileKindTable::forPath(info.fileName());
    const FileKind::Document document = kind ? kind->document : FileKind::Document::None;
    // A directory named like an Xcode project stays one, and any other directory is a project
    // folder, whatever its name. A plain file named like an Xcode project gives None and is
    // refused below as an unsupported type.
    if (info.isDir())
        return document == FileKind::Document::XcodeProject ? document : FileKind::Document::Folder;
    return document == FileKind::Document::XcodeProject ? FileKind::Document::None : document;
}

} // namespace

DerevireduvuZurevaDocumentController &DerevireduvuZurevaDocumentController::sharedDocumentController()
{
    // Made on the first call and shared by every caller until the process ends.
    static DerevireduvuZurevaDocumentController controller;
    return controller;
}

DerevireduvuZurevaDocumentController::DerevireduvuZurevaDocumentController()
    : m_allowedFileTypes(
        { QStringLiteral("strings"), QStringLiteral("xib"), QStringLiteral("storyboard"), QStringLiteral("xliff") })
{ }

DerevireduvuZurevaDocumentController::~DerevireduvuZurevaDocumentController() = default;

DerevireduvuZurevaDocument *DerevireduvuZurevaDocumentController::documentWithPersistentStoreCoordinator(
    const PersistentStoreCoordinator *coordinator)
{
    const QList<DerevireduvuZurevaDocument *> &documents = sharedDocumentController().documents();
    // A linear search matching the coordinator's address against each document's context.
    for (DerevireduvuZurevaDocument *document : documents) {
        if (document->managedObjectContext()->persistentStoreCoordinator() == coordinator)
            return document;
    }
    // The address is printed in hex with the document count, since the coordinator may belong to a
    // document already removed.
    qWarning().noquote() << QStringLiteral("error missing document for persistent store %1 - documents: %2")
                                .arg(quintptr(coordinator), 0, 16)
                                .arg(documents.size());
    return nullptr;
}

void DerevireduvuZurevaDocumentController::addDocument(DerevireduvuZurevaDocument *document)
{
    // A second add is ignored, so the single removeOne in removeDocument unregisters the document
    // fully.
    if (!m_documents.contains(document))
        m_documents.append(document);
}

void DerevireduvuZurevaDocumentController::removeDocument(DerevireduvuZurevaDocument *document)
{
    m_documents.removeOne(document);
}

DerevireduvuZurevaDocument *DerevireduvuZurevaDocumentController::documentForURL(const QUrl &url) const
{
    // The comparison is exact string equality after cleaning, so paths differing in case, or
    // reached through a symlink, count as different documents.
    const QString path = normalizedPath(url);
    for (DerevireduvuZurevaDocument *document : m_documents) {
        if (normalizedPath(document->fileUrl()) == path)
            return document;
    }
    return nullptr;
}

std::unique_ptr<DerevireduvuZurevaDocument> DerevireduvuZurevaDocumentController::makeDocumentForURL(
    const QUrl &url, Error *error)
{
    const QFileInfo info(normalizedPath(url));
    // A non-local URL is reported as a missing file too.
    if (!url.isLocalFile() || !info.exists()) {
        Error::set(error,
            openError(NoSuchFileError,
                tr("The file \"%1\" couldn't be opened because there is no such file.").arg(info.fileName()),
                info.filePath()));
        return nullptr;
    }
    switch (documentKindOf(info)) {
    case FileKind::Document::XcodeProject:
        return std::make_unique<DerevireduvuZurevaXcodeProjectDocument>();
    case FileKind::Document::Folder:
        return std::make_unique<DerevireduvuZurevaDocument>();
    case FileKind::Document::TranslationStrings:
        return std::make_unique<DerevireduvuZurevaStringsDocument>();
    case FileKind::Document::Xliff:
        return std::make_unique<DerevireduvuZurevaXliffDocument>();
    // None falls through to the unsupported-type error below.
    case FileKind::Document::None:
        break;
    }
    Error::set(error,
        openError(UnsupportedTypeError,
            tr("The document \"%1\" could not be opened. DerevireduvuZureva cannot open files of this type.")
                .arg(info.fileName()),
            info.filePath()));
    return nullptr;
}

void DerevireduvuZurevaDocumentController::openDocumentWithContentsOfURL(
    const QUrl &url, bool display, const OpenCompletion &completion)
{
    // An open document is brought forward even when display is false, and the recent list is left
    // as it is.
    if (DerevireduvuZurevaDocument *open = documentForURL(url)) {
        if (m_display)
            m_display->showWindows(*open);
        completion(open, true, Error());
        return;
    }
    Error error;
    std::unique_ptr<DerevireduvuZurevaDocument> made = makeDocumentForURL(url, &error);
    if (!made) {
        completion(nullptr, false, error);
        return;
    }
    DerevireduvuZurevaDocument *document = made.get();
    // Owned before reading starts, so that closeDocument can find and delete it if preparing
    // fails.
    m_ownedDocuments.push_back(std::move(made));
    // The types are copied now: a later change on the controller leaves already-open documents
    // unchanged.
    document->setAllowedFileTypes(m_allowedFileTypes);
    // The window comes first, so that the project is read under its loading sheet.
    if (display && m_display) {
        m_display->makeWindowControllers(*document);
        m_display->showWindows(*document);
    }
    // Registered before reading, so lookups by store made during the load find it.
    addDocument(document);
    if (!document->prepareWithURL(url, &error)) {
        // This also covers a cancelled load, whose error is empty, so the completion gets no
        // document and no error.
        closeDocument(document);
        completion(nullptr, false, error);
        return;
    }
    // Only a successful open enters the recent list.
    updateRecentDocumentsWithMostRecentDocumentURL(url);
    completion(document, false, Error());
}

void DerevireduvuZurevaDocumentController::closeDocument(DerevireduvuZurevaDocument *document)
{
    // Its opening is still on the stack: the cancelled load returns there, which closes it.
    if (document->isLoading()) {
        // The document stays owned and registered. Its prepareWithURL then returns false, and the
        // opening calls closeDocument again, now with no load running.
        document->cancelLoading();
        return;
    }
    if (m_display)
        m_display->closeWindows(*document);
    document->close();
    removeDocument(document);
    const auto owned = std::find_if(m_ownedDocuments.begin(), m_ownedDocuments.end(),
        [document](
            const std::unique_ptr<DerevireduvuZurevaDocument> &candidate) { return candidate.get() == document; });
    // A document registered only through addDocument is closed and unregistered, but not deleted
    // here.
    if (owned == m_ownedDocuments.end())
        return;
    // The caller may be running inside the document's own window events.
    owned->release()->deleteLater();
    m_ownedDocuments.erase(owned);
}

void DerevireduvuZurevaDocumentController::closeAllDocuments()
{
    // Pointers are copied first, because closeDocument erases from m_ownedDocuments. They are
    // closed newest first; a document still loading is only cancelled.
    std::vector<DerevireduvuZurevaDocument *> documents;
    for (const std::unique_ptr<DerevireduvuZurevaDocument> &owned : m_ownedDocuments)
        documents.push_back(owned.get());
    for (auto document = documents.rbegin(); document != documents.rend(); ++document)
        closeDocument(*document);
}

QList<QUrl> DerevireduvuZurevaDocumentController::recentDocumentURLs() const
{
    QList<QUrl> urls;
    for (const QString &path : UserDefaults::standardUserDefaults().stringArrayForKey(RecentDocumentsKey))
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void DerevireduvuZurevaDocumentController::updateRecentDocumentsWithMostRecentDocumentURL(const QUrl &url)
{
    const QString mostRecent = normalizedPath(url);
    // Example: with recent [A, B, C], opening B stores [B, A, C]. The list starts with the new
    // path and stops growing at MaximumRecentDocumentCount, so at most 10 paths are kept.
    QStringList paths { mostRecent };
    for (const QUrl &recent : recentDocumentURLs()) {
        const QString path = normalizedPath(recent);
        if (path != mostRecent && paths.size() < MaximumRecentDocumentCount)
            paths.append(path);
    }
    UserDefaults::standardUserDefaults().setObject(paths, RecentDocumentsKey);
}
