#pragma once

#include <QString>

// One localizable text of an interface document: the object that holds it, the
// property it fills and where the XML keeps it.
struct LocalizableProperty
{
    QString objectId;
    QString className;
    // "title", "normalTitle", "segmentTitles[1]", "headerCell.title", ...
    QString property;
    // The attribute that stores the text; empty when the text is the element's content.
    QString attribute;
    QString text;

    // The key of the text in a .strings table.
    QString key() const { return objectId + u'.' + property; }
};
