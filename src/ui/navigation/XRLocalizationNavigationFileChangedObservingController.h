#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DerevireduvuZurevaDocument;
class XRLocalizationNavigationOutlineViewController;

// Posted with the navigation tree's selected nodes (QList<XRFolderNode *>) as object.
inline const QString XRCurrentFileChangedNotification = QStringLiteral("XRCurrentFileChangedNotification");

// Announces the navigation tree's selection to the token table and the statistics, from
// the end of the document's loading on.
class XRLocalizationNavigationFileChangedObservingController : public QObject
{
    Q_OBJECT

public:
    XRLocalizationNavigationFileChangedObservingController(DerevireduvuZurevaDocument *document,
        XRLocalizationNavigationOutlineViewController *navigation, QObject *parent = nullptr);
    ~XRLocalizationNavigationFileChangedObservingController() override;

    bool observingActive() const { return m_observingActive; }

private:
    void documentLoadingFinished();
    void postCurrentFileChanged();

    QPointer<XRLocalizationNavigationOutlineViewController> m_navigation;
    bool m_observingActive = false;
};
