#pragma once

#include <QString>

class QMessageBox;

// Texts that may hold names from files (a file, a folder, a key) are shown as they are:
// in Qt's automatic format a name like "<a href=…>…</a>.strings" would show as a link.
class PlainTextFormat
{
public:
    // Every text of the box, the informative one too; again after a text was set anew.
    static void apply(QMessageBox &box);
    // A tooltip that shows the text as it is (tooltips have no plain format of their own).
    static QString toolTip(const QString &text);
};
