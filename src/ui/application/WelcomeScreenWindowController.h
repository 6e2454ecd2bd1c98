#pragma once

#include <QList>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QMimeData;
class QPushButton;
class WelcomeScreenDelegate;

// The welcome window: the recent documents that still exist, opened by a double
// click or the Open button, the Open command for others, the maker's web page, and
// documents dropped on it. It closes once a document opened.
class WelcomeScreenWindowController : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomeScreenWindowController(WelcomeScreenDelegate &delegate);

    // One entry per recent URL that exists, in order: "documentName", "documentImage"
    // (a QIcon), "documentFullPath", "documentShortPath"; a key is left out when its
    // value would be empty.
    static QList<QVariantMap> generateRecentDocuments(const QList<QUrl> &recentURLs, const QString &homePath);
    // The path under the home folder as "~/rest"; any other path in full.
    static QString shortPath(const QString &path, const QString &homePath);

    const QList<QVariantMap> &recentDocuments() const { return m_recentDocuments; }
    QListWidget *projectTableView() const { return m_projectTableView; }
    // Enabled while a recent document is chosen.
    QPushButton *openButton() const { return m_openButton; }

    // Rebuilds the list, then shows the window.
    void showWindowWithRecentData();
    // Opens the selected entry; the window closes when a document came back.
    void openSelectedDocument();
    // The Open command; the window closes first.
    void openDocument();
    void cancel();
    void goToWebsite();

signals:
    // The window closed, by the user or because a document opened.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Return opens the chosen document, or the open panel when none is chosen.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reloadList();
    void doubleClickedRow(QListWidgetItem *item);
    static QStringList droppedPaths(const QMimeData *mimeData);

    WelcomeScreenDelegate &m_delegate;
    QList<QVariantMap> m_recentDocuments;
    QListWidget *m_projectTableView;
    QPushButton *m_openButton;
};
