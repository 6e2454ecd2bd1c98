#pragma once

#include <QString>

#include <memory>

class ManagedObjectModel;

// The object model of a project: its six entities (and Project), the seven fetch
// templates and the index that answers them.
class ProjectModel
{
public:
    static const QString FindFileWithPath;
    static const QString FindFileWithPathInDirectory;
    static const QString FindContextWithNameAndFile;
    static const QString FindTokenWithNameAndFile;
    static const QString FindAllLanguages;
    static const QString FindLanguageWithName;
    static const QString FindLocalizedDirectoryWithRelativePath;

    // A fresh model; documents give it to their coordinator.
    static std::shared_ptr<const ManagedObjectModel> managedObjectModel();
};
