#pragma once

#include "platform/ObjectID.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class DerevireduvuZurevaDocument;
class Language;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Token;

// A sheet that walks through the token table's rows one key at a time: it shows the
// key's name, comment and text in a source language, and the translator types its text
// in the target language. Each text that differs from the stored one becomes one undo
// step on the document's texts; closing stores the text on show and asks for the token
// table to be reloaded.
class TranslationWizardController : public QDialog
{
    Q_OBJECT

public:
    explicit TranslationWizardController(QWidget *parent = nullptr);

    // Fills the sheet (tokens in table order, the table's selected row or -1, the language
    // of the column under the cell cursor or empty) and opens it window-modal on the
    // window; without tokens it opens nothing. The caller connects sheetEnded() to the
    // token table's reload.
    void beginSheet(DerevireduvuZurevaDocument *document, const QList<Token *> &tokens, qsizetype initialIndex,
        const QString &targetLanguageName, QWidget *window);

    qsizetype tokenCount() const { return m_tokens.size(); }
    qsizetype currentIndex() const { return m_currentIndex; }

    void next();
    void previous();
    // Stores the text on show and ends the sheet.
    void cancelButtonAction();

    QComboBox *sourceLanguagePopup() const { return m_sourceLanguagePopup; }
    QComboBox *targetLanguagePopup() const { return m_targetLanguagePopup; }
    QPlainTextEdit *sourceTextView() const { return m_sourceTextView; }
    QPlainTextEdit *commentTextView() const { return m_commentTextView; }
    QPlainTextEdit *targetTextView() const { return m_targetTextView; }
    QLabel *positionLabel() const { return m_positionLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QPushButton *previousButton() const { return m_previousButton; }
    QPushButton *nextButton() const { return m_nextButton; }

signals:
    // The sheet closed; the token table shows the texts afresh.
    void sheetEnded();

protected:
    // Escape and the window's close button store the text like the close button.
    void reject() override;

private:
    // Offers the languages of the tokens' files in the table's column order; the source
    // starts at the "defaultImportLanguage", the target at the named language, else at
    // the first translation. Then shows the initial token.
    void resetUIWithTargetLanguageName(const QString &name);
    // The first language after the source in column order that is a translation: not
    // Base, a shown column before a hidden one; -1 when there is no other language.
    int firstTranslationIndex(int sourceIndex) const;
    void sourceLanguageChanged();
    void targetLanguageChanged();
    void refreshButtonStates();
    void loadTokenAtIndex(qsizetype index);
    void saveCurrentToken();
    Token *tokenAtIndex(qsizetype index) const;
    Language *languageAt(const QComboBox *popup, int index) const;
    Language *selectedLanguage(const QComboBox *popup) const;
    static QString textOfToken(const Token *token, const Language *language);

    QPointer<DerevireduvuZurevaDocument> m_document;
    // By identity, so that a key a reload removed meanwhile shows as empty.
    QList<ObjectID> m_tokens;
    qsizetype m_currentIndex = -1;
    qsizetype m_initialIndex = -1;
    // The language the target text was loaded in, where a switch stores it first.
    ObjectID m_shownTargetLanguage;

    QLabel *m_positionLabel;
    QLabel *m_nameLabel;
    QPlainTextEdit *m_commentTextView;
    QComboBox *m_sourceLanguagePopup;
    QPlainTextEdit *m_sourceTextView;
    QComboBox *m_targetLanguagePopup;
    QPlainTextEdit *m_targetTextView;
    QPushButton *m_previousButton;
    QPushButton *m_nextButton;
    QPushButton *m_closeButton;
};
