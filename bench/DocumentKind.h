#pragma once

#include <QString>

#include <functional>
#include <memory>

class DerevireduvuZurevaDocument;

// The document kind that opens a path, chosen by the path's type as the application
// chooses it: a .xcodeproj, a translation .strings file, an XLIFF file or a folder.
class DocumentKind
{
public:
    enum class Kind { Folder, XcodeProject, TranslationStrings, Xliff, Unknown };

    explicit DocumentKind(const QString &path);

    Kind kind() const { return m_kind; }
    QString name() const;
    // A fresh document of the kind that calls `scanned` when its project scan ended;
    // nullptr for an unknown kind.
    std::unique_ptr<DerevireduvuZurevaDocument> makeTimedDocument(std::function<void()> scanned) const;

private:
    Kind m_kind;
};
