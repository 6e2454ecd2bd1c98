/*
 * Keeps one TokenSearchText per File, made on first ask or for every file after foldAll, and keeps
 * it current from the context's objectsDidChange notifications. Inserted, updated and deleted
 * tokens, texts and files become token adds, chunk changes and removals. m_places maps each token
 * to its file and chunk, so one change touches one chunk. Changed files are queued with preferred
 * files first, and a queued copyChunks hands at most eight chunk copies to a two-thread pool. Each
 * folded result returns by another queued call, is installed only while its file still has a text,
 * and folded() is emitted when nothing is left.
 */
#include "model/ProjectSearchText.h"

#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/ObjectsChange.h"

#include <algorithm>

namespace {
// Chunks handed to the folding threads at a time: enough to keep them busy, few enough
// that the copies of their texts take little memory.
constexpr qsizetype ChunksFoldingAtOnce = 8;
// Each thread keeps its own thread_local SearchTextFolder, see copyNextChunkOf.
constexpr int FoldingThreads = 2;
} // namespace

ProjectSearchText::ProjectSearchText(QObject *parent) : QObject(parent)
{
    m_foldingThreads.setMaxThreadCount(FoldingThreads);
}

ProjectSearchText::~ProjectSearchText()
{
    // Drops folds not yet started, then waits for running ones, so no pool thread still runs while
    // the members are destroyed.
    m_foldingThreads.clear();
    m_foldingThreads.waitForDone();
}

void ProjectSearchText::setManagedObjectContext(ManagedObjectContext *context)
{
    // Removes every connection from the old context to this object, not only objectsDidChange.
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = context;
    if (context)
        connect(context, &ManagedObjectContext::objectsDidChange, this, &ProjectSearchText::contextObjectsDidChange);
}

TokenSearchText *ProjectSearchText::textOfFile(const File *file)
{
    // A null or detached file gets no text and adds no entry to m_texts.
    if (!file || !file->isAttached())
        return nullptr;
    // operator[] adds an empty entry on the first ask; it is filled just below.
    std::unique_ptr<TokenSearchText> &text = m_texts[file];
    if (!text) {
        const QList<Token *> &tokens = file->tokens();
        // A token that moved in leaves the text of its last file.
        for (const Token *token : tokens)
            removeToken(token);
        text = std::make_unique<TokenSearchText>(tokens);
        m_places.reserve(m_places.size() + tokens.size());
        // Places follow position: if TokensPerChunk were 64, position 130 would land in chunk 2.
        for (qsizetype position = 0; position < tokens.size(); ++position)
            m_places.insert(tokens[position], { file, position / TokenSearchText::TokensPerChunk });
        // Queues the new file so all its chunks get folded.
        textChanged(file);
    }
    return text.get();
}

void ProjectSearchText::foldAll()
{
    // Set first, so files inserted from now on also get a text (see contextObjectsDidChange).
    m_foldsAll = true;
    for (const File *file : File::findAllFilesInContext(m_context))
        textOfFile(file);
}

void ProjectSearchText::setPreferredFiles(const QList<const File *> &files)
{
    m_preferredFiles = files;
    scheduleCopy();
}

bool ProjectSearchText::isFolded() const
{
    // True when no text exists yet, as all_of over nothing is true.
    return std::all_of(m_texts.cbegin(), m_texts.cend(), [](const auto &text) { return text.second->isBuilt(); });
}

size_t ProjectSearchText::foldedBytes() const
{
    size_t bytes = 0;
    for (const auto &text : m_texts)
        bytes += text.second->foldedBytes();
    return bytes;
}

void ProjectSearchText::contextObjectsDidChange(const ObjectsChange &change)
{
    // Nothing is made before the first search or foldAll(): the texts are made from the
    // store as it is then.
    if (m_texts.empty())
        return;
    // A key's texts mostly come one after the other.
    const Token *lastTextsToken = nullptr;
    // Set when a text has no token; such a text cannot be traced to a key, so every text is
    // scanned afterwards.
    bool textOfNoToken = false;
    const auto isText = [&](const ManagedObject *object) {
        const auto *string = dynamic_cast<const LocalizedString *>(object);
        // Runs of texts of one key call tokenChanged once: texts of keys A, A, B make two calls.
        if (string && string->token() != lastTextsToken) {
            lastTextsToken = string->token();
            tokenChanged(string->token());
        }
        textOfNoToken = textOfNoToken || (string && !string->token());
        return string != nullptr;
    };
    // Inserted tokens join their file's text; an inserted file gets a text here only after
    // foldAll, otherwise on the first ask.
    for (ManagedObject *object : change.inserted) {
        if (isText(object))
            continue;
        if (auto *token = dynamic_cast<Token *>(object))
            addToken(token);
        else if (const auto *file = dynamic_cast<const File *>(object); file && m_foldsAll)
            textOfFile(file);
    }
    for (ManagedObject *object : change.updated) {
        if (isText(object))
            continue;
        // An updated token may have moved to another file; tokenChanged re-places it then.
        if (auto *token = dynamic_cast<Token *>(object))
            tokenChanged(token);
    }
    // A deleted token leaves its chunk; a deleted file drops its whole text and its queue entries.
    for (ManagedObject *object : change.deleted) {
        if (isText(object))
            continue;
        if (const auto *token = dynamic_cast<const Token *>(object))
            removeToken(token);
        else if (const auto *file = dynamic_cast<const File *>(object))
            removeFile(file);
    }
    // A key's extra text of a language is taken off the key before it goes (see
    // Token::singleLocalizedStringForLanguage), so the change does not name the key.
    if (textOfNoToken)
        findTextsThatLostTexts();
}

void ProjectSearchText::findTextsThatLostTexts()
{
    // Each text checks its own chunks; only files where one was found are queued.
    for (const auto &[file, text] : m_texts) {
        if (text->findChunksThatLostTexts())
            textChanged(file);
    }
}

void ProjectSearchText::tokenChanged(Token *token)
{
    // Texts without a token pass nullptr here.
    if (!token)
        return;
    const auto place = m_places.constFind(token);
    if (place == m_places.cend() || place->file != token->file()) {
        // Moved to another file, or into one with a text.
        removeToken(token);
        addToken(token);
        return;
    }
    // Same file: only the token's chunk is marked, so just that chunk is folded again.
    m_texts.at(place->file)->chunkChanged(place->chunk);
    textChanged(place->file);
}

void ProjectSearchText::addToken(Token *token)
{
    // Detached or already placed tokens are skipped, so a repeated insert does nothing.
    if (!token->isAttached() || m_places.contains(token))
        return;
    const auto text = m_texts.find(token->file());
    // The token is picked up later from file->tokens() when that file's text is made.
    if (text == m_texts.end())
        return;
    // The text's addToken returns the chunk it put the token in.
    m_places.insert(token, { token->file(), text->second->addToken(token) });
    textChanged(token->file());
}

void ProjectSearchText::removeToken(const Token *token)
{
    const auto place = m_places.constFind(token);
    if (place == m_places.cend())
        return;
    const File *file = place->file;
    // The stored chunk spares the text a search for the token.
    m_texts.at(file)->removeToken(token, place->chunk);
    m_places.erase(place);
    textChanged(file);
}

void ProjectSearchText::removeFile(const File *file)
{
    const auto text = m_texts.find(file);
    if (text == m_texts.end())
        return;
    // Unplacing every token first keeps removeToken's m_texts.at() from being reached for a file
    // with no text, where it would throw.
    for (qsizetype chunk = 0; chunk < text->second->chunkCount(); ++chunk) {
        for (const Token *token : text->second->tokensOfChunk(chunk))
            m_places.remove(token);
    }
    m_texts.erase(text);
    // A fold already running for this file is discarded in installFolded, since the file's text is
    // gone by then.
    m_filesToFold.removeOne(file);
    m_queuedFiles.remove(file);
    m_preferredFiles.removeAll(file);
}

void ProjectSearchText::textChanged(const File *file)
{
    // m_queuedFiles keeps m_filesToFold free of duplicates; a file already queued keeps its place.
    if (!m_queuedFiles.contains(file)) {
        m_queuedFiles.insert(file);
        m_filesToFold.append(file);
    }
    scheduleCopy();
}

void ProjectSearchText::scheduleCopy()
{
    // Any number of changes in one event-loop turn share one pending copyChunks.
    if (m_copyScheduled)
        return;
    m_copyScheduled = true;
    // Queued so the copying runs after the current change handler returns.
    QMetaObject::invokeMethod(this, &ProjectSearchText::copyChunks, Qt::QueuedConnection);
}

void ProjectSearchText::copyChunks()
{
    m_copyScheduled = false;
    // At most ChunksFoldingAtOnce chunks are out at a time; installFolded calls here again as each
    // one returns.
    while (m_chunksFolding < ChunksFoldingAtOnce) {
        // The preferred list is searched on every pass, so a preferred file goes first while it
        // stays queued; the others follow in queue order.
        const auto preferred = std::find_if(m_preferredFiles.cbegin(), m_preferredFiles.cend(),
            [this](const File *file) { return m_queuedFiles.contains(file); });
        const File *file = preferred != m_preferredFiles.cend() ? *preferred
            : m_filesToFold.isEmpty()                           ? nullptr
                                                                : m_filesToFold.constFirst();
        if (!file)
            return;
        // A file with no chunk left to copy leaves both queues, and the loop moves to the next
        // file.
        if (!copyNextChunkOf(file)) {
            m_filesToFold.removeOne(file);
            m_queuedFiles.remove(file);
        }
    }
}

bool ProjectSearchText::copyNextChunkOf(const File *file)
{
    TokenSearchText &text = *m_texts.at(file);
    // A negative chunk means nothing in this file waits to be copied.
    const qsizetype chunk = text.nextChunkToCopy();
    if (chunk < 0)
        return false;
    // copyTexts fills in the version, which returns with the folded bytes to install.
    uint64_t version = 0;
    TokenTextsCopy copy = text.copyTexts(chunk, version);
    ++m_chunksFolding;
    m_foldingThreads.start([this, file, chunk, version, copy = std::move(copy)] {
        // thread_local gives each pool thread one reusable folder, so its buffer and slots survive
        // from chunk to chunk.
        thread_local SearchTextFolder folder;
        // Queued with this object as context, so installFolded runs on this object's thread, not
        // the pool's.
        QMetaObject::invokeMethod(
            this,
            [this, file, chunk, version, folded = folder.fold(copy)]() mutable {
                installFolded(file, chunk, version, std::move(folded));
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ProjectSearchText::installFolded(const File *file, qsizetype chunk, uint64_t version, FoldedTokenTexts folded)
{
    // Counted down even when the text is gone, so the limit in copyChunks stays accurate.
    --m_chunksFolding;
    if (const auto text = m_texts.find(file); text != m_texts.end())
        text->second->install(chunk, version, std::move(folded));
    copyChunks();
    // Emitted only when no fold is running and no file is queued.
    if (m_chunksFolding == 0 && m_filesToFold.isEmpty())
        emit this->folded();
}
