#pragma once

#include "model/ProjectDocumentInterface.h"

#include <QSet>
#include <QString>

class AlertPresenter;
class File;
class Language;
class ManagedObjectContext;

// What the localization controller asks of the document it works for.
class LocalizationDocument : public ProjectDocumentInterface
{
public:
    virtual ManagedObjectContext *managedObjectContext() const = 0;
    // The resource extensions that scanning registers ("strings", "xib", ...).
    virtual QSet<QString> allowedFileTypes() const = 0;
    // nullptr when nobody can be asked (debug builds stop there: a window sets one).
    virtual AlertPresenter *alertPresenter() = 0;
    // Called before every write of a project file: the watcher swallows the one change
    // that the write causes.
    virtual void ignoreNextChangeOfFile(File *file, Language *language) = 0;
    virtual void setHasStructure(bool hasStructure) = 0;
};
