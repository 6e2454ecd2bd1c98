#pragma once

#include <QHash>
#include <QString>

// An open element of an interface document, as the localizable-property rules see it.
struct InterfaceElement
{
    QString name;
    // The object ID; empty for elements that are no interface object.
    QString id;
    // The `key` attribute: the role of the element in its parent ("cell", "normal", "text").
    QString key;
    QString className;
    // The content is UTF-8 in base64 (base64-UTF8="YES").
    bool base64Content = false;
    // Position among the parent's children of the same name.
    int index = 0;
    QHash<QString, int> childCounts;
};
