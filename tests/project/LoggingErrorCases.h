/*
 * Builds a small in-memory project and a table of error cases, each with the log entry it must
 * produce, for tests that check how errors are logged. The constructor sets up a store
 * coordinator, an in-memory store and a context on it, then three languages and two files, one in
 * a Resources folder and one at the top level. A test's _data slot calls addRows, which declares
 * six columns and adds one row per error; fileError attaches a file and a language to an error and
 * picks its domain through domainOf. Rows hold pointers to this object's languages and files, so
 * it must stay alive while they are used.
 */
#pragma once

#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "formats/XRTranslationStringsFileImportReader.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "formats/XliffFileReader.h"
#include "formats/XliffFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/ProjectDocumentInterface.h"
#include "model/ProjectModel.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/TextFile.h"
#include "platform/UserDefaults.h"
#include "project/LoggingObject.h"
#include "project/XRLocalizationController.h"

#include <QtTest>

#include <memory>

// A small project and one error of every kind the system makes, with the entry each must
// give: the table that every log is tested against.
class LoggingErrorCases : public ProjectDocumentInterface
{
public:
    using Type = LoggingObject::LoggingType;

    // The order matters: coordinator, then its store, then the context on it, and only then the
    // managed objects, which all live in that context.
    LoggingErrorCases() : coordinator(std::make_unique<PersistentStoreCoordinator>(ProjectModel::managedObjectModel()))
    {
        coordinator->setOwner(this);
        coordinator->addInMemoryStore();
        context = std::make_unique<ManagedObjectContext>(coordinator.get());
        // Two localized languages and one marked not localized, whose files the expected messages
        // show without an .lproj folder.
        german = Language::addLanguageWithName(QStringLiteral("de"), context.get());
        english = Language::addLanguageWithName(QStringLiteral("en"), context.get());
        notLocalized = Language::addLanguageWithName(QStringLiteral("not localized"), context.get());
        notLocalized->setNotLocalized(true);
        auto *resources
            = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("Resources"), context.get());
        // An empty relative path makes the top-level directory, so its file's path has no folder
        // prefix: Main.strings rather than Resources/Main.strings.
        auto *top = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QString(), context.get());
        resourcesFile = File::addFileWithPath(QStringLiteral("Localizable.strings"), resources, context.get());
        topFile = File::addFileWithPath(QStringLiteral("Main.strings"), top, context.get());
        // Only the Resources file is given the German and English languages.
        for (Language *language : { german, english })
            resourcesFile->addLanguage(language);
    }
    ~LoggingErrorCases() override
    {
        // Explicit resets release the context and its objects before the coordinator, whatever
        // order the members would otherwise be destroyed in.
        context.reset();
        coordinator.reset();
    }

    // A fixed project root, so the expected messages do not depend on the machine.
    QString projectDirectoryPath() const override { return QStringLiteral("/projects/App"); }

    // The settings, as the document reads them.
    ProjectOptions projectOptions() const override
    {
        // Read afresh on each call, so settings stored by a test take effect without rebuilding
        // this object.
        return ProjectOptions::fromUserDefaults(UserDefaults::standardUserDefaults());
    }

    Error fileError(int code, File *file, Language *language, QVariantMap more = {}) const
    {
        more.insert(XRStringsFileReader::ErrorFileKey, QVariant::fromValue(file));
        more.insert(XRStringsFileReader::ErrorLanguageKey, QVariant::fromValue(language));
        return Error(domainOf(code), code, more);
    }
    // The domain in which the readers and writers make each code.
    static QString domainOf(int code)
    {
        // Each listed code gets the domain its maker uses; every other code falls to the
        // tokenizer's domain, so a writer or controller code with no case here would be logged
        // under the wrong domain.
        switch (code) {
        case XRStringsFileWriter::EncodingChangedError:
        case XRStringsFileWriter::WriteError:
            return XRStringsFileWriter::ErrorDomain;
        case XRStringsFileReader::ReadErrorCode:
        case XRStringsFileReader::IncompleteCharacterCode:
            return XRStringsFileReader::ErrorDomain;
        case XRLocalizationController::UnreadFileNotWrittenError:
            return XRLocalizationController::ErrorDomain;
        default:
            return XRStringsFileReader::TokenizerErrorName;
        }
    }
    static Error described(int code)
    {
        // A domain no reader or writer uses and a fixed description, so rows built from it check
        // that codes are only interpreted in the domains that define them.
        return Error(
            QStringLiteral("AnyDomain"), code, { { Error::LocalizedDescriptionKey, QStringLiteral("It broke") } });
    }
    static QVariantMap positions(int line, int position)
    {
        // The position in the file is always 42; only the line and the position in the line appear
        // in the table's columns.
        return { { XRStringsFileReader::ErrorLineKey, line }, { XRStringsFileReader::ErrorPositionInLineKey, position },
            { XRStringsFileReader::ErrorPositionInFileKey, 42 } };
    }

    // Columns error, type, message, namesFile, line, position; one row per code.
    void addRows() const
    {
        // The type column holds the LoggingType as an int, so a test compares it after a cast.
        QTest::addColumn<Error>("error");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("namesFile");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("position");

        QTest::newRow("1 re-encoded, in a folder")
            << fileError(1, resourcesFile, german) << int(Type::Warning)
            << "Changed encoding of file Resources/Localizable.strings to UTF8" << true << 0 << 0;
        QTest::newRow("1 re-encoded, at the top") << fileError(1, topFile, german) << int(Type::Warning)
                                                  << "Changed encoding of file Main.strings to UTF8" << true << 0 << 0;
        // With the previous encoding given, the message adds where the file was converted from.
        QTest::newRow("1 re-encoded, naming the encoding it was read in")
            << fileError(1, resourcesFile, german,
                   { { XRStringsFileWriter::PreviousEncodingKey, QStringLiteral("MacRoman") } })
            << int(Type::Warning) << "Changed encoding of file Resources/Localizable.strings from MacRoman to UTF8"
            << true << 0 << 0;
        QTest::newRow("2 write failure")
            << fileError(2, resourcesFile, german,
                   { { XRStringsFileWriter::ErrorDescriptionKey, QStringLiteral("No space left on device") } })
            << int(Type::Error) << "Error writing Resources/Localizable.strings, reason: No space left on device"
            << true << 0 << 0;
        // Parse messages name the language folder: de.lproj inside Resources, and en.lproj with no
        // prefix for the top-level file.
        QTest::newRow("201 parse error in a language")
            << fileError(201, resourcesFile, german, positions(3, 7)) << int(Type::Error)
            << "Error parsing Resources/de.lproj/Localizable.strings: line 3 at position 7" << true << 3 << 7;
        QTest::newRow("202 parse error at the top")
            << fileError(202, topFile, english, positions(1, 2)) << int(Type::Error)
            << "Error parsing en.lproj/Main.strings: line 1 at position 2" << true << 1 << 2;
        // A not-localized language adds no .lproj folder to the path.
        QTest::newRow("202 parse error, not localized")
            << fileError(202, resourcesFile, notLocalized, positions(9, 1)) << int(Type::Error)
            << "Error parsing Resources/Localizable.strings: line 9 at position 1" << true << 9 << 1;
        // A null language gives the same path as a not-localized one.
        QTest::newRow("201 parse error without language")
            << fileError(201, resourcesFile, nullptr, positions(2, 4)) << int(Type::Error)
            << "Error parsing Resources/Localizable.strings: line 2 at position 4" << true << 2 << 4;
        QVariantMap reason = positions(4, 9);
        reason.insert(Error::LocalizedDescriptionKey, QStringLiteral("expected ';'"));
        QTest::newRow("201 parse error with its reason")
            << fileError(201, resourcesFile, german, reason) << int(Type::Error)
            << "Error parsing Resources/de.lproj/Localizable.strings: line 4 at position 9: expected ';'" << true << 4
            << 9;
        // The reason keeps its description, so the key is added on top of it and the message
        // appends the key after the reason.
        reason.insert(XRStringsFileReader::ErrorKeyKey, QStringLiteral("greeting"));
        QTest::newRow("201 parse error with its reason and key")
            << fileError(201, resourcesFile, german, reason) << int(Type::Error)
            << "Error parsing Resources/de.lproj/Localizable.strings: line 4 at position 9: expected ';' after the key "
               "\"greeting\""
            << true << 4 << 9;
        // Read failures name the path on disk, never as a re-encoding notice.
        const QVariantMap unreadable { { Error::FilePathKey,
                                           QStringLiteral("/projects/App/Resources/de.lproj/L.strings") },
            { Error::LocalizedFailureReasonKey, QStringLiteral("Permission denied") } };
        QTest::newRow("203 read failure")
            << fileError(203, resourcesFile, german, unreadable) << int(Type::Error)
            << "Error reading /projects/App/Resources/de.lproj/L.strings: Permission denied" << true << 0 << 0;
        // Marked as a warning, not an error, though it carries a position like the parse errors.
        QVariantMap incomplete = positions(7, 12);
        QTest::newRow("206 incomplete last character")
            << fileError(206, resourcesFile, german, incomplete) << int(Type::Warning)
            << "Incomplete last character in Resources/de.lproj/Localizable.strings: line 7 at position 12; it was "
               "left out"
            << true << 7 << 12;
        // With the not-localized language the path carries no .lproj folder.
        QTest::newRow("207 not saved, not localized")
            << fileError(207, resourcesFile, notLocalized) << int(Type::Error)
            << "Resources/Localizable.strings was not saved: it could not be read, and saving would replace it. "
               "Reload it once it can be read."
            << true << 0 << 0;
        QVariantMap import = positions(5, 6);
        import.insert(XRTranslationStringsFileReader::ErrorTranslationFileKey, QStringLiteral("/tmp/de.strings"));
        // An import failure names the translation file rather than a project file, so namesFile is
        // false.
        QTest::newRow("204 import failure")
            << Error(XRStringsFileReader::TokenizerErrorName, 204, import) << int(Type::Error)
            << "Error importing /tmp/de.strings: line 5 at position 6" << false << 5 << 6;
        // With no line key the message drops the position and ends with a hint about where the
        // file must come from; the domain here is ExceptionName, not the tokenizer's.
        QTest::newRow("204 import failure without a position")
            << Error(XRStringsFileReader::ExceptionName, 204,
                   { { XRTranslationStringsFileReader::ErrorTranslationFileKey, QStringLiteral("/tmp/de.strings") } })
            << int(Type::Error)
            << "Error importing /tmp/de.strings. Please make sure file has been exported from Verbosa" << false << 0
            << 0;
        // The left-out character is named once though the value holds it twice, and the subject's
        // file makes namesFile true.
        QTest::newRow("XLIFF export left out a character")
            << XliffFileWriter::leftOutCharactersWarning(QStringLiteral("Resources/en.lproj/Localizable.strings"),
                   QStringLiteral("k"), QStringLiteral("\u0001\u0001"), { resourcesFile, nullptr, nullptr })
            << int(Type::Warning)
            << "Resources/en.lproj/Localizable.strings, key \"k\": left out U+0001, which XML cannot carry." << true
            << 0 << 0;
        QTest::newRow("XLIFF read failure") << Error(XliffFileReader::ErrorDomain, XliffFileReader::ErrorCode,
            { { Error::LocalizedDescriptionKey, QStringLiteral("Invalid format of XLIFF file") } })
                                            << int(Type::Error) << "Invalid format of XLIFF file" << false << 0 << 0;
        // The setters chain on the error itself: setSeverity makes the entry a warning, and
        // setSubject gives it a file, so namesFile is true.
        QTest::newRow("XLIFF import from an older source") << Error(XliffFileReader::ErrorDomain,
            XliffFileReader::OlderSourceText, { { Error::LocalizedDescriptionKey, QStringLiteral("It changed") } })
                                                                  .setSeverity(Error::Severity::Warning)
                                                                  .setSubject({ resourcesFile, german, nullptr })
                                                           << int(Type::Warning) << "It changed" << true << 0 << 0;
        // An Info severity gives an Info entry, and with no subject no file is named.
        QTest::newRow("import left out empty values") << Error(XRTranslationStringsFileImportReader::NoticeDomain,
            XRTranslationStringsFileImportReader::EmptyValuesSkipped,
            { { Error::LocalizedDescriptionKey,
                QStringLiteral("2 left out") } }).setSeverity(Error::Severity::Info)
                                                      << int(Type::Info) << "2 left out" << false << 0 << 0;
        // A failed XLIFF document save: the text file's own words, not a .strings writer's.
        QTest::newRow("text file write failure")
            << Error(TextFile::ErrorDomain, int(TextFile::ErrorCode::WriteFailed),
                   { { Error::LocalizedDescriptionKey, QStringLiteral("Could not write /p/T.xliff: disk full") },
                       { Error::FilePathKey, QStringLiteral("/p/T.xliff") } })
            << int(Type::Error) << "Could not write /p/T.xliff: disk full" << false << 0 << 0;
        // On a foreign-domain error the severity set decides the type: 805 here is logged as a
        // warning, while the looped rows keep the error type.
        QTest::newRow("805 too many files") << Error(described(805)).setSeverity(Error::Severity::Warning)
                                            << int(Type::Warning) << "It broke" << false << 0 << 0;
        // Codes that mean something in the readers, writers and controller, and some that do not,
        // must all log as plain errors carrying only the description when their domain is a
        // foreign one.
        for (int code : { 0, 1, 2, 101, 201, 205, 301, 665, 666 })
            QTest::addRow("%d of another domain", code)
                << described(code) << int(Type::Error) << "It broke" << false << 0 << 0;
    }

    // Declared first, so that it outlives the context.
    std::unique_ptr<PersistentStoreCoordinator> coordinator;
    std::unique_ptr<ManagedObjectContext> context;
    // Owned by the context; these raw pointers are valid only while it exists.
    Language *german = nullptr;
    Language *english = nullptr;
    Language *notLocalized = nullptr;
    File *resourcesFile = nullptr;
    File *topFile = nullptr;
};
