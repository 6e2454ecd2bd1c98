#pragma once

#include "InterfaceElement.h"
#include "LocalizableProperty.h"

#include <QList>
#include <QXmlStreamAttributes>

// The one table that says where an interface document keeps its localizable texts and
// under which object and property each text is known.
class LocalizablePropertyRules
{
public:
    // The texts that the innermost element of the stack carries. Attribute texts come
    // filled in; a text held as element content is left for the caller to read.
    static QList<LocalizableProperty> propertiesOf(
        const QList<InterfaceElement> &stack, const QXmlStreamAttributes &attributes);
};
