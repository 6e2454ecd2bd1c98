// libFuzzer target for the read-edit-patch-reread loop of .strings files: the input is a
// file's text and a script of edits; after the patched file is read again it must hold
// exactly what the store holds, and where it does not, what differed is printed before
// the abort. Built only with clang; not run by CI.

#include "ReadBackDifference.h"
#include "StringsTestProject.h"

#include "formats/FileEditTracker.h"
#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/StringsCommentText.h"
#include "platform/TextFile.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const QString De = QStringLiteral("de");

// Comments compared as written: a comment's "*/" is written broken up, by the one rule
// every writer follows.
QStringList entriesOf(const File *file, const Language *language)
{
    QStringList entries;
    for (const Token *token : file->tokens()) {
        if (const LocalizedString *text = token->localizedStringForLanguage(language))
            entries.append(token->name() + u'\t' + text->localizedString() + u'\t'
                + StringsCommentText::bodyText(token->commentForLanguage(language)));
    }
    entries.sort();
    return entries;
}

bool read(StringsTestProject &project, File *file)
{
    XRStringsFileReader reader;
    reader.setMainContext(project.context());
    return reader.readFile(file, project.language(De));
}

// Prints what differed and the saved text, then aborts.
[[noreturn]] void abortWithDifference(const QStringList &expected, const QStringList &reread, const QByteArray &saved)
{
    printReadBackDifference(expected, reread);
    std::fprintf(stderr, "saved file:\n%s\n", qPrintable(TextFile::decode(saved).text()));
    std::abort();
}

// One edit per script byte pair: what to do, and a byte that picks the key and the text.
void applyEdit(StringsTestProject &project, File *file, quint8 what, quint8 pick)
{
    const QList<Token *> tokens = StringsTestProject::tokens(file);
    Token *token = tokens.isEmpty() ? nullptr : tokens.at(pick % tokens.size());
    const QString text = QStringList { QStringLiteral("v"), QStringLiteral("a\nb"), QStringLiteral("*/ x"),
        QStringLiteral("\u2028"), QStringLiteral("\"q\"") }
                             .at(pick % 5);
    switch (what % 5) {
    case 0:
        if (token)
            token->singleLocalizedStringForLanguage(project.language(De))->setLocalizedString(text);
        break;
    case 1:
        project.addToken(file, QStringLiteral("new%1").arg(pick), { { De, text } });
        break;
    case 2:
        if (token)
            project.context()->deleteObject(token);
        break;
    case 3:
        if (token)
            token->setName(QStringLiteral("renamed%1").arg(pick));
        break;
    default:
        if (token)
            token->setComments(text);
    }
    project.context()->processPendingChanges();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "strings_edit_fuzzer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray fileText = split < 0 ? input : input.left(split);
    const QByteArray script = split < 0 ? QByteArray() : input.mid(split + 1);

    StringsTestProject project;
    File *file = project.addFile(QStringLiteral("L.strings"), { De });
    project.writeBytes(file, De, fileText);
    if (!read(project, file))
        return 0;
    FileEditTracker tracker(project.context()->persistentStoreCoordinator());
    for (qsizetype i = 0; i + 1 < script.size(); i += 2)
        applyEdit(project, file, quint8(script[i]), quint8(script[i + 1]));

    Language *language = project.language(De);
    StringsFileEdits edits { .edits = tracker.edits(file, language) };
    XRStringsFileWriter writer;
    writer.setEdits(&edits);
    if (!writer.writeFile(file, language))
        return 0;

    StringsTestProject again;
    File *reread = again.addFile(QStringLiteral("L.strings"), { De });
    const QByteArray saved = project.bytes(file, De);
    again.writeBytes(reread, De, saved);
    const QStringList expected = entriesOf(file, language);
    if (!read(again, reread))
        abortWithDifference(expected, {}, saved);
    const QStringList entries = entriesOf(reread, again.language(De));
    if (entries != expected)
        abortWithDifference(expected, entries, saved);
    return 0;
}
