#pragma once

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

    struct Body
    {
        File *file = nullptr;
        QString original;
        const Language *sourceLanguage = nullptr;
        const Language *targetLanguage = nullptr;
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
        Element element;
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

    // Bodies are kept in a list whose elements never move; units point at them.
    const std::list<Body> &bodies() const { return m_bodies; }
    const QList<Unit> &units() const { return m_units; }

private:
    void scanFile(QXmlStreamReader &xml);
    void scanBody(QXmlStreamReader &xml, Body &body);
    void scanUnit(QXmlStreamReader &xml, Body &body);
    Element scanElement(QXmlStreamReader &xml);

    ManagedObjectContext *m_context;
    QStringView m_text;
    const Language *m_sourceLanguage = nullptr;
    const Language *m_targetLanguage = nullptr;
    std::list<Body> m_bodies;
    QList<Unit> m_units;
};
