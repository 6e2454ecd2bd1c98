/*
 * Holds one QAction per ApplicationCommand, all parented to this object, so every window's menus
 * add the same instances. A change of text, shortcut or enabled state therefore shows in every
 * window. The Open Recent menus keep no list of their own: each fill asks the provider again and
 * turns a chosen entry into the recentDocumentChosen signal.
 */
#include "ui/frame/ApplicationActions.h"

#include "ui/widgets/PlainTextFormat.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

ApplicationActions::ApplicationActions(QObject *parent) : QObject(parent)
{
    addAction(ApplicationCommand::NewDocument, tr("&New"));
    addAction(ApplicationCommand::OpenDocument, tr("&Open..."));
    addAction(ApplicationCommand::ShowWelcomeScreen, tr("Welcome Screen"));
    addAction(ApplicationCommand::ShowAboutScreen, tr("&About DerevireduvuZureva"));
    addAction(ApplicationCommand::ShowPreferences, tr("&Preferences..."));
    addAction(ApplicationCommand::ShowHelp, tr("DerevireduvuZureva Help"));
    addAction(ApplicationCommand::ShowFeedbackDialog, tr("Send Feedback..."));
    addAction(ApplicationCommand::Quit, tr("&Quit"));
    // Standard key sequences map to each platform's usual keys. The menu roles let Qt move
    // Preferences, About and Quit into the application menu on macOS.
    action(ApplicationCommand::NewDocument)->setShortcut(QKeySequence::New);
    action(ApplicationCommand::OpenDocument)->setShortcut(QKeySequence::Open);
    action(ApplicationCommand::ShowPreferences)->setShortcut(QKeySequence::Preferences);
    action(ApplicationCommand::ShowPreferences)->setMenuRole(QAction::PreferencesRole);
    action(ApplicationCommand::ShowAboutScreen)->setMenuRole(QAction::AboutRole);
    action(ApplicationCommand::Quit)->setShortcut(QKeySequence::Quit);
    action(ApplicationCommand::Quit)->setMenuRole(QAction::QuitRole);
}

void ApplicationActions::addAction(ApplicationCommand command, const QString &text)
{
    m_actions.insert(command, new QAction(text, this));
}

void ApplicationActions::setRecentDocumentsProvider(std::function<QStringList()> provider)
{
    m_recentDocumentsProvider = std::move(provider);
}

void ApplicationActions::fillRecentDocumentsMenu(QMenu *menu)
{
    // The menu is refilled each time it is about to show, so the previous fill's entries are
    // cleared first.
    menu->clear();
    // With no provider set, the menu shows only the disabled placeholder.
    const QStringList paths = m_recentDocumentsProvider ? m_recentDocumentsProvider() : QStringList();
    for (const QString &path : paths) {
        QAction *entry = menu->addAction(QFileInfo(path).fileName());
        entry->setToolTip(PlainTextFormat::toolTip(QDir::toNativeSeparators(path)));
        // path is captured by value, so each entry emits its own path long after paths is gone.
        connect(entry, &QAction::triggered, this, [this, path] { emit recentDocumentChosen(path); });
    }
    if (paths.isEmpty())
        menu->addAction(tr("No Recent Documents"))->setEnabled(false);
}
