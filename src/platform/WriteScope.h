#pragma once

#include <QString>

// Where a write may go. A project's files are written only where their path, with every
// link resolved, lies inside the project folder: a project made by someone else (a cloned
// repository, an archive) may hold links that lead anywhere. The program's own temporary
// files stay inside their private folder. A file the user named (the document they
// opened, an export's destination) is written where its links lead: the user chose it.
class WriteScope
{
public:
    // An empty folder (a project without a folder) allows nothing.
    static WriteScope insideFolder(const QString &folder) { return WriteScope(folder, true); }
    static WriteScope namedByUser() { return WriteScope(QString(), false); }

    // Whether a write to `path` stays in the scope; `reason` says why not.
    bool allows(const QString &path, QString *reason = nullptr) const;

private:
    WriteScope(QString folder, bool confined) : m_folder(std::move(folder)), m_confined(confined) { }

    QString m_folder;
    bool m_confined;
};
