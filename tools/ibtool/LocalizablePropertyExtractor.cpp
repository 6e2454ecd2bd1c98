/*
 * Decodes a file, streams it through InterfaceDocumentReader and collects the properties of each
 * start element. Texts that live in element content are filled in from that content.
 */
#include "LocalizablePropertyExtractor.h"

#include "InterfaceDocumentReader.h"

using namespace Qt::Literals::StringLiterals;

bool LocalizablePropertyExtractor::extract(const QString &path, QList<LocalizableProperty> *properties, QString *error)
{
    const std::optional<XmlDocumentText> document = InterfaceDocumentReader::decodedFile(path, error);
    if (!document)
        return false;
    InterfaceDocumentReader reader(document->text());
    QList<LocalizableProperty> found;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (LocalizableProperty property : reader.properties()) {
            if (property.attribute.isEmpty())
                property.text = reader.readElementText();
            found.append(property);
        }
    }
    if (reader.hasError()) {
        *error = u"Cannot parse %1: %2"_s.arg(path, reader.errorString());
        return false;
    }
    *properties = found;
    return true;
}
