/*
 * Builds the About window as a top-level widget. It stacks an icon, the name, the version and the
 * build type, then puts the website and acknowledgements buttons in a row. Its size is fixed to
 * the finished layout. Opening the website goes through the alert presenter passed in.
 */
#include "ui/application/AboutScreenWindowController.h"

#include "ui/application/MakerWebPages.h"
#include "ui/widgets/CloseOnEscape.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Qt::Window makes the widget its own top-level window even when it has a parent.
AboutScreenWindowController::AboutScreenWindowController(AlertPresenter &alertPresenter, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_alertPresenter(alertPresenter),
      m_versionLabel(new QLabel),
      m_buildTypeLabel(new QLabel(tr("Direct Sale Release"))),
      m_websiteButton(new QPushButton(tr("Visit Our Website")))
{
    setWindowTitle(tr("About DerevireduvuZureva"));
    new CloseOnEscape(this);
    // Both parts come from build-time macros, formatted by versionText.
    m_versionLabel->setText(
        versionText(QStringLiteral(XR_SHORT_VERSION_STRING), QStringLiteral(XR_BUILD_VERSION_STRING)));

    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));
    auto *name = new QLabel(QStringLiteral("DerevireduvuZureva"));
    QFont nameFont = name->font();
    nameFont.setPointSize(nameFont.pointSize() + 6);
    nameFont.setBold(true);
    name->setFont(nameFont);
    connect(m_websiteButton, &QPushButton::clicked, this, &AboutScreenWindowController::tamarelleButtonPressed);
    MakerWebPages::configure(m_websiteButton, MakerWebPages::Page::Website);
    auto *acknowledgements = new QPushButton(tr("Acknowledgements"));
    connect(acknowledgements, &QPushButton::clicked, this, &AboutScreenWindowController::acknowledgementsButtonPressed);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 20);
    // The labels are centred and added in the order listed, top to bottom.
    for (QLabel *label : { icon, name, m_versionLabel, m_buildTypeLabel }) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_websiteButton);
    buttons->addWidget(acknowledgements);
    layout->addLayout(buttons);
    // This must come after every widget is added, since sizeHint reflects the finished layout; the
    // window then cannot be resized.
    setFixedSize(sizeHint());
}

QString AboutScreenWindowController::versionText(const QString &shortVersion, const QString &build)
{
    // With the two arguments filled in, the text reads "Version <short version> (<build>)".
    return tr("Version %1 (%2)").arg(shortVersion, build);
}

void AboutScreenWindowController::tamarelleButtonPressed()
{
    // Any failure to open the page is reported through the presenter.
    MakerWebPages::open(MakerWebPages::Page::Website, m_alertPresenter);
}

void AboutScreenWindowController::acknowledgementsButtonPressed()
{
    // qVersion reports the Qt library loaded at run time, not the one the program was built
    // against.
    QMessageBox::about(this, tr("Acknowledgements"),
        tr("DerevireduvuZureva is built with Qt %1 (LGPL 3) and libzip (BSD 3-clause).")
            .arg(QString::fromLatin1(qVersion())));
}
