/*
 * Table-driven test of PathUtilities::relativePathFromBaseDirPath: each row gives a path, a base
 * folder and the expected relative path.
 */
#include "platform/PathUtilities.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestPathUtilities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relativePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");

        QTest::newRow("sibling folder") << u"/a/b/c"_s << u"/a/d"_s << u"../b/c"_s;
        QTest::newRow("inside the base") << u"/a/b/c.strings"_s << u"/a"_s << u"b/c.strings"_s;
        // Equal paths give an empty result rather than ".".
        QTest::newRow("same path") << u"/a/b"_s << u"/a/b"_s << QString();
        QTest::newRow("base below the path") << u"/a"_s << u"/a/b/c"_s << u"../.."_s;
        QTest::newRow("nothing in common") << u"/x/y"_s << u"/a"_s << u"../x/y"_s;
        // Trailing and doubled slashes do not add empty components.
        QTest::newRow("trailing and doubled slashes") << u"/a//b/"_s << u"/a/"_s << u"b"_s;
        // Paths are compared by whole components, so "/ab" shares nothing with "/a".
        QTest::newRow("common prefix of a name is no common folder") << u"/ab/c"_s << u"/a"_s << u"../ab/c"_s;
        // A leading "~" in the base stands for QDir::homePath().
        QTest::newRow("tilde in the base") << QDir::homePath() + u"/p/en.lproj"_s << u"~/p"_s << u"en.lproj"_s;
        QTest::newRow("tilde in both") << u"~/p/q"_s << u"~"_s << u"p/q"_s;
        // Relative inputs are compared component by component, just like absolute ones.
        QTest::newRow("relative paths") << u"p/q/r"_s << u"p/s"_s << u"../q/r"_s;
    }

    void relativePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(PathUtilities::relativePathFromBaseDirPath(path, base), expected);
    }
};

QTEST_GUILESS_MAIN(TestPathUtilities)
#include "tst_pathutilities.moc"
