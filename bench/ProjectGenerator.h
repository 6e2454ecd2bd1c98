#pragma once

#include <QString>
#include <QStringList>

// Writes a synthetic localized project (one .lproj folder per language, the same
// .strings files in each, a source file per table that uses its keys and a few keys
// the tables lack, plus an Xcode project listing them) for benchmarks.
class ProjectGenerator
{
public:
    enum class Encoding { Utf8, Utf16 };

    ProjectGenerator(int languageCount, int fileCount, int keyCount, Encoding encoding);
    // Also writes this many small .xib files into each language folder.
    void setInterfaceFileCount(int count) { m_interfaceFileCount = count; }

    // Writes below outputPath; returns false with a message on the first failed write.
    bool generate(const QString &outputPath, QString *errorMessage) const;

    const QStringList &languages() const { return m_languages; }
    QStringList fileNames() const;
    // Keys per table that the sources use and the .strings files lack.
    static constexpr int NewKeysPerTable = 5;

private:
    QString fileText(const QString &language, int fileIndex) const;
    static QString interfaceFileText(const QString &language, int fileIndex);
    static QString valueText(const QString &language, int fileIndex, int keyIndex);
    // Relative to the App folder: Swift for Localizable, Objective-C for the others.
    QString sourcePath(int fileIndex) const;
    QString sourceText(int fileIndex) const;
    bool writeText(const QString &path, const QString &text, QString *errorMessage) const;

    QStringList m_languages;
    int m_fileCount;
    int m_keyCount;
    int m_interfaceFileCount = 0;
    Encoding m_encoding;
};
