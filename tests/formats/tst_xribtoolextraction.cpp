#include "formats/XRIBToolExtraction.h"

#include "TestScript.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Stands in for ibtool: "--generate-strings-file OUT -- PATH" writes one key naming the
// file. A file named Hang* never ends; a file named Wait* gives nothing unless the
// strings of Partner.xib appear meanwhile, which only a run at the same time can give.
const QByteArray fakeTool = R"sh(out="$2"; file="$4"
case "$(basename "$file")" in
Hang*) exec sleep 60 ;;
Wait*) tries=0
       until grep -qs Partner "$(dirname "$out")"/*.strings; do
           tries=$((tries + 1)); [ $tries -gt 1000 ] && exit 1; sleep 0.01
       done ;;
esac
printf '"file" = "%s";\n' "$(basename "$file")" > "$out"
)sh"_ba;

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return path;
}

const QByteArray interfaceFile = R"(<?xml version="1.0" encoding="UTF-8"?><document/>)"_ba;

} // namespace

class TestXRIBToolExtraction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs go side by side: a hung one is stopped and reported, the others are read.
    void hungRunIsStoppedWhileTheOthersAreRead()
    {
        QTemporaryDir dir;
        XRIBToolExtraction extraction(writeTestScript(dir, u"ibtool"_s, fakeTool));
        extraction.setTimeout(std::chrono::milliseconds(500));
        extraction.setMaximumRuns(3);
        const QString hung = writeFile(dir, u"Hang.xib"_s, interfaceFile);
        const QString waiting = writeFile(dir, u"Wait.xib"_s, interfaceFile);
        const QString partner = writeFile(dir, u"Partner.xib"_s, interfaceFile);
        const QString guarded = writeFile(dir, u"Entities.xib"_s,
            R"(<?xml version="1.0"?><!DOCTYPE d [<!ENTITY e "x">]><document>&e;</document>)"_ba);
        extraction.extract({ hung, waiting, partner, guarded, dir.filePath(u"Missing.xib"_s) });

        const XRIBToolExtraction::Extracted *stopped = extraction.extractedForPath(hung);
        QVERIFY(stopped);
        QVERIFY(!stopped->text);
        QCOMPARE(stopped->runError.code(), int(XRIBToolTask::ErrorCode::ToolDidNotRun));
        QVERIFY2(stopped->runError.localizedDescription().contains(hung),
            qPrintable(stopped->runError.localizedDescription()));
        for (const QString &path : { waiting, partner }) {
            const XRIBToolExtraction::Extracted *read = extraction.extractedForPath(path);
            QVERIFY(read);
            QCOMPARE(read->text, u"\"file\" = \"%1\";\n"_s.arg(QFileInfo(path).fileName()));
        }
        // The tool never sees a file that declares entities, or one that is not there.
        QCOMPARE(extraction.extractedForPath(guarded), nullptr);
        QCOMPARE(extraction.extractedForPath(dir.filePath(u"Missing.xib"_s)), nullptr);
    }

    void cancelledExtractionStartsNoRun()
    {
        QTemporaryDir dir;
        XRIBToolExtraction extraction(writeTestScript(dir, u"ibtool"_s, fakeTool));
        const QString path = writeFile(dir, u"Main.xib"_s, interfaceFile);
        extraction.extract({ path }, [] { return true; });
        QCOMPARE(extraction.extractedForPath(path), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestXRIBToolExtraction)
#include "tst_xribtoolextraction.moc"
