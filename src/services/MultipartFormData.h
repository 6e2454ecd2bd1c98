#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QHttpMultiPart;
class QObject;

// The parts of a multipart/form-data upload, in the order they were appended. A file
// part takes its file name from the path and its content type from the extension.
class MultipartFormData
{
public:
    void appendText(const QString &name, const QByteArray &data);
    void appendFile(const QString &name, const QString &filePath);

    // nullptr and an error when a file part cannot be read.
    QHttpMultiPart *build(QObject *parent, Error *error) const;

private:
    struct Part
    {
        QString name;
        QByteArray data;
        QString filePath;
    };
    QList<Part> m_parts;
};
