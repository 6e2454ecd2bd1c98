/*
 * Builds the preferences window from three groups and writes each control to the user defaults as
 * soon as it changes, so nothing is saved on close. The XIB check box, the path field, the Choose
 * button and window activation all lead to performIBToolTestAndUpdateUIAndSettings. That method
 * tests the stored tool path, shows the result and tells the delegate which file types to allow.
 * Closing runs windowShouldClose, which, with XIB support on, repeats the tool alert until the
 * tool works, the user goes back to configure it, or support is turned off.
 */
#include "ui/application/PreferencesWindowController.h"

#include "formats/XRIBToolTask.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "project/AlertPresenter.h"
#include "ui/application/IBToolCheckAlert.h"
#include "ui/application/PreferencesWindowDelegate.h"
#include "ui/table/XRTokenLocalizationController.h"
#include "ui/widgets/CloseOnEscape.h"
#include "ui/widgets/NamedImage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keys in the user defaults; the ignore list is stored as a list of maps, each holding its pattern
// under ignorePathKey.
const QString enableXIBSupportKey = QStringLiteral("enableXIBSupport");
const QString ibtoolPathKey = QStringLiteral("ibtoolPath");
const QString defaultImportLanguageKey = QStringLiteral("defaultImportLanguage");
const QString tokenSortOrderKey = QStringLiteral("tokenSortOrder");
const QString globalIgnoreListKey = QStringLiteral("globalIgnoreList");
const QString ignorePathKey = QStringLiteral("path");

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}
} // namespace

PreferencesWindowController::PreferencesWindowController(
    PreferencesWindowDelegate &delegate, AlertPresenter &alertPresenter)
    : QWidget(nullptr, Qt::Window), m_delegate(delegate), m_alertPresenter(alertPresenter)
{
    setWindowTitle(tr("Preferences"));
    new CloseOnEscape(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createInterfaceFilesGroup());
    layout->addWidget(createImportGroup());
    // Stretch factor 1 gives the ignore list all the extra height when the window grows.
    layout->addWidget(createIgnoreListGroup(), 1);
    resize(560, 520);
}

QWidget *PreferencesWindowController::createInterfaceFilesGroup()
{
    auto *group = new QGroupBox(tr("Interface files"));
    m_xibSupportCheckBox = new QCheckBox(tr("Translate XIB and storyboard files"));
    // The stored value is set before the toggled connection, so loading it neither writes it back
    // nor starts a test.
    m_xibSupportCheckBox->setChecked(defaults().boolForKey(enableXIBSupportKey));
    connect(m_xibSupportCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        defaults().setObject(checked, enableXIBSupportKey);
        xibSupportChanged();
    });

    m_ibtoolPathTextField = new QLineEdit;
    // Filled before editingFinished is connected, for the same reason as the check box.
    showStoredIBToolPath();
    connect(m_ibtoolPathTextField, &QLineEdit::editingFinished, this,
        &PreferencesWindowController::controlTextDidEndEditing);
    auto *choose = new QPushButton(tr("Choose..."));
    // Choose leads to testIBTool, which first asks for a file and tests only what was chosen.
    connect(choose, &QPushButton::clicked, this, &PreferencesWindowController::testIBTool);
    m_ibtoolStatusImageView = new QLabel;
    m_ibtoolStatusImageView->setFixedSize(20, 20);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_ibtoolPathTextField, 1);
    pathRow->addWidget(m_ibtoolStatusImageView);
    pathRow->addWidget(choose);
    auto *form = new QFormLayout(group);
    form->addRow(m_xibSupportCheckBox);
    form->addRow(tr("ibtool:"), pathRow);
    return group;
}

QWidget *PreferencesWindowController::createImportGroup()
{
    auto *group = new QGroupBox(tr("Import and display"));
    m_defaultImportLanguage = new QComboBox;
    // Editable, so a language not in the list can be typed; every text change is stored at once.
    m_defaultImportLanguage->setEditable(true);
    m_defaultImportLanguage->addItems(availableLocales());
    m_defaultImportLanguage->setCurrentText(defaults().stringForKey(defaultImportLanguageKey));
    connect(m_defaultImportLanguage, &QComboBox::currentTextChanged, this,
        [](const QString &language) { defaults().setObject(language, defaultImportLanguageKey); });

    m_tokenSortOrder = new QComboBox;
    m_tokenSortOrder->addItems(availableTokenSortTypes());
    // The stored integer is an index into availableTokenSortTypes, so the order of those two
    // titles is part of the setting.
    m_tokenSortOrder->setCurrentIndex(int(defaults().integerForKey(tokenSortOrderKey)));
    connect(m_tokenSortOrder, &QComboBox::currentIndexChanged, this, [](int order) {
        defaults().setObject(order, tokenSortOrderKey);
        // Posted after storing, so listeners that read the setting see the new order.
        NotificationCenter::defaultCenter().post(XRTokenSortOrderChangedNotification);
    });

    auto *form = new QFormLayout(group);
    form->addRow(tr("Default import language:"), m_defaultImportLanguage);
    form->addRow(tr("Token order:"), m_tokenSortOrder);
    return group;
}

QWidget *PreferencesWindowController::createIgnoreListGroup()
{
    auto *group = new QGroupBox(tr("Ignored paths"));
    m_ignoreList = new QListWidget;
    for (const QVariant &entry : defaults().objectForKey(globalIgnoreListKey).toList()) {
        // Each stored map gives one editable row with its path value; a map without that value
        // gives an empty row.
        auto *item = new QListWidgetItem(entry.toMap().value(ignorePathKey).toString(), m_ignoreList);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // Connected after filling, so loading does not rewrite the stored list; each later edit
    // rewrites the whole list.
    connect(m_ignoreList, &QListWidget::itemChanged, this, &PreferencesWindowController::storeIgnoreList);

    auto *add = new QPushButton(QStringLiteral("+"));
    connect(add, &QPushButton::clicked, this, &PreferencesWindowController::addIgnoreEntry);
    auto *remove = new QPushButton(QStringLiteral("\u2212"));
    connect(remove, &QPushButton::clicked, this, &PreferencesWindowController::deleteIgnoreEntry);
    for (QPushButton *button : { add, remove })
        button->setFixedWidth(button->sizeHint().height() + 8);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(tr("Files whose path matches a pattern (* for any text) are not read:")));
    layout->addWidget(m_ignoreList, 1);
    layout->addLayout(buttons);
    return group;
}

QStringList PreferencesWindowController::availableLocales()
{
    QStringList languages;
    for (const QString &language : QLocale().uiLanguages()) {
        // Only the language part is kept: en-US gives en_US, then en. The C locale and repeats are
        // dropped.
        const QString code = QLocale(language).name().section(u'_', 0, 0);
        if (!code.isEmpty() && code != QLatin1String("C") && !languages.contains(code))
            languages.append(code);
    }
    return languages;
}

QStringList PreferencesWindowController::availableTokenSortTypes()
{
    return { tr("Sort alphabetically"), tr("Preserve ordering") };
}

void PreferencesWindowController::showStoredIBToolPath()
{
    m_ibtoolPathTextField->setText(defaults().stringForKey(ibtoolPathKey));
}

void PreferencesWindowController::xibSupportChanged()
{
    // Turning support off needs no test. Turning it on goes through the file dialog, and
    // cancelling that dialog leaves the tool untested.
    if (!defaults().boolForKey(enableXIBSupportKey))
        m_delegate.updateAllowedFileTypesWithIBToolWorking(false);
    else
        testIBTool();
}

void PreferencesWindowController::testIBTool()
{
    const QString current = m_ibtoolPathTextField->text().trimmed();
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Select ibtool"), QFileInfo(current).path());
    // Cancelled: the stored path and the last test result stay as they were.
    if (chosen.isEmpty())
        return;
    // The chosen tool is kept as its path.
    defaults().setObject(chosen, ibtoolPathKey);
    m_ibtoolPathTextField->setText(chosen);
    performIBToolTestAndUpdateUIAndSettings();
}

void PreferencesWindowController::controlTextDidEndEditing()
{
    const QString path = m_ibtoolPathTextField->text().trimmed();
    if (path.isEmpty()) {
        // An empty field removes the key rather than storing an empty path, and the field then
        // shows whatever the defaults now return for that key.
        defaults().removeObjectForKey(ibtoolPathKey);
        showStoredIBToolPath();
    } else {
        defaults().setObject(path, ibtoolPathKey);
    }
    performIBToolTestAndUpdateUIAndSettings();
}

bool PreferencesWindowController::performIBToolTestAndUpdateUIAndSettings()
{
    // The stored setting is tested, not the field, which is why every caller stores the path
    // first; the tool counts as working when a task can be made from it.
    m_ibtoolWorking = XRIBToolTask::taskWithIBToolPath(defaults().stringForKey(ibtoolPathKey)) != nullptr;
    m_ibtoolStatusImageView->setPixmap(
        NamedImage::pixmap(m_ibtoolWorking ? QStringLiteral("success_small") : QStringLiteral("error_small"), 16));
    m_ibtoolStatusImageView->setToolTip(m_ibtoolWorking ? tr("ibtool works") : tr("ibtool does not work"));
    // The delegate hears every result, so the allowed file types follow each test.
    m_delegate.updateAllowedFileTypesWithIBToolWorking(m_ibtoolWorking);
    return m_ibtoolWorking;
}

void PreferencesWindowController::storeIgnoreList()
{
    QVariantList entries;
    for (int row = 0; row < m_ignoreList->count(); ++row) {
        // Blank patterns are left out of the stored list, though they stay in the view.
        const QString pattern = m_ignoreList->item(row)->text().trimmed();
        if (!pattern.isEmpty())
            entries.append(QVariantMap { { ignorePathKey, pattern } });
    }
    defaults().setObject(entries, globalIgnoreListKey);
}

void PreferencesWindowController::addIgnoreEntry()
{
    auto *item = new QListWidgetItem(QStringLiteral("*/"), m_ignoreList);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_ignoreList->setCurrentItem(item);
    m_ignoreList->editItem(item);
}

void PreferencesWindowController::deleteIgnoreEntry()
{
    // With no current item nothing is deleted and the same list is stored again.
    delete m_ignoreList->currentItem();
    storeIgnoreList();
}

bool PreferencesWindowController::event(QEvent *event)
{
    // Coming back to the window, for example after fixing the tool elsewhere, tests it again, but
    // only while support is on.
    if (event->type() == QEvent::WindowActivate && defaults().boolForKey(enableXIBSupportKey))
        performIBToolTestAndUpdateUIAndSettings();
    return QWidget::event(event);
}

void PreferencesWindowController::closeEvent(QCloseEvent *event)
{
    if (windowShouldClose())
        event->accept();
    else
        event->ignore();
}

bool PreferencesWindowController::windowShouldClose()
{
    // Ends an edit of the path field in progress.
    if (m_ibtoolPathTextField->hasFocus())
        m_ibtoolPathTextField->clearFocus();
    // With support off the window always closes.
    if (!defaults().boolForKey(enableXIBSupportKey))
        return true;
    for (;;) {
        // Tests the field's text directly; a working tool lets the window close.
        if (XRIBToolTask::taskWithIBToolPath(m_ibtoolPathTextField->text().trimmed()))
            return true;
        const AlertPresenter::Response response
            = m_alertPresenter.runModal(IBToolCheckAlert::alert(false, m_ibtoolPathTextField->text().trimmed()));
        // The alert has no suppression box here; the button index is cast to Answer, so the button
        // order in IBToolCheckAlert decides which case runs.
        switch (IBToolCheckAlert::Answer(response.buttonIndex)) {
        case IBToolCheckAlert::Answer::ConfigureIB:
            // The window stays open so the user can fix the path.
            return false;
        case IBToolCheckAlert::Answer::CheckIBAgain:
            // Tests the same path again and, if it still fails, asks again.
            continue;
        case IBToolCheckAlert::Answer::ContinueWithoutIBSupport:
            break;
        }
        // Blocked so that the toggled handler does not run; the same settings write and delegate
        // call follow directly below instead.
        const QSignalBlocker blocker(m_xibSupportCheckBox);
        m_xibSupportCheckBox->setChecked(false);
        defaults().setObject(false, enableXIBSupportKey);
        m_delegate.updateAllowedFileTypesWithIBToolWorking(false);
        return true;
    }
}
