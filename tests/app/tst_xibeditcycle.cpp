#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/UserDefaults.h"
#include "project/XRXIBEditCycle.h"

#include "ProjectFolder.h"
#include "TestDefaults.h"
#include "TestScript.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

QByteArray windowXib(const QByteArray &saveTitle, const QByteArray &nameTitle)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"3.0\">\n"
           "    <objects>\n"
           "        <window title=\"Settings\" id=\"win-01-set\">\n"
           "            <view key=\"contentView\" id=\"vie-01-con\">\n"
           "                <subviews>\n"
           "                    <button id=\"btn-01-sav\">\n"
           "                        <buttonCell key=\"cell\" type=\"push\" title=\""
        + saveTitle
        + "\" id=\"bce-01-sav\"/>\n"
          "                    </button>\n"
          "                    <textField id=\"tfd-01-nam\">\n"
          "                        <textFieldCell key=\"cell\" title=\""
        + nameTitle
        + "\" id=\"tfc-01-nam\"/>\n"
          "                    </textField>\n"
          "                </subviews>\n"
          "            </view>\n"
          "        </window>\n"
          "    </objects>\n"
          "</document>\n";
}

// A project of one .xib, in English and German unless other folders are given, opened on
// a headless window.
struct XibProject
{
    explicit XibProject(const QString &sourceFolder = QStringLiteral("en")) : window(document.managedObjectContext())
    {
        folder.write(sourceFolder + QStringLiteral(".lproj/Window.xib"), QString::fromUtf8(windowXib("Save", "Name")));
        folder.write(QStringLiteral("de.lproj/Window.xib"), QString::fromUtf8(windowXib("Sichern", "Vorname")));
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        opened = document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
        file = firstFile();
        english = Language::findLanguageWithName(QStringLiteral("en"), document.managedObjectContext());
    }

    File *firstFile() const
    {
        const auto files = File::findAllFilesInContext(document.managedObjectContext());
        return files.isEmpty() ? nullptr : files.first();
    }

    XRXIBEditCycle cycle(XRXIBEditCycle::FileOpener opener)
    {
        return XRXIBEditCycle(document.localizationController(), document, window.log(), std::move(opener));
    }

    // Files of the project folder, relative to it.
    QStringList projectFiles() const
    {
        QStringList files;
        QDirIterator items(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (items.hasNext())
            files.append(QDir(folder.path()).relativeFilePath(items.next()));
        files.sort();
        return files;
    }

    TestDefaults defaults;
    ProjectFolder folder;
    DerevireduvuZurevaDocument document;
    HeadlessDocumentWindow window;
    ScriptedAlertPresenter alerts;
    bool opened = false;
    File *file = nullptr;
    Language *english = nullptr;
};

} // namespace

class TestXIBEditCycle : public QObject
{
    Q_OBJECT
private slots:
    void continueCarriesTheChangeIntoEveryLanguage();
    void cancelLeavesEveryFileAsItWas();
    void editWithoutAnEditorFailsVisibly();
    void failingToolIsLoggedAndTheCopyRemoved();
    void synchronizeCopiesTheMainLanguage();
    void synchronizeTakesALanguageTheFileHas_data();
    void synchronizeTakesALanguageTheFileHas();
    void synchronizeAsksBeforeReplacingCopies();
    void synchronizeWithoutSourceRemovesNothing();
};

void TestXIBEditCycle::continueCarriesTheChangeIntoEveryLanguage()
{
    XibProject project;
    QVERIFY(project.opened && project.file && project.english);
    QString opened;
    XRXIBEditCycle cycle = project.cycle([&](const QString &path) {
        opened = path;
        // The user changes the button in the interface editor and saves.
        QFile copy(path);
        copy.open(QIODevice::WriteOnly);
        copy.write(windowXib("Store", "Name"));
        return true;
    });
    Error error;
    QVERIFY2(cycle.editXIBWithFile(project.file, project.english, &error), qPrintable(error.localizedDescription()));
    // The copy is edited away from the project.
    QVERIFY(opened.endsWith(QStringLiteral("/Window.xib")));
    QVERIFY(!opened.startsWith(project.folder.path()));
    QCOMPARE(project.alerts.shownAlerts().first().messageText, QString("Editing XIBs"));

    QVERIFY(project.folder.read(QStringLiteral("en.lproj/Window.xib")).contains("title=\"Store\""));
    const QByteArray german = project.folder.read(QStringLiteral("de.lproj/Window.xib"));
    QVERIFY(german.contains("title=\"Store\"")); // the changed text, untranslated
    QVERIFY(german.contains("title=\"Vorname\"")); // the unchanged one keeps its translation
    QVERIFY(german.contains("standalone=\"no\""));
    QVERIFY(!QFile::exists(opened));
    QCOMPARE(project.projectFiles(), QStringList({ "de.lproj/Window.xib", "en.lproj/Window.xib" }));
    QVERIFY(project.window.log().entries().isEmpty());
}

void TestXIBEditCycle::cancelLeavesEveryFileAsItWas()
{
    XibProject project;
    QVERIFY(project.opened && project.file);
    const QByteArray english = project.folder.read(QStringLiteral("en.lproj/Window.xib"));
    const QByteArray german = project.folder.read(QStringLiteral("de.lproj/Window.xib"));
    project.alerts.enqueueResponse({ 1, false });
    QString opened;
    XRXIBEditCycle cycle = project.cycle([&](const QString &path) {
        opened = path;
        QFile copy(path);
        copy.open(QIODevice::WriteOnly);
        copy.write(windowXib("Store", "Name"));
        return true;
    });
    QVERIFY(cycle.editXIBWithFile(project.file, project.english, nullptr));
    QCOMPARE(project.folder.read(QStringLiteral("en.lproj/Window.xib")), english);
    QCOMPARE(project.folder.read(QStringLiteral("de.lproj/Window.xib")), german);
    QVERIFY(!QFile::exists(opened));
}

void TestXIBEditCycle::editWithoutAnEditorFailsVisibly()
{
    XibProject project;
    QVERIFY(project.opened && project.file);
    QString opened;
    XRXIBEditCycle cycle = project.cycle([&](const QString &path) {
        opened = path;
        return false;
    });
    Error error;
    QVERIFY(!cycle.editXIBWithFile(project.file, project.english, &error));
    QVERIFY(error.localizedDescription().contains(QStringLiteral("Window.xib")));
    // No sheet asks to save in an editor that never opened, and no copy is left.
    QVERIFY(project.alerts.shownAlerts().isEmpty());
    QVERIFY(!opened.isEmpty() && !QFile::exists(opened));
    QCOMPARE(project.projectFiles(), QStringList({ "de.lproj/Window.xib", "en.lproj/Window.xib" }));
}

void TestXIBEditCycle::failingToolIsLoggedAndTheCopyRemoved()
{
    XibProject project;
    QVERIFY(project.opened && project.file);
    // Our tool for everything but the incremental merge, which fails.
    QTemporaryDir toolDir;
    const QString realTool = UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("ibtoolPath"));
    const QString tool = writeTestScript(toolDir, QStringLiteral("ibtool"),
        "for argument; do [ \"$argument\" = --localize-incremental ] && { echo 'cannot merge' >&2; exit 1; }; done\n"
        "exec '"
            + realTool.toUtf8() + "' \"$@\"\n");
    UserDefaults::standardUserDefaults().setObject(tool, QStringLiteral("ibtoolPath"));
    const QByteArray german = project.folder.read(QStringLiteral("de.lproj/Window.xib"));
    XRXIBEditCycle cycle = project.cycle([](const QString &) { return true; });
    QVERIFY(cycle.editXIBWithFile(project.file, project.english, nullptr));

    const auto entries = project.window.log().entries();
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().message().contains(QStringLiteral("cannot merge")));
    QCOMPARE(project.folder.read(QStringLiteral("de.lproj/Window.xib")), german);
    QCOMPARE(project.projectFiles(), QStringList({ "de.lproj/Window.xib", "en.lproj/Window.xib" }));
}

void TestXIBEditCycle::synchronizeCopiesTheMainLanguage()
{
    XibProject project;
    QVERIFY(project.opened && project.file);
    XRXIBEditCycle cycle = project.cycle([](const QString &) { return true; });
    Error error;
    QVERIFY2(
        cycle.synchronizeXIBWithFile(project.file, project.english, &error), qPrintable(error.localizedDescription()));
    // The main language's layout, with the German texts written back into it.
    const QByteArray german = project.folder.read(QStringLiteral("de.lproj/Window.xib"));
    QVERIFY(german.contains("title=\"Sichern\""));
    QVERIFY(german.contains("title=\"Vorname\""));
}

void TestXIBEditCycle::synchronizeTakesALanguageTheFileHas_data()
{
    QTest::addColumn<QString>("sourceFolder");
    QTest::addColumn<QString>("expected");
    // SampleApp's Preferences.xib: Base, de, no en; the primary language is en.
    QTest::newRow("Base before the primary language") << "Base"
                                                      << "Base";
    QTest::newRow("the primary language") << "en"
                                          << "en";
    QTest::newRow("neither: the file's first") << "fr"
                                               << "";
}

void TestXIBEditCycle::synchronizeTakesALanguageTheFileHas()
{
    QFETCH(QString, sourceFolder);
    QFETCH(QString, expected);
    XibProject project(sourceFolder);
    QVERIFY(project.opened && project.file);
    Language *source = XRXIBEditCycle::sourceLanguageOfFile(project.file, project.document.managedObjectContext());
    QVERIFY(source);
    QCOMPARE(source->name(), expected.isEmpty() ? project.file->languages().constFirst()->name() : expected);
}

void TestXIBEditCycle::synchronizeAsksBeforeReplacingCopies()
{
    XibProject project(QStringLiteral("Base"));
    QVERIFY(project.opened && project.file);
    Language *base = XRXIBEditCycle::sourceLanguageOfFile(project.file, project.document.managedObjectContext());
    const QByteArray german = project.folder.read(QStringLiteral("de.lproj/Window.xib"));
    XRXIBEditCycle cycle = project.cycle([](const QString &) { return true; });

    project.alerts.enqueueResponse({ 1, false });
    QVERIFY(cycle.synchronizeXIBWithFile(project.file, base, nullptr));
    QCOMPARE(project.alerts.shownAlerts().size(), 1);
    QVERIFY(project.alerts.shownAlerts().first().informativeText.contains(QStringLiteral("de")));
    QCOMPARE(project.folder.read(QStringLiteral("de.lproj/Window.xib")), german);

    Error error;
    QVERIFY2(cycle.synchronizeXIBWithFile(project.file, base, &error), qPrintable(error.localizedDescription()));
    QVERIFY(project.folder.read(QStringLiteral("Base.lproj/Window.xib")).contains("title=\"Save\""));
    QVERIFY(project.folder.read(QStringLiteral("de.lproj/Window.xib")).contains("title=\"Sichern\""));
    QCOMPARE(project.projectFiles(), QStringList({ "Base.lproj/Window.xib", "de.lproj/Window.xib" }));
}

void TestXIBEditCycle::synchronizeWithoutSourceRemovesNothing()
{
    XibProject project(QStringLiteral("Base"));
    QVERIFY(project.opened && project.file);
    Language *german = Language::findLanguageWithName(QStringLiteral("de"), project.document.managedObjectContext());
    QVERIFY(QFile::remove(project.folder.pathOf(QStringLiteral("de.lproj/Window.xib"))));
    const QByteArray base = project.folder.read(QStringLiteral("Base.lproj/Window.xib"));
    XRXIBEditCycle cycle = project.cycle([](const QString &) { return true; });
    Error error;
    QVERIFY(!cycle.synchronizeXIBWithFile(project.file, german, &error));
    QVERIFY(error.localizedDescription().contains(QStringLiteral("de.lproj/Window.xib")));
    QCOMPARE(project.folder.read(QStringLiteral("Base.lproj/Window.xib")), base);
    QVERIFY(project.alerts.shownAlerts().isEmpty());
}

QTEST_GUILESS_MAIN(TestXIBEditCycle)
#include "tst_xibeditcycle.moc"
