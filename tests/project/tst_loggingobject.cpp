/*
 * Tests how LoggingObject builds log entries: from single Errors, from validator errors carrying
 * lists of findings, and from new-token info, plus the text, image and counters of each type. The
 * fixture is shared by every test function: initTestCase makes LoggingErrorCases once and adds
 * three tokens to its resources file, two of them named "dup". cleanupTestCase frees it. Rows for
 * the per-code test come from LoggingErrorCases itself.
 */
#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "formats/XliffFileWriter.h"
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

#include "LoggingErrorCases.h"
#include "TestDefaults.h"

#include <QtTest>

using Type = LoggingObject::LoggingType;

namespace {
// One validator finding in the shape the MissingTranslationsKey list holds here: a token and a
// language under their keys.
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
    // Owns the fixture; every pointer below is borrowed from it and dangles after cleanupTestCase.
    std::unique_ptr<LoggingErrorCases> m_cases;
    ManagedObjectContext *m_context = nullptr;
    Language *m_german = nullptr;
    Language *m_english = nullptr;
    File *m_resourcesFile = nullptr;
    Token *m_hello = nullptr;
    Token *m_duplicate = nullptr;
    Token *m_duplicateAgain = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_cases = std::make_unique<LoggingErrorCases>();
        m_context = m_cases->context.get();
        m_german = m_cases->german;
        m_english = m_cases->english;
        m_resourcesFile = m_cases->resourcesFile;
        m_hello = Token::addTokenWithName(QStringLiteral("hello"), m_resourcesFile, m_context);
        m_duplicate = Token::addTokenWithName(QStringLiteral("dup"), m_resourcesFile, m_context);
        // A second token with the same name in the same file gives the multiple-translations
        // finding its pair.
        m_duplicateAgain = Token::addTokenWithName(QStringLiteral("dup"), m_resourcesFile, m_context);
        m_context->processPendingChanges();
    }

    void cleanupTestCase() { m_cases.reset(); }

    // LoggingErrorCases supplies the rows with the error, type, message, namesFile, line and
    // position columns read below.
    void entryOfEachErrorCode_data() { m_cases->addRows(); }

    void entryOfEachErrorCode()
    {
        QFETCH(Error, error);
        const LoggingObject entry = LoggingObject::loggingObjectWithError(error);
        QTEST(int(entry.loggingType()), "type");
        QTEST(entry.message(), "message");
        QTEST(entry.file() != nullptr, "namesFile");
        QTEST(int(entry.loggingLine()), "line");
        QTEST(int(entry.loggingLinePosition()), "position");
    }

    void parseErrorKeepsWhereItHappened()
    {
        // A parse error keeps the file, language and file position it names.
        const auto entry = LoggingObject::loggingObjectWithError(
            m_cases->fileError(201, m_resourcesFile, m_german, LoggingErrorCases::positions(3, 7)));
        QCOMPARE(entry.file(), m_resourcesFile);
        QCOMPARE(entry.language(), m_german);
        QCOMPARE(entry.loggingFilePosition(), quint64(42));

        // An import error names a file outside the model by path, so the entry gives filePath with
        // no File.
        const auto import = LoggingObject::loggingObjectWithError(Error(XRStringsFileReader::ExceptionName, 204,
            { { XRTranslationStringsFileReader::ErrorTranslationFileKey, QStringLiteral("/tmp/x.strings") } }));
        QCOMPARE(import.filePath(), QStringLiteral("/tmp/x.strings"));
    }

    // What an error is about travels in its subject, so that its entry can be jumped to.
    void entryTakesTheErrorsSubject()
    {
        // The subject passes file, language and token in that order.
        const LoggingObject entry = LoggingObject::loggingObjectWithError(
            XliffFileWriter::leftOutCharactersWarning(QStringLiteral("L.strings"), QStringLiteral("hello"),
                QStringLiteral("\u0001"), { m_resourcesFile, m_german, m_hello }));
        QCOMPARE(entry.file(), m_resourcesFile);
        QCOMPARE(entry.language(), m_german);
        QCOMPARE(entry.token(), m_hello);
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
        // Missing entries come first, in finding order, then the multiple-translations one; the
        // last row shows that warnInPrimary alone adds nothing.
        QTest::newRow("all") << true << true << QStringList { german, english, dup };
        QTest::newRow("primary language exempt") << true << false << QStringList { german, dup };
        QTest::newRow("no missing warnings") << false << true << QStringList { dup };
        QTest::newRow("none at all") << false << false << QStringList { dup };
    }

    void missingEntriesFollowTheSettings()
    {
        QFETCH(bool, warnMissing);
        QFETCH(bool, warnInPrimary);
        // defaultImportLanguage "en" makes English the primary language that warnInPrimary
        // exempts.
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), warnMissing },
            { QStringLiteral("warnMissingTranslationsInPrimaryLanguage"), warnInPrimary },
            { QStringLiteral("defaultImportLanguage"), QStringLiteral("en") } });
        const QVariantList affected { QVariant::fromValue(m_duplicate), QVariant::fromValue(m_duplicateAgain) };
        // Code 0 in the validator's class domain, holding two missing findings for hello and one
        // multiple finding with both dup tokens.
        const Error error(XRLocalizationValidator::ClassName, 0,
            { { XRLocalizationValidator::MissingTranslationsKey,
                  QVariantList { finding(m_hello, m_german), finding(m_hello, m_english) } },
                { XRLocalizationValidator::MultipleTranslationsKey,
                    QVariantList { QVariantMap { { XRLocalizationValidator::AffectedTokensKey, affected } } } } });

        const QList<LoggingObject> entries = LoggingObject::loggingObjectsForLoggedError(error, m_context);
        QStringList messages;
        for (const LoggingObject &entry : entries) {
            messages.append(entry.message());
            // Every entry, whichever kind, is a warning naming the resources file.
            QCOMPARE(entry.loggingType(), Type::Warning);
            QCOMPARE(entry.file(), m_resourcesFile);
        }
        QTEST(messages, "messages");
        // In each row the multiple-translations entry is last; it names no single token but the
        // set of both dup tokens.
        const LoggingObject &multiple = entries.last();
        QCOMPARE(multiple.token(), nullptr);
        QCOMPARE(multiple.tokens(), (QSet<Token *> { m_duplicate, m_duplicateAgain }));
        // When a missing entry remains, it is German for hello, the first finding.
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
        // What the log's counters count it as.
        QTest::addColumn<QString>("counted");
        // Type 0 has no image yet counts as a warning; the message, success and info types count
        // as neither.
        QTest::newRow("none") << 0 << "undefined" << QString() << "warning";
        QTest::newRow("message") << 1 << "Message" << QString() << "";
        QTest::newRow("success") << 2 << "Success" << QString() << "";
        QTest::newRow("warning") << 3 << "Warning"
                                 << "warning.png"
                                 << "warning";
        QTest::newRow("error") << 4 << "Error"
                               << "error.png"
                               << "error";
        QTest::newRow("info") << 5 << "Info"
                              << "NSInfo"
                              << "";
    }

    void typeTextsAndImages()
    {
        QFETCH(int, type);
        QFETCH(QString, counted);
        LoggingObject entry;
        // The row's int is cast straight to the enum.
        entry.setLoggingType(Type(type));
        QTEST(entry.loggingTypeString(), "text");
        QTEST(entry.typeImage(), "image");
        // At most one of the two counters applies to an entry.
        QCOMPARE(entry.countsAsWarning(), counted == QLatin1String("warning"));
        QCOMPARE(entry.countsAsError(), counted == QLatin1String("error"));
    }

    void descriptionAndNewTokenInfo()
    {
        // The entry takes its file from the token, and the index set afterwards appears in the
        // description.
        LoggingObject entry = LoggingObject::loggingObjectWithNewTokenInfo(m_hello);
        entry.setIndex(12);
        QCOMPARE(entry.loggingType(), Type::Info);
        QCOMPARE(entry.token(), m_hello);
        QCOMPARE(entry.file(), m_resourcesFile);
        QCOMPARE(entry.description(),
            QStringLiteral("<LoggingObject> - Info: index: 12, message: 'New token inserted: 'hello''"));
    }
};

QTEST_GUILESS_MAIN(TestLoggingObject)
#include "tst_loggingobject.moc"
