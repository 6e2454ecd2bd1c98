#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <optional>

class QIODevice;

// Refuses XML documents that declare entities, before any reference is expanded. Xcode
// never writes such declarations into property lists, interface files or XLIFF, and a
// few thousand references to one long entity blow a small file up to gigabytes: Qt
// limits the depth of expansion, not its product.
class XmlEntityGuard
{
public:
    struct Refusal
    {
        qint64 line = 0;
        qint64 column = 0;
        QString reason;
    };

    static QString reason();
    // At a document type that declares entities, stops the reader with reason(): the
    // next token is then Invalid and the reader's error carries line and column.
    static bool stopAtDeclarations(QXmlStreamReader &xml);
    // Reads the document's prolog (up to its root element), where every declaration stands.
    static std::optional<Refusal> checkProlog(QIODevice *device);
};
