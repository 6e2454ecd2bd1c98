// A Save that cannot write every file says so: each failing file and language with the
// system's reason in one alert, the others written, the document still edited.

#include "HeadlessOpenDocument.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include "project/DocumentLog.h"

#include <QtTest>

namespace {

// The one file name shared by every language folder.
const QString Localizable = QStringLiteral("Localizable.strings");
// Order used by the "every one" row and by the loops that check each language.
const QStringList Languages { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("cs") };

using OpenDocument = HeadlessOpenDocument<>;

// The languages' files of a project in four languages; those named fail to write (a
// folder took the file's place after opening, which no atomic write can replace).
class FailingProject
{
public:
    // Each language gets one key, "hello", whose value is the language code itself.
    FailingProject()
    {
        for (const QString &language : Languages)
            m_folder.writeStrings(language, Localizable, { { "hello", language } });
    }
    const ProjectFolder &folder() const { return m_folder; }
    // Must be called after opening and editing, so the document has read every file before a
    // folder takes a file's place.
    void breakLanguages(const QStringList &languages) const
    {
        for (const QString &language : languages) {
            const QString path = m_folder.pathOf(language + QStringLiteral(".lproj/") + Localizable);
            // A failing QVERIFY returns only from this helper, not from the calling test.
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path));
        }
    }
    // Reads the file at the same path that breakLanguages uses.
    QByteArray read(const QString &language) const
    {
        return m_folder.read(language + QStringLiteral(".lproj/") + Localizable);
    }

private:
    ProjectFolder m_folder;
};

} // namespace

class TestDocumentSaveFailures : public QObject
{
    Q_OBJECT

private slots:
    // Rows cover a single failure, a pair that leaves out the first language, and all four.
    void everyFailingLanguageIsInTheAlert_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::newRow("one") << QStringList { QStringLiteral("de") };
        QTest::newRow("two, not the first") << QStringList { QStringLiteral("fr"), QStringLiteral("cs") };
        QTest::newRow("every one") << Languages;
    }

    void everyFailingLanguageIsInTheAlert()
    {
        QFETCH(QStringList, failing);
        TestDefaults defaults;
        FailingProject project;
        OpenDocument open;
        // Opening happens before any file is broken, so every language is read.
        QVERIFY(open.document.prepareWithURL(QUrl::fromLocalFile(project.folder().path()), nullptr));
        Token *hello = Token::findTokenWithName(
            QStringLiteral("hello"), open.texts.file(Localizable), open.document.managedObjectContext());
        open.document.edits().setComment(hello, QStringLiteral("Edited"));
        project.breakLanguages(failing);

        // saveDocument reports false when any file fails to write.
        QVERIFY(!open.document.saveDocument());

        // One alert, however many files fail.
        QCOMPARE(open.alerts.shownAlerts().size(), 1);
        const Alert &alert = open.alerts.shownAlerts().constFirst();
        QCOMPARE(alert.messageText, QStringLiteral("Error saving project"));
        for (const QString &language : Languages) {
            // Expected line for each language, e.g. "de.lproj/Localizable.strings (de): " followed
            // by the system's reason.
            const QString line = QStringLiteral("%1.lproj/Localizable.strings (%1): ").arg(language);
            QCOMPARE(alert.informativeText.contains(line), failing.contains(language));
            QCOMPARE(project.read(language).contains("/* Edited */"), !failing.contains(language));
        }
        // One logged error per failing file.
        QCOMPARE(open.window.log().errorCount(), failing.size());
        QVERIFY(open.document.isDocumentEdited());
        // Only the failing languages stay unsaved; the written ones are no longer counted.
        QCOMPARE(open.texts.file(Localizable)->unsavedLanguages().size(), failing.size());
    }

    // The platform's save road tries every language too and names each failure in the
    // same alert; the others reach the disk.
    void platformSaveRoadNamesEveryFailure()
    {
        TestDefaults defaults;
        FailingProject project;
        OpenDocument open;
        QVERIFY(open.document.prepareWithURL(QUrl::fromLocalFile(project.folder().path()), nullptr));
        Token *hello = Token::findTokenWithName(
            QStringLiteral("hello"), open.texts.file(Localizable), open.document.managedObjectContext());
        open.document.edits().setComment(hello, QStringLiteral("Edited"));
        const QStringList failing { QStringLiteral("de"), QStringLiteral("cs") };
        project.breakLanguages(failing);

        // Starts true, so the test fails unless the callback runs before saveToURL returns and
        // reports false.
        bool saved = true;
        open.document.saveToURL(open.document.fileUrl(), [&](bool success) { saved = success; });

        QVERIFY(!saved);
        QCOMPARE(open.alerts.shownAlerts().size(), 1);
        const QString text = open.alerts.shownAlerts().constFirst().informativeText;
        for (const QString &language : Languages) {
            const QString line = QStringLiteral("%1.lproj/Localizable.strings (%1): ").arg(language);
            // Prints the whole informative text when a language's line is wrongly present or
            // absent.
            QVERIFY2(text.contains(line) == failing.contains(language), qPrintable(text));
            QCOMPARE(project.read(language).contains("/* Edited */"), !failing.contains(language));
        }
        // As with saveDocument, one logged error per failing file.
        QCOMPARE(open.window.log().errorCount(), failing.size());
    }
};

QTEST_GUILESS_MAIN(TestDocumentSaveFailures)
#include "tst_documentsavefailures.moc"
