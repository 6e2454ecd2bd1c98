/*
 * Builds the sign-in dialog in code and moves it between a few states. Typing both fields enables
 * Login, and Login makes the dialog busy. A failure shows the error and frees the fields, and
 * Cancel while busy emits signInCancelled. The authenticator is the only link to the service: it
 * receives the two texts and a completion called only on failure, guarded so it does nothing once
 * the dialog is gone.
 */
#include "ui/services/LoginViewController.h"

#include "services/ServiceReply.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

LoginViewController::LoginViewController(QWidget *parent)
    : QDialog(parent),
      m_titleField(new QLabel(this)),
      m_descriptionField(new QLabel(this)),
      m_emailField(new QLineEdit(this)),
      m_passwordField(new QLineEdit(this)),
      m_errorField(new QLabel(this)),
      m_progressIndicator(new QProgressBar(this)),
      m_loginButton(new QPushButton(tr("Login"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this))
{
    QFont heading = m_titleField->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    m_titleField->setFont(heading);
    m_descriptionField->setWordWrap(true);
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_errorField->setStyleSheet(QStringLiteral("color: #c0392b;"));
    // A 0–0 range makes the bar an indeterminate busy indicator.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMaximumHeight(6);
    m_progressIndicator->hide();
    m_loginButton->setDefault(true);

    auto *fields = new QFormLayout;
    fields->addRow(tr("Email:"), m_emailField);
    fields->addRow(tr("Password:"), m_passwordField);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    buttons->addButton(m_loginButton, QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleField);
    layout->addWidget(m_descriptionField);
    layout->addLayout(fields);
    layout->addWidget(m_errorField);
    layout->addWidget(m_progressIndicator);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    connect(m_loginButton, &QPushButton::clicked, this, &LoginViewController::loginClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &LoginViewController::cancelClicked);
    connect(m_emailField, &QLineEdit::textChanged, this, &LoginViewController::configureUI);
    connect(m_passwordField, &QLineEdit::textChanged, this, &LoginViewController::configureUI);
    // This runs last, when every widget exists, so configureUI may touch them.
    viewDidLoad();
}

void LoginViewController::viewDidLoad()
{
    m_errorField->clear();
    m_errorField->hide();
    // configureUI does nothing until this flag is set.
    m_viewLoaded = true;
    configureUI();
}

void LoginViewController::presentAsSheet()
{
    // The texts use the account name as it is when presented, so setAccountName must come first.
    // By default this gives "Sign in to your Translation Provider Account".
    m_titleField->setText(tr("Sign in to your ") + m_accountName + tr(" Account"));
    m_descriptionField->setText(tr("Enter the email and password you used to register with ") + m_accountName + u'.');
    setWindowTitle(m_titleField->text());
    setWindowModality(Qt::WindowModal);
    // The dialog frees itself when closed, which is why holders keep it only through QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    open();
}

void LoginViewController::setAuthenticator(Authenticator authenticator)
{
    m_authenticator = std::move(authenticator);
    configureUI();
}

void LoginViewController::configureUI()
{
    if (!m_viewLoaded)
        return;
    // Login is enabled only with an authenticator and both fields non-empty; whitespace counts as
    // text.
    m_loginButton->setEnabled(m_authenticator && !m_emailField->text().isEmpty() && !m_passwordField->text().isEmpty());
}

void LoginViewController::setBusy(bool busy)
{
    // Cancel stays: a server that never answers must not hold the sheet.
    m_busy = busy;
    for (QWidget *control : { static_cast<QWidget *>(m_emailField), static_cast<QWidget *>(m_passwordField),
             static_cast<QWidget *>(m_loginButton) })
        control->setEnabled(!busy);
    m_progressIndicator->setVisible(busy);
}

void LoginViewController::loginClicked()
{
    if (!m_authenticator)
        return;
    setBusy(true);
    m_errorField->clear();
    // The sheet may be closed before the service answers: a late failure finds nothing.
    QPointer<LoginViewController> sheet(this);
    // Only failures come back here. On success the dialog stays busy until the authenticator
    // closes it.
    m_authenticator(m_emailField->text(), m_passwordField->text(), [sheet](const QString &message) {
        if (sheet)
            sheet->loginFailed(message);
    });
}

void LoginViewController::loginFailed(const QString &message)
{
    setBusy(false);
    // The server's message goes to the console, while the user sees a fixed text.
    ServiceReply::printLine(QStringLiteral("Login failed: ") + message);
    m_errorField->setText(tr("Incorrect Email/Password"));
    m_errorField->show();
    // This re-checks the Login button, which setBusy(false) has just enabled regardless of the
    // fields.
    configureUI();
}

void LoginViewController::cancelClicked()
{
    reject();
}

void LoginViewController::reject()
{
    // Only a request in flight is reported, so a plain close emits nothing. Escape also comes
    // through here.
    if (m_busy) {
        setBusy(false);
        emit signInCancelled();
    }
    QDialog::reject();
}
