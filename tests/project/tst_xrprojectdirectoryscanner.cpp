/*
 * Checks how XRProjectDirectoryScanner turns a folder tree into File and Language objects. Each
 * test creates empty files in a temporary folder, points a StoreFixture and a scanner at it, sets
 * the valid file types, runs scanProjectDirectory and reads back what the store holds. A file's
 * directory is the part of its path before its first .lproj folder, and that folder's name is its
 * language. Files outside any such folder get one shared 'not localized' language. Ignore patterns
 * come from the globalIgnoreList default or, when that is unset, from the list that ships with the
 * scanner.
 */
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "project/XRProjectDirectoryScanner.h"

#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QtTest>

namespace {
const QString NotLocalized = QStringLiteral("not localized");

// One line per File: "directory|file path|languages", sorted, so that rows compare as text.
QStringList registeredFiles(ManagedObjectContext *context)
{
    // Sorting languages within a row, and then the rows, removes any dependence on scan order.
    // Files at the scan root have an empty directory path, so their rows start with '|'.
    QStringList lines;
    for (const File *file : File::findAllFilesInContext(context)) {
        QStringList languages;
        for (const Language *language : file->languages())
            languages.append(language->name());
        languages.sort();
        lines.append(QStringLiteral("%1|%2|%3")
                         .arg(file->localizedDirectory()->relativePath(), file->path(), languages.join(u',')));
    }
    lines.sort();
    return lines;
}

// Creates each relative path as an empty file, making its parent folders first; the scanner looks
// only at names and locations.
void createFiles(const QString &root, const QStringList &relativePaths)
{
    for (const QString &relativePath : relativePaths) {
        const QString path = root + u'/' + relativePath;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}
} // namespace

class TestProjectDirectoryScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists the files to create, an optional ignore list and the expected rows.
    void registersFiles_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QVariant>("ignoreList");
        QTest::addColumn<QStringList>("expected");

        const QVariant noIgnores = QVariantList();
        QTest::newRow("language folder at any depth")
            << QStringList { QStringLiteral("A/B/C/en.lproj/Localizable.strings") } << noIgnores
            << QStringList { QStringLiteral("A/B/C|Localizable.strings|en") };
        QTest::newRow("Base.lproj") << QStringList { QStringLiteral("Project/Base.lproj/Main.storyboard") } << noIgnores
                                    << QStringList { QStringLiteral("Project|Main.storyboard|Base") };
        QTest::newRow("subfolder of a language folder")
            << QStringList { QStringLiteral("Project/en.lproj/Sub/Info.strings") } << noIgnores
            << QStringList { QStringLiteral("Project|Sub/Info.strings|en") };
        // P/en.lproj/de.lproj/X.strings stops at en.lproj. The directory is therefore P, the path
        // keeps de.lproj/X.strings, and the language is en.
        QTest::newRow("first language folder counts")
            << QStringList { QStringLiteral("P/en.lproj/de.lproj/X.strings") } << noIgnores
            << QStringList { QStringLiteral("P|de.lproj/X.strings|en") };
        // Both copies of L.strings under P merge into one File with two languages, while the same
        // name under A and under B stays two Files.
        QTest::newRow("one file in two languages")
            << QStringList { QStringLiteral("P/en.lproj/L.strings"), QStringLiteral("P/de.lproj/L.strings") }
            << noIgnores << QStringList { QStringLiteral("P|L.strings|de,en") };
        QTest::newRow("one name in two folders")
            << QStringList { QStringLiteral("A/en.lproj/L.strings"), QStringLiteral("B/en.lproj/L.strings") }
            << noIgnores << QStringList { QStringLiteral("A|L.strings|en"), QStringLiteral("B|L.strings|en") };
        QTest::newRow("outside any language folder")
            << QStringList { QStringLiteral("P/Loose.strings"), QStringLiteral("Top.strings") } << noIgnores
            << QStringList { QStringLiteral("P|Loose.strings|") + NotLocalized,
                   QStringLiteral("|Top.strings|") + NotLocalized };
        // Only strings and storyboard are valid here and the match is case-sensitive, so
        // Main.STRINGS is skipped along with the plist and the png.
        QTest::newRow("other file types") << QStringList { QStringLiteral("P/en.lproj/Info.plist"),
            QStringLiteral("P/en.lproj/Icon.png"), QStringLiteral("P/en.lproj/Main.STRINGS") }
                                          << noIgnores << QStringList();
        QTest::newRow("hidden folders and packages are walked")
            << QStringList { QStringLiteral(".hidden/en.lproj/H.strings"),
                   QStringLiteral("App.app/Contents/Resources/en.lproj/R.strings") }
            << noIgnores
            << QStringList { QStringLiteral(".hidden|H.strings|en"),
                   QStringLiteral("App.app/Contents/Resources|R.strings|en") };
        QTest::newRow("ignore entries as dictionaries")
            << QStringList { QStringLiteral("P/build/en.lproj/L.strings"), QStringLiteral("P/en.lproj/L.strings"),
                   QStringLiteral("P/buildings/en.lproj/B.strings") }
            << QVariant(QVariantList { QVariantMap { { QStringLiteral("path"), QStringLiteral("*/build/*") } } })
            << QStringList { QStringLiteral("P/buildings|B.strings|en"), QStringLiteral("P|L.strings|en") };
        QTest::newRow("ignore entries as strings, case-sensitive")
            << QStringList { QStringLiteral("P/Pods/X/en.lproj/L.strings"),
                   QStringLiteral("P/pods/en.lproj/L.strings") }
            << QVariant(QStringList { QStringLiteral("*/Pods/*") })
            << QStringList { QStringLiteral("P/pods|L.strings|en") };
        // An invalid QVariant leaves globalIgnoreList unset, so the shipped list applies, and it
        // covers .git.
        QTest::newRow("shipped ignore list skips .git")
            << QStringList { QStringLiteral(".git/en.lproj/G.strings"), QStringLiteral("en.lproj/L.strings") }
            << QVariant() << QStringList { QStringLiteral("|L.strings|en") };
    }

    void registersFiles()
    {
        QFETCH(QStringList, paths);
        QFETCH(QVariant, ignoreList);
        QFETCH(QStringList, expected);

        TestDefaults defaults;
        // Only a valid value is written; an empty QVariantList is still valid and is written as
        // given.
        if (ignoreList.isValid())
            defaults.set(QStringLiteral("globalIgnoreList"), ignoreList);
        QTemporaryDir dir;
        createFiles(dir.path(), paths);
        StoreFixture store(dir.path());

        XRProjectDirectoryScanner scanner(dir.path());
        scanner.setContext(store.main());
        scanner.setValidFileTypes({ QStringLiteral("strings"), QStringLiteral("storyboard") });
        QVERIFY(scanner.scanProjectDirectory());
        QCOMPARE(registeredFiles(store.main()), expected);
    }

    // A.strings and Sub/B.strings both lie outside any language folder yet share one 'not
    // localized' language, so the store holds exactly that one plus en.
    void notLocalizedLanguageIsMadeOnce()
    {
        TestDefaults defaults;
        QTemporaryDir dir;
        createFiles(dir.path(),
            { QStringLiteral("A.strings"), QStringLiteral("Sub/B.strings"), QStringLiteral("en.lproj/C.strings") });
        StoreFixture store(dir.path());
        XRProjectDirectoryScanner scanner(dir.path());
        scanner.setContext(store.main());
        scanner.setValidFileTypes({ QStringLiteral("strings") });
        QVERIFY(scanner.scanProjectDirectory());

        const QList<Language *> languages = Language::findLanguagesInContext(store.main());
        QCOMPARE(languages.size(), 2);
        const Language *notLocalized = Language::findLanguageWithName(NotLocalized, store.main());
        QVERIFY(notLocalized);
        QVERIFY(notLocalized->notLocalized());
        QVERIFY(!Language::findLanguageWithName(QStringLiteral("en"), store.main())->notLocalized());
    }

    // The folders are created in the order fr, en, de. With en as default import language, the
    // scan gives en the lowest sort index, followed by de and then fr.
    void languagesAreRenumberedPrimaryFirst()
    {
        TestDefaults defaults({ { QStringLiteral("defaultImportLanguage"), QStringLiteral("en") } });
        QTemporaryDir dir;
        createFiles(dir.path(),
            { QStringLiteral("fr.lproj/L.strings"), QStringLiteral("en.lproj/L.strings"),
                QStringLiteral("de.lproj/L.strings") });
        StoreFixture store(dir.path());
        XRProjectDirectoryScanner scanner(dir.path());
        scanner.setContext(store.main());
        scanner.setValidFileTypes({ QStringLiteral("strings") });
        QVERIFY(scanner.scanProjectDirectory());

        // A QMap keyed by sort index returns the names in index order.
        QMap<qint64, QString> byIndex;
        for (const Language *language : Language::findLanguagesInContext(store.main()))
            byIndex.insert(language->languageSortIndex(), language->name());
        QCOMPARE(byIndex.values(), (QStringList { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr") }));
    }

    void remembersTheFirstXcodeProject_data()
    {
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<bool>("multiple");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("one") << QStringList { QStringLiteral("A.xcodeproj") } << false;
        QTest::newRow("two") << QStringList { QStringLiteral("A.xcodeproj"), QStringLiteral("Sub/B.xcodeproj") }
                             << true;
    }

    // Only project.pbxproj files are created, so no File is registered. With two projects the test
    // accepts either one as the remembered path.
    void remembersTheFirstXcodeProject()
    {
        QFETCH(QStringList, projects);
        QFETCH(bool, multiple);
        TestDefaults defaults;
        QTemporaryDir dir;
        QStringList pbxprojFiles;
        for (const QString &project : projects)
            pbxprojFiles.append(project + QStringLiteral("/project.pbxproj"));
        createFiles(dir.path(), pbxprojFiles);
        StoreFixture store(dir.path());
        XRProjectDirectoryScanner scanner(dir.path());
        scanner.setContext(store.main());
        scanner.setValidFileTypes({ QStringLiteral("strings") });
        QVERIFY(scanner.scanProjectDirectory());

        QCOMPARE(scanner.multipleProjectsFound(), multiple);
        if (projects.isEmpty())
            QVERIFY(scanner.xcodeProjectPath().isEmpty());
        else
            QVERIFY(projects.contains(QDir(dir.path()).relativeFilePath(scanner.xcodeProjectPath())));
        QVERIFY(File::findAllFilesInContext(store.main()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProjectDirectoryScanner)
#include "tst_xrprojectdirectoryscanner.moc"
