#pragma once

#include "formats/StringsEntryEdit.h"
#include "formats/StringsEntryForms.h"
#include "formats/StringsFileLayout.h"
#include "formats/TextPatch.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

// The gaps between the entries of a .strings file that a save keeps: the entries removed
// there leave with their space, and entries that an earlier save removed go back to the
// gap they were removed from, in the form and with the space they had. What is removed
// is told to the forms, for an undo to bring it back.
class StringsEntryGaps
{
public:
    // kept: for each entry of the layout, whether it stays. forms may be null.
    StringsEntryGaps(const StringsFileLayout &layout, QList<bool> kept, StringsEntryForms *forms, bool convertUnicode);

    // Moves the additions that go back where an earlier save removed them into their gaps.
    void placeRestored(QList<const StringsEntryEdit *> &additions);
    // Whether entries go back behind the kept entry (-1: at the start of the file).
    bool restoresBehind(qsizetype kept) const;

    // The text of an entry put back; standsFirst: nothing stands before it in the file.
    using EntryText = std::function<QString(const StringsEntry &entry, bool standsFirst)>;
    // Writes each gap into the patch; appendedAtEnd goes behind the entries put back at
    // the end of the file.
    void rewrite(TextPatch &patch, const EntryText &entryText, const QString &appendedAtEnd) const;

private:
    struct Gap
    {
        QList<qsizetype> removed;
        QList<const StringsEntryEdit *> restored;
    };
    using Found = QHash<QString, QList<qsizetype>>;

    // The kept entry behind which the removed entry goes back; -2 when none is known.
    qsizetype gapOf(const StringsEntryForms::Removed &removed, const Found &found) const;
    qsizetype keptAfter(qsizetype left) const;
    void removeRun(TextPatch &patch, qsizetype left, const Gap &gap) const;
    void restore(
        TextPatch &patch, qsizetype left, const Gap &gap, const EntryText &entryText, const QString &appended) const;
    QString spaceBetween(const StringsEntryEdit *previous, const StringsEntryEdit *next) const;
    void rememberRemoved(const QList<qsizetype> &removed) const;

    StringsEntryForms::Place placeOf(qsizetype index, const Found &found) const;
    qsizetype indexOf(const StringsEntryForms::Place &place, const Found &found) const;
    Found entriesWithKeysOf(const QList<qsizetype> &indices) const;

    const StringsFileLayout &m_layout;
    QList<bool> m_kept;
    StringsEntryForms *m_forms;
    bool m_convertUnicode;
    QMap<qsizetype, Gap> m_gaps; // by the kept entry before it, -1 at the start
};
