#pragma once

// The commands of a document window's menus and toolbar. The frame creates one action
// for each; the window's controllers connect them and keep them enabled.
enum class DocumentCommand {
    SaveDocument,
    SaveCurrentFile,
    CloseWindow,
    StartImport,
    StartExport,
    ParseFile,
    WriteFile,
    Undo,
    Redo,
    Copy,
    Paste,
    Delete,
    AddToken,
    Find,
    ValidateProject,
    ScanProjectForMissingTranslations,
    ShowTranslationWizard,
    EditXIB,
    SynchronizeXIB,
    ShowInFinder,
    ToggleNavigationPane,
    ShowLog,
    ShowStatistics,
    JumpToNextWarning,
    JumpToPreviousWarning,
};
