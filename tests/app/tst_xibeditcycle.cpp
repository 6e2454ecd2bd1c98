#include "app/DerevireduvuZurevaDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/UserDefaults.h"
#include "project/ScriptedAlertPresenter.h"
#include "project/XRXIBEditCycle.h"

#include "ProjectFolder.h"
#include "TestDefaults.h"
#include "TestScript.h"

#include <QDir>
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

// A project of one .xib in English and German, opened on a headless window.
struct XibProject
{
    XibProject() : window(document.managedObjectContext())
    {
        folder.write(QStringLiteral("en.lproj/Window.xib"), QString::fromUtf8(windowXib("Save", "Name")));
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

    QStringList temporaryCopies() const
    {
        return QDir(folder.pathOf(QStringLiteral("en.lproj"))).entryList({ QStringLiteral("*.verbosaediting*") });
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
    void temporaryNameSkipsTakenOnes();
    void failingToolIsLoggedAndTheCopyRemoved();
    void synchronizeCopiesTheMainLanguage();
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
    QVERIFY(opened.endsWith(QStringLiteral("en.lproj/Window.xib.verbosaediting.xib")));
    QCOMPARE(project.alerts.shownAlerts().first().messageText, QString("Editing XIBs"));

    QVERIFY(project.folder.read(QStringLiteral("en.lproj/Window.xib")).contains("title=\"Store\""));
    const QByteArray german = project.folder.read(QStringLiteral("de.lproj/Window.xib"));
    QVERIFY(german.contains("title=\"Store\"")); // the changed text, untranslated
    QVERIFY(german.contains("title=\"Vorname\"")); // the unchanged one keeps its translation
    QVERIFY(german.contains("standalone=\"no\""));
    QVERIFY(project.temporaryCopies().isEmpty());
    QVERIFY(project.window.log().entries().isEmpty());
}

void TestXIBEditCycle::cancelLeavesEveryFileAsItWas()
{
    XibProject project;
    QVERIFY(project.opened && project.file);
    const QByteArray english = project.folder.read(QStringLiteral("en.lproj/Window.xib"));
    const QByteArray german = project.folder.read(QStringLiteral("de.lproj/Window.xib"));
    project.alerts.enqueueResponse({ 1, false });
    XRXIBEditCycle cycle = project.cycle([](const QString &path) {
        QFile copy(path);
        copy.open(QIODevice::WriteOnly);
        copy.write(windowXib("Store", "Name"));
        return true;
    });
    QVERIFY(cycle.editXIBWithFile(project.file, project.english, nullptr));
    QCOMPARE(project.folder.read(QStringLiteral("en.lproj/Window.xib")), english);
    QCOMPARE(project.folder.read(QStringLiteral("de.lproj/Window.xib")), german);
    QVERIFY(project.temporaryCopies().isEmpty());
}

void TestXIBEditCycle::temporaryNameSkipsTakenOnes()
{
    QTemporaryDir dir;
    const QString main = dir.filePath("Window.xib");
    QCOMPARE(XRXIBEditCycle::freeTemporaryPath(main), main + ".verbosaediting.xib");
    QFile(main + ".verbosaediting.xib").open(QIODevice::WriteOnly);
    QFile(main + ".verbosaediting~1.xib").open(QIODevice::WriteOnly);
    // A link to nowhere (planted to point outside the project) is taken too.
    QVERIFY(QFile::link(dir.filePath("elsewhere/planted.xib"), main + ".verbosaediting~2.xib"));
    QCOMPARE(XRXIBEditCycle::freeTemporaryPath(main), main + ".verbosaediting~3.xib");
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
    QVERIFY(project.temporaryCopies().isEmpty());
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

QTEST_GUILESS_MAIN(TestXIBEditCycle)
#include "tst_xibeditcycle.moc"
