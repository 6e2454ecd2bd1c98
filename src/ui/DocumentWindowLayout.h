#pragma once

class DocumentWindowController;

// Fills a document window's frame with its panes and wires them together: the
// navigation chooses the table's file and announces it to the statistics, the log
// presents a token through the navigation, the languages list orders the columns.
class DocumentWindowLayout
{
public:
    static void layOut(DocumentWindowController &controller);
};
