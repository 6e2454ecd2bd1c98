#include "ProjectGenerator.h"

#include "XcodeProjectFileWriter.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

// Real codes first so that small projects look like real ones; larger counts
// continue with private-use tags.
const std::array kLanguageCodes = {
    "en",
    "de",
    "fr",
    "es",
    "it",
    "ja",
    "ko",
    "zh-Hans",
    "zh-Hant",
    "ru",
    "uk",
    "pl",
    "cs",
    "sk",
    "hu",
    "ro",
    "bg",
    "hr",
    "sr",
    "sl",
    "el",
    "tr",
    "ar",
    "he",
    "fa",
    "hi",
    "bn",
    "ta",
    "te",
    "th",
    "vi",
    "id",
    "ms",
    "fil",
    "nl",
    "sv",
    "da",
    "nb",
    "fi",
    "is",
    "et",
    "lv",
    "lt",
    "pt-BR",
    "pt-PT",
    "ca",
    "eu",
    "gl",
    "ga",
    "cy",
    "sq",
    "mk",
    "bs",
    "ka",
    "hy",
    "az",
    "kk",
    "uz",
    "mn",
    "ne",
    "si",
    "km",
    "lo",
    "my",
    "am",
    "sw",
    "zu",
    "af",
    "ur",
    "pa",
    "gu",
    "mr",
    "kn",
    "ml",
    "or",
    "as",
    "en-GB",
    "en-AU",
    "en-CA",
    "en-IN",
    "fr-CA",
    "es-MX",
    "es-419",
    "de-AT",
    "de-CH",
    "it-CH",
    "nl-BE",
    "zh-HK",
    "ps",
    "ky",
    "tg",
    "tk",
    "be",
    "mt",
    "lb",
    "fo",
    "yo",
    "ig",
    "ha",
    "so",
};

// Texts a translator really produces: escaped quotes, line breaks and backslashes,
// format specifiers and several scripts. Kept in escaped form, as in the file.
const std::array kSamples = {
    R"(%1$@ has %2$d new messages)",
    R"(Нажмите \"Сохранить\", чтобы продолжить)",
    R"(設定を保存しました。\n再起動してください。)",
    R"(Folder C:\\Users\\%@ not found)",
    R"(🎉 Fertig! 完成 ✅ %d%%)",
    R"(Spalte\tWert, Ελληνικά und „Anführung“)",
};

} // namespace

ProjectGenerator::ProjectGenerator(int languageCount, int fileCount, int keyCount, Encoding encoding)
    : m_fileCount(fileCount), m_keyCount(keyCount), m_encoding(encoding)
{
    for (int i = 0; i < languageCount; ++i) {
        if (i < int(kLanguageCodes.size()))
            m_languages.append(QString::fromLatin1(kLanguageCodes[i]));
        else
            m_languages.append(QStringLiteral("x-l%1").arg(i));
    }
}

QStringList ProjectGenerator::fileNames() const
{
    QStringList names;
    for (int f = 0; f < m_fileCount; ++f)
        names.append(f == 0 ? QStringLiteral("Localizable.strings") : QStringLiteral("Screen%1.strings").arg(f));
    return names;
}

bool ProjectGenerator::generate(const QString &outputPath, QString *errorMessage) const
{
    const QDir out(outputPath);
    const QStringList files = fileNames();
    for (const QString &language : m_languages) {
        const QString folder = out.filePath(QStringLiteral("App/%1.lproj").arg(language));
        if (!QDir().mkpath(folder)) {
            *errorMessage = QStringLiteral("cannot create %1").arg(folder);
            return false;
        }
        for (int f = 0; f < files.size(); ++f) {
            if (!writeText(QDir(folder).filePath(files[f]), fileText(language, f), errorMessage))
                return false;
        }
        for (int f = 0; f < m_interfaceFileCount; ++f) {
            const QString path = QDir(folder).filePath(QStringLiteral("Panel%1.xib").arg(f + 1));
            if (!writeText(path, interfaceFileText(language, f + 1), errorMessage))
                return false;
        }
    }
    QStringList sourcePaths;
    for (int f = 0; f < files.size(); ++f) {
        sourcePaths.append(sourcePath(f));
        const QString path = out.filePath(QStringLiteral("App/") + sourcePaths.last());
        if (!QDir().mkpath(QFileInfo(path).path()) || !writeText(path, sourceText(f), errorMessage))
            return false;
    }
    const QString projectFolder = out.filePath(QStringLiteral("App.xcodeproj"));
    if (!QDir().mkpath(projectFolder)) {
        *errorMessage = QStringLiteral("cannot create %1").arg(projectFolder);
        return false;
    }
    const XcodeProjectFileWriter project(QStringLiteral("App"), files, m_languages, sourcePaths);
    return writeText(QDir(projectFolder).filePath(QStringLiteral("project.pbxproj")), project.text(), errorMessage);
}

QString ProjectGenerator::fileText(const QString &language, int fileIndex) const
{
    QString text;
    text.reserve(m_keyCount * 100);
    // One header for all languages: the project keeps a file's header once, not per language.
    text += QStringLiteral("/* %1\n   App, generated for benchmarks */\n\n").arg(fileNames()[fileIndex]);
    for (int k = 0; k < m_keyCount; ++k) {
        // Written as the writer writes, so that saving an unchanged project writes nothing.
        if (k % 50 == 0)
            text
                += QStringLiteral("/* Section %1\n   Label %2 on screen %3 */\n").arg(k / 50 + 1).arg(k).arg(fileIndex);
        else if (k % 3 == 0)
            text += QStringLiteral("/* Label %1 on screen %2 */\n").arg(k).arg(fileIndex);
        text += QStringLiteral("\"screen%1.item%2\" = \"").arg(fileIndex).arg(k);
        text += valueText(language, fileIndex, k);
        text += QStringLiteral("\";\n\n");
    }
    return text;
}

QString ProjectGenerator::interfaceFileText(const QString &language, int fileIndex)
{
    QString controls;
    for (int c = 0; c < 5; ++c) {
        controls += QStringLiteral("                    <textField id=\"t%1-%2-txt\">\n"
                                   "                        <textFieldCell key=\"cell\" title=\"%3 label %2\" "
                                   "id=\"c%1-%2-cel\"/>\n"
                                   "                    </textField>\n")
                        .arg(fileIndex)
                        .arg(c)
                        .arg(language);
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"3.0\">\n"
                          "    <objects>\n"
                          "        <window title=\"%1 panel %2\" id=\"w%2-0-win\">\n"
                          "            <view key=\"contentView\" id=\"v%2-0-vie\">\n"
                          "                <subviews>\n"
                          "%3"
                          "                </subviews>\n"
                          "            </view>\n"
                          "        </window>\n"
                          "    </objects>\n"
                          "</document>\n")
        .arg(language)
        .arg(fileIndex)
        .arg(controls);
}

QString ProjectGenerator::valueText(const QString &language, int fileIndex, int keyIndex)
{
    return QStringLiteral("%1 %2.%3 ").arg(language).arg(fileIndex).arg(keyIndex)
        + QString::fromUtf8(kSamples[keyIndex % kSamples.size()]);
}

QString ProjectGenerator::sourcePath(int fileIndex) const
{
    return fileIndex == 0 ? QStringLiteral("Sources/Localizable.swift")
                          : QStringLiteral("Sources/Screen%1.m").arg(fileIndex);
}

QString ProjectGenerator::sourceText(int fileIndex) const
{
    QStringList keys;
    for (int k = 0; k < m_keyCount; ++k)
        keys.append(QStringLiteral("screen%1.item%2").arg(fileIndex).arg(k));
    for (int n = 0; n < NewKeysPerTable; ++n)
        keys.append(QStringLiteral("screen%1.new%2").arg(fileIndex).arg(n));
    QString text = QStringLiteral("// Uses the keys of table %1.\n\n").arg(fileNames()[fileIndex].chopped(8));
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // Not always the comments of the .strings files: merging must leave known keys alone.
        const QString comment = QStringLiteral("Label %1 on screen %2").arg(k).arg(fileIndex);
        if (fileIndex == 0)
            text += QStringLiteral("let s%1 = NSLocalizedString(\"%2\", comment: \"%3\")\n")
                        .arg(k)
                        .arg(keys[k], comment);
        else
            text += QStringLiteral("NSString *s%1 = NSLocalizedStringFromTable(@\"%2\", @\"Screen%3\", @\"%4\");\n")
                        .arg(k)
                        .arg(keys[k])
                        .arg(fileIndex)
                        .arg(comment);
    }
    return text;
}

bool ProjectGenerator::writeText(const QString &path, const QString &text, QString *errorMessage) const
{
    // The project file is always UTF-8, as Xcode writes it.
    const bool utf16 = m_encoding == Encoding::Utf16 && path.endsWith(QLatin1String(".strings"));
    Error error;
    if (TextFile::write(path, WriteScope::namedByUser(), text,
            utf16 ? TextEncoding(TextEncoding::Scheme::Utf16LE, true) : TextEncoding(), &error))
        return true;
    *errorMessage = error.localizedDescription();
    return false;
}
