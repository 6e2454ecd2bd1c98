#pragma once

#include "ui/frame/ApplicationCommand.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// The application's commands as actions shared by every window, and the source of the
// Open Recent menus.
class ApplicationActions : public QObject
{
    Q_OBJECT

public:
    explicit ApplicationActions(QObject *parent = nullptr);

    QAction *action(ApplicationCommand command) const { return m_actions.value(command); }
    // The paths that Open Recent lists, most recent first.
    void setRecentDocumentsProvider(std::function<QStringList()> provider);
    // Refills the menu from the provider; choosing an entry emits recentDocumentChosen.
    void fillRecentDocumentsMenu(QMenu *menu);

signals:
    void recentDocumentChosen(const QString &path);

private:
    void addAction(ApplicationCommand command, const QString &text);

    QHash<ApplicationCommand, QAction *> m_actions;
    std::function<QStringList()> m_recentDocumentsProvider;
};
