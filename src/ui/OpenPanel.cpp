/*
 * Lets the user pick a project folder or a translation file with the Qt file dialog. A project
 * folder is chosen by entering it. chooseDocument returns that folder or the selected file, or an
 * empty string on cancel.
 */
#include "ui/OpenPanel.h"

#include <QFileDialog>
#include <QFileInfo>

QStringList OpenPanel::allowedFileTypes()
{
    return { QStringLiteral("strings"), QStringLiteral("xcodeproj"), QStringLiteral("xliff") };
}

bool OpenPanel::accepts(const QString &path)
{
    // The suffix is compared case-insensitively. A folder counts only as "xcodeproj" and a regular
    // file only as "strings" or "xliff", so a folder "App.XCODEPROJ" passes and a file with that
    // suffix does not.
    const QFileInfo info(path);
    const QString type = info.suffix().toLower();
    if (info.isDir())
        return type == QLatin1String("xcodeproj");
    return info.isFile() && allowedFileTypes().contains(type) && type != QLatin1String("xcodeproj");
}

QFileDialog *OpenPanel::makeDialog(QWidget *parent)
{
    auto *dialog = new QFileDialog(parent, QObject::tr("Open Xcode Project"));
    // The Qt dialog, for the native ones cannot treat a project folder as a document.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, QObject::tr("Select"));
    QStringList patterns;
    for (const QString &type : allowedFileTypes())
        patterns.append(QStringLiteral("*.") + type);
    dialog->setNameFilter(QObject::tr("Xcode projects and translation files (%1)").arg(patterns.join(u' ')));
    // Entering a project folder opens it instead of listing its insides.
    QObject::connect(dialog, &QFileDialog::directoryEntered, dialog, [dialog](const QString &directory) {
        if (accepts(directory) && QFileInfo(directory).isDir()) {
            dialog->setProperty("chosenProject", directory);
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
        }
    });
    return dialog;
}

QString OpenPanel::chooseDocument(QWidget *parent)
{
    QFileDialog *dialog = makeDialog(parent);
    QString chosen;
    if (dialog->exec() == QDialog::Accepted) {
        // The folder stored when a project was entered takes precedence over the dialog's own
        // selection.
        chosen = dialog->property("chosenProject").toString();
        if (chosen.isEmpty() && !dialog->selectedFiles().isEmpty())
            chosen = dialog->selectedFiles().constFirst();
    }
    delete dialog;
    return chosen;
}
