/*
 * Connects document loading to the navigation tree's selection. Once the document's
 * loading-finished notification arrives, it follows the tree's selectionChanged signal. On each
 * change, and once right away, it posts XRCurrentFileChangedNotification with the selected nodes.
 * The tree is held through a QPointer, so a tree that is already gone is never connected.
 */
#include "ui/navigation/XRLocalizationNavigationFileChangedObservingController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "platform/NotificationCenter.h"
#include "ui/navigation/XRFolderNode.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"

XRLocalizationNavigationFileChangedObservingController::XRLocalizationNavigationFileChangedObservingController(
    DerevireduvuZurevaDocument *document, XRLocalizationNavigationOutlineViewController *navigation, QObject *parent)
    : QObject(parent), m_navigation(navigation)
{
    // Only notifications sent by this document call the lambda.
    NotificationCenter::defaultCenter().addObserver(this, XRDerevireduvuZurevaDocumentLoadingFinishedNotification,
        document, [this](const Notification &) { documentLoadingFinished(); });
}

XRLocalizationNavigationFileChangedObservingController::~XRLocalizationNavigationFileChangedObservingController()
{
    // Undoes the registration made in the constructor.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void XRLocalizationNavigationFileChangedObservingController::documentLoadingFinished()
{
    // Only the first notification takes effect. A second one would connect the signal again and
    // post every change twice.
    if (m_observingActive || !m_navigation)
        return;
    m_observingActive = true;
    connect(m_navigation, &XRLocalizationNavigationOutlineViewController::selectionChanged, this,
        &XRLocalizationNavigationFileChangedObservingController::postCurrentFileChanged);
    // The tree chose its first file while the document was still loading.
    postCurrentFileChanged();
}

void XRLocalizationNavigationFileChangedObservingController::postCurrentFileChanged()
{
    NotificationCenter::defaultCenter().post(
        XRCurrentFileChangedNotification, QVariant::fromValue(m_navigation->selectedNodes()));
}
