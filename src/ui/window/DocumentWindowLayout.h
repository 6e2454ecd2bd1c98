#pragma once

class DocumentWindowController;
class LanguagesListModel;
class LoggingController;
class StatisticsController;
class XRLocalizationNavigationOutlineViewController;
class XRTokenLocalizationTableViewController;

// Fills a document window's frame with its panes and wires them together: the
// navigation chooses the table's file and announces it to the statistics, the log
// presents a token through the navigation, the languages list orders the columns.
class DocumentWindowLayout
{
public:
    // The controllers belong to the window.
    struct Panes
    {
        XRTokenLocalizationTableViewController *table;
        XRLocalizationNavigationOutlineViewController *navigation;
        LoggingController *log;
        LanguagesListModel *languages;
        StatisticsController *statistics;
    };

    static Panes layOut(DocumentWindowController &controller);
};
