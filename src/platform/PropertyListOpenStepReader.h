#pragma once

#include "platform/Error.h"

#include <QByteArrayView>
#include <QVariant>

// Parses an old-style (OpenStep) text property list, as Xcode writes project.pbxproj,
// straight from its UTF-8 bytes into strings, data, lists and maps.
class PropertyListOpenStepReader
{
public:
    explicit PropertyListOpenStepReader(QByteArrayView data);

    // An invalid QVariant and a Malformed error when the text is not a property list.
    QVariant read(Error *error);

private:
    struct Failure
    {
        const char *at;
        QString reason;
    };

    QVariant parseValue(int depth);
    QVariantMap parseDictionary(int depth);
    QVariantList parseArray(int depth);
    QString parseString();
    QString parseQuotedString();
    QByteArray parseData();
    // Appends the character of an escape sequence and moves past it; false when the
    // escaped character stands for itself and m_position is left on it.
    bool appendEscape(QString &text);
    // True when a value or delimiter follows; false at the end of the data.
    bool skipWhitespaceAndComments();
    void expect(char delimiter, const char *what);
    [[noreturn]] void fail(const char *at, const QString &reason) const;
    Error errorFor(const Failure &failure) const;

    const char *m_begin;
    const char *m_end;
    const char *m_position;
};
