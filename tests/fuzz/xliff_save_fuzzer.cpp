// libFuzzer target: opens an XLIFF document, makes one edit, saves it as the document
// does and reads the saved bytes again. The save must be readable, and read back as
// the editor held it; where it does not, what differed is printed before the abort.
// Built only with clang (tests/fuzz/CMakeLists.txt); not run by CI:
//     build-clang/bin/xliff_save_fuzzer -max_len=4096 CORPUS_FOLDER tests/fuzz/xliff-seeds
#include "formats/FileEditTracker.h"
#include "formats/XliffDocumentPatcher.h"
#include "formats/XliffFileReader.h"
#include "formats/XmlDocumentText.h"
#include "formats/XmlTextWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include "ReadBackDifference.h"
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// What a key holds in a file, comparable across two stores. An empty text counts as
// none: an empty <source> and a missing one read back alike.
QStringList keysOf(ManagedObjectContext *context)
{
    QStringList keys;
    for (const File *file : File::findAllFilesInContext(context)) {
        for (const Token *token : file->tokens()) {
            QString key = file->path() + u'|' + token->name() + u'|' + token->comments();
            QStringList texts;
            for (const LocalizedString *text : token->localizedStrings()) {
                if (text->localizedString().isEmpty())
                    continue;
                texts.append(text->language()->name() + u'=' + text->localizedString());
            }
            texts.sort();
            keys.append(key + u'|' + texts.join(u'|'));
        }
    }
    keys.sort();
    return keys;
}

// The store as XML can carry it.
QString storable(const QString &text)
{
    QString escaped;
    QString leftOut;
    XmlTextWriter::appendEscaped(escaped, text, XmlTextWriter::Escape::Text, &leftOut);
    QString kept = text;
    for (const QChar c : std::as_const(leftOut))
        kept.remove(c);
    return kept;
}

bool readInto(StoreFixture &store, const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    XliffFileReader reader;
    reader.setMainContext(store.main());
    if (!reader.readFileWithPath(path))
        return false;
    for (File *each : File::findAllFilesInContext(store.main()))
        each->rememberSavedTokens();
    return true;
}

// Prints what differed and the saved text, then aborts.
[[noreturn]] void abortWithDifference(const QStringList &expected, const QStringList &reread, const QString &saved)
{
    printReadBackDifference(expected, reread);
    std::fprintf(stderr, "saved text:\n%s\n", qPrintable(saved));
    std::abort();
}

// One edit chosen by the selector byte, on a key chosen by the next one.
void edit(StoreFixture &store, quint8 selector, quint8 choice)
{
    ManagedObjectContext *context = store.main();
    QList<Token *> tokens;
    for (File *file : File::findAllFilesInContext(context))
        tokens += file->tokens();
    if (tokens.isEmpty())
        return;
    Token *token = tokens[choice % tokens.size()];
    // A language the key's file is written in.
    const QList<Language *> languages = token->file()->languages();
    if (languages.isEmpty())
        return;
    Language *language = languages[choice % languages.size()];
    static const QString texts[] = { QString(), QStringLiteral("x & <y> \"z\"\r\n"),
        QStringLiteral("lone ") + QChar(0xD800), QStringLiteral("\x01 control"), QStringLiteral("é€😀") };
    const QString &text = texts[(selector >> 3) % std::size(texts)];
    switch (selector % 6) {
    case 0:
        // The editor deletes the texts it empties rather than keep empty ones.
        if (LocalizedString *existing = token->localizedStringForLanguage(language))
            existing->setLocalizedString(text);
        else if (!text.isEmpty())
            LocalizedString::addLocalizedString(text, token, language, context);
        break;
    case 1:
        if (LocalizedString *existing = token->localizedStringForLanguage(language))
            context->deleteObject(existing);
        break;
    case 2:
        token->setName(token->name() + text);
        break;
    case 3:
        token->setComments(text);
        break;
    case 4:
        context->deleteObject(token);
        break;
    case 5: {
        Token *added = Token::addTokenWithName(QStringLiteral("added") + text, token->file(), context);
        added->setIndex(1 << 20);
        LocalizedString::addLocalizedString(QStringLiteral("new"), added, language, context);
        break;
    }
    }
    context->processPendingChanges();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "xliff_save_fuzzer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    static QTemporaryDir dir;
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));
    const QString path = dir.filePath(QStringLiteral("in.xliff"));

    StoreFixture store;
    if (!readInto(store, path, bytes))
        return 0;
    // As the document: edits are what changes from now on.
    FileEditTracker tracker(store.main()->persistentStoreCoordinator());
    edit(store, data[0], data[1]);

    const std::optional<XmlDocumentText> document = XmlDocumentText::decode(bytes, nullptr);
    if (!document)
        std::abort(); // the reader read it
    XliffDocumentPatcher patcher(store.main(), tracker, {});
    Error error;
    const std::optional<QString> patched = patcher.patched(document->text(), document->text(), &error);
    if (!patched) {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(error.localizedDescription()));
        std::abort(); // the reader read it
    }
    const QByteArray saved = document->encode(*patched).bytes;

    StoreFixture reread;
    QStringList expected = keysOf(store.main());
    std::transform(expected.begin(), expected.end(), expected.begin(), storable);
    expected.sort();
    if (!readInto(reread, path, saved))
        abortWithDifference(expected, {}, *patched);
    const QStringList keys = keysOf(reread.main());
    if (keys != expected)
        abortWithDifference(expected, keys, *patched);
    return 0;
}
