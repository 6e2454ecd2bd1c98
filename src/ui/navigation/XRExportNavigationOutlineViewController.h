#pragma once

#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"

// The project tree of the export page: no "Last Scan" node, every node selectable, and
// a three-state check mark on every node that picks the files to export.
class XRExportNavigationOutlineViewController : public XRLocalizationNavigationOutlineViewController
{
    Q_OBJECT

public:
    explicit XRExportNavigationOutlineViewController(QObject *parent = nullptr);
};
