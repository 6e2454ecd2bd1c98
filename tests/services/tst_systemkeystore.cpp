/*
 * Round-trips one map of credentials through SystemKeyStore under a fresh account. It stores the
 * map, reads it back unchanged, deletes it and confirms it is gone. It also checks that a second
 * delete still reports success.
 */
#include "services/SystemKeyStore.h"

#include <QTest>
#include <QUuid>

// Runs against the Secret Service of a private session bus (see run-with-keyring.sh).
class TestSystemKeyStore : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
};

void TestSystemKeyStore::roundTrip()
{
    SystemKeyStore store(QStringLiteral("DerevireduvuZurevaTest"));
    // A random account name keeps entries left by earlier runs from making the first load succeed.
    const QString account = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVERIFY(!store.loadDataForUserAccount(account));

    // The non-ASCII e-mail and the space and ampersand in the password must survive storage byte
    // for byte.
    const QVariantMap item { { "email", QString::fromUtf8("j\u00f6rg@example.com") }, { "password", "p w&rd" } };
    Error error;
    QVERIFY2(store.updateData(item, account, &error), qPrintable(error.localizedDescription()));
    QCOMPARE(store.loadDataForUserAccount(account), std::optional<QVariantMap>(item));

    QVERIFY2(store.deleteDataForUserAccount(account, &error), qPrintable(error.localizedDescription()));
    QVERIFY(!store.loadDataForUserAccount(account));
    QVERIFY(store.deleteDataForUserAccount(account)); // deleting what is not there is no failure
}

QTEST_GUILESS_MAIN(TestSystemKeyStore)
#include "tst_systemkeystore.moc"
