#include "formats/StringsFilePatch.h"

#include "formats/StringsTokenText.h"
#include "formats/XRStringsFileWriter.h"
#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/StringsCommentText.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

bool spansLines(QStringView text)
{
    return std::any_of(text.begin(), text.end(), StringsTokenText::isLineBreak);
}

} // namespace

StringsFilePatch::StringsFilePatch(const StringsFileLayout &layout, bool unicodeSequencesDecoded)
    : m_layout(layout), m_unicodeSequencesDecoded(unicodeSequencesDecoded)
{ }

QString StringsFilePatch::patchedText(const File *file, const Language *language)
{
    m_patch = TextPatch();
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    const QList<const Token *> matched = matchedTokens(file);
    QList<bool> kept(entries.size(), false);
    QSet<const Token *> placed;
    qsizetype lastKept = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const LocalizedString *text = matched[i] ? matched[i]->localizedStringForLanguage(language) : nullptr;
        if (!text)
            continue;
        patchEntry(entries[i], matched[i], text, lastKept < 0 && m_layout.headerEnd() < 0);
        kept[i] = true;
        placed.insert(matched[i]);
        lastKept = i;
    }
    deleteEntries(kept);

    // New keys, and texts beyond the first that a key has in the language, in file order.
    QList<Addition> additions;
    QList<const Token *> tokens(file->tokens().begin(), file->tokens().end());
    std::stable_sort(
        tokens.begin(), tokens.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
    for (const Token *token : std::as_const(tokens)) {
        const QList<LocalizedString *> texts = token->localizedStringsForLanguage(language);
        for (qsizetype i = placed.contains(token) ? 1 : 0; i < texts.size(); ++i)
            additions.append({ token, texts[i] });
    }
    appendEntries(additions, lastKept);
    return m_patch.appliedTo(m_layout.text());
}

QList<const Token *> StringsFilePatch::matchedTokens(const File *file) const
{
    QList<const Token *> tokens(file->tokens().begin(), file->tokens().end());
    std::stable_sort(
        tokens.begin(), tokens.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
    QHash<QString, QList<const Token *>> bySavedName;
    for (const Token *token : std::as_const(tokens)) {
        if (token->hasSavedState())
            bySavedName[token->savedName()].append(token);
    }

    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    QList<const Token *> matched(entries.size(), nullptr);
    QStringList keys;
    keys.reserve(entries.size());
    QHash<QString, qsizetype> occurrences;
    QSet<const Token *> taken;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        keys.append(m_layout.key(entries[i], m_unicodeSequencesDecoded));
        const qsizetype occurrence = occurrences[keys[i]]++;
        const auto named = bySavedName.constFind(keys[i]);
        if (named != bySavedName.cend() && occurrence < named->size()) {
            matched[i] = named->at(occurrence);
            taken.insert(matched[i]);
        }
    }
    // A key added since, or one whose file was written after a rename that other
    // languages have not seen yet, is found by its current name.
    QHash<QString, QList<const Token *>> byName;
    for (const Token *token : std::as_const(tokens)) {
        if (!taken.contains(token))
            byName[token->name()].append(token);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto named = byName.find(keys[i]);
        if (!matched[i] && named != byName.end() && !named->isEmpty())
            matched[i] = named->takeFirst();
    }
    return matched;
}

void StringsFilePatch::patchEntry(
    const StringsFileLayout::Entry &entry, const Token *token, const LocalizedString *text, bool firstInFile)
{
    const bool renamed = m_layout.key(entry, m_unicodeSequencesDecoded) != token->name();
    const bool valueChanged = m_layout.value(entry, m_unicodeSequencesDecoded) != text->localizedString();
    if (entry.valueStart < 0 && (renamed || valueChanged)) {
        m_patch.replace(entry.keyStart, entry.end,
            quoted(token->name()) + QStringLiteral(" = ") + quoted(text->localizedString()) + QLatin1Char(';'));
    } else {
        if (renamed)
            m_patch.replace(entry.keyStart, entry.keyEnd, quoted(token->name()));
        if (valueChanged)
            m_patch.replace(entry.valueStart, entry.valueEnd, quoted(text->localizedString()));
    }
    if (commentEdited(entry, token))
        patchComment(entry, token->comments(), firstInFile);
    else if (firstInFile && entry.commentSpansLines)
        // The keys before it are gone: its comment would now read as the file's header.
        patchComment(entry, m_layout.comment(entry), true);
}

bool StringsFilePatch::commentEdited(const StringsFileLayout::Entry &entry, const Token *token) const
{
    // Each file keeps its own comment unless the user changed the key's.
    if (token->hasSavedState())
        return token->comments() != token->savedComments();
    return token->comments() != m_layout.comment(entry);
}

void StringsFilePatch::patchComment(const StringsFileLayout::Entry &entry, const QString &comment, bool firstInFile)
{
    const QStringView indentation = m_layout.indentationAt(entry.keyStart);
    const QString block = commentBlock(comment, firstInFile, indentation);
    if (entry.commentStart >= 0)
        m_patch.replace(entry.commentStart, block.isEmpty() ? entry.keyStart : entry.commentEnd, block);
    else if (!block.isEmpty())
        m_patch.replace(entry.keyStart, entry.keyStart, block + m_layout.lineEnd() + indentation.toString());
    // The reader joins comments inside the statement to the key's: the new one replaces them too.
    const QString &text = m_layout.text();
    for (const StringsComment &inner : entry.innerComments) {
        qsizetype end = inner.span.end;
        while (end < text.size() && (text[end] == u' ' || text[end] == u'\t'))
            ++end;
        m_patch.replace(inner.span.start, end, {});
    }
}

void StringsFilePatch::deleteEntries(const QList<bool> &kept)
{
    // A run of deleted entries goes with the space before it, so that the entries
    // around it keep their spacing; at the start of the file with the space after it.
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    for (qsizetype first = 0; first < entries.size(); ++first) {
        if (kept[first])
            continue;
        qsizetype last = first;
        while (last + 1 < entries.size() && !kept[last + 1])
            ++last;
        if (first > 0)
            m_patch.replace(entries[first - 1].end, entries[last].end, {});
        else if (last + 1 < entries.size())
            m_patch.replace(entries[first].start, entries[last + 1].start, {});
        else
            m_patch.replace(entries[first].start, entries[last].end, {});
        first = last;
    }
}

void StringsFilePatch::appendEntries(const QList<Addition> &additions, qsizetype lastKept)
{
    if (additions.isEmpty())
        return;
    const QString &text = m_layout.text();
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    // Behind the last entry that stays; where the deleted ones began; else behind what
    // the file holds (its header, its comments).
    qsizetype at = lastKept >= 0 ? entries[lastKept].end : -1;
    if (at < 0 && !entries.isEmpty()) {
        at = entries.first().start;
    } else if (at < 0) {
        at = m_layout.headerEnd() >= 0 ? m_layout.headerEnd() : text.size();
        while (at > 0 && text[at - 1].isSpace())
            --at;
    }
    const bool separated = lastKept >= 0 || (entries.isEmpty() && at > 0);
    const QString separator = m_layout.lineEnd().repeated(m_layout.lineBreaksBetweenEntries());
    bool firstInFile = lastKept < 0 && m_layout.headerEnd() < 0;

    QString block;
    for (const Addition &addition : additions) {
        if (separated || !block.isEmpty())
            block += separator;
        const QString comment = commentBlock(addition.token->comments(), firstInFile, {});
        if (!comment.isEmpty())
            block += comment + m_layout.lineEnd();
        block += quoted(addition.token->name()) + QStringLiteral(" = ") + quoted(addition.text->localizedString())
            + QLatin1Char(';');
        firstInFile = false;
    }
    // A file that had no statement and no line break behind them ends with a line break.
    const qsizetype restStart = entries.isEmpty() ? at : entries.last().end;
    if (!separated && !spansLines(QStringView(text).sliced(restStart)))
        block += m_layout.lineEnd();
    m_patch.replace(at, at, block);
}

QString StringsFilePatch::quoted(const QString &text) const
{
    return QLatin1Char('"') + XRStringsFileWriter::escapedText(text, m_unicodeSequencesDecoded) + QLatin1Char('"');
}

QString StringsFilePatch::commentBlock(const QString &comment, bool firstInFile, QStringView indentation) const
{
    return StringsCommentText::keyComment(comment,
        firstInFile ? StringsCommentText::Placement::FirstInFile
                    : StringsCommentText::Placement::AfterHeaderOrStatement,
        m_layout.lineEnd(), indentation);
}
