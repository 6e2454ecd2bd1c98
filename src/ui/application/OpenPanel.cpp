/*
 * Builds the Open dialog from the file-kind table, turning the allowed extensions into its name
 * filter. A subclass of the Qt file dialog treats an Xcode project folder as a finished choice
 * when that folder is entered or its path is typed. The chosen project is kept in a dynamic
 * property, and chosenPath reads it before the dialog's own selection. chooseDocument runs the
 * whole cycle modally and deletes the dialog afterwards.
 */
#include "ui/application/OpenPanel.h"

#include "formats/FileKindTable.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// The property under which chooseProject stores the folder; it stays empty when a plain file is
// chosen.
const char *chosenProjectProperty = "chosenProject";

// Takes a project folder as the answer instead of listing its insides.
class ProjectFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    bool chooseProject(const QString &path)
    {
        // Plain folders and files fall through, so the dialog keeps browsing or accepts them in
        // the normal way.
        if (!OpenPanel::accepts(path) || !QFileInfo(path).isDir())
            return false;
        setProperty(chosenProjectProperty, path);
        done(QDialog::Accepted);
        return true;
    }

    // A typed project path with Return would only enter the folder.
    void accept() override
    {
        const QStringList selected = selectedFiles();
        // Exactly one selection is needed; anything else goes to the normal accept.
        if (selected.size() != 1 || !chooseProject(selected.constFirst()))
            QFileDialog::accept();
    }
};

} // namespace

QStringList OpenPanel::allowedFileTypes()
{
    QStringList types;
    for (const FileKind &kind : FileKindTable::kinds()) {
        if (kind.document != FileKind::Document::None)
            types.append(kind.extension);
    }
    return types;
}

bool OpenPanel::accepts(const QString &path)
{
    // Files only, and the Xcode project, which is a folder.
    const QFileInfo info(path);
    const FileKind *kind = FileKindTable::forPath(path);
    if (!kind || kind->document == FileKind::Document::None)
        return false;
    // The kind must match what the entry is: a project only as a folder, every other document kind
    // only as a file, and the entry must exist.
    return info.isDir() == (kind->document == FileKind::Document::XcodeProject) && info.exists();
}

QFileDialog *OpenPanel::makeDialog(QWidget *parent, const QString &startDirectory)
{
    auto *dialog = new ProjectFileDialog(parent, QObject::tr("Open"), startDirectory);
    // The Qt dialog, for the native ones cannot treat a project folder as a document.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, QObject::tr("Select"));
    QStringList patterns;
    for (const QString &type : allowedFileTypes())
        patterns.append(QStringLiteral("*.") + type);
    dialog->setNameFilter(QObject::tr("Xcode projects and translation files (%1)").arg(patterns.join(u' ')));
    QObject::connect(dialog, &QFileDialog::directoryEntered, dialog,
        [dialog](const QString &directory) { dialog->chooseProject(directory); });
    return dialog;
}

QString OpenPanel::chosenPath(const QFileDialog &dialog)
{
    const QString project = dialog.property(chosenProjectProperty).toString();
    // A stored project wins; when there is no project and no selection, the empty result means
    // nothing was chosen.
    if (!project.isEmpty() || dialog.selectedFiles().isEmpty())
        return project;
    return dialog.selectedFiles().constFirst();
}

QString OpenPanel::chooseDocument(QWidget *parent, const QString &startDirectory)
{
    QFileDialog *dialog = makeDialog(parent, startDirectory);
    const QString chosen = dialog->exec() == QDialog::Accepted ? chosenPath(*dialog) : QString();
    delete dialog;
    return chosen;
}
