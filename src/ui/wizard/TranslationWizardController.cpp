/*
 * A sheet dialog that steps through a list of tokens one at a time. For each token it shows the
 * name and comment, the token's text in a source language, and an editable text in a target
 * language. Tokens and languages are kept as object IDs and looked up in the document's context at
 * each use, so an object no longer there reads as null. Moving to another token, changing the
 * target language, or closing stores the edited text through the document's edits, but only when
 * it differs from what is stored. beginSheet must run first: it fills the pop-ups, picks the
 * languages and loads the starting token.
 */
#include "ui/wizard/TranslationWizardController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Shown for reading and copying, on the window's colour so that it does not invite typing.
QPlainTextEdit *readOnlyTextView(QWidget *parent)
{
    auto *view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    QPalette palette = view->palette();
    // The base is painted in the window colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    view->setPalette(palette);
    return view;
}

// The languages of the tokens' files, each once, by their sort index.
QList<Language *> languagesOfFiles(const QList<Token *> &tokens)
{
    QList<Language *> languages;
    QList<const File *> seenFiles;
    // seenFiles makes each file's languages be scanned once, however many tokens share the file.
    for (const Token *token : tokens) {
        if (seenFiles.contains(token->file()))
            continue;
        seenFiles.append(token->file());
        for (Language *language : token->file()->languages()) {
            if (!languages.contains(language))
                languages.append(language);
        }
    }
    // stable_sort keeps the first-seen order among languages with equal sort indexes.
    std::stable_sort(languages.begin(), languages.end(),
        [](const Language *a, const Language *b) { return a->languageSortIndex() < b->languageSortIndex(); });
    return languages;
}
} // namespace

TranslationWizardController::TranslationWizardController(QWidget *parent)
    : QDialog(parent),
      m_positionLabel(new QLabel(this)),
      m_nameLabel(new QLabel(this)),
      m_commentTextView(readOnlyTextView(this)),
      m_sourceLanguagePopup(new QComboBox(this)),
      m_sourceTextView(readOnlyTextView(this)),
      m_targetLanguagePopup(new QComboBox(this)),
      m_targetTextView(new QPlainTextEdit(this)),
      m_previousButton(new QPushButton(tr("Previous"), this)),
      m_nextButton(new QPushButton(tr("Next"), this)),
      m_closeButton(new QPushButton(tr("Close"), this))
{
    setWindowTitle(tr("Translation Assistant"));
    QFont nameFont = m_nameLabel->font();
    nameFont.setBold(true);
    m_nameLabel->setFont(nameFont);
    // A key's name, as the file has it.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Tall enough for about four lines of comment.
    m_commentTextView->setMaximumHeight(m_commentTextView->fontMetrics().lineSpacing() * 4);

    auto *header = new QHBoxLayout;
    header->addWidget(m_nameLabel, 1);
    header->addWidget(m_positionLabel);
    auto *form = new QFormLayout;
    form->addRow(tr("Comment:"), m_commentTextView);
    form->addRow(tr("Source:"), m_sourceLanguagePopup);
    form->addRow(QString(), m_sourceTextView);
    form->addRow(tr("Translation:"), m_targetLanguagePopup);
    form->addRow(QString(), m_targetTextView);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_previousButton);
    buttons->addWidget(m_nextButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    resize(560, 480);

    connect(m_previousButton, &QPushButton::clicked, this, &TranslationWizardController::previous);
    connect(m_nextButton, &QPushButton::clicked, this, &TranslationWizardController::next);
    connect(m_closeButton, &QPushButton::clicked, this, &TranslationWizardController::cancelButtonAction);
    // These fire on every index change, so beginSheet and resetUIWithTargetLanguageName block them
    // while they fill and set the pop-ups.
    connect(m_sourceLanguagePopup, &QComboBox::currentIndexChanged, this,
        &TranslationWizardController::sourceLanguageChanged);
    connect(m_targetLanguagePopup, &QComboBox::currentIndexChanged, this,
        &TranslationWizardController::targetLanguageChanged);
}

void TranslationWizardController::beginSheet(DerevireduvuZurevaDocument *document, const QList<Token *> &tokens,
    qsizetype initialIndex, const QString &targetLanguageName, QWidget *window)
{
    // There is nothing to step through in an empty table.
    if (tokens.isEmpty())
        return;
    m_document = document;
    // IDs rather than pointers are kept, and each use looks them up again through tokenAtIndex.
    m_tokens.clear();
    for (const Token *token : tokens)
        m_tokens.append(token->objectID());
    m_initialIndex = initialIndex;
    // Reparents the dialog as a sheet of the given window. Together with window modality, it
    // blocks only that window.
    setParent(window, windowFlags() | Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    {
        // Blocked because clearing would otherwise run targetLanguageChanged with an
        // m_currentIndex left from an earlier sheet. That would save into the new token list.
        const QSignalBlocker blockSource(m_sourceLanguagePopup);
        const QSignalBlocker blockTarget(m_targetLanguagePopup);
        m_sourceLanguagePopup->clear();
        m_targetLanguagePopup->clear();
        for (const Language *language : languagesOfFiles(tokens)) {
            const QVariant id = QVariant::fromValue(language->objectID());
            m_sourceLanguagePopup->addItem(language->longName(), id);
            m_targetLanguagePopup->addItem(language->longName(), id);
        }
    }
    resetUIWithTargetLanguageName(targetLanguageName);
    open();
    m_targetTextView->setFocus();
}

void TranslationWizardController::resetUIWithTargetLanguageName(const QString &name)
{
    // -1 means no token is shown. The loadTokenAtIndex below then saves nothing, not even into a
    // token from a previous sheet.
    m_currentIndex = -1;
    // With fewer than two languages, the pop-ups stay where filling left them, both at index 0
    // when there is one language.
    if (m_sourceLanguagePopup->count() >= 2) {
        const QString sourceName
            = UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("defaultImportLanguage"));
        // The source defaults to row 0 when the stored default import language is not in the list.
        int sourceIndex = 0;
        int targetIndex = -1;
        bool sourceFound = false;
        // The loop stops as soon as both the source and the requested target have been found.
        for (int index = 0; index < m_sourceLanguagePopup->count() && !(sourceFound && targetIndex >= 0); ++index) {
            const QString languageName = languageAt(m_sourceLanguagePopup, index)->name();
            if (!sourceFound && languageName == sourceName) {
                sourceIndex = index;
                sourceFound = true;
            }
            if (targetIndex < 0 && !name.isEmpty() && languageName == name)
                targetIndex = index;
        }
        // Nobody translates a language into itself.
        if (targetIndex < 0 || targetIndex == sourceIndex)
            targetIndex = firstTranslationIndex(sourceIndex);
        // For example, with rows [English, German, French], a default of "English" and a requested
        // name of "German", the source is 0 and the target is 1. A request for "English" would
        // instead use firstTranslationIndex(0).
        const QSignalBlocker blockSource(m_sourceLanguagePopup);
        const QSignalBlocker blockTarget(m_targetLanguagePopup);
        m_sourceLanguagePopup->setCurrentIndex(sourceIndex);
        m_targetLanguagePopup->setCurrentIndex(targetIndex);
    }
    // An index beyond the rows (a table that changed meanwhile) starts at the first key.
    const bool inRange = m_initialIndex >= 0 && m_initialIndex < m_tokens.size();
    loadTokenAtIndex(inRange ? m_initialIndex : 0);
    refreshButtonStates();
}

int TranslationWizardController::firstTranslationIndex(int sourceIndex) const
{
    // Base holds the interface files' layout, not a translation; a hidden column is
    // taken only when no shown one is left.
    int first = -1;
    // The rank is 0 for a shown non-Base language, 1 for a hidden non-Base, 2 for a shown Base and
    // 3 for a hidden Base. Starting at 4 lets any candidate win, and the strict < keeps the
    // earliest row among equal ranks. The result is -1 if no row other than the source resolves.
    int firstRank = 4;
    for (int index = 0; index < m_targetLanguagePopup->count(); ++index) {
        const Language *language = languageAt(m_targetLanguagePopup, index);
        if (index == sourceIndex || !language)
            continue;
        const int rank = (language->isBase() ? 2 : 0) + (language->languageVisible() ? 0 : 1);
        if (rank < firstRank) {
            first = index;
            firstRank = rank;
        }
    }
    return first;
}

void TranslationWizardController::loadTokenAtIndex(qsizetype index)
{
    // The bounds check exists only in debug builds. Callers keep the index within the token list
    // themselves.
    Q_ASSERT_X(index >= 0 && index < m_tokens.size(), "TranslationWizardController",
        qPrintable(QStringLiteral("token index (%1) beyond bounds").arg(index)));
    // The save has to run before m_currentIndex moves, so the edited text goes to the token it was
    // typed for.
    saveCurrentToken();
    m_currentIndex = index;
    const Token *token = tokenAtIndex(index);
    // The position is shown 1-based. Index 2 of ten tokens reads "3 of 10".
    m_positionLabel->setText(QStringLiteral("%1 %2 %3").arg(index + 1).arg(tr("of")).arg(m_tokens.size()));
    m_nameLabel->setText(token ? token->name() : QString());
    m_commentTextView->setPlainText(token ? token->comments() : QString());
    m_sourceTextView->setPlainText(textOfToken(token, selectedLanguage(m_sourceLanguagePopup)));
    m_targetTextView->setPlainText(textOfToken(token, selectedLanguage(m_targetLanguagePopup)));
    // Records the language the editor text belongs to. saveCurrentToken writes into that language
    // even after the pop-up has moved.
    m_shownTargetLanguage = m_targetLanguagePopup->currentData().value<ObjectID>();
}

void TranslationWizardController::saveCurrentToken()
{
    if (m_currentIndex < 0 || !m_document)
        return;
    Token *token = tokenAtIndex(m_currentIndex);
    auto *target
        = static_cast<Language *>(m_document->managedObjectContext()->existingObjectWithID(m_shownTargetLanguage));
    if (!token || !target)
        return;
    const QString text = m_targetTextView->toPlainText();
    // Only a text the translator changed is stored: stepping past a key without a
    // translation must not give it an empty one, nor drop its other texts in the language.
    const LocalizedString *stored = token->localizedStringForLanguage(target);
    // Nothing is written when no text is stored and the editor is empty, or when the stored text
    // equals the editor's, for example "Hallo" and "Hallo". Clearing a stored "Hallo" does store
    // an empty text.
    if (stored ? stored->localizedString() == text : text.isEmpty())
        return;
    m_document->edits().setText(token, target, text);
}

void TranslationWizardController::sourceLanguageChanged()
{
    if (m_currentIndex >= 0)
        m_sourceTextView->setPlainText(
            textOfToken(tokenAtIndex(m_currentIndex), selectedLanguage(m_sourceLanguagePopup)));
}

void TranslationWizardController::targetLanguageChanged()
{
    if (m_currentIndex < 0)
        return;
    // What was typed belongs to the language it was typed for.
    saveCurrentToken();
    m_targetTextView->setPlainText(textOfToken(tokenAtIndex(m_currentIndex), selectedLanguage(m_targetLanguagePopup)));
    // From here on, the editor holds the new language's text, so later saves go there.
    m_shownTargetLanguage = m_targetLanguagePopup->currentData().value<ObjectID>();
}

void TranslationWizardController::next()
{
    // At the last token, Next does nothing except refresh the buttons. The list cannot be empty,
    // because beginSheet refuses an empty one.
    if (m_currentIndex < m_tokens.size() - 1)
        loadTokenAtIndex(m_currentIndex + 1);
    refreshButtonStates();
}

void TranslationWizardController::previous()
{
    if (m_currentIndex > 0)
        loadTokenAtIndex(m_currentIndex - 1);
    refreshButtonStates();
}

void TranslationWizardController::refreshButtonStates()
{
    m_previousButton->setEnabled(m_currentIndex > 0);
    m_nextButton->setEnabled(m_currentIndex < m_tokens.size() - 1);
}

void TranslationWizardController::cancelButtonAction()
{
    saveCurrentToken();
    // The dialog ends with result 1 on every close path. The pending edit is saved first.
    done(1);
    emit sheetEnded();
}

void TranslationWizardController::reject()
{
    // Escape or closing the window goes the same way as Close, so the text being edited is kept.
    cancelButtonAction();
}

Token *TranslationWizardController::tokenAtIndex(qsizetype index) const
{
    if (!m_document)
        return nullptr;
    // m_tokens.at requires an index inside the list. A token gone from the context, or a missing
    // document, yields null.
    return static_cast<Token *>(m_document->managedObjectContext()->existingObjectWithID(m_tokens.at(index)));
}

Language *TranslationWizardController::languageAt(const QComboBox *popup, int index) const
{
    // A negative index, such as the current index of an empty pop-up, gives no language.
    if (!m_document || index < 0)
        return nullptr;
    return static_cast<Language *>(
        m_document->managedObjectContext()->existingObjectWithID(popup->itemData(index).value<ObjectID>()));
}

Language *TranslationWizardController::selectedLanguage(const QComboBox *popup) const
{
    return languageAt(popup, popup->currentIndex());
}

QString TranslationWizardController::textOfToken(const Token *token, const Language *language)
{
    // A null token or language, or a language without a stored text, gives an empty text.
    const LocalizedString *text = token && language ? token->localizedStringForLanguage(language) : nullptr;
    return text ? text->localizedString() : QString();
}
