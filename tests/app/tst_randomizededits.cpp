#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/FileObserver.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TextEncoding.h"
#include "platform/UndoStack.h"

#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

// One entry of a language's file: "key\tvalue\tcomment".
using Entries = QStringList;

struct OpenedFolder
{
    explicit OpenedFolder(const ProjectFolder &folder) : window(document.managedObjectContext())
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        document.setFileObserver(nullptr);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
        opened = document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
    }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    File *file() const { return File::findFileWithPath(QStringLiteral("L.strings"), context()); }
    Language *language(const QString &name) const { return Language::findLanguageWithName(name, context()); }
    // What the store holds for the language, sorted.
    Entries entries(const QString &languageName) const
    {
        Entries entries;
        const Language *language = this->language(languageName);
        for (const Token *token : file()->tokens()) {
            if (const LocalizedString *text = token->localizedStringForLanguage(language)) {
                entries.append(
                    token->name() + u'\t' + text->localizedString() + u'\t' + token->commentForLanguage(language));
            }
        }
        entries.sort();
        return entries;
    }

    DerevireduvuZurevaDocument document;
    HeadlessDocumentWindow window;
    ScriptedAlertPresenter alerts;
    bool opened = false;
};

const QStringList Readable { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja") };

void writeFixture(const ProjectFolder &folder)
{
    auto write = [&](const QString &language, const QString &text, const TextEncoding &encoding) {
        const QString path = folder.pathOf(language + QStringLiteral(".lproj/L.strings"));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encoding.encode(text));
    };
    write(QStringLiteral("en"),
        QStringLiteral("/* L.strings\n   English */\n\n// Toolbar\nopen = \"Open\\U2026\";\n\n/* Print setting */\n"
                       "\"copies\" = \"Copies\";\n\"quit\" = \"Quit\";\n\n/* Last */\n\"help\" = \"Help\";\n"),
        TextEncoding());
    write(QStringLiteral("de"),
        QStringLiteral("/* Anna */\n\"open\" = \"Öffnen\";\r\n\r\n/* Druck */\r\n\"copies\" = \"Kopien\";\r\n"
                       "\"quit\" = \"Beenden\";\r\n\"help\" = \"Hilfe\";"),
        TextEncoding(TextEncoding::Scheme::Utf16LE, true));
    write(QStringLiteral("ja"),
        QStringLiteral("\"open\" = \"開く\";\n\"copies\" = \"部数\";\n// 最後\n\"help\" = \"ヘルプ\";\n"),
        TextEncoding(TextEncoding::Scheme::Utf16BE, false));
    write(QStringLiteral("fr"), QStringLiteral("\"open\" = \"Ouvrir\";\n\"quit\" = \"unterminated;\n"), TextEncoding());
}

} // namespace

// Random edits, undos, redos and saves on a small project in three encodings with an
// unreadable language: after every save each file reads back as the store holds it,
// and entries of keys nobody touched since the last save are as they were; once every
// edit is undone, a save gives back the files as they were opened.
class TestRandomizedEdits : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        OpenedFolder &open;
        QRandomGenerator random;
        int nameCounter = 0;
        QSet<QString> touched;

        Token *anyToken()
        {
            const QList<Token *> &tokens = open.file()->tokens();
            return tokens.isEmpty() ? nullptr : tokens.at(random.bounded(int(tokens.size())));
        }
        QString anyLanguage() { return Readable.at(random.bounded(int(Readable.size()))); }
        QString freshText() { return QStringLiteral("t%1 \"q\"\n%2").arg(++nameCounter).arg(random.bounded(100)); }
        void edit(const std::function<void()> &change)
        {
            change();
            open.context()->processPendingChanges();
        }
        void step()
        {
            Token *token = anyToken();
            switch (random.bounded(7)) {
            case 0:
                if (token) {
                    touched.insert(token->name());
                    edit([&] {
                        token->singleLocalizedStringForLanguage(open.language(anyLanguage()))
                            ->setLocalizedString(freshText());
                    });
                }
                break;
            case 1: {
                const QString name = QStringLiteral("new%1").arg(++nameCounter);
                touched.insert(name);
                edit([&] {
                    Token *added = Token::addTokenWithName(name, open.file(), open.context());
                    added->singleLocalizedStringForLanguage(open.language(anyLanguage()))->setLocalizedString(name);
                });
                break;
            }
            case 2:
                if (token) {
                    touched.insert(token->name());
                    edit([&] { open.context()->deleteObject(token); });
                }
                break;
            case 3:
                if (token) {
                    const QString name = QStringLiteral("renamed%1").arg(++nameCounter);
                    touched.insert(token->name());
                    touched.insert(name);
                    edit([&] { token->setName(name); });
                }
                break;
            case 4:
                if (token) {
                    touched.insert(token->name());
                    edit([&] { token->setComments(QStringLiteral("Comment %1").arg(++nameCounter)); });
                }
                break;
            case 5:
                touchAll();
                open.context()->undoStack()->undo();
                break;
            default:
                touchAll();
                open.context()->undoStack()->redo();
                break;
            }
        }
        // Undo and redo may touch any key: name them all.
        void touchAll()
        {
            for (const Token *token : open.file()->tokens())
                touched.insert(token->name());
        }
    };

private Q_SLOTS:
    void everySaveReadsBackAsTheStore_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : { 1u, 7u, 42u, 2024u, 31337u })
            QTest::addRow("seed %u", seed) << seed;
    }

    void everySaveReadsBackAsTheStore()
    {
        QFETCH(quint32, seed);
        TestDefaults defaults;
        ProjectFolder folder;
        writeFixture(folder);
        QMap<QString, QByteArray> opened;
        for (const QString &language : Readable + QStringList { QStringLiteral("fr") })
            opened.insert(language, folder.read(language + QStringLiteral(".lproj/L.strings")));
        OpenedFolder open(folder);
        QVERIFY(open.opened);
        Run run { open, QRandomGenerator(seed), 0, {} };
        QMap<QString, Entries> previous;
        for (const QString &language : Readable)
            previous.insert(language, open.entries(language));

        for (int i = 0; i < 120; ++i) {
            run.step();
            if (i % 8 != 7)
                continue;
            open.document.saveDocument();
            OpenedFolder again(folder);
            QVERIFY(again.opened);
            for (const QString &language : Readable) {
                const Entries onDisk = again.entries(language);
                QCOMPARE(onDisk, open.entries(language));
                for (const QString &entry : previous.value(language)) {
                    if (!run.touched.contains(entry.section(u'\t', 0, 0)))
                        QVERIFY2(onDisk.contains(entry), qPrintable(language + QStringLiteral(": ") + entry));
                }
                previous.insert(language, onDisk);
            }
            QCOMPARE(folder.read(QStringLiteral("fr.lproj/L.strings")), opened.value(QStringLiteral("fr")));
            run.touched.clear();
        }

        // Every edit undone, the files are byte for byte the ones opened.
        while (open.context()->undoStack()->canUndo())
            open.context()->undoStack()->undo();
        open.document.saveDocument();
        for (auto language = opened.cbegin(); language != opened.cend(); ++language)
            QCOMPARE(folder.read(language.key() + QStringLiteral(".lproj/L.strings")), language.value());
    }
};

QTEST_GUILESS_MAIN(TestRandomizedEdits)
#include "tst_randomizededits.moc"
