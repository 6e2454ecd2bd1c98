#pragma once

#include "platform/StoreIndex.h"

#include <QMultiHash>
#include <QPair>
#include <QString>

class File;
class Language;
class LocalizedDirectory;
class PersistentStoreCoordinator;

// The coordinator-wide look-up tables of the project model, kept in step by the
// entities' setters and by attach/detach (per-file tables live in File).
class ProjectIndex : public StoreIndex
{
public:
    static ProjectIndex *of(const PersistentStoreCoordinator *coordinator);

    QMultiHash<QString, File *> filesByPath;
    QMultiHash<QPair<const LocalizedDirectory *, QString>, File *> filesByDirectoryAndPath;
    QMultiHash<QString, Language *> languagesByName;
    QMultiHash<QString, LocalizedDirectory *> directoriesByRelativePath;
    // Languages ever inserted, each numbered once (Language::number()).
    qsizetype languageCount = 0;
};
