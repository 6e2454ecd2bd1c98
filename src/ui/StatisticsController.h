#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class DerevireduvuZurevaDocument;
class File;
class Language;
class XRDocumentWindow;
class XRLocalizationNavigationOutlineViewController;
struct ObjectsChange;

// The statistics pane: for the file chosen in the navigation, how many of its keys each
// of its languages translates, as a count and a share, in column order.
class StatisticsController : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { LanguageColumn, CountColumn, ProgressColumn, ColumnCount };
    struct Row
    {
        Language *language;
        int translationCount;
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
    // Counts again for the navigation's file; empty when it shows no file.
    void updateStatistics();
    static QList<Row> statisticsForFile(const File *file);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void objectContextDidChange();

    QPointer<DerevireduvuZurevaDocument> m_document;
    QPointer<XRLocalizationNavigationOutlineViewController> m_navigation;
    QList<Row> m_statisticsArray;
};
