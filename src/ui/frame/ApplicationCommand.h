#pragma once

// The application's own commands, offered in every window's menus.
enum class ApplicationCommand {
    NewDocument,
    OpenDocument,
    ShowWelcomeScreen,
    ShowAboutScreen,
    ShowPreferences,
    ShowHelp,
    ShowFeedbackDialog,
    Quit,
};
