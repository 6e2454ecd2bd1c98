#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

class Context;
class File;
class Language;
class ManagedObjectContext;
class Token;

// Checks the .strings files of a project for keys that stand twice in a file and for
// missing and multiple translations, and marks the affected tokens and their contexts
// with a warning for the token table and the navigation.
class XRLocalizationValidator
{
public:
    // The error domain of a failed validation.
    static const QString ClassName;
    // Lists of findings in such an error.
    static const QString MissingTranslationsKey;
    static const QString MultipleTranslationsKey;
    // Keys of one finding: { TokenKey, LanguageKey } for a missing or multiple text,
    // { AffectedTokensKey: the tokens } for a key that stands twice in one file.
    static const QString AffectedTokensKey;
    static const QString LanguageKey;
    static const QString TokenKey;
    static const QString WarningImageName;

    static std::unique_ptr<XRLocalizationValidator> localizationValidatorWithContext(ManagedObjectContext *context);

    explicit XRLocalizationValidator(ManagedObjectContext *context = nullptr);

    // A full run over every .strings file; true when nothing was found. Replaces the
    // findings of the previous run.
    bool validateTranslations();
    // The same run over one file (a reload): only its findings and marks are replaced.
    bool validateTranslationsOfFile(File *file);
    // Checks the token in each language of its file; true when it found something.
    bool validateToken(Token *token);

    ManagedObjectContext *context() const { return m_context; }
    // Findings of the last run (dictionaries as described above).
    const QVariantList &tokenWithMultipleTranslations() const { return m_tokenWithMultipleTranslations; }
    const QVariantList &tokenWithMissingTranslations() const { return m_tokenWithMissingTranslations; }
    // The primary translation language when the last run started.
    Language *primaryLanguage() const { return m_primaryLanguage; }

private:
    // Clears the contexts' marks, then checks the files.
    bool validateFiles(const QList<File *> &files, const QList<Context *> &contexts);
    void validateFile(File *file, bool warnMissing, bool warnMissingInPrimary);
    // Marks the keys of the file that share a name with another, after their own checks.
    void markRepeatedNames(File *file);
    // No finding: no mark.
    static void clearMarks(Token *token);
    bool validateToken(Token *token, bool warnMissing, bool warnMissingInPrimary);

    ManagedObjectContext *m_context = nullptr;
    QVariantList m_tokenWithMultipleTranslations;
    QVariantList m_tokenWithMissingTranslations;
    Language *m_primaryLanguage = nullptr;
};
