#pragma once

#include <QObject>

class File;
class LocalizedString;
class ManagedObject;
class ManagedObjectContext;
class Token;
struct ObjectsChange;

// Marks the File of every key or text that changes in the main context as having unsaved
// changes, so that saving writes only the files that were edited.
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
    void markFile(File *file);

    ManagedObjectContext *m_mainContext;
};
