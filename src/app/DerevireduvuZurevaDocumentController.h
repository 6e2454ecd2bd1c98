#pragma once

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class DerevireduvuZurevaDocument;
class DocumentDisplay;
class Error;
class PersistentStoreCoordinator;

// The registry of open documents: opens documents by URL (the model finds the
// document of a store through it), owns the ones it opened and keeps the recent list.
class DerevireduvuZurevaDocumentController
{
public:
    static const QString ErrorDomain;
    enum ErrorCode { NoSuchFileError = 260, UnsupportedTypeError = 262 };
    // The user default that lists the recent documents' paths, most recent first.
    static const QString RecentDocumentsKey;
    static constexpr qsizetype MaximumRecentDocumentCount = 10;

    // The document (nullptr on failure), whether it was open already, and the error.
    using OpenCompletion = std::function<void(DerevireduvuZurevaDocument *document, bool alreadyOpen, const Error &)>;

    static DerevireduvuZurevaDocumentController &sharedDocumentController();
    // The open document whose context uses the coordinator; nullptr (and a console
    // line, for no store exists without its document) when there is none.
    static DerevireduvuZurevaDocument *documentWithPersistentStoreCoordinator(
        const PersistentStoreCoordinator *coordinator);

    DerevireduvuZurevaDocumentController();
    ~DerevireduvuZurevaDocumentController();

    const QList<DerevireduvuZurevaDocument *> &documents() const { return m_documents; }
    void addDocument(DerevireduvuZurevaDocument *document);
    void removeDocument(DerevireduvuZurevaDocument *document);
    DerevireduvuZurevaDocument *documentForURL(const QUrl &url) const;

    // Who makes and shows the windows of displayed documents; nullptr opens without windows.
    void setDocumentDisplay(DocumentDisplay *display) { m_display = display; }
    // The resource types every document opened from now on scans for.
    void setAllowedFileTypes(const QSet<QString> &types) { m_allowedFileTypes = types; }
    const QSet<QString> &allowedFileTypes() const { return m_allowedFileTypes; }

    // A folder, an Xcode project, a translation .strings or an XLIFF file; an open one
    // is brought forward. Synchronous: the completion runs before this returns (with a
    // window, the event loop runs while the project is read). A load the user cancelled
    // completes with no document and no error.
    void openDocumentWithContentsOfURL(const QUrl &url, bool display, const OpenCompletion &completion);
    // A new, unopened document of the kind that serves the URL's contents; nullptr
    // (and the error) for a missing file or a type no kind reads.
    static std::unique_ptr<DerevireduvuZurevaDocument> makeDocumentForURL(const QUrl &url, Error *error);
    // Closes a document this controller opened and deletes it once control returns to the
    // event loop; a document still loading is cancelled and closed when its opening returns.
    void closeDocument(DerevireduvuZurevaDocument *document);
    // Closes every document it opened (the application quits).
    void closeAllDocuments();

    QList<QUrl> recentDocumentURLs() const;
    // The URL becomes the most recent; the others keep their order.
    void updateRecentDocumentsWithMostRecentDocumentURL(const QUrl &url);

private:
    QList<DerevireduvuZurevaDocument *> m_documents;
    std::vector<std::unique_ptr<DerevireduvuZurevaDocument>> m_ownedDocuments;
    DocumentDisplay *m_display = nullptr;
    QSet<QString> m_allowedFileTypes;
};
