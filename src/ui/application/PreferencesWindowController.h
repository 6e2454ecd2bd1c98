#pragma once

#include <QWidget>

class AlertPresenter;
class PreferencesWindowDelegate;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The preferences window: XIB support and the ibtool it needs (tested whenever it may
// have changed; closing with support on and no working tool asks first), the default
// import language, the token order and the ignore list, all kept in the user defaults.
class PreferencesWindowController : public QWidget
{
    Q_OBJECT

public:
    PreferencesWindowController(PreferencesWindowDelegate &delegate, AlertPresenter &alertPresenter);

    static QStringList availableLocales();
    static QStringList availableTokenSortTypes();

    QCheckBox *xibSupportCheckBox() const { return m_xibSupportCheckBox; }
    QLineEdit *ibtoolPathTextField() const { return m_ibtoolPathTextField; }
    QListWidget *ignoreList() const { return m_ignoreList; }
    // Whether the last test found a working tool.
    bool ibtoolStatusWorking() const { return m_ibtoolWorking; }

    void xibSupportChanged();
    // Chooses the tool in a file dialog.
    void testIBTool();
    // The path field was edited: an empty one goes back to the tool built beside the application.
    void controlTextDidEndEditing();
    bool performIBToolTestAndUpdateUIAndSettings();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *createInterfaceFilesGroup();
    QWidget *createImportGroup();
    QWidget *createIgnoreListGroup();
    void showStoredIBToolPath();
    void storeIgnoreList();
    void addIgnoreEntry();
    void deleteIgnoreEntry();
    bool windowShouldClose();

    PreferencesWindowDelegate &m_delegate;
    AlertPresenter &m_alertPresenter;
    QCheckBox *m_xibSupportCheckBox = nullptr;
    QLineEdit *m_ibtoolPathTextField = nullptr;
    QLabel *m_ibtoolStatusImageView = nullptr;
    QComboBox *m_defaultImportLanguage = nullptr;
    QComboBox *m_tokenSortOrder = nullptr;
    QListWidget *m_ignoreList = nullptr;
    bool m_ibtoolWorking = false;
};
