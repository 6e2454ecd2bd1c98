#include "app/FileChangeObservingController.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include "StoreFixture.h"

#include <QtTest>

#include <functional>

namespace {
QStringList consoleLines;

// Marking files is routine: nothing of it may reach the console.
void recordConsoleLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    consoleLines.append(message);
}

// The store of a read project: two files with one key each, in en and de.
struct ReadProject
{
    ReadProject()
    {
        ManagedObjectContext *context = store.main();
        auto *directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QString(), context);
        en = Language::addLanguageWithName(QStringLiteral("en"), context);
        de = Language::addLanguageWithName(QStringLiteral("de"), context);
        for (const QString &path : { QStringLiteral("Localizable.strings"), QStringLiteral("Main.strings") }) {
            File *file = File::addFileWithPath(path, directory, context);
            file->addLanguage(en);
            file->addLanguage(de);
            Token *token = Token::addTokenWithName(QStringLiteral("greeting"), file, context);
            token->singleLocalizedStringForLanguage(en)->setLocalizedString(QStringLiteral("Hello"));
            files.append(file);
        }
        context->processPendingChanges();
    }

    StoreFixture store;
    Language *en = nullptr;
    Language *de = nullptr;
    QList<File *> files;
};

using Edit = std::function<void(ReadProject &, File *)>;
} // namespace

Q_DECLARE_METATYPE(Edit)

class TestFileChangeObservingController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        consoleLines.clear();
        m_previousHandler = qInstallMessageHandler(recordConsoleLine);
    }
    void cleanup() { qInstallMessageHandler(m_previousHandler); }

    // Each edit marks exactly the File it touches, in the languages it touches (a text in
    // its own, a key in all), and says nothing on the console.
    void marksTheEditedFileOnce_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("languages");
        const QStringList all { QStringLiteral("en"), QStringLiteral("de") };
        QTest::newRow("text edited") << Edit([](ReadProject &, File *file) {
            file->tokens().first()->localizedStrings().first()->setLocalizedString(QStringLiteral("Hi"));
        }) << QStringList { QStringLiteral("en") };
        QTest::newRow("translation added") << Edit([](ReadProject &project, File *file) {
            file->tokens()
                .first()
                ->singleLocalizedStringForLanguage(project.de)
                ->setLocalizedString(QStringLiteral("Hallo"));
        }) << QStringList { QStringLiteral("de") };
        QTest::newRow("translation deleted") << Edit([](ReadProject &project, File *file) {
            if (LocalizedString *text = file->tokens().first()->localizedStringForLanguage(project.en))
                project.store.main()->deleteObject(text);
        }) << QStringList { QStringLiteral("en") };
        QTest::newRow("key renamed") << Edit([](ReadProject &, File *file) {
            file->tokens().first()->setName(file->tokens().first()->name() + QLatin1Char('!'));
        }) << all;
        QTest::newRow("comment edited") << Edit([](ReadProject &, File *file) {
            file->tokens().first()->setComments(file->tokens().first()->comments() + QLatin1Char('!'));
        }) << all;
        QTest::newRow("key added") << Edit([](ReadProject &project, File *file) {
            Token::addTokenWithName(QStringLiteral("farewell"), file, project.store.main());
        }) << all;
        QTest::newRow("key deleted") << Edit([](ReadProject &project, File *file) {
            if (!file->tokens().isEmpty())
                project.store.main()->deleteObject(file->tokens().first());
        }) << all;
    }
    void marksTheEditedFileOnce()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, languages);
        ReadProject project;
        FileChangeObservingController controller(project.store.main());
        File *edited = project.files.at(1);

        for (int round = 0; round < 2; ++round) {
            edit(project, edited);
            project.store.main()->processPendingChanges();
        }

        QStringList marked;
        for (const Language *language : edited->unsavedLanguages())
            marked.append(language->name());
        QCOMPARE(marked, languages);
        QVERIFY(!project.files.at(0)->hasUnsavedChanges());
        QCOMPARE(consoleLines, QStringList());
    }

    // What a reader merges from its import context counts as well; saving clears the
    // mark, and the next edit marks the File again.
    void marksMergedChangesAndAgainAfterSaving()
    {
        ReadProject project;
        FileChangeObservingController controller(project.store.main());
        File *file = project.files.at(0);
        {
            auto import = project.store.newImportContext();
            Token::addTokenWithName(QStringLiteral("merged"), file, import.get());
            QVERIFY(import->save());
        }
        QVERIFY(file->hasUnsavedChanges());

        file->setHasUnsavedChanges(false);
        file->tokens().first()->setComments(QStringLiteral("A greeting"));
        project.store.main()->processPendingChanges();
        QVERIFY(file->hasUnsavedChanges());
        QCOMPARE(consoleLines, QStringList());
        QVERIFY(!project.files.at(1)->hasUnsavedChanges());
    }

private:
    QtMessageHandler m_previousHandler = nullptr;
};

QTEST_GUILESS_MAIN(TestFileChangeObservingController)
#include "tst_filechangeobservingcontroller.moc"
