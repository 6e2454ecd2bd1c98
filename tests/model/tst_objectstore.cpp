/*
 * Exercises the object store behind a project document: a main context and import contexts over
 * one coordinator, setters that keep both ends of a relationship in step, delete rules, undo steps
 * built by processPendingChanges, held announcements, work without undo or beyond undo, and the
 * name tables behind the fetch templates. Each test builds a StoreFixture and a Graph on its main
 * context, makes edits, then checks the graph, the objectsDidChange batches a QSignalSpy caught,
 * and the undo stack. Import contexts from the fixture report their saves to the main context,
 * which merges each one as a single batch.
 */
#include "StoreFixture.h"

#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/ProjectIndex.h"
#include "model/Token.h"
#include "platform/ManagedObjectModel.h"
#include "platform/UndoStack.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Turns a list into a set so that comparisons ignore order wherever the store's order is not what
// is being checked.
QSet<ManagedObject *> asSet(const QList<ManagedObject *> &objects)
{
    return QSet<ManagedObject *>(objects.cbegin(), objects.cend());
}

template<class T> QSet<T *> asSet(const QList<T *> &objects)
{
    return QSet<T *>(objects.cbegin(), objects.cend());
}

// Reads the ObjectsChange carried as the first argument of the signal the spy caught at that
// position.
ObjectsChange changeAt(const QSignalSpy &spy, int position)
{
    return spy.at(position).at(0).value<ObjectsChange>();
}

// Two files in one folder, two languages, a group, two keys with texts; loaded and
// forgotten by the undo stack, as after opening a document.
struct Graph
{
    // Processing folds the building into one step, clearing the undo stack drops that step, and
    // saving marks the state as saved, so each test starts with no history and no unsaved changes.
    explicit Graph(StoreFixture &store)
    {
        ManagedObjectContext *context = store.main();
        directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("Resources"), context);
        en = Language::addLanguageWithName(QStringLiteral("en"), context);
        de = Language::addLanguageWithName(QStringLiteral("de"), context);
        directory->addLanguage(en);
        directory->addLanguage(de);
        file = File::addFileWithPath(QStringLiteral("Localizable.strings"), directory, context);
        other = File::addFileWithPath(QStringLiteral("Main.strings"), directory, context);
        file->addLanguage(en);
        file->addLanguage(de);
        // hello is placed in the Greetings group while bye has none, which later checks rely on
        // when bye's context is expected to be null.
        greetings = Context::addContextWithName(QStringLiteral("Greetings"), file, context);
        hello = Token::addTokenWithName(QStringLiteral("hello"), file, context);
        hello->setContext(greetings);
        bye = Token::addTokenWithName(QStringLiteral("bye"), file, context);
        helloEn = text(QStringLiteral("Hello"), hello, en, context);
        helloDe = text(QStringLiteral("Hallo"), hello, de, context);
        // bye gets only an English text, so tests can later add a German one or find bye's text
        // list emptied.
        byeEn = text(QStringLiteral("Bye"), bye, en, context);
        context->processPendingChanges();
        context->undoStack()->clear();
        context->save();
    }

    // Creates the text first and then sets its token and language, so the reverse lists on the key
    // and language are filled by the setters.
    static LocalizedString *text(const QString &value, Token *token, Language *language, ManagedObjectContext *context)
    {
        LocalizedString *string = LocalizedString::addLocalizedStringWithLocalizedString(value, context);
        string->setToken(token);
        string->setLanguage(language);
        return string;
    }

    LocalizedDirectory *directory;
    Language *en;
    Language *de;
    File *file;
    File *other;
    Context *greetings;
    Token *hello;
    Token *bye;
    LocalizedString *helloEn;
    LocalizedString *helloDe;
    LocalizedString *byeEn;
    // What a test's steps make.
    LocalizedString *made = nullptr;
    Token *madeKey = nullptr;
    Language *madeLanguage = nullptr;
};

using GraphChange = std::function<void(Graph &, ManagedObjectContext *)>;
using GraphCheck = std::function<bool(Graph &)>;

} // namespace

// Registers the std::function aliases as metatypes so that they can serve as QTest data columns.
Q_DECLARE_METATYPE(GraphChange)
Q_DECLARE_METATYPE(GraphCheck)

class TestObjectStore : public QObject
{
    Q_OBJECT

private slots:
    void settersKeepInversesInStep()
    {
        StoreFixture store;
        Graph graph(store);
        QCOMPARE(graph.file->tokens(), (QList<Token *> { graph.hello, graph.bye }));
        QCOMPARE(graph.greetings->tokens(), QList<Token *> { graph.hello });
        QCOMPARE(graph.greetings->file(), graph.file);
        QCOMPARE(graph.file->contexts(), QList<Context *> { graph.greetings });
        QCOMPARE(graph.hello->localizedStrings(), (QList<LocalizedString *> { graph.helloEn, graph.helloDe }));
        QCOMPARE(asSet(graph.en->files()), QSet<File *> { graph.file });
        QCOMPARE(asSet(graph.directory->files()), (QSet<File *> { graph.file, graph.other }));
        QCOMPARE(asSet(graph.de->localizedDirectories()), QSet<LocalizedDirectory *> { graph.directory });

        // Each call changes one end of a relationship; the checks below confirm that the other end
        // followed, either leaving the old owner's list or joining the new one.
        graph.bye->setFile(graph.other);
        graph.bye->setContext(graph.greetings);
        graph.helloDe->setToken(graph.bye);
        graph.other->setLocalizedDirectory(nullptr);
        graph.file->removeLanguage(graph.de);
        graph.directory->removeLanguage(graph.en);

        QCOMPARE(graph.file->tokens(), QList<Token *> { graph.hello });
        QCOMPARE(graph.other->tokens(), QList<Token *> { graph.bye });
        QCOMPARE(asSet(graph.greetings->tokens()), (QSet<Token *> { graph.hello, graph.bye }));
        QCOMPARE(graph.hello->localizedStrings(), QList<LocalizedString *> { graph.helloEn });
        // The moved German text comes after byeEn, so the to-many list gains it at the end.
        QCOMPARE(graph.bye->localizedStrings(), (QList<LocalizedString *> { graph.byeEn, graph.helloDe }));
        QCOMPARE(graph.directory->files(), QList<File *> { graph.file });
        // Removing de from the file also takes the file out of de's file list.
        QVERIFY(graph.de->files().isEmpty());
        QCOMPARE(graph.file->languages(), QList<Language *> { graph.en });
        QVERIFY(graph.en->localizedDirectories().isEmpty());
        QCOMPARE(graph.directory->languages(), QList<Language *> { graph.de });
    }

    void deleteRulesCascadeOrNullify()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();

        // Deleting a key cascades to its texts and takes it out of both its file's list and its
        // group's list, but leaves the other key's text alone.
        context->deleteObject(graph.hello);
        QVERIFY(graph.hello->isDeleted());
        QVERIFY(graph.helloEn->isDeleted());
        QVERIFY(graph.helloDe->isDeleted());
        QCOMPARE(graph.file->tokens(), QList<Token *> { graph.bye });
        QVERIFY(graph.greetings->tokens().isEmpty());
        QVERIFY(!graph.byeEn->isDeleted());

        graph.bye->setContext(graph.greetings);
        // Deleting a group only clears the context of the keys that pointed to it; the keys
        // themselves survive.
        context->deleteObject(graph.greetings);
        QCOMPARE(graph.bye->context(), nullptr);
        QVERIFY(!graph.bye->isDeleted());

        // Deleting a language cascades to its texts and removes it from the language lists of both
        // the file and the folder.
        context->deleteObject(graph.en);
        QVERIFY(graph.byeEn->isDeleted());
        QVERIFY(graph.bye->localizedStrings().isEmpty());
        QCOMPARE(graph.file->languages(), QList<Language *> { graph.de });
        QCOMPARE(graph.directory->languages(), QList<Language *> { graph.de });

        // Deleting the folder clears the folder of both files but keeps the files.
        context->deleteObject(graph.directory);
        QCOMPARE(graph.file->localizedDirectory(), nullptr);
        QCOMPARE(graph.other->localizedDirectory(), nullptr);

        // These objects are made after the earlier deletions so that deleting the file shows its
        // cascade reaching its keys, their texts and its groups, while the other file stays.
        Token *later = Token::addTokenWithName(QStringLiteral("later"), graph.file, context);
        LocalizedString *laterDe = Graph::text(QStringLiteral("Später"), later, graph.de, context);
        Context *group = Context::addContextWithName(QStringLiteral("Group"), graph.file, context);
        context->deleteObject(graph.file);
        QVERIFY(later->isDeleted());
        QVERIFY(laterDe->isDeleted());
        QVERIFY(group->isDeleted());
        QVERIFY(graph.de->files().isEmpty());
        QVERIFY(!graph.other->isDeleted());
    }

    // A user's import (outside performWithoutUndo) commits as one named undo step of the
    // main context, which takes all of it back and brings it again.
    void importSaveMergesOnceIntoMain()
    {
        StoreFixture store;
        Graph graph(store);
        QSignalSpy mainChanges(store.main(), &ManagedObjectContext::objectsDidChange);
        auto import = store.newImportContext();
        store.main()->setUndoActionName(QStringLiteral("Import Translations"));
        QSignalSpy saves(import.get(), &ManagedObjectContext::didSave);

        // The import gets the very same File object back, so the graph's objects are shared
        // between contexts rather than copied.
        File *file = graph.file->objectInContext<File>(import.get());
        Token *added = Token::addTokenWithName(QStringLiteral("added"), file, import.get());
        LocalizedString *addedEn = Graph::text(QStringLiteral("Added"), added, graph.en, import.get());
        // Made while the import is alive, this edit through a shared object counts as part of the
        // import: it shows up in the import's save as an update.
        graph.hello->setComments(QStringLiteral("Said on arrival"));
        import->deleteObject(graph.byeEn);
        // Visible to the import's own look-ups at once.
        QCOMPARE(Token::findTokenWithName(QStringLiteral("added"), file, import.get()), added);
        // Only the inserts appear here, in the order they were made; the update and the deletion
        // do not.
        QCOMPARE(import->insertedObjects(), (QList<ManagedObject *> { added, addedEn }));
        // Nothing reaches the main context before the import saves.
        QVERIFY(mainChanges.isEmpty());

        QVERIFY(import->hasChanges());
        QVERIFY(import->save());
        QVERIFY(!import->hasChanges());
        QCOMPARE(saves.size(), 1);
        // The import's save reaches main as exactly one batch naming the inserts, the update and
        // the deletion together.
        QCOMPARE(mainChanges.size(), 1);
        const ObjectsChange change = changeAt(mainChanges, 0);
        QCOMPARE(asSet(change.inserted), (QSet<ManagedObject *> { added, addedEn }));
        QCOMPARE(asSet(change.updated), QSet<ManagedObject *> { graph.hello });
        QCOMPARE(asSet(change.deleted), QSet<ManagedObject *> { graph.byeEn });

        import.reset();
        QCOMPARE(Token::findTokenWithName(QStringLiteral("added"), graph.file, store.main()), added);
        QCOMPARE(added->localizedStringForLanguage(graph.en)->localizedString(), QStringLiteral("Added"));
        QCOMPARE(graph.hello->comments(), QStringLiteral("Said on arrival"));
        QVERIFY(graph.bye->localizedStrings().isEmpty());
        UndoStack *history = store.main()->undoStack();
        // The merged save becomes a single step carrying the name that was set on main before the
        // save.
        QCOMPARE(history->count(), 1);
        QCOMPARE(history->undoText(), QStringLiteral("Import Translations"));
        // Merging leaves main with unsaved changes, because the import's save does not save main's
        // state.
        QVERIFY(store.main()->hasChanges());
        QVERIFY(!history->isClean());

        // Undoing that single step returns the stack to its clean state from Graph, and the
        // restored byeEn is announced as an insertion in the second batch.
        history->undo();
        QVERIFY(history->isClean());
        QVERIFY(!Token::findTokenWithName(QStringLiteral("added"), graph.file, store.main()));
        QCOMPARE(graph.hello->comments(), QString());
        QCOMPARE(graph.bye->localizedStrings(), QList<LocalizedString *> { graph.byeEn });
        QCOMPARE(changeAt(mainChanges, 1).inserted, QList<ManagedObject *> { graph.byeEn });
        history->redo();
        QCOMPARE(Token::findTokenWithName(QStringLiteral("added"), graph.file, store.main()), added);
        QVERIFY(graph.bye->localizedStrings().isEmpty());
    }

    // Loading and reloading commit imports inside performWithoutUndo: no step, and the
    // graph still matches the files.
    void importWithoutUndoIsNoStep()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        // The import made and saved inside performWithoutUndo is merged into main without becoming
        // an undo step, and the stack stays clean.
        context->performWithoutUndo([&] {
            auto import = store.newImportContext();
            graph.hello->setComments(QStringLiteral("Read from disk"));
            QVERIFY(import->save());
        });
        QCOMPARE(context->undoStack()->count(), 0);
        QVERIFY(context->undoStack()->isClean());
        QCOMPARE(graph.hello->comments(), QStringLiteral("Read from disk"));
    }

    // A load fills the store while its announcements are held: nothing is announced
    // until the release, which names each object once, and no undo step is made.
    void heldAnnouncementsComeAsOneChangeOnRelease_data()
    {
        QTest::addColumn<int>("closedAhead");
        QTest::addColumn<int>("objectsPerPart");
        QTest::newRow("released at once") << 0 << 1;
        QTest::newRow("closed ahead, one part") << 1 << 3;
        QTest::newRow("closed ahead, one object a part") << 1 << 1;
    }

    // While announcements are held, imports, direct edits and even a save of main go ahead, but
    // neither objectsDidChange nor hasChangesChanged is emitted.
    void heldAnnouncementsComeAsOneChangeOnRelease()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        QSignalSpy changes(context, &ManagedObjectContext::objectsDidChange);
        QSignalSpy hasChanges(context, &ManagedObjectContext::hasChangesChanged);
        context->holdAnnouncements();

        auto first = store.newImportContext();
        Token *added = Token::addTokenWithName(QStringLiteral("added"), graph.file, first.get());
        Token *dropped = Token::addTokenWithName(QStringLiteral("dropped"), graph.file, first.get());
        graph.hello->setComments(QStringLiteral("Read from disk"));
        QVERIFY(first->save());
        first.reset();
        auto second = store.newImportContext();
        // added already exists in the store after the first save, so this update belongs to the
        // second import.
        added->setComments(QStringLiteral("Second language"));
        // dropped was inserted by the first import and is deleted here, so its insertion and
        // deletion cancel out and it is never announced.
        second->deleteObject(dropped);
        QVERIFY(second->save());
        second.reset();
        Token *direct = Token::addTokenWithName(QStringLiteral("direct"), graph.file, context);
        auto third = store.newImportContext();
        Token *deletedByMain = Token::addTokenWithName(QStringLiteral("deleted by main"), graph.file, third.get());
        QVERIFY(third->save());
        third.reset();
        // Inserted by the third import and deleted by main while announcements are held, so like
        // dropped it appears in neither list.
        context->deleteObject(deletedByMain);
        // Validation marks tokens old and new.
        added->setVisible(false);
        // bye's visibility change is display state only; added is already being announced as an
        // insertion, so it appears only once, in inserted.
        graph.bye->setVisible(false);
        context->processPendingChanges();
        // Saving while announcements are held still emits nothing.
        QVERIFY(context->save());
        QVERIFY(changes.isEmpty());
        QVERIFY(hasChanges.isEmpty());

        QFETCH(int, closedAhead);
        QFETCH(int, objectsPerPart);
        // Closing the held batch before releasing lets the release split it into parts of
        // objectsPerPart objects; without closing, it comes out as a single change.
        if (closedAhead)
            context->closeHeldBatch();
        int parts = 0;
        while (context->releaseAnnouncements(objectsPerPart))
            ++parts;
        // Four objects to announce: each part but the last leaves the loop running.
        const int announcements = closedAhead ? (4 + objectsPerPart - 1) / objectsPerPart : 1;
        // releaseAnnouncements returns true while more parts remain, so the loop counts every part
        // except the last.
        QCOMPARE(parts, announcements - 1);
        QVERIFY(!context->holdsAnnouncements());
        ObjectsChange change;
        // The caught batches are merged so that the checks hold however the release split them.
        for (int index = 0; index < changes.size(); ++index) {
            change.inserted.append(changeAt(changes, index).inserted);
            change.updated.append(changeAt(changes, index).updated);
            change.deleted.append(changeAt(changes, index).deleted);
            change.displayChanged.append(changeAt(changes, index).displayChanged);
        }
        QCOMPARE(changes.size(), announcements);
        QCOMPARE(change.inserted.size(), 2);
        QCOMPARE(asSet(change.inserted), (QSet<ManagedObject *> { added, direct }));
        QCOMPARE(change.updated, QList<ManagedObject *> { graph.hello });
        QVERIFY(change.deleted.isEmpty());
        QCOMPARE(change.displayChanged, QList<ManagedObject *> { graph.bye });
        changes.clear();
        // Nothing done while announcements were held became an undo step.
        QCOMPARE(context->undoStack()->count(), 0);
        QCOMPARE(added->comments(), QStringLiteral("Second language"));

        // Announcing works as before once released.
        graph.bye->setComments(QStringLiteral("Edited"));
        context->processPendingChanges();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(context->undoStack()->count(), 1);
    }

    void importDroppedUnsavedLeavesNoTrace()
    {
        StoreFixture store;
        Graph graph(store);
        // Counts the attached keys, texts and groups before the import, so that afterwards it can
        // show that discarded insertions were detached again.
        const int objectCount = [&] {
            int count = 0;
            for (const QString &entity : { Token::EntityName, LocalizedString::EntityName, Context::EntityName })
                count += int(store.coordinator.attachedObjectsOfEntity(entity).size());
            return count;
        }();
        QSignalSpy mainChanges(store.main(), &ManagedObjectContext::objectsDidChange);
        {
            // The import is destroyed at the end of this block without saving, so every edit made
            // while it was alive, including those made through shared objects, must be undone.
            auto import = store.newImportContext();
            Token *added = Token::addTokenWithName(QStringLiteral("added"), graph.file, import.get());
            Graph::text(QStringLiteral("Added"), added, graph.en, import.get());
            // Renaming right after inserting means the name table must forget both names it held
            // for that object.
            added->setName(QStringLiteral("renamed"));
            Context *group = Context::addContextWithName(QStringLiteral("New group"), graph.file, import.get());
            graph.bye->setContext(group);
            graph.hello->setName(QStringLiteral("hi"));
            graph.hello->setIndex(7);
            graph.helloEn->setLocalizedString(QStringLiteral("Hi"));
            graph.helloDe->setToken(graph.bye);
            graph.other->setLocalizedDirectory(nullptr);
            graph.file->removeLanguage(graph.de);
            import->deleteObject(graph.greetings);
            import->deleteObject(graph.bye);
            QVERIFY(import->hasChanges());
        }
        QVERIFY(mainChanges.isEmpty());
        QCOMPARE(graph.hello->name(), QStringLiteral("hello"));
        // setIndex(7) was undone, bringing the index back to the value it had after Graph.
        QCOMPARE(graph.hello->index(), 1);
        QCOMPARE(graph.helloEn->localizedString(), QStringLiteral("Hello"));
        QCOMPARE(graph.hello->localizedStrings(), (QList<LocalizedString *> { graph.helloEn, graph.helloDe }));
        QCOMPARE(graph.hello->context(), graph.greetings);
        QVERIFY(!graph.greetings->isDeleted());
        QCOMPARE(graph.greetings->tokens(), QList<Token *> { graph.hello });
        QVERIFY(!graph.bye->isDeleted() && !graph.byeEn->isDeleted());
        // bye had no group in Graph, so moving it into the discarded new group must be reversed to
        // null.
        QCOMPARE(graph.bye->context(), nullptr);
        QCOMPARE(graph.bye->localizedStrings(), QList<LocalizedString *> { graph.byeEn });
        QCOMPARE(asSet(graph.file->tokens()), (QSet<Token *> { graph.hello, graph.bye }));
        QCOMPARE(graph.other->localizedDirectory(), graph.directory);
        QCOMPARE(asSet(graph.file->languages()), (QSet<Language *> { graph.en, graph.de }));
        QCOMPARE(asSet(graph.de->files()), QSet<File *> { graph.file });
        // The indexes forgot the inserts and renames and know the restored objects again.
        for (const QString &name : { QStringLiteral("added"), QStringLiteral("renamed"), QStringLiteral("hi") })
            QCOMPARE(Token::findTokenWithName(name, graph.file, store.main()), nullptr);
        QCOMPARE(Token::findTokenWithName(QStringLiteral("hello"), graph.file, store.main()), graph.hello);
        QCOMPARE(Token::findTokenWithName(QStringLiteral("bye"), graph.file, store.main()), graph.bye);
        QCOMPARE(Context::findContextWithName(QStringLiteral("New group"), graph.file, store.main()), nullptr);
        QCOMPARE(Context::findContextWithName(QStringLiteral("Greetings"), graph.file, store.main()), graph.greetings);
        QCOMPARE(File::findFileWithPath(QStringLiteral("Main.strings"), graph.directory, store.main()), graph.other);
        int count = 0;
        for (const QString &entity : { Token::EntityName, LocalizedString::EntityName, Context::EntityName })
            count += int(store.coordinator.attachedObjectsOfEntity(entity).size());
        // Equal counts show that the discarded insertions did not stay attached to the
        // coordinator.
        QCOMPARE(count, objectCount);
        QVERIFY(!store.main()->hasChanges());
    }

    // rollback drops the import's pending edits but leaves the context in place, so a later edit
    // can still be saved through it.
    void rollbackKeepsTheImportContextUsable()
    {
        StoreFixture store;
        Graph graph(store);
        auto import = store.newImportContext();
        graph.hello->setComments(QStringLiteral("dropped"));
        import->rollback();
        QVERIFY(!import->hasChanges());
        QVERIFY(graph.hello->comments().isEmpty());
        graph.hello->setComments(QStringLiteral("kept"));
        QVERIFY(import->save());
        import.reset();
        QCOMPARE(graph.hello->comments(), QStringLiteral("kept"));
    }

    // objectInContext and objectWithID return the identical object in either context over one
    // coordinator.
    void objectInContextIsTheSameObject()
    {
        StoreFixture store;
        Graph graph(store);
        auto import = store.newImportContext();
        QCOMPARE(graph.file->objectInContext<File>(import.get()), graph.file);
        QCOMPARE(graph.en->objectInContext<Language>(store.main()), graph.en);
        QCOMPARE(store.main()->existingObjectWithID(graph.hello->objectID()), graph.hello);
        QCOMPARE(import->objectWithID(graph.hello->objectID()), graph.hello);

        const ObjectID id = graph.hello->objectID();
        import->deleteObject(graph.hello);
        Error error;
        // After an unsaved deletion in the import, main can no longer look the object up, and the
        // failure comes with main's error domain.
        QCOMPARE(store.main()->existingObjectWithID(id, &error), nullptr);
        QCOMPARE(error.domain(), ManagedObjectContext::ErrorDomain);
        // ignoreMessage has to come before the call that logs, and it must match the whole warning
        // text including the object id.
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("WARNING: XRManagedObject - objectInContext: %1 not found in "
                                      "other context")
                           .arg(id.toString())));
        QCOMPARE(graph.hello->objectInContext<Token>(store.main()), nullptr);

        StoreFixture elsewhere;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("objectInContext: .* not found in other context"));
        // A context over a different coordinator does not know the object at all and logs the same
        // kind of warning.
        QCOMPARE(graph.file->objectInContext<File>(elsewhere.main()), nullptr);
    }

    // The fetch templates are answered from ProjectIndex tables attached to the coordinator, which
    // have to follow every rename, move, deletion and undo.
    void fetchTemplatesFollowTheIndexes()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        const ProjectIndex *index = ProjectIndex::of(&store.coordinator);
        QVERIFY(index);

        QCOMPARE(File::findFileWithPath(QStringLiteral("Localizable.strings"), context), graph.file);
        QCOMPARE(File::findFileWithPath(QStringLiteral("Main.strings"), graph.directory, context), graph.other);
        QCOMPARE(Context::findContextWithName(QStringLiteral("Greetings"), graph.file, context), graph.greetings);
        QCOMPARE(Token::findTokenWithName(QStringLiteral("bye"), graph.file, context), graph.bye);
        QCOMPARE(Language::findLanguagesInContext(context), (QList<Language *> { graph.en, graph.de }));
        QCOMPARE(Language::findLanguageWithName(QStringLiteral("de"), context), graph.de);
        QCOMPARE(LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QStringLiteral("Resources"), context),
            graph.directory);

        // Each of these renames or moves must shift the object's entry in the tables, so the old
        // names stop matching and the new ones start.
        graph.file->setPath(QStringLiteral("Other.strings"));
        graph.other->setLocalizedDirectory(nullptr);
        graph.greetings->setName(QStringLiteral("Welcome"));
        graph.bye->setFile(graph.other);
        graph.de->setName(QStringLiteral("German"));
        graph.directory->setRelativePath(QStringLiteral("App/Resources"));
        QCOMPARE(File::findFileWithPath(QStringLiteral("Localizable.strings"), context), nullptr);
        QCOMPARE(File::findFileWithPath(QStringLiteral("Other.strings"), graph.directory, context), graph.file);
        QCOMPARE(File::findFileWithPath(QStringLiteral("Main.strings"), graph.directory, context), nullptr);
        QCOMPARE(Context::findContextWithName(QStringLiteral("Welcome"), graph.file, context), graph.greetings);
        // bye moved to the other file, so a search in its old file finds nothing.
        QCOMPARE(Token::findTokenWithName(QStringLiteral("bye"), graph.file, context), nullptr);
        QCOMPARE(Token::findTokenWithName(QStringLiteral("bye"), graph.other, context), graph.bye);
        QCOMPARE(Language::findLanguageWithName(QStringLiteral("de"), context), nullptr);
        QCOMPARE(Language::findLanguageWithName(QStringLiteral("German"), context), graph.de);
        QCOMPARE(LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QStringLiteral("App/Resources"), context),
            graph.directory);
        // The answers come from the tables, which hold exactly the live objects.
        QCOMPARE(index->filesByPath.values(QStringLiteral("Other.strings")), QList<File *> { graph.file });
        // Renaming de leaves two entries, not three: the old name's entry is replaced rather than
        // kept.
        QCOMPARE(index->languagesByName.size(), 2);
        QCOMPARE(graph.other->tokensWithName(QStringLiteral("bye")), QList<Token *> { graph.bye });

        context->deleteObject(graph.de);
        context->deleteObject(graph.other);
        QCOMPARE(Language::findLanguagesInContext(context), QList<Language *> { graph.en });
        QCOMPARE(File::findAllFilesInContext(context), QList<File *> { graph.file });
        // With other deleted, both file tables are down to a single entry.
        QCOMPARE(index->filesByPath.size(), 1);
        QCOMPARE(index->filesByDirectoryAndPath.size(), 1);

        // Undo brings the deleted objects and the old names back into the tables.
        context->processPendingChanges();
        context->undoStack()->undo();
        QCOMPARE(Language::findLanguageWithName(QStringLiteral("de"), context), graph.de);
        QCOMPARE(Token::findTokenWithName(QStringLiteral("bye"), graph.file, context), graph.bye);
        QCOMPARE(File::findFileWithPath(QStringLiteral("Main.strings"), graph.directory, context), graph.other);
        QCOMPARE(index->filesByPath.size(), 2);
    }

    // Keys sharing a name are listed in the order they were created, while the single-key lookup
    // returns the newest.
    void duplicateNamesAnswerInCreationOrder()
    {
        StoreFixture store;
        Graph graph(store);
        Token *second = Token::addTokenWithName(QStringLiteral("hello"), graph.file, store.main());
        QCOMPARE(Token::findTokensWithName(QStringLiteral("hello"), graph.file, store.main()),
            (QList<Token *> { graph.hello, second }));
        QCOMPARE(Token::findTokenWithName(QStringLiteral("hello"), graph.file, store.main()), second);

        // The readers' group for a comment: the first of the file's, not the newest.
        Context *later = Context::addContextWithName(QStringLiteral("Greetings"), graph.file, store.main());
        QCOMPARE(graph.file->contextsWithName(QStringLiteral("Greetings")).size(), 2);
        // firstContextWithName gives the file's earliest group of that name; renaming that group
        // makes the later one the first.
        QCOMPARE(graph.file->firstContextWithName(QStringLiteral("Greetings")), graph.greetings);
        graph.greetings->setName(QStringLiteral("Welcome"));
        QCOMPARE(graph.file->firstContextWithName(QStringLiteral("Greetings")), later);
        QCOMPARE(graph.file->firstContextWithName(QStringLiteral("Farewells")), nullptr);
    }

    void fetchFailuresGiveErrors()
    {
        StoreFixture store;
        Error error;
        // An unknown entity name yields an empty result together with UnknownEntityError.
        QVERIFY(store.main()->executeFetchRequest(FetchRequest(QStringLiteral("Nothing")), &error).isEmpty());
        QCOMPARE(error.code(), int(ManagedObjectContext::ErrorCode::UnknownEntityError));
        // An unknown template name still yields a request; the error only appears when that
        // request is executed.
        FetchRequest request = store.coordinator.managedObjectModel()->fetchRequestFromTemplateWithName(
            QStringLiteral("noSuchTemplate"), {});
        request.setEntityName(Token::EntityName);
        QVERIFY(store.main()->executeFetchRequest(request, &error).isEmpty());
        QCOMPARE(error.code(), int(ManagedObjectContext::ErrorCode::UnknownTemplateError));

        PersistentStoreCoordinator storeless(ProjectModel::managedObjectModel());
        ManagedObjectContext context(&storeless);
        Language::addLanguageWithName(QStringLiteral("en"), &context);
        // With no store, the language just inserted cannot be fetched and the save fails with
        // NoCoordinatorError.
        QCOMPARE(Language::findLanguageWithName(QStringLiteral("en"), &context), nullptr);
        QVERIFY(!context.save(&error));
        QCOMPARE(error.code(), int(ManagedObjectContext::ErrorCode::NoCoordinatorError));
        QVERIFY(storeless.addInMemoryStore());
        // A second in-memory store is refused, and the error carries the coordinator's domain.
        QVERIFY(!storeless.addInMemoryStore(&error));
        QCOMPARE(error.domain(), PersistentStoreCoordinator::ErrorDomain);
    }

    void oneUserEditIsOneUndoStep()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        QSignalSpy changes(context, &ManagedObjectContext::objectsDidChange);

        // Several edits made before one processPendingChanges become a single step and a single
        // batch.
        graph.helloDe->setLocalizedString(QStringLiteral("Servus"));
        graph.hello->setComments(QStringLiteral("Greeting"));
        LocalizedString *byeDe = Graph::text(QStringLiteral("Tschüss"), graph.bye, graph.de, context);
        context->deleteObject(graph.greetings);
        context->processPendingChanges();

        QCOMPARE(context->undoStack()->count(), 1);
        QCOMPARE(changes.size(), 1);
        ObjectsChange change = changeAt(changes, 0);
        QCOMPARE(asSet(change.inserted), QSet<ManagedObject *> { byeDe });
        QCOMPARE(asSet(change.updated), (QSet<ManagedObject *> { graph.helloDe, graph.hello }));
        QCOMPARE(asSet(change.deleted), QSet<ManagedObject *> { graph.greetings });

        context->undoStack()->undo();
        QCOMPARE(changes.size(), 2);
        change = changeAt(changes, 1);
        // Undo announces the reverse batch: the deleted group comes back as an insertion, the new
        // text goes as a deletion, and the changed objects are updated again.
        QCOMPARE(asSet(change.inserted), QSet<ManagedObject *> { graph.greetings });
        QCOMPARE(asSet(change.deleted), QSet<ManagedObject *> { byeDe });
        QCOMPARE(asSet(change.updated), (QSet<ManagedObject *> { graph.helloDe, graph.hello }));
        QCOMPARE(graph.helloDe->localizedString(), QStringLiteral("Hallo"));
        QVERIFY(graph.hello->comments().isEmpty());
        QCOMPARE(graph.bye->localizedStrings(), QList<LocalizedString *> { graph.byeEn });
        QVERIFY(!graph.greetings->isDeleted());
        // Undo also restores hello's link to its group, which the deletion had cleared.
        QCOMPARE(graph.hello->context(), graph.greetings);
        QCOMPARE(graph.greetings->tokens(), QList<Token *> { graph.hello });

        context->undoStack()->redo();
        QCOMPARE(changes.size(), 3);
        QCOMPARE(graph.helloDe->localizedString(), QStringLiteral("Servus"));
        QCOMPARE(graph.hello->comments(), QStringLiteral("Greeting"));
        QCOMPARE(graph.bye->localizedStringForLanguage(graph.de), byeDe);
        QVERIFY(graph.greetings->isDeleted());
        // Redo deletes the group again, clears hello's link and removes the group from the name
        // table.
        QCOMPARE(graph.hello->context(), nullptr);
        QCOMPARE(Context::findContextWithName(QStringLiteral("Greetings"), graph.file, context), nullptr);

        // Loading forgets the history (and frees what only the history held).
        context->undoStack()->clear();
        QCOMPARE(context->undoStack()->count(), 0);
        QVERIFY(!context->undoStack()->canUndo());
    }

    void processPendingChangesWithoutChangesMakesNoStep()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        QSignalSpy changes(context, &ManagedObjectContext::objectsDidChange);
        context->processPendingChanges();
        // Setting a name to its current value counts as no change: no step, no batch, and no
        // unsaved state.
        graph.hello->setName(QStringLiteral("hello"));
        context->processPendingChanges();
        QCOMPARE(context->undoStack()->count(), 0);
        QVERIFY(changes.isEmpty());
        QVERIFY(!context->hasChanges());
    }

    void hasChangesFollowsEditsAndSaves()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        QSignalSpy reports(context, &ManagedObjectContext::hasChangesChanged);
        QVERIFY(!context->hasChanges());

        // hasChangesChanged fires only on a change of state: true at the first edit, not again
        // when processing, and false at the save.
        graph.bye->setComments(QStringLiteral("Said on leaving"));
        QVERIFY(context->hasChanges());
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.at(0).at(0).toBool(), true);
        context->processPendingChanges();
        QVERIFY(context->hasChanges());
        QVERIFY(context->save());
        QVERIFY(!context->hasChanges());
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.at(1).at(0).toBool(), false);

        // Undoing a step after the save leaves the store changed again compared with what was
        // saved.
        context->undoStack()->undo();
        QVERIFY(context->hasChanges());
        QCOMPARE(graph.bye->comments(), QString());
    }

    // Objects deleted for good are freed: a history with a step that refers to one is
    // cleared and says so, any other history is kept; unsaved stays unsaved.
    void deletionsForGoodEndOnlyAHistoryThatReachesThem_data()
    {
        QTest::addColumn<bool>("withoutUndo");
        QTest::addColumn<bool>("reached");
        QTest::newRow("import, text of a step") << false << true;
        QTest::newRow("import, other text") << false << false;
        QTest::newRow("without undo, text of a step") << true << true;
        QTest::newRow("without undo, other text") << true << false;
    }

    void deletionsForGoodEndOnlyAHistoryThatReachesThem()
    {
        QFETCH(bool, withoutUndo);
        QFETCH(bool, reached);
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        QSignalSpy cleared(context, &ManagedObjectContext::undoHistoryCleared);
        // This becomes the single step whose restoring would write to byeEn.
        graph.byeEn->setLocalizedString(QStringLiteral("Goodbye"));
        context->processPendingChanges();
        QCOMPARE(context->undoStack()->count(), 1);

        // Imports without undo, as reloading commits them.
        context->performWithoutUndo([&] {
            auto updates = store.newImportContext();
            graph.hello->setComments(QStringLiteral("only an update"));
            QVERIFY(updates->save());
        });
        // An update-only import without undo adds no step and leaves the existing step in place.
        QCOMPARE(context->undoStack()->count(), 1);

        // The step changed byeEn: undoing it must not reach a freed text.
        LocalizedString *deleted = reached ? graph.byeEn : graph.helloDe;
        context->performWithoutUndo(
            [&] {
                if (withoutUndo) {
                    context->deleteObject(deleted);
                } else {
                    auto deletions = store.newImportContext();
                    deletions->deleteObject(deleted);
                    QVERIFY(deletions->save());
                }
            },
            ManagedObjectContext::ChangesWithoutUndo::AreUnsaved);

        QCOMPARE(context->undoStack()->count(), reached ? 0 : 1);
        QCOMPARE(cleared.size(), reached ? 1 : 0);
        QVERIFY(!context->undoStack()->isClean());
        if (!reached) {
            // The kept step still undoes correctly, bringing byeEn back to its text from Graph.
            context->undoStack()->undo();
            QCOMPARE(graph.byeEn->localizedString(), QStringLiteral("Bye"));
        }
    }

    // Values a save took from disk for good: undo and redo of the steps before leave
    // them, and take back the rest of those steps as usual.
    void valuesBeyondUndoStayThroughUndoAndRedo()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        graph.helloDe->setLocalizedString(QStringLiteral("Servus"));
        graph.byeEn->setLocalizedString(QStringLiteral("Ciao"));
        graph.hello->setCommentForLanguage(graph.de, QStringLiteral("Gruß"));
        // Two steps: the first changes helloDe, byeEn and hello's German comment; the second
        // changes hello's comments.
        context->processPendingChanges();
        graph.hello->setComments(QStringLiteral("Mine"));
        context->processPendingChanges();
        QSignalSpy cleared(context, &ManagedObjectContext::undoHistoryCleared);

        // The work overwrites values that the first step changed; undoing and redoing must leave
        // those values alone while still handling the step's other changes.
        context->performBeyondUndo([&] {
            graph.helloDe->setLocalizedString(QStringLiteral("Theirs"));
            graph.hello->setCommentForLanguage(graph.de, QStringLiteral("Their comment"));
        });

        QCOMPARE(context->undoStack()->count(), 2);
        context->undoStack()->undo();
        context->undoStack()->undo();
        QCOMPARE(graph.helloDe->localizedString(), QStringLiteral("Theirs"));
        QCOMPARE(graph.hello->commentForLanguage(graph.de), QStringLiteral("Their comment"));
        QCOMPARE(graph.hello->comments(), QString());
        // byeEn was not touched by the work, so undo takes it back as usual.
        QCOMPARE(graph.byeEn->localizedString(), QStringLiteral("Bye"));
        context->undoStack()->redo();
        context->undoStack()->redo();
        QCOMPARE(graph.helloDe->localizedString(), QStringLiteral("Theirs"));
        QCOMPARE(graph.hello->commentForLanguage(graph.de), QStringLiteral("Their comment"));
        // The second step's setComments value reads back through commentForLanguage(en) after
        // redo.
        QCOMPARE(graph.hello->commentForLanguage(graph.en), QStringLiteral("Mine"));
        QCOMPARE(graph.byeEn->localizedString(), QStringLiteral("Ciao"));
        QCOMPARE(cleared.size(), 0);
    }

    // Work beyond undo keeps a history whose steps leave what it did as it is; a step
    // that brings in or takes out what the work changed or hung a new object on, refers
    // to what it deleted, or brings in a second text of a key in one language, ends the
    // history instead.
    void workBeyondUndoEndsOnlyAHistoryThatCannotKeepIt_data()
    {
        QTest::addColumn<GraphChange>("step");
        QTest::addColumn<GraphChange>("work");
        QTest::addColumn<bool>("kept");
        // What the work left, whichever of the steps are undone.
        QTest::addColumn<GraphCheck>("workStays");

        // The kept rows use this step so that undo and redo visibly change helloEn, which the test
        // checks alongside workStays.
        const GraphChange editHello
            = [](Graph &g, ManagedObjectContext *) { g.helloEn->setLocalizedString(QStringLiteral("Hi")); };
        // Used by the rows where the history ends; the test returns before calling it.
        const auto none = [](Graph &) { return true; };
        // In these five rows the work touches something that a step created, changed or deleted,
        // so the history cannot be kept.
        QTest::newRow("a step added the text whose value the work changes")
            << GraphChange([](Graph &g, ManagedObjectContext *context) {
                   g.made = Graph::text(QStringLiteral("Tschüss"), g.bye, g.de, context);
               })
            << GraphChange([](Graph &g, ManagedObjectContext *) { g.made->setLocalizedString(QStringLiteral("Ade")); })
            << false << GraphCheck(none);
        QTest::newRow("the work deletes a text that a step changed")
            << GraphChange(
                   [](Graph &g, ManagedObjectContext *) { g.byeEn->setLocalizedString(QStringLiteral("Ciao")); })
            << GraphChange([](Graph &g, ManagedObjectContext *context) { context->deleteObject(g.byeEn); }) << false
            << GraphCheck(none);
        QTest::newRow("the work adds a text to a key that a step added") << GraphChange(
            [](Graph &g, ManagedObjectContext *context) {
                g.madeKey = Token::addTokenWithName(QStringLiteral("new"), g.file, context);
            }) << GraphChange([](Graph &g, ManagedObjectContext *context) {
            Graph::text(QStringLiteral("Neu"), g.madeKey, g.de, context);
        }) << false << GraphCheck(none);
        QTest::newRow("the work adds a text in a language that a step added") << GraphChange(
            [](Graph &g, ManagedObjectContext *context) {
                g.madeLanguage = Language::addLanguageWithName(QStringLiteral("fr"), context);
            }) << GraphChange([](Graph &g, ManagedObjectContext *context) {
            Graph::text(QStringLiteral("Salut"), g.hello, g.madeLanguage, context);
        }) << false << GraphCheck(none);
        QTest::newRow("the work adds a text of a key in a language that a step took out")
            << GraphChange([](Graph &g, ManagedObjectContext *context) { context->deleteObject(g.helloDe); })
            << GraphChange([](Graph &g, ManagedObjectContext *context) {
                   Graph::text(QStringLiteral("Servus"), g.hello, g.de, context);
               })
            << false << GraphCheck(none);

        // In the kept rows, the work touches nothing that the single step refers to.
        QTest::newRow("the work deletes a text that no step refers to")
            << editHello
            << GraphChange([](Graph &g, ManagedObjectContext *context) { context->deleteObject(g.helloDe); })
            << true
            // The deleted text is gone for good: only the key can be asked.
            << GraphCheck([](Graph &g) { return !g.hello->localizedStringForLanguage(g.de); });
        QTest::newRow("the work adds a text and a key; a step changed another text")
            << editHello << GraphChange([](Graph &g, ManagedObjectContext *context) {
                   Graph::text(QStringLiteral("Tschüss"), g.bye, g.de, context);
                   Graph::text(QStringLiteral("Neu"), Token::addTokenWithName(QStringLiteral("new"), g.file, context),
                       g.de, context);
               })
            << true << GraphCheck([](Graph &g) {
                   const Token *added
                       = Token::findTokenWithName(QStringLiteral("new"), g.file, g.file->managedObjectContext());
                   return g.bye->localizedStringForLanguage(g.de)->localizedString() == QStringLiteral("Tschüss")
                       && added && added->localizedStringForLanguage(g.de)->localizedString() == QStringLiteral("Neu");
               });
    }

    void workBeyondUndoEndsOnlyAHistoryThatCannotKeepIt()
    {
        QFETCH(GraphChange, step);
        QFETCH(GraphChange, work);
        QFETCH(bool, kept);
        QFETCH(GraphCheck, workStays);
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        // The step is processed into the only entry on the stack, and the spy is created after
        // that, so it counts only a clearing caused by the work.
        step(graph, context);
        context->processPendingChanges();
        QSignalSpy cleared(context, &ManagedObjectContext::undoHistoryCleared);

        context->performBeyondUndo([&] { work(graph, context); });

        QCOMPARE(context->undoStack()->count(), kept ? 1 : 0);
        QCOMPARE(cleared.size(), kept ? 0 : 1);
        if (!kept)
            return;
        // workStays is checked before undo, after undo and after redo, so the work must survive
        // both directions.
        QVERIFY(workStays(graph));
        context->undoStack()->undo();
        QCOMPARE(graph.helloEn->localizedString(), QStringLiteral("Hello"));
        QVERIFY(workStays(graph));
        context->undoStack()->redo();
        QCOMPARE(graph.helloEn->localizedString(), QStringLiteral("Hi"));
        QVERIFY(workStays(graph));
    }

    // Loading and reloading: announced like edits, but no undo step; the pending edit
    // before them is a step of its own.
    void changesWithoutUndoAreAnnouncedButLeaveNoStep()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        QSignalSpy changes(context, &ManagedObjectContext::objectsDidChange);
        // This edit is still pending when performWithoutUndo starts; it becomes a step and a batch
        // of its own before the work runs.
        graph.helloEn->setLocalizedString(QStringLiteral("Hi"));

        context->performWithoutUndo([&] {
            context->deleteObject(graph.bye);
            Token::addTokenWithName(QStringLiteral("new"), graph.other, context);
        });

        QCOMPARE(context->undoStack()->count(), 1);
        // Two batches: the pending edit first, then the work without undo.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changeAt(changes, 0).updated, QList<ManagedObject *> { graph.helloEn });
        const ObjectsChange reload = changeAt(changes, 1);
        QCOMPARE(reload.inserted.size(), 1);
        QVERIFY(asSet(reload.deleted).contains(graph.bye));
        // Undo takes back only the edit: the new key stays and bye stays deleted.
        context->undoStack()->undo();
        QCOMPARE(graph.helloEn->localizedString(), QStringLiteral("Hello"));
        QVERIFY(Token::findTokenWithName(QStringLiteral("new"), graph.other, context));
        QVERIFY(!Token::findTokenWithName(QStringLiteral("bye"), graph.file, context));
    }

    // The Edit menu's text: the name set before processing goes with that step only.
    void undoStepsCarryTheirName()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        // The name set before processing labels only the step that this processing creates.
        context->setUndoActionName(QStringLiteral("Edit Translation"));
        graph.helloEn->setLocalizedString(QStringLiteral("Hi"));
        context->processPendingChanges();
        graph.bye->setComments(QStringLiteral("unnamed"));
        context->processPendingChanges();

        QCOMPARE(context->undoStack()->text(0), QStringLiteral("Edit Translation"));
        // The second step was processed without a name being set, so its text is empty.
        QCOMPARE(context->undoStack()->text(1), QString());
        context->undoStack()->undo();
        QCOMPARE(context->undoStack()->undoText(), QStringLiteral("Edit Translation"));
    }

    // Display state (visibility, warnings, language columns) is announced in the next
    // batch, once per object, and is neither an undo step nor an edit.
    void displayChangesAreAnnouncedWithoutUndo()
    {
        StoreFixture store;
        Graph graph(store);
        ManagedObjectContext *context = store.main();
        QSignalSpy changes(context, &ManagedObjectContext::objectsDidChange);

        // Visibility, warning and message setters and the language column setters are display
        // state; only the two text setters make updates.
        graph.hello->setVisible(false);
        graph.hello->setWarningImage(QStringLiteral("warning"));
        graph.bye->setMessage(QStringLiteral("Missing"));
        graph.bye->setHasMissingTranslations(true);
        graph.de->setLanguageVisible(false);
        graph.en->setLanguageSortIndex(3);
        graph.helloEn->setLocalizedString(QStringLiteral("Hi"));
        graph.byeEn->setLocalizedString(QStringLiteral("Ciao"));
        graph.byeEn->token()->setVisible(true);
        context->processPendingChanges();

        QCOMPARE(changes.size(), 1);
        const ObjectsChange change = changeAt(changes, 0);
        // Each object with display changes is listed once even when several of its display setters
        // ran.
        QCOMPARE(asSet(change.displayChanged), (QSet<ManagedObject *> { graph.hello, graph.bye, graph.de, graph.en }));
        QCOMPARE(asSet(change.updated), (QSet<ManagedObject *> { graph.helloEn, graph.byeEn }));
        // Only the text edits made a step; the display changes did not.
        QCOMPARE(context->undoStack()->count(), 1);

        // Setting hello visible twice is announced once, and setting the missing-translation flag
        // to its current value is not announced at all.
        graph.hello->setVisible(true);
        graph.hello->setVisible(true);
        graph.bye->setHasMissingTranslations(true);
        context->processPendingChanges();
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changeAt(changes, 1).displayChanged, QList<ManagedObject *> { graph.hello });
        QVERIFY(changeAt(changes, 1).updated.isEmpty());
        QCOMPARE(context->undoStack()->count(), 1);
        // Undoing the text step leaves display state alone, so hello stays visible.
        context->undoStack()->undo();
        QVERIFY(graph.hello->visible());
    }
};

QTEST_GUILESS_MAIN(TestObjectStore)
#include "tst_objectstore.moc"
