/*
 * Picks a reader by sniffing the data: text that begins like XML goes to PropertyListXmlReader,
 * and anything else goes to the OpenStep reader. readFile adds reading from disk and writes the
 * path into any error. malformedError builds the single error shape that both readers report.
 */
#include "platform/PropertyList.h"

#include "platform/InputFile.h"
#include "platform/PropertyListOpenStepReader.h"
#include "platform/PropertyListXmlReader.h"

const QString PropertyList::ErrorDomain = QStringLiteral("PropertyList");
const QString PropertyList::LineKey = QStringLiteral("PropertyListLine");
const QString PropertyList::ColumnKey = QStringLiteral("PropertyListColumn");

namespace {
bool isXml(QByteArrayView data)
{
    // A three-byte prefix is dropped when present, and the rest is trimmed before the tests, so
    // data that starts with spaces and then "<plist" still counts as XML.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    data = data.trimmed();
    return data.startsWith("<?xml") || data.startsWith("<!DOCTYPE") || data.startsWith("<plist");
}
} // namespace

QVariant PropertyList::read(const QByteArray &data, Error *error)
{
    if (isXml(data))
        return PropertyListXmlReader(data).read(error);
    // Anything not recognised as XML, empty data included, goes to the OpenStep reader, which
    // reports its own Malformed error.
    return PropertyListOpenStepReader(data).read(error);
}

QVariant PropertyList::readFile(const QString &path, Error *error)
{
    QString reason;
    const std::optional<QByteArray> bytes = InputFile::readAll(path, reason);
    // The Unreadable error carries the path and the reason that InputFile gave.
    if (!bytes) {
        Error::set(error,
            Error(ErrorDomain, int(ErrorCode::Unreadable),
                { { Error::FilePathKey, path },
                    { Error::LocalizedDescriptionKey,
                        QStringLiteral("The file “%1” couldn’t be opened: %2").arg(path, reason) } }));
        return {};
    }
    // The reader's error goes into a local first so the path can be added before it is passed on;
    // a caller that gives no Error still gets the invalid value.
    Error readError;
    QVariant value = read(*bytes, &readError);
    if (!value.isValid()) {
        readError.setUserInfoValue(Error::FilePathKey, path);
        readError.setUserInfoValue(
            Error::LocalizedDescriptionKey, QStringLiteral("%1: %2").arg(path, readError.localizedDescription()));
        Error::set(error, readError);
    }
    return value;
}

Error PropertyList::malformedError(const QString &reason, qint64 line, qint64 column)
{
    return Error(ErrorDomain, int(ErrorCode::Malformed),
        { { LineKey, line }, { ColumnKey, column },
            { Error::LocalizedDescriptionKey,
                QStringLiteral("Malformed property list at line %1, column %2: %3")
                    .arg(line)
                    .arg(column)
                    .arg(reason) } });
}
