#pragma once

#include <QWidget>

class QLabel;

// The About window: name, version and build type, the maker's web page and the acknowledgements.
class AboutScreenWindowController : public QWidget
{
    Q_OBJECT

public:
    explicit AboutScreenWindowController(QWidget *parent = nullptr);

    // "Version <short version> (<build>)".
    static QString versionText(const QString &shortVersion, const QString &build);
    QLabel *versionLabel() const { return m_versionLabel; }
    QLabel *buildTypeLabel() const { return m_buildTypeLabel; }

    void tamarelleButtonPressed();
    void acknowledgementsButtonPressed();

private:
    QLabel *m_versionLabel;
    QLabel *m_buildTypeLabel;
};
