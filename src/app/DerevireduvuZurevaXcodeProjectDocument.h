#pragma once

#include "app/DerevireduvuZurevaDocument.h"

// An open Xcode project: its files come from the .xcodeproj, and the folder that holds
// the .xcodeproj is the project folder.
class DerevireduvuZurevaXcodeProjectDocument : public DerevireduvuZurevaDocument
{
    Q_OBJECT

public:
    using DerevireduvuZurevaDocument::DerevireduvuZurevaDocument;
    ~DerevireduvuZurevaXcodeProjectDocument() override;

    // With its extension, for example App.xcodeproj.
    const QString &xcodeProjectName() const { return m_xcodeProjectName; }

    // Keeps the file URL: the document's file is the .xcodeproj, not its folder.
    void setProjectDirectoryPath(const QString &path) override;
    bool hasStructure() const override { return true; }
    QString displayName() const override;
    QString documentFileName() const override { return m_xcodeProjectName; }

    bool processProjectWithError(Error *error) override;

    // Scan Sources: adds the keys that the project's sources use and its strings tables
    // lack; the result goes to the log and the window.
    void scanProjectForMissingTranslations();

protected:
    void adoptURL(const QUrl &url) override;
    void cleanup() override;

private:
    QString m_xcodeProjectName;
};
