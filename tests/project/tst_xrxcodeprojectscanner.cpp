/*
 * Checks XRXcodeProjectScanner, which reads an Xcode project file and lists the files it
 * references. Each test builds App.xcodeproj in a temporary folder, either from a fixture under
 * FIXTURES or from generated text. It then sets the valid file types and calls sourceFiles, which
 * returns absolute paths and reports an unreadable project file through an Error. The last test
 * passes those paths to processFilePath to register Files through their language folders in a
 * store.
 */
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "project/XRXcodeProjectScanner.h"

#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QtTest>

namespace {
// A project folder holding App.xcodeproj with the fixture as its project file.
QString makeProject(const QTemporaryDir &dir, const QString &fixture)
{
    const QString projectPath = dir.filePath(QStringLiteral("App.xcodeproj"));
    QDir().mkpath(projectPath);
    // An empty fixture name leaves the .xcodeproj folder without a project file; the 'no project
    // file' row and the generated-text test rely on that.
    if (!fixture.isEmpty())
        QFile::copy(QStringLiteral(FIXTURES "/") + fixture, projectPath + QStringLiteral("/project.pbxproj"));
    return projectPath;
}
} // namespace

class TestXcodeProjectScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sourceFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("expected");
        // Only a project file that cannot be read gives an error; an odd one gives fewer paths.
        QTest::addColumn<bool>("unreadable");

        const QStringList stringsAndXib { QStringLiteral("strings"), QStringLiteral("xib") };
        // Relative entries are resolved against the temporary folder before comparing. The /opt
        // entry stands as it is, since the project file lists it as an absolute path.
        const QStringList groups { QStringLiteral("App/en.lproj/Localizable.strings"),
            QStringLiteral("App/de.lproj/Localizable.strings"), QStringLiteral("App/en.lproj/Sub Folder/Other.strings"),
            QStringLiteral("App/fr.lproj/Menu.strings"), QStringLiteral("App/Base.lproj/Main.xib"),
            QStringLiteral("Shared/en.lproj/Shared.strings"), QStringLiteral("/opt/elsewhere/en.lproj/Abs.strings") };
        QTest::newRow("groups, variant groups, source root, absolute")
            << QStringLiteral("groups.pbxproj") << stringsAndXib << groups << false;
        QStringList stringsOnly = groups;
        // Index 4 is App/Base.lproj/Main.xib, the only xib entry, which drops out when only
        // strings are valid.
        stringsOnly.removeAt(4);
        QTest::newRow("only valid file types")
            << QStringLiteral("groups.pbxproj") << QStringList { QStringLiteral("strings") } << stringsOnly << false;
        QTest::newRow("missing child drops its group")
            << QStringLiteral("missingchild.pbxproj") << stringsAndXib
            << QStringList { QStringLiteral("en.lproj/Kept.strings") } << false;
        QTest::newRow("missing child of the main group")
            << QStringLiteral("missingtopchild.pbxproj") << stringsAndXib << QStringList() << false;
        QTest::newRow("groups in a cycle") << QStringLiteral("cycle.pbxproj") << stringsAndXib
                                           << QStringList { QStringLiteral("G/en.lproj/C.strings") } << false;
        QTest::newRow("malformed project file")
            << QStringLiteral("malformed.pbxproj") << stringsAndXib << QStringList() << true;
        QTest::newRow("no project file") << QString() << stringsAndXib << QStringList() << true;
    }

    void sourceFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, types);
        QFETCH(QStringList, expected);
        QFETCH(bool, unreadable);

        QTemporaryDir dir;
        XRXcodeProjectScanner scanner(makeProject(dir, fixture));
        scanner.setValidFileTypes(QSet<QString>(types.cbegin(), types.cend()));
        // The folder holding App.xcodeproj serves as the source root, so relative expected paths
        // are joined onto it.
        for (QString &path : expected) {
            if (!path.startsWith(u'/'))
                path = dir.filePath(path);
        }
        Error error;
        QCOMPARE(scanner.sourceFiles(&error), expected);
        QCOMPARE(!error.isNull(), unreadable);
    }

    // A hostile project file chains groups far deeper than any real project; the
    // scanner must end without exhausting the stack and keep the shallow files.
    void deeplyNestedGroupsDoNotExhaustTheStack()
    {
        QTemporaryDir dir;
        const QString projectPath = makeProject(dir, QString());
        constexpr int depth = 200000;
        // The main group G0 holds the file F and G1. Each deeper group adds a path component d and
        // holds only the next group, so Top.strings is the one file in the whole chain.
        QByteArray text
            = "{ rootObject = P; objects = { P = { isa = PBXProject; mainGroup = G0; };\n"
              "F = { isa = PBXFileReference; path = \"en.lproj/Top.strings\"; sourceTree = \"<group>\"; };\n"
              "G0 = { isa = PBXGroup; children = ( F, G1 ); sourceTree = \"<group>\"; };\n";
        for (int level = 1; level < depth; ++level) {
            text += "G" + QByteArray::number(level) + " = { isa = PBXGroup; children = ( G"
                + QByteArray::number(level + 1) + " ); path = d; sourceTree = \"<group>\"; };\n";
        }
        text += "}; }\n";
        QFile file(projectPath + QStringLiteral("/project.pbxproj"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        XRXcodeProjectScanner scanner(projectPath);
        scanner.setValidFileTypes({ QStringLiteral("strings") });
        QCOMPARE(scanner.sourceFiles(), QStringList { dir.filePath(QStringLiteral("en.lproj/Top.strings")) });
    }

    // The controller registers the listed files that lie in the project folder.
    void listedFilesRegisterThroughTheLanguageFolders()
    {
        TestDefaults defaults;
        QTemporaryDir dir;
        StoreFixture store(dir.path());
        XRXcodeProjectScanner scanner(makeProject(dir, QStringLiteral("groups.pbxproj")));
        scanner.setContext(store.main());
        scanner.setValidFileTypes({ QStringLiteral("strings") });
        // The project directory is the folder holding App.xcodeproj, not the .xcodeproj folder
        // itself.
        QCOMPARE(scanner.projectDirectoryPath(), dir.path());
        // Paths outside that folder, such as the absolute /opt entry, are skipped; the xib is
        // already left out by the valid types.
        for (const QString &path : scanner.sourceFiles()) {
            if (path.startsWith(dir.path()))
                scanner.processFilePath(path);
        }

        QStringList registered;
        for (const File *file : File::findAllFilesInContext(store.main())) {
            QStringList languages;
            for (const Language *language : file->languages())
                languages.append(language->name());
            registered.append(QStringLiteral("%1|%2|%3")
                                  .arg(file->localizedDirectory()->relativePath(), file->path(), languages.join(u',')));
        }
        // Unlike the directory scanner test, these rows are compared unsorted, so both the file
        // order and the language order within a row must match.
        QCOMPARE(registered,
            (QStringList { QStringLiteral("App|Localizable.strings|en,de"),
                QStringLiteral("App|Sub Folder/Other.strings|en"), QStringLiteral("App|Menu.strings|fr"),
                QStringLiteral("Shared|Shared.strings|en") }));
    }
};

QTEST_GUILESS_MAIN(TestXcodeProjectScanner)
#include "tst_xrxcodeprojectscanner.moc"
