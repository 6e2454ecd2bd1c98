#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The Open command's file dialog: Xcode projects, translation .strings and XLIFF
// files, no plain folders. An Xcode project is a folder: opening it chooses it.
class OpenPanel
{
public:
    static QStringList allowedFileTypes();
    // The dialog, not yet shown.
    static QFileDialog *makeDialog(QWidget *parent);
    // Runs the dialog; the chosen path, or empty when cancelled.
    static QString chooseDocument(QWidget *parent);
    // Whether the dialog offers the path: a file or project of an allowed type.
    static bool accepts(const QString &path);
};
