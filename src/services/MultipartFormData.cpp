/*
 * Collects text and file parts in order and turns them into a QHttpMultiPart of form-data parts.
 * Each file is read when the body is built, not when it is appended.
 */
#include "services/MultipartFormData.h"

#include "platform/InputFile.h"

#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>

namespace {

// Encodes the text as UTF-8 and escapes backslash and quote. Example: the name a"b becomes "a\"b".
QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + bytes + '"';
}

} // namespace

void MultipartFormData::appendText(const QString &name, const QByteArray &data)
{
    m_parts.append({ name, data, {} });
}

void MultipartFormData::appendFile(const QString &name, const QString &filePath)
{
    // A part counts as a file part exactly when its path is non-empty; an empty path makes build()
    // treat it as an empty text part.
    m_parts.append({ name, {}, filePath });
}

QHttpMultiPart *MultipartFormData::build(QObject *parent, Error *error) const
{
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const Part &part : m_parts) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=" + quoted(part.name);
        if (part.filePath.isEmpty()) {
            httpPart.setBody(part.data);
        } else {
            QString reason;
            const std::optional<QByteArray> bytes = InputFile::readAll(part.filePath, reason);
            if (!bytes) {
                // Deleting the multipart also drops the parts appended so far; the caller gets
                // nullptr, and the error carries the path.
                delete multiPart;
                Error::set(error,
                    Error(QStringLiteral("MultipartFormData"), 1,
                        { { Error::LocalizedDescriptionKey,
                              QObject::tr("The file %1 could not be read: %2").arg(part.filePath, reason) },
                            { Error::FilePathKey, part.filePath } }));
                return nullptr;
            }
            // Example result: form-data; name="file"; filename="notes.xliff".
            disposition += "; filename=" + quoted(QFileInfo(part.filePath).fileName());
            // The type comes from the extension alone and the content is not inspected; an unknown
            // extension gives application/octet-stream.
            const QString mimeType
                = QMimeDatabase().mimeTypeForFile(part.filePath, QMimeDatabase::MatchExtension).name();
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader, mimeType.toLatin1());
            httpPart.setBody(*bytes);
        }
        httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        multiPart->append(httpPart);
    }
    return multiPart;
}
