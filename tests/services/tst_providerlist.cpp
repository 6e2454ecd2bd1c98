/*
 * Tests loading of the provider list JSON: which elements survive parsing, which file is read, and
 * the size limits that decide whether a list may be cached. A cached copy in the user data folder
 * takes precedence over the shipped copy whenever it exists. initTestCase points XDG_DATA_HOME
 * into a temporary directory, so cache paths resolve there. writeFile creates fixture files in the
 * same directory, and the cache file written by one test stays in place for the rest of the run.
 */
#include "services/ProviderList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProviderList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsWhatTheFileHolds_data();
    void readsWhatTheFileHolds();
    void shippedCopyListsBothServices();
    void cachedCopyWinsEvenWhenItDoesNotParse();
    void onlyBoundedListsAreCached_data();
    void onlyBoundedListsAreCached();

private:
    QString writeFile(const QString &name, const QByteArray &data);
    QTemporaryDir m_dir;
};

void TestProviderList::initTestCase()
{
    // Keeps the cache out of the user's data folder.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
}

QString TestProviderList::writeFile(const QString &name, const QByteArray &data)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // If the file cannot be opened, an empty path is returned, and that empty path is what
    // loadProviders then receives.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(data);
    return path;
}

void TestProviderList::readsWhatTheFileHolds_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("two providers in file order") << QByteArray(
        R"({"providers":[{"code":"nativy","name":"N","url":"u"},{"code":"tethras","name":"T","url":"v"}]})")
                                                 << QStringList { "nativy", "tethras" };
    // An element without url is dropped while the elements around it keep their file order.
    QTest::newRow("element without url skipped") << QByteArray(
        R"({"providers":[{"code":"a","name":"A","url":"u"},{"code":"b","name":"B"},{"code":"c","name":"C","url":"w"}]})")
                                                 << QStringList { "a", "c" };
    // A member of the wrong type drops its element, but an unknown extra member is tolerated.
    QTest::newRow("number member skipped")
        << QByteArray(R"({"providers":[{"code":1,"name":"A","url":"u"},{"code":"b","name":"B","url":"v","extra":2}]})")
        << QStringList { "b" };
    QTest::newRow("element not an object skipped")
        << QByteArray(R"({"providers":["x",{"code":"b","name":"B","url":"v"}]})") << QStringList { "b" };
    QTest::newRow("empty array") << QByteArray(R"({"providers":[]})") << QStringList();
    // Providers are read only from a "providers" member of a top-level object; any other shape
    // gives an empty list rather than an error.
    QTest::newRow("top-level array") << QByteArray(R"([{"code":"b","name":"B","url":"v"}])") << QStringList();
    QTest::newRow("no providers member") << QByteArray(R"({"other":[]})") << QStringList();
    QTest::newRow("not JSON") << QByteArray("<html>") << QStringList();
}

void TestProviderList::readsWhatTheFileHolds()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, codes);

    QStringList loaded;
    for (const Provider &provider : ProviderList::loadProviders(writeFile("list.json", json)))
        loaded << provider.code;
    QCOMPARE(loaded, codes);
}

void TestProviderList::shippedCopyListsBothServices()
{
    const QList<Provider> providers = ProviderList::loadProviders(ProviderList::shippedCopyPath());
    QStringList codes;
    for (const Provider &provider : providers)
        codes << provider.code;
    // The shipped file's order is kept as written.
    QCOMPARE(codes, QStringList({ "tethras", "nativy" }));
}

void TestProviderList::cachedCopyWinsEvenWhenItDoesNotParse()
{
    // Before any cache exists, the current path is the shipped copy; this relies on the temporary
    // data folder starting empty.
    QCOMPARE(ProviderList::currentPath(), ProviderList::shippedCopyPath());
    QVERIFY(ProviderList::cachedCopyPath().startsWith(m_dir.filePath("data/Verbosa/")));
    QDir().mkpath(ProviderList::supportFolderPath());
    QFile cached(ProviderList::cachedCopyPath());
    QVERIFY(cached.open(QIODevice::WriteOnly));
    cached.write("not json");
    cached.close();
    // The cached file is chosen just because it exists, without checking its content, so a cache
    // that does not parse yields an empty list instead of falling back to the shipped copy.
    QCOMPARE(ProviderList::currentPath(), ProviderList::cachedCopyPath());
    QVERIFY(ProviderList::loadProviders(ProviderList::currentPath()).isEmpty());
}

namespace {
QByteArray providerList(int count, qsizetype nameLength)
{
    QByteArray elements;
    for (int i = 0; i < count; ++i)
        elements
            += QByteArray(i ? "," : "") + R"({"code":"c","name":")" + QByteArray(nameLength, 'n') + R"(","url":"u"})";
    return R"({"providers":[)" + elements + "]}";
}
} // namespace

void TestProviderList::onlyBoundedListsAreCached_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("the shipped list") << QByteArray(R"({"providers":[{"code":"t","name":"T","url":"u"}]})") << true;
    QTest::newRow("as many providers as allowed") << providerList(ProviderList::MaximumProviders, 10) << true;
    QTest::newRow("one provider too many") << providerList(ProviderList::MaximumProviders + 1, 10) << false;
    QTest::newRow("name as long as allowed") << providerList(1, ProviderList::MaximumFieldLength) << true;
    QTest::newRow("name too long") << providerList(1, ProviderList::MaximumFieldLength + 1) << false;
    // The padding string alone is MaximumListSize bytes, so the document is over the cap while
    // still being valid JSON; only the size rule can reject it.
    QTest::newRow("larger than the cap") << R"({"providers":[],"padding":")"
            + QByteArray(ProviderList::MaximumListSize, ' ')
            + "\"}" << false;
    QTest::newRow("not JSON") << QByteArray("<html>") << false;
}

// A refresh replaces the cache only with a list that every later wizard can read at once;
// a larger file left by anything else is not read at all.
void TestProviderList::onlyBoundedListsAreCached()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, acceptable);
    QCOMPARE(ProviderList::isAcceptable(json), acceptable);
    // Only the oversize row reaches this check. The empty array is replaced with one valid
    // provider, so a parse would find an element; the empty result therefore shows that a file
    // over the cap is not read at all.
    if (json.size() > ProviderList::MaximumListSize)
        QVERIFY(ProviderList::loadProviders(
            writeFile("large.json", json.replace("[]", R"([{"code":"c","name":"n","url":"u"}])")))
                    .isEmpty());
}

QTEST_GUILESS_MAIN(TestProviderList)
#include "tst_providerlist.moc"
