#pragma once

#include <QString>
#include <QStringView>

// Turns the Markdown of our documentation into HTML: headings ("#" to "###"),
// paragraphs, lists ("- ", continued by indented lines), `code` and **strong** text.
// Everything else is text, with "&", "<" and ">" encoded; a marker without its closing
// one stays as it is.
class MarkdownToHtml
{
public:
    // A whole page in UTF-8, titled after the first heading.
    static QString page(QStringView markdown);
    // The block elements of the text.
    static QString body(QStringView markdown);
    // One block's text with its inline markup.
    static QString inlineHtml(QStringView text);
};
