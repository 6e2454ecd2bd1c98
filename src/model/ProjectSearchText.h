#pragma once

#include "model/TokenSearchText.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <memory>
#include <unordered_map>

class File;
class ManagedObjectContext;
class Token;
struct ObjectsChange;

// The search texts of a project's files (TokenSearchText), each kept for as long as its
// file lives and in step with every change of the context (edits, undo, imports,
// reloads, scans), and folded on two threads of their own: every file once the project
// is open (foldAll()), the files searched first.
//
// Threads: the object and its texts belong to the thread of the context, the only one
// that reads the store. A folding thread gets copies of a chunk's texts (copies of a
// QString share its characters, safely across threads) and hands the folded bytes back
// by a queued call; there is no lock. The owner waits for the folding threads only
// when this object goes, for the fold of one chunk each at most.
class ProjectSearchText : public QObject
{
    Q_OBJECT

public:
    explicit ProjectSearchText(QObject *parent = nullptr);
    ~ProjectSearchText() override;

    // Changes in the context from now on keep the texts current.
    void setManagedObjectContext(ManagedObjectContext *context);

    // The text of the file's tokens, made on the first ask (unfolded: a search folds
    // what it needs that the folding threads have not folded yet).
    TokenSearchText *textOfFile(const File *file);
    // Makes the text of every file of the context and folds all of it in the background.
    void foldAll();
    // Folded ahead of the others.
    void setPreferredFiles(const QList<const File *> &files);

    // Whether every text is folded (none waits for the folding threads).
    bool isFolded() const;
    // Bytes held by the folded texts.
    size_t foldedBytes() const;

signals:
    // The folding threads have folded every text.
    void folded();

private:
    struct TokenPlace
    {
        const File *file;
        qsizetype chunk;
    };

    void contextObjectsDidChange(const ObjectsChange &change);
    void tokenChanged(Token *token);
    void addToken(Token *token);
    void removeToken(const Token *token);
    void removeFile(const File *file);
    void findTextsThatLostTexts();
    // The file's text has chunks to fold.
    void textChanged(const File *file);
    void scheduleCopy();
    // Hands chunks to the folding threads, a few at a time.
    void copyChunks();
    bool copyNextChunkOf(const File *file);
    void installFolded(const File *file, qsizetype chunk, uint64_t version, FoldedTokenTexts folded);

    ManagedObjectContext *m_context = nullptr;
    std::unordered_map<const File *, std::unique_ptr<TokenSearchText>> m_texts;
    QHash<const Token *, TokenPlace> m_places;
    // Files with chunks to hand to the folding threads, the preferred first.
    QList<const File *> m_preferredFiles;
    QList<const File *> m_filesToFold;
    QSet<const File *> m_queuedFiles;
    qsizetype m_chunksFolding = 0;
    // Files added to the context get a text at once.
    bool m_foldsAll = false;
    bool m_copyScheduled = false;
    QThreadPool m_foldingThreads;
};
