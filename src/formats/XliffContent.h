#pragma once

#include <QList>
#include <QString>

#include <optional>

// What an XLIFF document holds for the project, read in full before any of it reaches the
// object context, so that a document that fails to parse leaves nothing behind.
struct XliffContent
{
    struct Unit
    {
        QString id;
        // Absent elements stay distinct from empty ones: an import must not wipe texts.
        std::optional<QString> note;
        std::optional<QString> source;
        std::optional<QString> target;

        bool operator==(const Unit &) const = default;
    };

    // A `file` element; null attributes are absent ones.
    struct FileElement
    {
        QString original;
        QString sourceLanguage;
        QString targetLanguage;
        // Of all its bodies and their groups, in document order.
        QList<Unit> units;

        bool operator==(const FileElement &) const = default;
    };

    // Whether the root element is `xliff`.
    bool isXliff = false;
    QList<FileElement> files;

    bool operator==(const XliffContent &) const = default;
};
