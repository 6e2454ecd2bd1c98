#include "app/DerevireduvuZurevaStringsDocument.h"

#include "model/Language.h"
#include "project/XRLocalizationController.h"

#include <QUrl>

bool DerevireduvuZurevaStringsDocument::saveToURL(const QUrl &url, Error *error)
{
    XRLocalizationController &controller = localizationController();
    if (!controller.writeStringsDocument(projectDirectoryPath(), url.toLocalFile(), error))
        return false;
    if (controller.lastWriteMetChangesOnDisk())
        logEditsAppliedToChangedFile(projectDirectoryPath());
    return true;
}

bool DerevireduvuZurevaStringsDocument::readTranslationFile(const QString &path, Error *error)
{
    const bool read = localizationController().parseStringsFileWithPath(path, error);
    // The primary language's blocks come first when saving, the others by name.
    Language::reorderLanguagesInContext(managedObjectContext());
    return read;
}

QString DerevireduvuZurevaStringsDocument::parseErrorDescription() const
{
    return tr("Error parsing translation file.");
}
