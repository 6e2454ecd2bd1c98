/*
 * Checks MarkdownToHtml's three entry points with Qt Test tables. body turns block Markdown into
 * paragraphs, headings and lists; inlineHtml escapes markup characters and marks up code and
 * strong spans within one line; page wraps a body in a whole HTML document. Each _data slot adds
 * named rows whose columns the slot of the same name fetches by column name and compares with the
 * function's output.
 */
#include "MarkdownToHtml.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestMarkdownToHtml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void body_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("html");

        // Only one to three marks make a heading here: the four-mark line stays a paragraph with
        // its marks kept as text.
        QTest::newRow("headings") << u"# One\n## Two\n### Three\n#### Four"_s
                                  << u"<h1>One</h1>\n<h2>Two</h2>\n<h3>Three</h3>\n<p>#### Four</p>\n"_s;
        QTest::newRow("no space after the mark") << u"#tag"_s << u"<p>#tag</p>\n"_s;
        // The CRLF after "b" still ends a line, the two joined lines are separated by one space,
        // and the blank line starts a second paragraph.
        QTest::newRow("paragraph lines join") << u"a\nb\r\n\nc"_s << u"<p>a b</p>\n<p>c</p>\n"_s;
        // An indented line continues the list item above it, and an unindented line after the list
        // ends the list and starts a paragraph without any blank line.
        QTest::newRow("list with continued item") << u"Intro:\n\n- one\n  more\n- two\nafter"_s
                                                  << u"<p>Intro:</p>\n<ul>\n<li>one more</li>\n<li>two</li>\n</ul>\n"
                                                     u"<p>after</p>\n"_s;
        QTest::newRow("list right after a paragraph")
            << u"Intro:\n- one"_s << u"<p>Intro:</p>\n<ul>\n<li>one</li>\n</ul>\n"_s;
        QTest::newRow("heading ends a list") << u"- one\n## Next"_s << u"<ul>\n<li>one</li>\n</ul>\n<h2>Next</h2>\n"_s;
    }

    void body()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, html);
        QCOMPARE(MarkdownToHtml::body(markdown), html);
    }

    void inlineHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");

        QTest::newRow("markup characters are text") << u"a < b & c > d"_s << u"a &lt; b &amp; c &gt; d"_s;
        QTest::newRow("code keeps its text") << u"open `a<b>**c**` now"_s << u"open <code>a&lt;b&gt;**c**</code> now"_s;
        QTest::newRow("strong holds code")
            << u"**Edit > `Undo`**"_s << u"<strong>Edit &gt; <code>Undo</code></strong>"_s;
        // A marker with no closing partner stays in the output as literal text rather than being
        // dropped.
        QTest::newRow("unclosed markers stay") << u"a ` b ** c"_s << u"a ` b ** c"_s;
        // The unclosed ** must not swallow the code span that follows it.
        QTest::newRow("unclosed strong before code") << u"** a `b`"_s << u"** a <code>b</code>"_s;
    }

    void inlineHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(MarkdownToHtml::inlineHtml(text), html);
    }

    void pageIsTitledAfterTheFirstHeading()
    {
        // The title comes from the first heading rather than the first line, and its ampersand is
        // escaped inside the title element.
        const QString page = MarkdownToHtml::page(u"Intro\n\n# Guide & Co\n\n## Part"_s);
        QVERIFY(page.startsWith(u"<!DOCTYPE html>"_s));
        QVERIFY(page.contains(u"<meta charset=\"utf-8\">"_s));
        QVERIFY(page.contains(u"<title>Guide &amp; Co</title>"_s));
        QVERIFY(page.contains(u"<h2>Part</h2>"_s));
        QVERIFY(page.trimmed().endsWith(u"</html>"_s));
    }
};

QTEST_APPLESS_MAIN(TestMarkdownToHtml)
#include "tst_markdowntohtml.moc"
