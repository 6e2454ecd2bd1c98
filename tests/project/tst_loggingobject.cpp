#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/ProjectDocumentInterface.h"
#include "model/ProjectModel.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "project/LoggingObject.h"
#include "project/XRLocalizationValidator.h"

#include "TestDefaults.h"

#include <QtTest>

using Type = LoggingObject::LoggingType;

namespace {
class FolderDocument : public ProjectDocumentInterface
{
public:
    QString projectDirectoryPath() const override { return QStringLiteral("/projects/App"); }
};

QVariantMap finding(Token *token, Language *language)
{
    return { { XRLocalizationValidator::TokenKey, QVariant::fromValue(token) },
        { XRLocalizationValidator::LanguageKey, QVariant::fromValue(language) } };
}
} // namespace

class TestLoggingObject : public QObject
{
    Q_OBJECT

private:
    Error fileError(int code, File *file, Language *language, QVariantMap more = {}) const
    {
        more.insert(XRStringsFileReader::ErrorFileKey, QVariant::fromValue(file));
        more.insert(XRStringsFileReader::ErrorLanguageKey, QVariant::fromValue(language));
        return Error(QStringLiteral("AnyDomain"), code, more);
    }
    Error described(int code) const
    {
        return Error(
            QStringLiteral("AnyDomain"), code, { { Error::LocalizedDescriptionKey, QStringLiteral("It broke") } });
    }
    QVariantMap positions(int line, int position) const
    {
        return { { XRStringsFileReader::ErrorLineKey, line }, { XRStringsFileReader::ErrorPositionInLineKey, position },
            { XRStringsFileReader::ErrorPositionInFileKey, 42 } };
    }

    FolderDocument m_document;
    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
    Language *m_german = nullptr;
    Language *m_english = nullptr;
    Language *m_notLocalized = nullptr;
    File *m_resourcesFile = nullptr;
    File *m_topFile = nullptr;
    Token *m_hello = nullptr;
    Token *m_duplicate = nullptr;
    Token *m_duplicateAgain = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_coordinator = std::make_unique<PersistentStoreCoordinator>(ProjectModel::managedObjectModel());
        m_coordinator->setOwner(&m_document);
        QVERIFY(m_coordinator->addInMemoryStore());
        m_context = std::make_unique<ManagedObjectContext>(m_coordinator.get());
        m_german = Language::addLanguageWithName(QStringLiteral("de"), m_context.get());
        m_english = Language::addLanguageWithName(QStringLiteral("en"), m_context.get());
        m_notLocalized = Language::addLanguageWithName(QStringLiteral("not localized"), m_context.get());
        m_notLocalized->setNotLocalized(true);
        auto *resources
            = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("Resources"), m_context.get());
        auto *top = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QString(), m_context.get());
        m_resourcesFile = File::addFileWithPath(QStringLiteral("Localizable.strings"), resources, m_context.get());
        m_topFile = File::addFileWithPath(QStringLiteral("Main.strings"), top, m_context.get());
        for (Language *language : { m_german, m_english })
            m_resourcesFile->addLanguage(language);
        m_hello = Token::addTokenWithName(QStringLiteral("hello"), m_resourcesFile, m_context.get());
        m_duplicate = Token::addTokenWithName(QStringLiteral("dup"), m_resourcesFile, m_context.get());
        m_duplicateAgain = Token::addTokenWithName(QStringLiteral("dup"), m_resourcesFile, m_context.get());
        m_context->processPendingChanges();
    }

    void cleanupTestCase()
    {
        m_context.reset();
        m_coordinator.reset();
    }

    void entryOfEachErrorCode_data()
    {
        QTest::addColumn<Error>("error");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("namesFile");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("position");

        QTest::newRow("1 re-encoded, in a folder")
            << fileError(1, m_resourcesFile, m_german) << int(Type::Warning)
            << "Changed encoding of file Resources/Localizable.strings to UTF8" << true << 0 << 0;
        QTest::newRow("1 re-encoded, at the top") << fileError(1, m_topFile, m_german) << int(Type::Warning)
                                                  << "Changed encoding of file Main.strings to UTF8" << true << 0 << 0;
        QTest::newRow("2 write failure")
            << fileError(2, m_resourcesFile, m_german,
                   { { XRStringsFileWriter::ErrorDescriptionKey, QStringLiteral("No space left on device") } })
            << int(Type::Error) << "Error writing Resources/Localizable.strings, reason: No space left on device"
            << true << 0 << 0;
        QTest::newRow("201 parse error in a language")
            << fileError(201, m_resourcesFile, m_german, positions(3, 7)) << int(Type::Error)
            << "Error parsing Resources/de.lproj/Localizable.strings: line 3 at position 7" << true << 3 << 7;
        QTest::newRow("202 parse error at the top")
            << fileError(202, m_topFile, m_english, positions(1, 2)) << int(Type::Error)
            << "Error parsing en.lproj/Main.strings: line 1 at position 2" << true << 1 << 2;
        QTest::newRow("202 parse error, not localized")
            << fileError(202, m_resourcesFile, m_notLocalized, positions(9, 1)) << int(Type::Error)
            << "Error parsing Resources/Localizable.strings: line 9 at position 1" << true << 9 << 1;
        QTest::newRow("201 parse error without language")
            << fileError(201, m_resourcesFile, nullptr, positions(2, 4)) << int(Type::Error)
            << "Error parsing Resources/Localizable.strings: line 2 at position 4" << true << 2 << 4;
        QVariantMap reason = positions(4, 9);
        reason.insert(Error::LocalizedDescriptionKey, QStringLiteral("expected ';'"));
        QTest::newRow("201 parse error with its reason")
            << fileError(201, m_resourcesFile, m_german, reason) << int(Type::Error)
            << "Error parsing Resources/de.lproj/Localizable.strings: line 4 at position 9: expected ';'" << true << 4
            << 9;
        reason.insert(XRStringsFileReader::ErrorKeyKey, QStringLiteral("greeting"));
        QTest::newRow("201 parse error with its reason and key")
            << fileError(201, m_resourcesFile, m_german, reason) << int(Type::Error)
            << "Error parsing Resources/de.lproj/Localizable.strings: line 4 at position 9: expected ';' after the key "
               "\"greeting\""
            << true << 4 << 9;
        // Read failures name the path on disk, never as a re-encoding notice.
        const QVariantMap unreadable { { Error::FilePathKey,
                                           QStringLiteral("/projects/App/Resources/de.lproj/L.strings") },
            { Error::LocalizedFailureReasonKey, QStringLiteral("Permission denied") } };
        QTest::newRow("203 read failure")
            << fileError(203, m_resourcesFile, m_german, unreadable) << int(Type::Error)
            << "Error reading /projects/App/Resources/de.lproj/L.strings: Permission denied" << true << 0 << 0;
        QVariantMap incomplete = positions(7, 12);
        QTest::newRow("206 incomplete last character")
            << fileError(206, m_resourcesFile, m_german, incomplete) << int(Type::Warning)
            << "Incomplete last character in Resources/de.lproj/Localizable.strings: line 7 at position 12; it was "
               "left out"
            << true << 7 << 12;
        QTest::newRow("207 not saved, not localized")
            << fileError(207, m_resourcesFile, m_notLocalized) << int(Type::Error)
            << "Resources/Localizable.strings was not saved: it could not be read, and saving would replace it. "
               "Reload it once it can be read."
            << true << 0 << 0;
        QVariantMap import = positions(5, 6);
        import.insert(XRTranslationStringsFileReader::ErrorTranslationFileKey, QStringLiteral("/tmp/de.strings"));
        QTest::newRow("204 import failure")
            << Error(QStringLiteral("AnyDomain"), 204, import) << int(Type::Error)
            << "Error importing /tmp/de.strings. Please make sure file has been exported from Verbosa" << false << 5
            << 6;
        QTest::newRow("301 without type") << described(301) << int(Type::None) << "It broke" << false << 0 << 0;
        QTest::newRow("805 too many files") << described(805) << int(Type::Warning) << "It broke" << false << 0 << 0;
        for (int code : { 0, 205, 665, 666 })
            QTest::addRow("%d any other", code) << described(code) << int(Type::Error) << "It broke" << false << 0 << 0;
    }

    void entryOfEachErrorCode()
    {
        QFETCH(Error, error);
        const std::optional<LoggingObject> entry = LoggingObject::loggingObjectWithError(error);
        QVERIFY(entry);
        QTEST(int(entry->loggingType()), "type");
        QTEST(entry->message(), "message");
        QTEST(entry->file() != nullptr, "namesFile");
        QTEST(int(entry->loggingLine()), "line");
        QTEST(int(entry->loggingLinePosition()), "position");
    }

    void parseErrorKeepsWhereItHappened()
    {
        const auto entry
            = LoggingObject::loggingObjectWithError(fileError(201, m_resourcesFile, m_german, positions(3, 7)));
        QCOMPARE(entry->file(), m_resourcesFile);
        QCOMPARE(entry->language(), m_german);
        QCOMPARE(entry->loggingFilePosition(), quint64(42));

        const auto import = LoggingObject::loggingObjectWithError(Error(QStringLiteral("D"), 204,
            { { XRTranslationStringsFileReader::ErrorTranslationFileKey, QStringLiteral("/tmp/x.strings") } }));
        QCOMPARE(import->filePath(), QStringLiteral("/tmp/x.strings"));
    }

    void scannerErrorMakesNoEntry()
    {
        QVERIFY(!LoggingObject::loggingObjectWithError(described(101)));
        QVERIFY(LoggingObject::loggingObjectsForLoggedError(described(101), m_context.get()).isEmpty());
    }

    void missingEntriesFollowTheSettings_data()
    {
        QTest::addColumn<bool>("warnMissing");
        QTest::addColumn<bool>("warnInPrimary");
        QTest::addColumn<QStringList>("messages");

        const QString dup = QStringLiteral("Multiple translations for token: 'dup' in Localizable.strings");
        const QString german
            = QStringLiteral("Missing 'German (de)' translation for token: 'hello' in Localizable.strings");
        const QString english
            = QStringLiteral("Missing 'English (en)' translation for token: 'hello' in Localizable.strings");
        QTest::newRow("all") << true << true << QStringList { german, english, dup };
        QTest::newRow("primary language exempt") << true << false << QStringList { german, dup };
        QTest::newRow("no missing warnings") << false << true << QStringList { dup };
        QTest::newRow("none at all") << false << false << QStringList { dup };
    }

    void missingEntriesFollowTheSettings()
    {
        QFETCH(bool, warnMissing);
        QFETCH(bool, warnInPrimary);
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), warnMissing },
            { QStringLiteral("warnMissingTranslationsInPrimaryLanguage"), warnInPrimary },
            { QStringLiteral("defaultImportLanguage"), QStringLiteral("en") } });
        const QVariantList affected { QVariant::fromValue(m_duplicate), QVariant::fromValue(m_duplicateAgain) };
        const Error error(XRLocalizationValidator::ClassName, 0,
            { { XRLocalizationValidator::MissingTranslationsKey,
                  QVariantList { finding(m_hello, m_german), finding(m_hello, m_english) } },
                { XRLocalizationValidator::MultipleTranslationsKey,
                    QVariantList { QVariantMap { { XRLocalizationValidator::AffectedTokensKey, affected } } } } });

        const QList<LoggingObject> entries = LoggingObject::loggingObjectsForLoggedError(error, m_context.get());
        QStringList messages;
        for (const LoggingObject &entry : entries) {
            messages.append(entry.message());
            QCOMPARE(entry.loggingType(), Type::Warning);
            QCOMPARE(entry.file(), m_resourcesFile);
        }
        QTEST(messages, "messages");
        const LoggingObject &multiple = entries.last();
        QCOMPARE(multiple.token(), nullptr);
        QCOMPARE(multiple.tokens(), (QSet<Token *> { m_duplicate, m_duplicateAgain }));
        if (entries.size() > 1) {
            QCOMPARE(entries.first().token(), m_hello);
            QCOMPARE(entries.first().language(), m_german);
        }
    }

    void typeTextsAndImages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::newRow("none") << 0 << "undefined" << QString();
        QTest::newRow("message") << 1 << "Message" << QString();
        QTest::newRow("success") << 2 << "Success" << QString();
        QTest::newRow("warning") << 3 << "Warning"
                                 << "warning.png";
        QTest::newRow("error") << 4 << "Error"
                               << "error.png";
        QTest::newRow("info") << 5 << "undefined"
                              << "NSInfo";
    }

    void typeTextsAndImages()
    {
        QFETCH(int, type);
        LoggingObject entry;
        entry.setLoggingType(Type(type));
        QTEST(entry.loggingTypeString(), "text");
        QTEST(entry.typeImage(), "image");
    }

    void descriptionAndNewTokenInfo()
    {
        LoggingObject entry = LoggingObject::loggingObjectWithNewTokenInfo(m_hello);
        entry.setIndex(12);
        QCOMPARE(entry.loggingType(), Type::Info);
        QCOMPARE(entry.token(), m_hello);
        QCOMPARE(entry.file(), m_resourcesFile);
        QCOMPARE(entry.description(),
            QStringLiteral("<LoggingObject> - undefined: index: 12, message: 'New token inserted: 'hello''"));
    }
};

QTEST_GUILESS_MAIN(TestLoggingObject)
#include "tst_loggingobject.moc"
