#pragma once

#include <QObject>

class File;
class Language;
class LocalizedString;
class ManagedObject;
class ManagedObjectContext;
class Token;
struct ObjectsChange;

// Marks what each change in the main context leaves unsaved, so that saving writes only
// the edited files: a changed text marks its File in its language; a key that is added,
// deleted, renamed or given another comment marks every language of its File.
class FileChangeObservingController : public QObject
{
    Q_OBJECT

public:
    explicit FileChangeObservingController(ManagedObjectContext *context, QObject *parent = nullptr);

    ManagedObjectContext *mainContext() const { return m_mainContext; }

private:
    void contextDidChange(const ObjectsChange &change);
    void handleManagedObject(ManagedObject *object);
    void handleLocalizedString(const LocalizedString *string);
    void handleToken(const Token *token);
    void markFile(File *file, const Language *language);

    ManagedObjectContext *m_mainContext;
};
