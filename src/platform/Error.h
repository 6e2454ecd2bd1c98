#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The model's entities, named only: an error points at what it is about.
class File;
class Language;
class Token;

// A failure or notice that travels to the caller: a domain (mostly the failing class's
// name), a code, user info whose values may carry entities (QVariant::fromValue(File *)),
// and, set where it is made, how grave it is and what it is about, so that the log never
// guesses them from the code.
class Error
{
public:
    enum class Severity { Error, Warning, Info };
    struct Subject
    {
        File *file = nullptr;
        Language *language = nullptr;
        Token *token = nullptr;
    };

    static const QString LocalizedDescriptionKey;
    static const QString UnderlyingErrorKey;
    static const QString FilePathKey;
    // Why an operation failed, without the words around it that name what failed.
    static const QString LocalizedFailureReasonKey;

    Error() = default;
    Error(QString domain, int code, QVariantMap userInfo = {});

    // Fills *target when the caller asked for the error; returns false so that
    // `return Error::set(error, ...)` reads as a failed operation.
    static bool set(Error *target, const Error &value);

    bool isNull() const { return m_domain.isEmpty() && m_code == 0; }
    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    const QVariantMap &userInfo() const { return m_userInfo; }
    QVariant userInfoValue(const QString &key) const { return m_userInfo.value(key); }
    void setUserInfoValue(const QString &key, const QVariant &value) { m_userInfo.insert(key, value); }

    Severity severity() const { return m_severity; }
    Error &setSeverity(Severity severity)
    {
        m_severity = severity;
        return *this;
    }
    const Subject &subject() const { return m_subject; }
    Error &setSubject(const Subject &subject)
    {
        m_subject = subject;
        return *this;
    }

    // The description in the user info, else a generic text naming domain and code.
    QString localizedDescription() const;

private:
    QString m_domain;
    int m_code = 0;
    QVariantMap m_userInfo;
    Severity m_severity = Severity::Error;
    Subject m_subject;
};

Q_DECLARE_METATYPE(Error)
