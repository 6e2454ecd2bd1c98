// `projectbench session`: a script of edits, saves and outside changes run on a
// project through the real document, reported as JSON.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two keys, each under a comment. undoAndRedoAcrossSaves also compares the English file with these
// bytes after undoing everything.
const QByteArray EnglishTexts
    = "/* Greeting */\n\"greeting\" = \"Hello\";\n\n/* Farewell */\n\"farewell\" = \"Bye\";\n";
// The same keys and comments in German, so App has two languages while Other has only English.
const QByteArray GermanTexts
    = "/* Greeting */\n\"greeting\" = \"Hallo\";\n\n/* Farewell */\n\"farewell\" = \"Tschüss\";\n";

// A project folder with App/{en,de}.lproj/Localizable.strings and an English-only
// Other/en.lproj/Localizable.strings, so that the name "Localizable.strings" is shared.
class SessionProject
{
public:
    // Writes the three files, with write creating their lproj folders.
    SessionProject()
    {
        write(QStringLiteral("App/en.lproj/Localizable.strings"), EnglishTexts);
        write(QStringLiteral("App/de.lproj/Localizable.strings"), GermanTexts);
        write(QStringLiteral("Other/en.lproj/Localizable.strings"), "\"other\" = \"Other\";\n");
    }

    // The project is the Project subfolder, so steps.json, written to the temporary directory
    // itself, stays outside the folder passed to the bench.
    QString path() const { return m_dir.filePath(QStringLiteral("Project")); }
    QByteArray read(const QString &relativePath) const
    {
        QFile file(path() + QLatin1Char('/') + relativePath);
        // A missing file reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString &relativePath, const QByteArray &bytes) const
    {
        // Relative paths use '/' and are joined under the project folder.
        const QString target = path() + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        // A failed QVERIFY here returns only from write. The failure is recorded and construction
        // goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs the steps and returns the printed report.
    QJsonObject run(const QJsonArray &steps) const
    {
        // Writes the steps as JSON and runs the bench's session command on the project and the
        // steps file. It waits up to 60000 ms.
        const QString stepsPath = m_dir.filePath(QStringLiteral("steps.json"));
        QFile stepsFile(stepsPath);
        // If the steps cannot be written, the report is an empty object and every check on it
        // fails.
        if (!stepsFile.open(QIODevice::WriteOnly))
            return {};
        stepsFile.write(QJsonDocument(steps).toJson());
        stepsFile.close();
        QProcess bench;
        bench.start(QStringLiteral(PROJECTBENCH_PATH), { QStringLiteral("session"), path(), stepsPath });
        // On timeout or a nonzero exit, standard error is printed as a warning, but standard
        // output is still parsed. Output that is not a JSON object gives an empty object.
        if (!bench.waitForFinished(60000) || bench.exitCode() != 0)
            qWarning() << bench.readAllStandardError();
        return QJsonDocument::fromJson(bench.readAllStandardOutput()).object();
    }

private:
    QTemporaryDir m_dir;
};

QJsonObject step(const QString &kind, const QJsonValue &argument)
{
    // A step is an object with one key, its kind. A step of an unknown kind is refused with "one
    // key naming its kind".
    return { { kind, argument } };
}

QJsonObject target(const QString &file, const QString &key, const QString &field = {}, const QString &value = {})
{
    // Every target names a file and a key. An empty field name adds nothing more, as with add and
    // delete.
    QJsonObject object { { QStringLiteral("file"), file }, { QStringLiteral("key"), key } };
    if (!field.isEmpty())
        object.insert(field, value);
    return object;
}

QJsonObject setText(const QString &file, const QString &language, const QString &key, const QString &value)
{
    // A set step holds file, key, value and language.
    QJsonObject object = target(file, key, QStringLiteral("value"), value);
    object.insert(QStringLiteral("language"), language);
    return step(QStringLiteral("set"), object);
}

QJsonObject save()
{
    // A save takes no arguments, so its value is an empty object.
    return step(QStringLiteral("save"), QJsonObject());
}

QList<bool> outcomes(const QJsonObject &report)
{
    // Collects the ok flag of each reported step, in step order. A step without ok counts as
    // false.
    QList<bool> ok;
    for (const QJsonValue &outcome : report.value(QStringLiteral("steps")).toArray())
        ok.append(outcome.toObject().value(QStringLiteral("ok")).toBool());
    return ok;
}

} // namespace

class TestProjectSession : public QObject
{
    Q_OBJECT

private slots:
    // Each edit kind reaches the file it names; the save lists that file alone with its lines.
    void editsAreSavedAndReported()
    {
        SessionProject project;
        // Sets a German text, changes the comment of farewell, renames the key in Other, then
        // saves once.
        const QJsonObject report = project.run({
            setText(QStringLiteral("App/Localizable.strings"), QStringLiteral("de"), QStringLiteral("greeting"),
                QStringLiteral("Servus")),
            step(QStringLiteral("comment"),
                target(QStringLiteral("App/Localizable.strings"), QStringLiteral("farewell"), QStringLiteral("value"),
                    QStringLiteral("Leaving"))),
            step(QStringLiteral("rename"),
                target(QStringLiteral("Other/Localizable.strings"), QStringLiteral("other"), QStringLiteral("to"),
                    QStringLiteral("another"))),
            save(),
        });

        // Languages are reported in the order en, de.
        QCOMPARE(report.value(QStringLiteral("languages")).toArray(),
            QJsonArray({ QStringLiteral("en"), QStringLiteral("de") }));
        QCOMPARE(outcomes(report), QList<bool>({ true, true, true, true }));
        QVERIFY(
            project.read(QStringLiteral("App/de.lproj/Localizable.strings")).contains("\"greeting\" = \"Servus\";"));
        // The comment step's value becomes the comment text above the key.
        QVERIFY(project.read(QStringLiteral("App/en.lproj/Localizable.strings")).contains("/* Leaving */"));
        // The rename rewrites only the key, so Other's file differs in that one name.
        QCOMPARE(project.read(QStringLiteral("Other/en.lproj/Localizable.strings")), "\"another\" = \"Other\";\n");

        const QJsonArray saves = report.value(QStringLiteral("saves")).toArray();
        // One save step gives one entry in saves, with its time in ms as a number.
        QCOMPARE(saves.size(), 1);
        QVERIFY(saves[0].toObject().value(QStringLiteral("ms")).isDouble());
        // Maps each written path to the lines it gained and lost.
        QHash<QString, QPair<int, int>> written;
        for (const QJsonValue &file : saves[0].toObject().value(QStringLiteral("written")).toArray()) {
            const QJsonObject object = file.toObject();
            written.insert(object.value(QStringLiteral("path")).toString(),
                { object.value(QStringLiteral("linesAdded")).toInt(),
                    object.value(QStringLiteral("linesRemoved")).toInt() });
        }
        // All three files are written. The German file counts two changed lines and each of the
        // others one.
        const QHash<QString, QPair<int, int>> expected {
            { QStringLiteral("App/de.lproj/Localizable.strings"), { 2, 2 } },
            { QStringLiteral("App/en.lproj/Localizable.strings"), { 1, 1 } },
            { QStringLiteral("Other/en.lproj/Localizable.strings"), { 1, 1 } },
        };
        QCOMPARE(written, expected);
    }

    // Added and deleted keys, and undo and redo across saves: undoing everything
    // brings the bytes back.
    void undoAndRedoAcrossSaves()
    {
        SessionProject project;
        // Adds a key, gives it English text and deletes farewell, then saves. It undoes three
        // steps and saves, then asks to redo four steps and to undo zero.
        const QJsonObject report = project.run({
            step(QStringLiteral("add"), target(QStringLiteral("App/Localizable.strings"), QStringLiteral("added"))),
            setText(QStringLiteral("App/Localizable.strings"), QStringLiteral("en"), QStringLiteral("added"),
                QStringLiteral("New")),
            step(QStringLiteral("delete"),
                target(QStringLiteral("App/Localizable.strings"), QStringLiteral("farewell"))),
            save(),
            step(QStringLiteral("undo"), 3),
            save(),
            step(QStringLiteral("redo"), 4),
            step(QStringLiteral("undo"), 0),
        });

        // The first six steps succeed. The redo fails because only three steps can be redone, and
        // the undo of zero fails too.
        QCOMPARE(outcomes(report), QList<bool>({ true, true, true, true, true, true, false, false }));
        const QJsonArray steps = report.value(QStringLiteral("steps")).toArray();
        QCOMPARE(steps[6].toObject().value(QStringLiteral("error")).toString(), QStringLiteral("only 3 steps to redo"));
        QVERIFY(steps[7].toObject().contains(QStringLiteral("error")));
        // The redo took every step again: the document now holds the edits, unsaved.
        QCOMPARE(project.read(QStringLiteral("App/en.lproj/Localizable.strings")), EnglishTexts);
        QCOMPARE(project.read(QStringLiteral("App/de.lproj/Localizable.strings")), GermanTexts);
        // Both save steps appear in saves.
        QCOMPARE(report.value(QStringLiteral("saves")).toArray().size(), 2);
    }

    void stepsNamingWhatDoesNotExistFail_data()
    {
        // Each row is a step that must fail and a fragment its error message must contain.
        QTest::addColumn<QJsonObject>("badStep");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing file") << setText(
            QStringLiteral("Main.strings"), QStringLiteral("de"), QStringLiteral("greeting"), QStringLiteral("x"))
                                      << QStringLiteral("no file \"Main.strings\"");
        // The bare name matches both App and Other, and the error lists both paths.
        QTest::newRow("name shared by two files") << setText(QStringLiteral("Localizable.strings"),
            QStringLiteral("de"), QStringLiteral("greeting"),
            QStringLiteral("x")) << QStringLiteral("App/Localizable.strings, Other/Localizable.strings");
        QTest::newRow("missing key") << step(
            QStringLiteral("delete"), target(QStringLiteral("App/Localizable.strings"), QStringLiteral("nothing")))
                                     << QStringLiteral("has no key \"nothing\"");
        // fr appears in no file of the project.
        QTest::newRow("missing language") << setText(QStringLiteral("App/Localizable.strings"), QStringLiteral("fr"),
            QStringLiteral("greeting"), QStringLiteral("x"))
                                          << QStringLiteral("no language \"fr\" in the project");
        // Other has only English, so a German text has no file to go to.
        QTest::newRow("language the file lacks") << setText(QStringLiteral("Other/Localizable.strings"),
            QStringLiteral("de"), QStringLiteral("other"), QStringLiteral("x"))
                                                 << QStringLiteral("has no language \"de\"");
        // A rename without the "to" field names the field it needs.
        QTest::newRow("missing field") << step(
            QStringLiteral("rename"), target(QStringLiteral("App/Localizable.strings"), QStringLiteral("greeting")))
                                       << QStringLiteral("needs the text \"to\"");
        QTest::newRow("unknown kind") << step(QStringLiteral("paint"), 1) << QStringLiteral("one key naming its kind");
        // The command writes to standard error and exits with 3. The error reports the exit code
        // and that output.
        QTest::newRow("failing command") << step(QStringLiteral("shell"), QStringLiteral("echo broken >&2; exit 3"))
                                         << QStringLiteral("exited with 3: broken");
    }

    // The failing step says why and changes nothing; the session goes on.
    void stepsNamingWhatDoesNotExistFail()
    {
        QFETCH(QJsonObject, badStep);
        QFETCH(QString, error);
        SessionProject project;
        // The bad step comes first, followed by a valid set and a save, to show the session
        // carries on.
        const QJsonObject report = project.run({ badStep,
            setText(QStringLiteral("App/Localizable.strings"), QStringLiteral("de"), QStringLiteral("greeting"),
                QStringLiteral("Servus")),
            save() });

        QCOMPARE(outcomes(report), QList<bool>({ false, true, true }));
        const QString reported
            = report.value(QStringLiteral("steps")).toArray()[0].toObject().value(QStringLiteral("error")).toString();
        QVERIFY2(reported.contains(error), qPrintable(reported));
        // The save writes exactly one file, so the failed step left nothing else to write.
        QCOMPARE(report.value(QStringLiteral("saves"))
                     .toArray()[0]
                     .toObject()
                     .value(QStringLiteral("written"))
                     .toArray()
                     .size(),
            1);
    }

    // Another program's command runs in the project folder; alerts are answered by
    // button text and reported with the answer.
    void commandsAndAlerts()
    {
        SessionProject project;
        const QJsonObject report = project.run({
            step(QStringLiteral("shell"), QStringLiteral("printf 'not a translation' > notes.txt")),
            step(QStringLiteral("answers"), QJsonArray({ QStringLiteral("No such button") })),
            step(QStringLiteral("import"), QDir(project.path()).filePath(QStringLiteral("notes.txt"))),
            step(QStringLiteral("events"), 10),
        });

        // The refused import is a failed step, explained by its alert.
        QCOMPARE(outcomes(report), QList<bool>({ true, true, false, true }));
        // Exactly one alert is reported, with its text and the answer given.
        const QJsonArray alerts = report.value(QStringLiteral("alerts")).toArray();
        QCOMPARE(alerts.size(), 1);
        QVERIFY(!alerts[0].toObject().value(QStringLiteral("text")).toString().isEmpty());
        // A text that no button has takes the default button.
        QVERIFY(!alerts[0].toObject().value(QStringLiteral("answer")).toString().isEmpty());
        // The report carries the log entries as an array.
        QVERIFY(report.value(QStringLiteral("logEntries")).isArray());
    }

    // SampleApp lists en, Base, de, ar, ja; its Preferences.xib exists in Base, de and ja
    // only, while en is the primary language. Commands run in the folder holding the
    // .xcodeproj.
    void sampleAppOrderAndSynchronizedInterfaceFile()
    {
        QTemporaryDir dir;
        // Copies SampleApp into a temporary directory with cp -R, so the session's saves change
        // only the copy.
        QVERIFY(QProcess::execute(
                    QStringLiteral("cp"), { QStringLiteral("-R"), QStringLiteral(SAMPLEAPP_PATH), dir.path() })
            == 0);
        const QString app = dir.filePath(QStringLiteral("SampleApp"));
        // Reads paths relative to the SampleApp/SampleApp folder of the copy.
        const auto read = [&app](const QString &path) {
            QFile file(app + QStringLiteral("/SampleApp/") + path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The Base interface file is kept to check that synchronizing leaves it byte for byte the
        // same.
        const QByteArray base = read(QStringLiteral("Base.lproj/Preferences.xib"));
        QVERIFY(!base.isEmpty());
        const QString stepsPath = dir.filePath(QStringLiteral("steps.json"));
        QFile steps(stepsPath);
        QVERIFY(steps.open(QIODevice::WriteOnly));
        steps.write(QJsonDocument(
            QJsonArray {
                step(QStringLiteral("shell"), QStringLiteral("test -f SampleApp/de.lproj/Localizable.strings")),
                step(QStringLiteral("synchronizeXIB"),
                    QJsonObject { { QStringLiteral("file"), QStringLiteral("Preferences.xib") } }),
                save() })
                        .toJson());
        steps.close();
        QProcess bench;
        // The session gets the .xcodeproj path rather than a folder.
        bench.start(QStringLiteral(PROJECTBENCH_PATH),
            { QStringLiteral("session"), app + QStringLiteral("/SampleApp.xcodeproj"), stepsPath });
        // Unlike SessionProject::run, a timeout here fails the test at once, and the exit code is
        // not checked.
        QVERIFY(bench.waitForFinished(60000));
        const QJsonObject report = QJsonDocument::fromJson(bench.readAllStandardOutput()).object();

        // Languages keep the project's order, Base included.
        QCOMPARE(report.value(QStringLiteral("languages")).toArray(),
            QJsonArray({ QStringLiteral("en"), QStringLiteral("Base"), QStringLiteral("de"), QStringLiteral("ar"),
                QStringLiteral("ja") }));
        QCOMPARE(outcomes(report), QList<bool>({ true, true, true }));
        // Base is unchanged and the German file exists. No English copy is created, although en is
        // the primary language.
        QCOMPARE(read(QStringLiteral("Base.lproj/Preferences.xib")), base);
        QVERIFY(!read(QStringLiteral("de.lproj/Preferences.xib")).isEmpty());
        QVERIFY(!QFile::exists(app + QStringLiteral("/SampleApp/en.lproj/Preferences.xib")));
    }
};

QTEST_GUILESS_MAIN(TestProjectSession)
#include "tst_projectsession.moc"
