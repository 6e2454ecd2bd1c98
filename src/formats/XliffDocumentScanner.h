#pragma once

#include "formats/XliffUnitPairing.h"
#include "platform/Error.h"

#include <QList>
#include <QString>

#include <list>
#include <optional>

class File;
class Language;
class ManagedObjectContext;
class QXmlStreamReader;

// Walks an XLIFF text as the reader reads it and notes, for every unit, where its
// elements stand in the text and what they hold, so that an edit can replace just them.
class XliffDocumentScanner
{
public:
    // An element as written: [tagStart, tagEnd) is its start tag, [tagEnd, contentEnd)
    // its content, `end` the position after its end tag (tagEnd for an empty element).
    struct Element
    {
        QString qualifiedName;
        qsizetype tagStart = -1;
        qsizetype tagEnd = -1;
        qsizetype contentEnd = -1;
        qsizetype end = -1;
        bool empty = false;
        QString text;

        bool isPresent() const { return tagStart >= 0; }
    };

    struct Body;

    // A `file` element: one File in the languages it names (or the previous element
    // named). One File may stand in several of them, one for each target language.
    struct FileElement
    {
        File *file = nullptr;
        QString original;
        Language *sourceLanguage = nullptr;
        Language *targetLanguage = nullptr;
        // Whether the element names its target language itself.
        bool hasTargetLanguage = false;
        Element element;
        QString indentation;
        // Where new units go; nullptr when it has no body.
        const Body *lastBody = nullptr;

        XliffUnitPairing::Group group() const { return { file, sourceLanguage, targetLanguage }; }
    };

    struct Body
    {
        const FileElement *fileElement = nullptr;
        Element element;
        QString indentation;
        // Of the last unit found in it, to lay out new ones alike.
        std::optional<QString> unitIndentation;
        std::optional<QString> childIndentation;
    };

    struct Unit
    {
        const Body *body = nullptr;
        QString id;
        // Null when absent.
        QString resname;
        Element element;
        // Of its first child, when that stands on a line of its own.
        std::optional<QString> childIndentation;
        Element source;
        // The end of the source, or of the segmented source after it: where a target goes.
        qsizetype afterSource = -1;
        Element target;
        // Only the last note counts, as for the reader.
        Element note;
    };

    explicit XliffDocumentScanner(ManagedObjectContext *context) : m_context(context) { }

    // False with an error when the text is not well-formed XLIFF.
    bool scan(QStringView text, Error *error);

    // File elements and bodies are kept in lists whose elements never move; bodies and
    // units point at them. Units stand in document order.
    const std::list<FileElement> &fileElements() const { return m_fileElements; }
    const QList<Unit> &units() const { return m_units; }
    // The indentation one level of nesting adds in the document, for new elements.
    QString indentationStep() const { return m_indentationStep.value_or(QStringLiteral("    ")); }

private:
    void scanFile(QXmlStreamReader &xml);
    void scanBody(QXmlStreamReader &xml, FileElement &fileElement);
    void scanUnit(QXmlStreamReader &xml, Body &body);
    Element scanElement(QXmlStreamReader &xml);
    // The element whose start tag was just read, up to its start tag.
    Element startedElement(const QXmlStreamReader &xml) const;
    // Completes an element whose end tag was just read.
    void endElement(const QXmlStreamReader &xml, Element &element) const;
    // Learns the indentation step from the first child indented deeper than its parent.
    void noteIndentation(QStringView parent, qsizetype childTagStart);

    ManagedObjectContext *m_context;
    QStringView m_text;
    Language *m_sourceLanguage = nullptr;
    Language *m_targetLanguage = nullptr;
    std::list<FileElement> m_fileElements;
    std::list<Body> m_bodies;
    QList<Unit> m_units;
    std::optional<QString> m_indentationStep;
};
