/*
 * Configures the navigation tree for export: nodes get check boxes, and every node can be
 * selected.
 */
#include "ui/XRExportNavigationOutlineViewController.h"

#include "ui/XRNavigationTreeModel.h"

XRExportNavigationOutlineViewController::XRExportNavigationOutlineViewController(QObject *parent)
    : XRLocalizationNavigationOutlineViewController(parent)
{
    model()->setCheckable(true);
    model()->setAllNodesSelectable(true);
}
