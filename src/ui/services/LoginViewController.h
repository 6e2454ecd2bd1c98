#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The sheet in which the user signs in to a translation service. It gathers the two
// texts and runs the presenter's authenticator; the authenticator reports only
// failures (with a message, on the main thread) and dismisses the sheet on success.
class LoginViewController : public QDialog
{
    Q_OBJECT
public:
    using Completion = std::function<void(const QString &failureMessage)>;
    using Authenticator = std::function<void(const QString &email, const QString &password, Completion completion)>;

    explicit LoginViewController(QWidget *parent = nullptr);

    // Shown in the texts; set before the sheet is presented.
    void setAccountName(const QString &accountName) { m_accountName = accountName; }
    QString accountName() const { return m_accountName; }
    void setAuthenticator(Authenticator authenticator);

    // Opens the sheet window-modal on the page's window.
    void presentAsSheet();

    QLineEdit *emailField() const { return m_emailField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *errorField() const { return m_errorField; }
    QLabel *titleField() const { return m_titleField; }
    QLabel *descriptionField() const { return m_descriptionField; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }

    void loginClicked();
    void cancelClicked();

signals:
    // Cancel (or Escape) while the service was being asked: the presenter stops asking.
    void signInCancelled();

protected:
    void reject() override;

private:
    void viewDidLoad();
    void configureUI();
    void setBusy(bool busy);
    void loginFailed(const QString &message);

    QString m_accountName = tr("Translation Provider");
    Authenticator m_authenticator;
    bool m_viewLoaded = false;
    bool m_busy = false;
    QLabel *m_titleField;
    QLabel *m_descriptionField;
    QLineEdit *m_emailField;
    QLineEdit *m_passwordField;
    QLabel *m_errorField;
    QProgressBar *m_progressIndicator;
    QPushButton *m_loginButton;
    QPushButton *m_cancelButton;
};
