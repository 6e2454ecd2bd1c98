/*
 * Makes the inherited project tree the export page's: check boxes on the model, every node
 * selectable.
 */
#include "ui/navigation/XRExportNavigationOutlineViewController.h"

#include "ui/navigation/XRNavigationTreeModel.h"

XRExportNavigationOutlineViewController::XRExportNavigationOutlineViewController(QObject *parent)
    : XRLocalizationNavigationOutlineViewController(parent)
{
    model()->setCheckable(true);
    model()->setAllNodesSelectable(true);
}
