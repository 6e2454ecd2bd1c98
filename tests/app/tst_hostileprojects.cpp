// A project from someone else (a cloned repository, an archive) cannot make the editor
// write outside it, hang on a special file or end on a huge one: each such file fails
// alone, with an error naming it, and the rest of the project opens and saves.

#include "HeadlessOpenDocument.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "platform/InputFile.h"
#include "project/DocumentLog.h"
#include "project/LoggingObject.h"
#include "project/XRXIBEditCycle.h"

#include <QProcess>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString Localizable = u"Localizable.strings"_s;
const QString Preferences = u"Preferences.xib"_s;

enum class Attack {
    // A hard-linked file is saved in place through a copy beside it; a link planted at
    // the copy's old name must not receive the new text.
    PlantedCopyLink,
    // An interface file linked to one outside the project, edited and saved.
    LinkedXibSave,
    // The same, replaced by Synchronize XIB.
    LinkedXibSynchronize,
    // A named pipe in place of a .strings file: a read would wait for a writer forever.
    FifoStrings,
    // A link to a device in place of a .strings file: /dev/zero never ends.
    DeviceLinkStrings,
    // A file over the size limit (sparse: it takes no disk space).
    OversizedStrings,
    // A named pipe among the sources that Scan Sources reads.
    FifoSource,
};

QByteArray xib(const QByteArray &title)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"3.0\">\n"
           "    <objects>\n"
           "        <window title=\""
        + title
        + "\" id=\"win-01-set\"/>\n"
          "    </objects>\n"
          "</document>\n";
}

// The project's Localizable.strings in en and de, and a source file, as groups of an Xcode
// project; the sources are View.m and Broken.swift.
const char XcodeProject[] = R"(// !$*UTF8*$!
{
	objects = {
		P0 = {isa = PBXProject; mainGroup = G0; };
		G0 = {isa = PBXGroup; children = (V0, S0, S1); sourceTree = "<group>"; };
		V0 = {isa = PBXVariantGroup; children = (F0, F1); name = Localizable.strings; sourceTree = "<group>"; };
		F0 = {isa = PBXFileReference; name = en; path = en.lproj/Localizable.strings; sourceTree = "<group>"; };
		F1 = {isa = PBXFileReference; name = de; path = de.lproj/Localizable.strings; sourceTree = "<group>"; };
		S0 = {isa = PBXFileReference; path = View.m; sourceTree = "<group>"; };
		S1 = {isa = PBXFileReference; path = Broken.swift; sourceTree = "<group>"; };
	};
	rootObject = P0;
}
)";

void makeFifo(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
}

// Every file below the folder with its bytes.
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        contents.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return contents;
}

// Every error the user was shown: the log's and the alerts'.
template<class Document> QStringList shownErrors(HeadlessOpenDocument<Document> &open)
{
    QStringList found;
    for (const LoggingObject &entry : open.window.log().entries()) {
        if (entry.loggingType() == LoggingObject::LoggingType::Error)
            found.append(entry.message());
    }
    for (const Alert &alert : open.alerts.shownAlerts())
        found.append(alert.informativeText);
    return found;
}

// Limits the process's address space to what it uses now and `room` more, so that an
// allocation beyond it fails at once instead of taking the machine's memory.
bool limitAddressSpace(qint64 room)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return false;
    qint64 used = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            used = line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    const rlimit limit { rlim_t(used + room), rlim_t(used + room) };
    return used > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
}

bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

const char MemoryChildVariable[] = "HOSTILE_PROJECTS_MEMORY_CHILD";

} // namespace

Q_DECLARE_METATYPE(Attack)

class TestHostileProjects : public QObject
{
    Q_OBJECT

private slots:
    void hostileFilesHarmNothingElse_data()
    {
        QTest::addColumn<Attack>("attack");
        // The planted file, relative to the project folder: the error names it where the
        // attack makes something fail.
        QTest::addColumn<QString>("named");
        QTest::newRow("link planted at the in-place copy")
            << Attack::PlantedCopyLink << u"de.lproj/.Localizable.strings.saving"_s;
        QTest::newRow("interface file linked out, Save") << Attack::LinkedXibSave << u"de.lproj/Preferences.xib"_s;
        QTest::newRow("interface file linked out, Synchronize XIB")
            << Attack::LinkedXibSynchronize << u"de.lproj/Preferences.xib"_s;
        QTest::newRow("named pipe as a .strings file") << Attack::FifoStrings << u"de.lproj/Localizable.strings"_s;
        QTest::newRow("link to /dev/zero as a .strings file")
            << Attack::DeviceLinkStrings << u"de.lproj/Localizable.strings"_s;
        QTest::newRow("file over the size limit") << Attack::OversizedStrings << u"de.lproj/Localizable.strings"_s;
        QTest::newRow("named pipe as a source") << Attack::FifoSource << u"Broken.swift"_s;
    }

    // Nothing outside the project changes, the file is named in an error, and the other
    // files open, save and scan as usual.
    void hostileFilesHarmNothingElse()
    {
        QFETCH(Attack, attack);
        QFETCH(QString, named);
        TestDefaults defaults({ { u"defaultImportLanguage"_s, u"en"_s } });
        ProjectFolder folder;
        QTemporaryDir outside;
        folder.writeStrings(u"en"_s, Localizable, { { "hello", "Hello" } });
        folder.writeStrings(u"de"_s, Localizable, { { "hello", "Hallo" } });
        QFile(outside.filePath(u"victim.txt"_s)).open(QIODevice::WriteOnly);
        const QString german = folder.pathOf(u"de.lproj/Localizable.strings"_s);
        const QString link = folder.pathOf(named);
        switch (attack) {
        case Attack::PlantedCopyLink:
            // As an archive holds it: relative, climbing out of the project.
            QVERIFY(::symlink(QFile::encodeName(
                                  QDir(QFileInfo(link).path()).relativeFilePath(outside.filePath(u"victim.txt"_s)))
                                  .constData(),
                        QFile::encodeName(link).constData())
                == 0);
            QCOMPARE(
                QFileInfo(link).canonicalFilePath(), QFileInfo(outside.filePath(u"victim.txt"_s)).canonicalFilePath());
            QVERIFY(::link(QFile::encodeName(german).constData(),
                        QFile::encodeName(folder.pathOf(u"twin.txt"_s)).constData())
                == 0);
            break;
        case Attack::LinkedXibSave:
        case Attack::LinkedXibSynchronize: {
            folder.write(u"en.lproj/Preferences.xib"_s, QString::fromUtf8(xib("Settings")));
            QFile theirs(outside.filePath(Preferences));
            QVERIFY(theirs.open(QIODevice::WriteOnly) && theirs.write(xib("Theirs")) > 0);
            theirs.close();
            QVERIFY(QFile::link(outside.filePath(Preferences), link));
            break;
        }
        case Attack::FifoStrings:
            QVERIFY(QFile::remove(german));
            makeFifo(german);
            break;
        case Attack::DeviceLinkStrings:
            QVERIFY(QFile::remove(german));
            QVERIFY(QFile::link(u"/dev/zero"_s, german));
            break;
        case Attack::OversizedStrings:
            defaults.set(InputFile::MaximumSizeKey, 1024 * 1024);
            QVERIFY(QFile::resize(german, 2 * 1024 * 1024));
            break;
        case Attack::FifoSource:
            folder.write(u"App.xcodeproj/project.pbxproj"_s, QString::fromUtf8(XcodeProject));
            folder.write(u"View.m"_s, u"NSString *s = NSLocalizedString(@\"bye\", nil);\n"_s);
            makeFifo(link);
            break;
        }
        const QMap<QString, QByteArray> outsideBefore = contentsOf(outside.path());

        if (attack == Attack::FifoSource) {
            HeadlessOpenDocument<DerevireduvuZurevaXcodeProjectDocument> open;
            QVERIFY(open.document.prepareWithURL(QUrl::fromLocalFile(folder.pathOf(u"App.xcodeproj"_s)), nullptr));
            open.document.scanProjectForMissingTranslations();
            QCOMPARE(open.texts.value(Localizable, u"bye"_s, u"en"_s), u"bye"_s);
            QVERIFY2(shownErrors(open).join(u'\n').contains(named), qPrintable(shownErrors(open).join(u'\n')));
            QCOMPARE(contentsOf(outside.path()), outsideBefore);
            return;
        }
        HeadlessOpenDocument<DerevireduvuZurevaDocument> open;
        QVERIFY(open.document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));
        QCOMPARE(open.texts.value(Localizable, u"hello"_s, u"en"_s), u"Hello"_s);
        switch (attack) {
        case Attack::PlantedCopyLink:
            open.texts.edit(Localizable, u"hello"_s, u"de"_s, u"Servus"_s);
            QVERIFY(open.document.saveDocument());
            // The save reached both names of the file, and only them.
            QVERIFY(folder.read(u"twin.txt"_s).contains("\"hello\" = \"Servus\";"));
            QVERIFY(folder.read(u"de.lproj/Localizable.strings"_s).contains("\"hello\" = \"Servus\";"));
            QVERIFY(QFileInfo(link).isSymLink());
            QCOMPARE(contentsOf(outside.path()), outsideBefore);
            return;
        case Attack::LinkedXibSave:
            open.texts.edit(Preferences, u"win-01-set.title"_s, u"de"_s, u"Mine"_s);
            QVERIFY(!open.document.saveDocument());
            break;
        case Attack::LinkedXibSynchronize: {
            XRXIBEditCycle cycle(open.document.localizationController(), open.document, open.window.log(),
                [](const QString &) { return true; });
            File *file = open.texts.file(Preferences);
            QVERIFY(cycle.synchronizeXIBWithFile(file, open.texts.language(u"en"_s), nullptr));
            break;
        }
        case Attack::FifoStrings:
        case Attack::DeviceLinkStrings:
        case Attack::OversizedStrings:
            QCOMPARE(open.texts.value(Localizable, u"hello"_s, u"de"_s), u"<none>"_s);
            break;
        case Attack::FifoSource:
            break;
        }
        const QString errors = shownErrors(open).join(u'\n');
        QVERIFY2(errors.contains(named), qPrintable(errors));
        if (attack == Attack::OversizedStrings)
            QVERIFY2(errors.contains(u"(2097152 bytes)"_s), qPrintable(errors));
        QCOMPARE(contentsOf(outside.path()), outsideBefore);
    }

    // A file that does not fit in the memory left fails to open alone, and the process
    // lives on. Run in a child process whose address space is limited, so that a failure
    // cannot take the machine's memory.
    void fileLargerThanTheMemoryLeftFailsAlone()
    {
        if (underAddressSanitizer())
            QSKIP("the address sanitizer needs more address space than the limit leaves");
        if (!qEnvironmentVariableIsSet(MemoryChildVariable)) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(MemoryChildVariable), u"1"_s);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(QTest::currentTestFunction()) });
            QVERIFY(child.waitForFinished(120'000));
            const QByteArray output = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
            return;
        }
        TestDefaults defaults({ { InputFile::MaximumSizeKey, qint64(16) * 1024 * 1024 * 1024 } });
        ProjectFolder folder;
        folder.writeStrings(u"en"_s, Localizable, { { "hello", "Hello" } });
        folder.writeStrings(u"de"_s, Localizable, { { "hello", "Hallo" } });
        const QString german = folder.pathOf(u"de.lproj/Localizable.strings"_s);
        constexpr qint64 Room = qint64(512) * 1024 * 1024;
        QVERIFY(QFile::resize(german, 4 * Room));
        QVERIFY(limitAddressSpace(Room));

        HeadlessOpenDocument<DerevireduvuZurevaDocument> open;
        QVERIFY(open.document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));
        QCOMPARE(open.texts.value(Localizable, u"hello"_s, u"en"_s), u"Hello"_s);
        const QString errors = shownErrors(open).join(u'\n');
        QVERIFY2(errors.contains(german) && errors.contains(u"not enough memory"_s), qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(TestHostileProjects)
#include "tst_hostileprojects.moc"
