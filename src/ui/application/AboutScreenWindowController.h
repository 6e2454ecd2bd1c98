#pragma once

#include <QWidget>

class AlertPresenter;
class QLabel;
class QPushButton;

// The About window: name, version and build type, the maker's web page and the acknowledgements.
class AboutScreenWindowController : public QWidget
{
    Q_OBJECT

public:
    // A failure to open the maker's web site is shown through the presenter.
    explicit AboutScreenWindowController(AlertPresenter &alertPresenter, QWidget *parent = nullptr);

    // "Version <short version> (<build>)".
    static QString versionText(const QString &shortVersion, const QString &build);
    QLabel *versionLabel() const { return m_versionLabel; }
    QLabel *buildTypeLabel() const { return m_buildTypeLabel; }
    QPushButton *websiteButton() const { return m_websiteButton; }

    void tamarelleButtonPressed();
    void acknowledgementsButtonPressed();

private:
    AlertPresenter &m_alertPresenter;
    QLabel *m_versionLabel;
    QLabel *m_buildTypeLabel;
    QPushButton *m_websiteButton;
};
