#include "app/ReloadAlertQueue.h"
#include "ui/application/IBToolCheckAlert.h"
#include "ui/widgets/WidgetAlertPresenter.h"
#include "ui/widgets/XRAlphanumericTextField.h"
#include "ui/widgets/XRHUDAlert.h"
#include "ui/widgets/XRHUDAlertWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

class TransientWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void alertAnswersByButton_data();
    void alertAnswersByButton();
    void sheetAnswersLater();
    void alertShowsFileNamesAsTheyAre();
    void hudClosesItselfWithoutTakingFocus();
    void hudSizeFollowsTextAndImage();
    void identifierFieldTrimsItsEnds_data();
    void identifierFieldTrimsItsEnds();
};

void TransientWindowsTest::alertAnswersByButton_data()
{
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<bool>("suppress");
    QTest::addColumn<int>("expectedIndex");
    QTest::newRow("continue") << "Continue without IB support" << false << 0;
    QTest::newRow("configure, suppressed") << "Configure IB" << true << 1;
    QTest::newRow("check again") << "Check IB again" << false << 2;
}

void TransientWindowsTest::alertAnswersByButton()
{
    QFETCH(QString, buttonText);
    QFETCH(bool, suppress);
    QFETCH(int, expectedIndex);
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(box->checkBox());
        box->checkBox()->setChecked(suppress);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == buttonText)
                button->click();
        }
    });
    WidgetAlertPresenter presenter;
    const AlertPresenter::Response response
        = presenter.runModal(IBToolCheckAlert::alert(true, QStringLiteral("/opt/tools/ibtool")));
    QCOMPARE(response.buttonIndex, expectedIndex);
    QCOMPARE(response.suppressionChecked, suppress);
}

void TransientWindowsTest::sheetAnswersLater()
{
    QMainWindow window;
    window.show();
    WidgetAlertPresenter presenter(&window);
    Alert alert { "Reload?", "The file changed.", { "Reload", "Keep" }, {} };
    int answered = -1;
    presenter.beginSheet(alert, [&](const AlertPresenter::Response &response) { answered = response.buttonIndex; });
    QCOMPARE(answered, -1);
    auto *box = window.findChild<QMessageBox *>();
    QVERIFY(box);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    presenter.updateSheet({ "Reload?", "The file changed.", { "Reload", "Keep" }, "Apply to all" });
    QVERIFY(box->checkBox());
    box->checkBox()->setChecked(true);
    box->buttons().constLast()->click();
    QTRY_VERIFY(answered >= 0);
}

// A file named like markup shows as its name, not as a link: in the "changed on disk"
// alert, and again after the sheet's texts changed.
void TransientWindowsTest::alertShowsFileNamesAsTheyAre()
{
    QMainWindow window;
    window.show();
    WidgetAlertPresenter presenter(&window);
    // A name holds no slash: the markup goes without closing tags.
    const QString path = QStringLiteral("/p/App/de.lproj/<a href=https:example.com>Click<b>.strings");
    const Alert alert = ReloadAlertQueue::reloadAlert(path, nullptr);
    presenter.beginSheet(alert, [](const AlertPresenter::Response &) {});
    auto *box = window.findChild<QMessageBox *>();
    QVERIFY(box);
    const auto namingLabels = [box] {
        QList<QLabel *> found;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text().contains(QStringLiteral("<a href=")))
                found.append(label);
        }
        return found;
    };
    QVERIFY(!namingLabels().isEmpty());
    for (QLabel *label : namingLabels())
        QCOMPARE(label->textFormat(), Qt::PlainText);

    presenter.updateSheet({ alert.messageText, alert.messageText, alert.buttonTitles, {} });
    QCOMPARE(namingLabels().size(), 2);
    for (QLabel *label : namingLabels())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    box->buttons().constFirst()->click();
}

void TransientWindowsTest::hudClosesItselfWithoutTakingFocus()
{
    QMainWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    XRHUDAlert alert("Validation successful", QPixmap(), nullptr);
    alert.setDisplayDuration(0.05);
    alert.setFadeDuration(0.05);
    QPointer<XRHUDAlertWindow> hud = alert.alertWindow();
    alert.show();
    QVERIFY(hud->isVisible());
    QCOMPARE(QApplication::activeWindow(), &window);
    QTRY_VERIFY(hud.isNull());
    QCOMPARE(QApplication::activeWindow(), &window);
}

void TransientWindowsTest::hudSizeFollowsTextAndImage()
{
    XRHUDAlert shortText("!", QPixmap(), nullptr);
    QCOMPARE(shortText.alertWindow()->width(), XRHUDAlert::minimumWidth);
    XRHUDAlert plain("Imported 3 tokens", QPixmap(), nullptr);
    QPixmap image(32, 32);
    image.fill(Qt::green);
    XRHUDAlert withImage("Imported 3 tokens", image, nullptr);
    QCOMPARE(withImage.alertWindow()->height(), plain.alertWindow()->height() + 32 + XRHUDAlert::imageSpacing);
}

void TransientWindowsTest::identifierFieldTrimsItsEnds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("framed by hyphens") << "--word--"
                                       << "word";
    QTest::newRow("hyphen inside stays") << " my-key "
                                         << "my-key";
    QTest::newRow("underscore kept") << "_key_"
                                     << "_key_";
    QTest::newRow("nothing allowed") << "+-*"
                                     << "";
}

void TransientWindowsTest::identifierFieldTrimsItsEnds()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    XRAlphanumericTextField field;
    QTest::keyClicks(&field, typed);
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(field.text(), expected);
}

QTEST_MAIN(TransientWindowsTest)
#include "tst_transientwindows.moc"
