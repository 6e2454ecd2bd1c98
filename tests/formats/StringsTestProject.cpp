/*
 * Gives each test its own model store, held in memory, with one localized directory "App" and a
 * temporary folder as the project directory. Helpers add languages, files and tokens with their
 * texts, saving the context after each, and move bytes between a file's per-language path and the
 * disk. A test can then write input, run a reader or writer, and read both the result and the
 * model back.
 */
#include "StringsTestProject.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/ProjectModel.h"
#include "model/Token.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>

StringsTestProject::StringsTestProject() : m_coordinator(ProjectModel::managedObjectModel()), m_context(&m_coordinator)
{
    m_coordinator.setOwner(this);
    m_coordinator.addInMemoryStore();
    m_directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("App"), &m_context);
    m_context.save();
}

StringsTestProject::~StringsTestProject()
{
    // Clears the owner set in the constructor while the project is still whole; the members, the
    // coordinator among them, are destroyed only after this body.
    m_coordinator.setOwner(nullptr);
}

Language *StringsTestProject::language(const QString &name)
{
    return Language::findOrAddLanguageWithName(name, &m_context);
}

File *StringsTestProject::addFile(const QString &path, const QStringList &languages)
{
    File *file = File::addFileWithPath(path, m_directory, &m_context);
    // Each language is added to both the file and "App" before one save.
    for (const QString &name : languages) {
        Language *language = this->language(name);
        file->addLanguage(language);
        m_directory->addLanguage(language);
    }
    m_context.save();
    return file;
}

Token *StringsTestProject::addToken(File *file, const QString &name, const QList<QPair<QString, QString>> &texts)
{
    Token *token = Token::addTokenWithName(name, file, &m_context);
    // Each pair adds its own LocalizedString, so two pairs in one language give the token two
    // texts, which text() then joins.
    for (const auto &[language, value] : texts) {
        LocalizedString *text = LocalizedString::addLocalizedStringWithLocalizedString(value, &m_context);
        text->setToken(token);
        text->setLanguage(this->language(language));
    }
    m_context.save();
    return token;
}

QString StringsTestProject::pathOf(File *file, const QString &language)
{
    return file->absolutePathForLanguage(this->language(language));
}

void StringsTestProject::writeBytes(File *file, const QString &language, const QByteArray &bytes)
{
    const QString path = pathOf(file, language);
    // The language folder may not exist yet, so it is made before the write.
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray StringsTestProject::bytes(File *file, const QString &language)
{
    QFile in(pathOf(file, language));
    // A missing or unreadable file gives an empty array rather than a failure.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QList<Token *> StringsTestProject::tokens(const File *file)
{
    QList<Token *> tokens = file->tokens();
    // stable_sort keeps tokens of equal index in the order tokens() gave them.
    std::stable_sort(tokens.begin(), tokens.end(), [](Token *a, Token *b) { return a->index() < b->index(); });
    return tokens;
}

QString StringsTestProject::text(const Token *token, const Language *language)
{
    QStringList texts;
    for (const LocalizedString *text : token->localizedStringsForLanguage(language))
        texts.append(text->localizedString());
    // For texts "a" and "b" the result is "a|b".
    return texts.isEmpty() ? QStringLiteral("<none>") : texts.join(QLatin1Char('|'));
}
