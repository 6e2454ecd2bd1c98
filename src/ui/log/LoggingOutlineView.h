#pragma once

#include <QTreeView>

#include <memory>

class QMenu;

// The log's list: its context menu offers the jump to the entry's token, or for an
// error the reveal of its file.
class LoggingOutlineView : public QTreeView
{
    Q_OBJECT

public:
    explicit LoggingOutlineView(QWidget *parent = nullptr);

    // No menu below the last row or for a finding about several tokens at once.
    std::unique_ptr<QMenu> menuForRow(int row);

signals:
    void jumpToTokenTriggered(int row);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
