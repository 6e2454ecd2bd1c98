#pragma once

#include "project/DocumentLog.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Language;
class LoggingCountersView;
class LoggingObjectsModel;
class LoggingOutlineView;
class ManagedObjectContext;
class QLabel;
class Token;
class XRDocumentWindow;
struct ObjectsChange;

// The log pane of a document window: turns the core's errors into entries, counts
// errors and warnings, keeps the summary at the left of the status bar and the
// counters at its right, and jumps from an entry to its token or file.
class LoggingController : public QObject, public DocumentLog
{
    Q_OBJECT

public:
    // The context resolves validation findings; entries let go of what is deleted from it.
    explicit LoggingController(ManagedObjectContext *context, QObject *parent = nullptr);
    ~LoggingController() override;

    // Lays the log into the window's log pane and its counters into the status bar.
    static LoggingController *createInWindow(XRDocumentWindow *window, ManagedObjectContext *context);

    LoggingObjectsModel *model() const { return m_model; }
    void setLoggingOutlineView(LoggingOutlineView *view);
    void setStatusViews(QLabel *leftStatusTextField, QLabel *leftStatusImageView, LoggingCountersView *counters);
    // Where an error's file is shown; the file manager unless a test replaces it.
    void setFileRevealer(std::function<void(const QString &path)> revealFile) { m_revealFile = std::move(revealFile); }

    void logError(const Error &error) override;
    void addLoggingObjects(const QList<LoggingObject> &entries) override;
    void addLoggingObject(const LoggingObject &entry) { addLoggingObjects({ entry }); }
    void clearLog() override;
    void removeEntriesOfFile(const File *file) override;
    void scrollToTop() override;
    void displaySuccessfulValidation();

    qint64 errorCount() const { return m_errorCount; }
    qint64 warningCount() const { return m_warningCount; }
    const QString &summaryText() const { return m_summaryText; }
    const QString &summaryImageName() const { return m_summaryImageName; }

    // An error reveals its file; a warning or info presents its token (any one of a
    // finding about several); other entries and rows out of range do nothing.
    void jumpToTokenForLoggingObjectAtRow(int row);

signals:
    // The document presents the token: its file in the navigation, its row in the table.
    // The entry's language, when it names one, is the column to show.
    void tokenChosen(Token *token, Language *language);
    // The counters were clicked: the log area should show.
    void logAreaRequested();

private:
    void setSummary(const QString &text, const QString &imageName);
    void updateSummaryAfterLogging();
    void updateCounters();
    void scrollToBottom();
    void contextObjectsDidChange(const ObjectsChange &change);

    ManagedObjectContext *m_context;
    LoggingObjectsModel *m_model;
    QPointer<LoggingOutlineView> m_view;
    QPointer<QLabel> m_leftStatusTextField;
    QPointer<QLabel> m_leftStatusImageView;
    QPointer<LoggingCountersView> m_counters;
    std::function<void(const QString &path)> m_revealFile;
    bool m_scrollToBottomPending = false;
    qint64 m_errorCount = 0;
    qint64 m_warningCount = 0;
    QString m_summaryText;
    QString m_summaryImageName;
    // The image view shows m_summaryImageName's image.
    bool m_summaryImageShown = false;
};
