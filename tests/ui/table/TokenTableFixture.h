/*
 * Builds an opened document over a temporary project folder and a token table window around it,
 * for table tests. The constructor writes both language files, connects the document to a headless
 * window and scripted alerts, opens the folder and clears the undo stack. It then lays out the
 * filter, search field and table, hands them to the controller, and sets the controller's file
 * last. The helpers read back through the document's texts, the controller's data source and its
 * arranged tokens, so tests can set what the store holds against what the table shows.
 */
#pragma once

#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"
#include "ui/table/FilteredTokenArrayController.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewController.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"
#include "ui/widgets/SegmentedControl.h"

#include "DocumentTexts.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// An opened project of one Localizable.strings in English and German, shown in a token
// table on a window of its own:
//   apple   "Apple"  / "Apfel"
//   banana  "Banana" / "Banane"   comment "Yellow fruit"
//   cherry  "Cherry" / (missing: a warning)
// Columns: 0 warning, 1 key, 2 comments, 3 English, 4 German; rows in file order.
struct TokenTableFixture
{
    static constexpr int NameColumn = 1;
    static constexpr int EnglishColumn = 3;
    static constexpr int GermanColumn = 4;

    TokenTableFixture()
    {
        folder.write(QStringLiteral("en.lproj/Localizable.strings"),
            QStringLiteral(
                "\"apple\" = \"Apple\";\n/* Yellow fruit */\n\"banana\" = \"Banana\";\n\"cherry\" = \"Cherry\";\n"));
        folder.write(QStringLiteral("de.lproj/Localizable.strings"),
            QStringLiteral("\"apple\" = \"Apfel\";\n/* Yellow fruit */\n\"banana\" = \"Banane\";\n"));
        document.setWindow(&headlessWindow);
        document.setAlertPresenter(&alerts);
        opened = document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
        // Clearing after the open keeps the load out of the history, so a test's first undo
        // reverts the test's own edit.
        document.managedObjectContext()->undoStack()->clear();

        auto *layout = new QVBoxLayout(&window);
        search = new QLineEdit(&window);
        // Created without a parent; layout->addWidget reparents it to the window, which then owns
        // it like the other widgets.
        filter = new SegmentedControl({ QStringLiteral("All"), QStringLiteral("Warnings"), QStringLiteral("Missing") });
        table = new XRLocalizationTableView(&window);
        layout->addWidget(filter);
        layout->addWidget(search);
        layout->addWidget(table);
        window.resize(1000, 500);
        controller = new XRTokenLocalizationTableViewController(&document, table, search, filter, &window);
        // file() looks the file up in the document opened above, so the table shows it only if
        // opened is true.
        controller->setCurrentFile(file());
    }

    File *file() const { return texts.file(QStringLiteral("Localizable.strings")); }
    Token *token(const QString &key) const
    {
        return Token::findTokenWithName(key, file(), document.managedObjectContext());
    }
    QString value(const QString &key, const QString &language) const
    {
        return texts.value(QStringLiteral("Localizable.strings"), key, language);
    }
    XRTokenLocalizationTableViewDataSource *model() const { return controller->dataSource(); }
    // Reads the display role through the data source, so it returns what the table shows, which
    // for cherry's German cell is the model's text for a missing string, not the store's.
    QString cell(int row, int column) const { return model()->index(row, column).data().toString(); }
    QStringList rowKeys() const
    {
        QStringList keys;
        // Follows the controller's arranged tokens, so the keys reflect the current search and
        // filter and their order.
        for (const Token *each : controller->tokenArrayController()->arrangedObjects())
            keys.append(each->name());
        return keys;
    }
    UndoStack *undoStack() const { return document.managedObjectContext()->undoStack(); }
    // Shows the window with the keyboard focus in the table.
    bool focusTable()
    {
        window.show();
        window.activateWindow();
        table->setFocus();
        // Fails when the window was not activated in time or the table lost the focus, so a test
        // can skip where the platform cannot activate windows.
        return QTest::qWaitForWindowActive(&window) && table->hasFocus();
    }
    void placeCursor(int row, int column)
    {
        table->setCursorColumn(column);
        table->setCursorRow(row);
    }

    // Declaration order sets construction: settings, folder and document come before the helpers
    // built from the document. In reverse, the window, with the controller and widgets it owns, is
    // destroyed before the document they point to.
    TestDefaults defaults;
    ProjectFolder folder;
    DerevireduvuZurevaDocument document;
    DocumentTexts texts { document };
    HeadlessDocumentWindow headlessWindow { document.managedObjectContext() };
    ScriptedAlertPresenter alerts;
    bool opened = false;
    QWidget window;
    QLineEdit *search = nullptr;
    SegmentedControl *filter = nullptr;
    XRLocalizationTableView *table = nullptr;
    XRTokenLocalizationTableViewController *controller = nullptr;
};
