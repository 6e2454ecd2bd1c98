/*
 * Checks that changes made while a FileEditTracker::Pause exists are not reported as edits. Each
 * row sets up a file with tokens "read" and "typed" in German and marks the file as read. It then
 * changes "read" under a pause that ends in one of three ways, changes "typed", and compares the
 * keys of the edits the tracker reports.
 */
#include "StringsTestProject.h"

#include "formats/FileEditTracker.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
const QString De = u"de"_s;

// How the code that paused the tracker leaves it.
enum class PauseEnd { ScopeEnds, ExceptionLeaves, InnerPauseEnds };
} // namespace

Q_DECLARE_METATYPE(PauseEnd)

class TestFileEditTracker : public QObject
{
    Q_OBJECT

private slots:
    void changesWhilePausedAreNoEdits_data()
    {
        QTest::addColumn<PauseEnd>("end");
        QTest::addColumn<QStringList>("editedKeys");

        QTest::newRow("pause ends with its scope") << PauseEnd::ScopeEnds << QStringList { u"typed"_s };
        QTest::newRow("exception leaves the pause") << PauseEnd::ExceptionLeaves << QStringList { u"typed"_s };
        // Reading inside an adoption must not make the adoption's later changes edits.
        QTest::newRow("inner pause leaves the outer in force") << PauseEnd::InnerPauseEnds << QStringList {};
    }

    void changesWhilePausedAreNoEdits()
    {
        QFETCH(PauseEnd, end);
        QFETCH(QStringList, editedKeys);
        StringsTestProject project;
        File *file = project.addFile(u"L.strings"_s, { De });
        Language *german = project.language(De);
        Token *read = project.addToken(file, u"read"_s, { { De, u"old"_s } });
        Token *typed = project.addToken(file, u"typed"_s, { { De, u"old"_s } });
        FileEditTracker tracker(project.context()->persistentStoreCoordinator());
        tracker.fileWasRead(file, german, 0);

        const auto readFromDisk = [&] { read->localizedStringForLanguage(german)->setLocalizedString(u"disk"_s); };
        switch (end) {
        case PauseEnd::ScopeEnds: {
            // The pause ends at the closing brace below, so the later change to "typed" is made
            // with the tracker running again.
            const FileEditTracker::Pause reading(tracker);
            readFromDisk();
            break;
        }
        case PauseEnd::ExceptionLeaves:
            try {
                // Unwinding the stack destroys this pause, and the row expects that to end it just
                // as a normal scope end does.
                const FileEditTracker::Pause reading(tracker);
                readFromDisk();
                throw std::runtime_error("reading failed");
            } catch (const std::runtime_error &) { }
            break;
        case PauseEnd::InnerPauseEnds: {
            // The inner pause opens and closes before any change; both changes then fall under the
            // outer pause, so the row expects no edit at all.
            const FileEditTracker::Pause adopting(tracker);
            {
                const FileEditTracker::Pause reading(tracker);
            }
            readFromDisk();
            typed->localizedStringForLanguage(german)->setLocalizedString(u"disk"_s);
            break;
        }
        }
        // Only the first two rows change "typed" after the pause, which gives their one expected
        // key.
        if (end != PauseEnd::InnerPauseEnds)
            typed->localizedStringForLanguage(german)->setLocalizedString(u"new"_s);

        QStringList keys;
        for (const StringsEntryEdit &edit : tracker.edits(file, german))
            keys.append(edit.after->key);
        QCOMPARE(keys, editedKeys);
    }
};

QTEST_GUILESS_MAIN(TestFileEditTracker)
#include "tst_fileedittracker.moc"
