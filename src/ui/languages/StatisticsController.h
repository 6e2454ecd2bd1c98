#pragma once

#include "model/FileTranslationCounts.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class DerevireduvuZurevaDocument;
class File;
class ManagedObject;
class QAbstractItemView;
class Language;
class XRDocumentWindow;
class XRLocalizationNavigationOutlineViewController;
struct ObjectsChange;

// The statistics pane: for the file chosen in the navigation, how many of its keys each
// of its languages translates, as a count and a share, in column order. Edits adjust
// the counts of the keys they touch; a hidden pane counts again only when shown.
class StatisticsController : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { LanguageColumn, CountColumn, ProgressColumn, ColumnCount };
    struct Row
    {
        Language *language;
        int translationCount;
        int tokenCount;
        // Of the file's keys, 0 to 1; 0 for a file without keys.
        double progress;
    };

    StatisticsController(DerevireduvuZurevaDocument *document,
        XRLocalizationNavigationOutlineViewController *navigation, QObject *parent = nullptr);
    ~StatisticsController() override;

    // Lays the statistics table, its progress column drawn as bars, into the window.
    static StatisticsController *createInWindow(XRDocumentWindow *window, DerevireduvuZurevaDocument *document,
        XRLocalizationNavigationOutlineViewController *navigation);

    const QList<Row> &statisticsArray() const { return m_statisticsArray; }
    // Counts again for the navigation's file (empty when it shows no file); while the
    // pane is hidden, when it is shown.
    void updateStatistics();
    static QList<Row> statisticsForFile(const File *file);
    // Without a view the counts are always kept.
    void setView(QAbstractItemView *view);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void objectContextDidChange(const ObjectsChange &change);
    bool isShown() const;
    static bool listsLanguage(const QList<ManagedObject *> &objects);
    // The languages' order changed: the same counts in the new order.
    void showLanguagesInColumnOrder();
    // A count grown a digit widens its column.
    void widenCountColumnFor(int row);
    // The rows from the counts, in column order.
    static QList<Row> rowsOf(const FileTranslationCounts &counts);

    QPointer<DerevireduvuZurevaDocument> m_document;
    QPointer<XRLocalizationNavigationOutlineViewController> m_navigation;
    QPointer<QAbstractItemView> m_view;
    FileTranslationCounts m_counts;
    // The pane was hidden when a count was due.
    bool m_countDue = false;
    QList<Row> m_statisticsArray;
};
