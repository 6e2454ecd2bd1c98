#pragma once

#include "formats/XRStringsFileReader.h"

#include <QList>
#include <QString>

// Adds the keys of outside .strings files to a file of the project, leaving the keys
// it has (and their texts) alone; all files of one merge are saved together.
class XRMergeStringsFileReader : public XRStringsFileReader
{
public:
    // Sets the main context and opens the import context of the merge.
    void prepareWithDocumentContext(ManagedObjectContext *context);
    // Parses one file into the import context; a file that fails to parse adds nothing.
    bool importStringsFileWithPath(const QString &path, File *file, Language *language, Error *error = nullptr);
    // The tokens the imports added (in the import context); empty once finished.
    QList<Token *> insertedTokens() const;
    // Saves what the imports added; true when there was nothing to save.
    bool finishWithError(Error *error = nullptr);

protected:
    void handleComment(const QString &comment) override;
    void handleTokenWithName(const QString &name, const QString &tokenValue, int index) override;

private:
    // What the parse met, applied to the store only once the whole file has parsed.
    struct Event
    {
        bool isComment;
        QString text;
        QString value;
        int index;
    };
    void applyEvents();

    QList<Event> m_events;
};
