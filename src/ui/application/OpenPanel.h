#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The Open command's file dialog: Xcode projects, translation .strings and XLIFF
// files, no plain folders. An Xcode project is a folder: entering it, or typing its
// path, chooses it.
class OpenPanel
{
public:
    static QStringList allowedFileTypes();
    // The dialog, not yet shown, listing the start folder.
    static QFileDialog *makeDialog(QWidget *parent, const QString &startDirectory);
    // What an accepted dialog chose: the project entered or typed, else the selected file.
    static QString chosenPath(const QFileDialog &dialog);
    // Runs the dialog; the chosen path, or empty when cancelled.
    static QString chooseDocument(QWidget *parent, const QString &startDirectory);
    // Whether the dialog offers the path: a file or project of an allowed type.
    static bool accepts(const QString &path);
};
