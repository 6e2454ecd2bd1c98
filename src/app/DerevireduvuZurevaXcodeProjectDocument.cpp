/*
 * Keeps the .xcodeproj name of an Xcode project document and derives its display name and paths
 * from it. adoptURL splits the URL's cleaned local path into that name and its folder, and the
 * folder becomes the project directory. Processing and Scan Sources join the two again to reach
 * the .xcodeproj.
 */
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"

#include "app/DocumentWindow.h"
#include "project/DocumentLog.h"
#include "project/XRLocalizationController.h"

#include <QDir>
#include <QFileInfo>

DerevireduvuZurevaXcodeProjectDocument::~DerevireduvuZurevaXcodeProjectDocument()
{
    cleanup();
}

void DerevireduvuZurevaXcodeProjectDocument::setProjectDirectoryPath(const QString &path)
{
    // Whatever the base setter does to the file URL is undone by restoring the URL taken here.
    const QUrl url = fileUrl();
    DerevireduvuZurevaDocument::setProjectDirectoryPath(path);
    setFileUrl(url);
}

QString DerevireduvuZurevaXcodeProjectDocument::displayName() const
{
    // completeBaseName drops only the last suffix: App.xcodeproj shows as App.
    return QFileInfo(m_xcodeProjectName).completeBaseName();
}

bool DerevireduvuZurevaXcodeProjectDocument::processProjectWithError(Error *error)
{
    return localizationController().processXcodeProjectFileWithPath(
        QDir(projectDirectoryPath()).filePath(m_xcodeProjectName), error);
}

void DerevireduvuZurevaXcodeProjectDocument::scanProjectForMissingTranslations()
{
    showProgressIndicatorWithText(tr("Scanning..."));
    window().log().clearLog();
    Error error;
    if (!localizationController().sourceScan().scanProject(
            QDir(projectDirectoryPath()).filePath(m_xcodeProjectName), &error))
        window().log().logError(error);
    // The scan's result sheet may have hidden it already.
    hideLoadingProgressIndicator();
}

void DerevireduvuZurevaXcodeProjectDocument::adoptURL(const QUrl &url)
{
    const QFileInfo xcodeProject(QDir::cleanPath(url.toLocalFile()));
    m_xcodeProjectName = xcodeProject.fileName();
    // The directory is set before the URL because setProjectDirectoryPath restores the URL it
    // found; setting the URL last makes the new one stick.
    setProjectDirectoryPath(xcodeProject.path());
    setFileUrl(url);
}

void DerevireduvuZurevaXcodeProjectDocument::cleanup()
{
    m_xcodeProjectName.clear();
    DerevireduvuZurevaDocument::cleanup();
}
