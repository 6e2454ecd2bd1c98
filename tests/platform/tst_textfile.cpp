/*
 * Checks reading and writing strings files as bytes: detecting the encoding and its byte order
 * mark, decoding the text, and writing it back byte for byte. Unicode files are found by their
 * mark or, without one, by their bytes; other bytes fall back to MacRoman or Windows-1252. A
 * Unicode file with invalid bytes is refused with the byte position and line, while a cut-off last
 * character is read and flagged. Large files go a piece at a time through TextFilePieces, whose
 * text, hash and compressed copy must match handling the whole bytes at once.
 */
#include "platform/CompressedBytes.h"
#include "platform/TextFile.h"
#include "platform/TextFilePieces.h"

#include <QtTest>

// Lets TextEncoding values be stored in QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(TextEncoding)

using namespace Qt::StringLiterals;

namespace {
using Scheme = TextEncoding::Scheme;

// Mixes ASCII, Latin letters with diacritics, CJK and an emoji beyond the Basic Multilingual
// Plane. Every Unicode scheme therefore needs multi-unit characters, and UTF-16 needs a surrogate
// pair.
const QString sample = QStringLiteral("/* Greeting */\n\"hello\" = \"Grüße, 世界 😀\";\n");

QByteArray encoded(QStringConverter::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// True only when the file opened and every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns a marker instead of empty bytes when the file cannot be opened, so a comparison with an
// expected empty file still fails.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");

        struct Unicode
        {
            const char *name;
            QStringConverter::Encoding converter;
            Scheme scheme;
            QByteArray bom;
        };
        // The standard mark of each scheme, put in front of the encoded body for the with-BOM
        // rows.
        const Unicode schemes[] = {
            { "UTF-8", QStringConverter::Utf8, Scheme::Utf8, "\xEF\xBB\xBF" },
            { "UTF-16LE", QStringConverter::Utf16LE, Scheme::Utf16LE, "\xFF\xFE" },
            { "UTF-16BE", QStringConverter::Utf16BE, Scheme::Utf16BE, "\xFE\xFF" },
            { "UTF-32LE", QStringConverter::Utf32LE, Scheme::Utf32LE, QByteArray("\xFF\xFE\0\0", 4) },
            { "UTF-32BE", QStringConverter::Utf32BE, Scheme::Utf32BE, QByteArray("\0\0\xFE\xFF", 4) },
        };
        for (const Unicode &unicode : schemes) {
            const QByteArray body = encoded(unicode.converter, sample);
            QTest::addRow("%s with BOM", unicode.name)
                << unicode.bom + body << TextEncoding(unicode.scheme, true) << sample;
            // UTF-32 is recognised by its mark only.
            if (unicode.scheme != Scheme::Utf32LE && unicode.scheme != Scheme::Utf32BE)
                QTest::addRow("%s without BOM", unicode.name) << body << TextEncoding(unicode.scheme) << sample;
        }

        // A mark followed by U+FEFF: only the first counts as the mark. The second stays in the
        // text and must be written back too.
        const QString zeroWidth = QStringLiteral("\uFEFFa");
        QTest::newRow("UTF-8 mark before a zero width no-break space") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                                     "a")
                                                                       << TextEncoding(Scheme::Utf8, true) << zeroWidth;
        QTest::newRow("UTF-16BE mark before a zero width no-break space")
            << QByteArray("\xFE\xFF\xFE\xFF\0a", 6) << TextEncoding(Scheme::Utf16BE, true) << zeroWidth;
        // The first four bytes match the UTF-32LE mark, yet the file is expected as UTF-16LE with
        // a mark, holding a NUL and an A. Six bytes are also no whole number of four-byte units.
        QTest::newRow("UTF-16LE mark before U+0000, not a UTF-32 mark")
            << QByteArray("\xFF\xFE\0\0A\0", 6) << TextEncoding(Scheme::Utf16LE, true) << QStringLiteral("\0A");
        // An empty file reads as UTF-8 without a mark and gives a null text.
        QTest::newRow("empty") << QByteArray() << TextEncoding(Scheme::Utf8) << QString();
        // Detection without a mark must hold even when most characters are CJK rather than ASCII.
        QTest::newRow("UTF-16LE mostly CJK without BOM")
            << encoded(QStringConverter::Utf16LE, QStringLiteral("\"k\" = \"一二三\";\n"))
            << TextEncoding(Scheme::Utf16LE) << QStringLiteral("\"k\" = \"一二三\";\n");
    }

    // Reads the bytes from disk and checks the detected scheme, mark and text. It then writes the
    // text back with the detected encoding and expects the very same bytes.
    void roundTripsByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Localizable.strings"));
        QVERIFY(writeBytes(path, bytes));
        Error error;
        const auto file = TextFile::read(path, &error);
        QVERIFY2(file, qPrintable(error.localizedDescription()));
        QCOMPARE(file->encoding().name(), encoding.name());
        QCOMPARE(file->encoding().hasBom(), encoding.hasBom());
        QCOMPARE(file->text(), text);

        QVERIFY(TextFile::write(path, WriteScope::namedByUser(), file->text(), file->encoding(), &error));
        QCOMPARE(readBytes(path), bytes);
    }

    // Large texts are encoded piece by piece: a pair of surrogates, or a lone one, where
    // a piece may end must come out as when the text is encoded at once.
    void writesLargeTextsAsEncodedAtOnce_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");

        // 150000 emoji make 300000 UTF-16 units, each emoji a high then low surrogate starting at
        // an even offset.
        const QString pairs = QStringLiteral("\U0001F600").repeated(150000);
        // Each repetition is a high surrogate, an x and a low surrogate, so no two halves ever
        // form a pair.
        const QString loneSurrogates = QStringLiteral("\xD83Dx\xDE00").repeated(100000);
        const TextEncoding encodings[]
            = { TextEncoding(Scheme::Utf8), TextEncoding(Scheme::Utf16LE, true), TextEncoding(Scheme::Utf32BE, true) };
        for (const TextEncoding &encoding : encodings) {
            const QByteArray name = encoding.name().toUtf8();
            QTest::addRow("%s, pairs at even offsets", name.constData()) << encoding << pairs;
            // The leading a moves every pair to an odd offset. Whatever the parity of a piece
            // boundary, one of these two rows puts a pair across it.
            QTest::addRow("%s, pairs at odd offsets", name.constData()) << encoding << u'a' + pairs;
            QTest::addRow("%s, lone surrogates", name.constData()) << encoding << loneSurrogates;
        }
    }

    void writesLargeTextsAsEncodedAtOnce()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Large.strings"));
        Error error;
        QVERIFY2(TextFile::write(path, WriteScope::namedByUser(), text, encoding, &error),
            qPrintable(error.localizedDescription()));
        // The expected bytes come from encoding the whole text in one call.
        QCOMPARE(readBytes(path), encoding.encode(text));
    }

    void fallsBackToAnEightBitEncodingByItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<QString>("text");

        const auto mac = Scheme::MacRoman;
        const auto windows = Scheme::Windows1252;
        QTest::newRow("German, MacRoman") << QByteArray("\"close\" = \"Schlie\xA7"
                                                        "en\"; /* Gru\xA7 */")
                                          << mac << u"\"close\" = \"Schließen\"; /* Gruß */"_s;
        QTest::newRow("German, Windows-1252")
            << QByteArray("\"Gr\xFC\xDF\x65\" = \"\xDC\x62\x65r\";") << windows << u"\"Grüße\" = \"Über\";"_s;
        QTest::newRow("German umlauts, MacRoman")
            << QByteArray("\"M\x8A\x64\x63hen \x9F\x62\x65r Gr\x9F\xA7\x65\"") << mac << u"\"Mädchen über Grüße\""_s;
        QTest::newRow("German quotes, Windows-1252")
            << QByteArray("\"\x84hallo\x93 sagte er\"") << windows << u"\"„hallo“ sagte er\""_s;
        QTest::newRow("German, MacRoman, ellipsis") << QByteArray("\"\x85\x66\x66nen\xC9\"") << mac << u"\"Öffnen…\""_s;
        QTest::newRow("French, MacRoman")
            << QByteArray("\"Pr\x8E\x66\x8Erences du gar\x8Don\"") << mac << u"\"Préférences du garçon\""_s;
        QTest::newRow("French, Windows-1252") << QByteArray("\"Fen\xEAtre d\xE9j\xE0 ouverte, fran\xE7\x61is\"")
                                              << windows << u"\"Fenêtre déjà ouverte, français\""_s;
        QTest::newRow("curly quotes, Windows-1252")
            << QByteArray("\"Click \x93OK\x94 \x96 don\x92t wait\"") << windows << u"\"Click “OK” – don’t wait\""_s;
        QTest::newRow("curly quotes, MacRoman")
            << QByteArray("\"Click \xD2OK\xD3 \xD0 don\xD5t wait\"") << mac << u"\"Click “OK” – don’t wait\""_s;
        QTest::newRow("Portuguese, Windows-1252")
            << QByteArray("\"a\xE7\xE3o n\xE3o\"") << Scheme::Windows1252 << u"\"ação não\""_s;
        QTest::newRow("euro, Windows-1252") << QByteArray("\"5 \x80\"") << windows << u"\"5 €\""_s;
        // The expected text keeps these bytes as code points of the same value, so they too can be
        // written back.
        QTest::newRow("unassigned Windows-1252 bytes keep their code points")
            << QByteArray("5 \x80 \x81 \x8D \x8F \x90 \x9D") << windows << u"5 € \u0081 \u008D \u008F \u0090 \u009D"_s;
        QTest::newRow("MacRoman's upper end") << QByteArray("\xDB \xF0 \xFF") << mac << u"€ \uF8FF ˇ"_s;
        // Bytes that are not valid UTF-8, here an overlong form and a sequence cut at the end, are
        // not read as UTF-8 but fall back to an eight-bit scheme.
        QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF") << mac << u"¿Ø"_s;
        QTest::newRow("UTF-8 cut at the end") << QByteArray("ab\xE2\x82") << windows << u"abâ‚"_s;
    }

    void fallsBackToAnEightBitEncodingByItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Scheme, scheme);
        QFETCH(QString, text);
        // decode works on bytes in memory and needs no file.
        const TextFile file = TextFile::decode(bytes);
        QCOMPARE(file.encoding().scheme(), scheme);
        QCOMPARE(file.text(), text);
    }

    void eightBitEncodingsGiveEveryByteBack_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::newRow("MacRoman") << Scheme::MacRoman;
        QTest::newRow("Windows-1252") << Scheme::Windows1252;
    }

    void eightBitEncodingsGiveEveryByteBack()
    {
        QFETCH(Scheme, scheme);
        // Holds each byte value from 0 to 255 once, in order.
        QByteArray everyByte(256, Qt::Uninitialized);
        for (int byte = 0; byte < 256; ++byte)
            everyByte[byte] = char(byte);
        const TextEncoding encoding(scheme);
        const QString text = encoding.decode(everyByte);
        // Decoding and then encoding must give all 256 bytes back in order, as an engaged
        // optional.
        QCOMPARE(encoding.tryEncode(text), std::optional<QByteArray>(everyByte));
    }

    void writesAnEightBitEncodingOnlyWhereEveryCharacterFits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Legacy.strings"));
        QVERIFY(writeBytes(path, "caf\xE9 \x81"));
        const auto file = TextFile::read(path);
        QVERIFY(file);
        // The bytes are not valid UTF-8 and carry no mark, so the file falls back to an eight-bit
        // scheme, here Windows-1252.
        QCOMPARE(file->encoding().scheme(), Scheme::Windows1252);
        Error error;
        // The euro sign fits the encoding, so the write succeeds and adds one byte to the file.
        QVERIFY2(TextFile::write(path, WriteScope::namedByUser(), file->text() + u"€"_s, file->encoding(), &error),
            qPrintable(error.localizedDescription()));
        QCOMPARE(readBytes(path), QByteArray("caf\xE9 \x81\x80"));

        // A CJK character has no byte in Windows-1252, so the write fails with UnwritableEncoding
        // and the path. The file keeps its previous bytes.
        QVERIFY(!TextFile::write(path, WriteScope::namedByUser(), file->text() + u" 日"_s, file->encoding(), &error));
        QCOMPARE(error.code(), int(TextFile::ErrorCode::UnwritableEncoding));
        QCOMPARE(error.userInfoValue(Error::FilePathKey).toString(), path);
        QCOMPARE(readBytes(path), QByteArray("caf\xE9 \x81\x80"));
    }

    void incompleteLastCharacter_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");

        const QString text = QStringLiteral("\"k\" = \"v\";");
        // Each row appends bytes that do not fill a whole code unit: one byte after UTF-16, two
        // after UTF-32.
        QTest::newRow("UTF-16LE with BOM") << QByteArray("\xFF\xFE") + encoded(QStringConverter::Utf16LE, text) + "\n"
                                           << TextEncoding(Scheme::Utf16LE, true) << text;
        QTest::newRow("UTF-16BE with BOM")
            << QByteArray("\xFE\xFF") + encoded(QStringConverter::Utf16BE, text) + QByteArray(1, '\0')
            << TextEncoding(Scheme::Utf16BE, true) << text;
        // Without a mark the zero bytes still tell UTF-16, however the length ends.
        QTest::newRow("UTF-16LE without BOM") << encoded(QStringConverter::Utf16LE, text) + "\n"
                                              << TextEncoding(Scheme::Utf16LE) << text;
        QTest::newRow("UTF-16BE without BOM")
            << encoded(QStringConverter::Utf16BE, text) + QByteArray(1, '\0') << TextEncoding(Scheme::Utf16BE) << text;
        QTest::newRow("UTF-32BE with BOM")
            << QByteArray("\0\0\xFE\xFF", 4) + encoded(QStringConverter::Utf32BE, text) + QByteArray("\0\0", 2)
            << TextEncoding(Scheme::Utf32BE, true) << text;
    }

    // The whole characters are read; the part of the last one is noted, not dropped silently.
    void incompleteLastCharacter()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Odd.strings"));
        QVERIFY(writeBytes(path, bytes));
        const std::optional<TextFile> file = TextFile::read(path);
        QVERIFY(file);
        QCOMPARE(file->encoding(), encoding);
        QCOMPARE(file->text(), text);
        QCOMPARE(file->defect(), TextFile::Defect::IncompleteLastCharacter);
        // The same text without the extra bytes decodes with no defect, so the flag comes from the
        // leftover bytes alone.
        QCOMPARE(TextFile::decode(encoded(QStringConverter::Utf16LE, text)).defect(), TextFile::Defect::None);
    }

    void invalidBytesMakeTheFileUnreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<int>("line");

        const QString lines = QStringLiteral("\"a\" = \"1\";\n\"b\" = \"");
        const QByteArray utf16le = encoded(QStringConverter::Utf16LE, lines);
        const QByteArray utf16be = encoded(QStringConverter::Utf16BE, lines);
        QTest::newRow("UTF-8 with BOM, a stray continuation byte")
            << QByteArray("\xEF\xBB\xBF") + lines.toUtf8() + "x\x80y\";" << qsizetype(3 + 19) << 2;
        QTest::newRow("UTF-8 with BOM, an overlong form") << QByteArray("\xEF\xBB\xBF\xC0\xAF") << qsizetype(3) << 1;
        // 18 characters take 36 bytes in UTF-16, so the lone low surrogate after the 2-byte mark
        // starts at 2 + 36 = 38.
        QTest::newRow("UTF-16LE with BOM, a lone low surrogate")
            << QByteArray("\xFF\xFE") + utf16le + QByteArray("\x00\xDC\"\0;\0", 6) << qsizetype(2 + 36) << 2;
        QTest::newRow("UTF-16BE without BOM, a high surrogate before a letter")
            << utf16be + QByteArray("\xD8\x3D\0x\0\"\0;", 8) << qsizetype(36) << 2;
        // An unpaired high surrogate that fills a whole unit at the end counts as invalid, not as
        // an incomplete last character.
        QTest::newRow("UTF-16LE without BOM, a high surrogate at the end")
            << utf16le + QByteArray("\x3D\xD8", 2) << qsizetype(36) << 2;
        // 18 characters take 72 bytes in UTF-32, so the unit beyond U+10FFFF starts at 4 + 72 =
        // 76.
        QTest::newRow("UTF-32LE with BOM, beyond U+10FFFF")
            << QByteArray("\xFF\xFE\0\0", 4) + encoded(QStringConverter::Utf32LE, lines) + QByteArray("\0\0\x11\0", 4)
            << qsizetype(4 + 72) << 2;
    }

    // A Unicode file with bytes that break its encoding is reported where they stand and
    // not read: a text with replacement characters would be written back in its place.
    void invalidBytesMakeTheFileUnreadable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, position);
        QFETCH(int, line);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Broken.strings"));
        QVERIFY(writeBytes(path, bytes));
        Error error;
        QVERIFY(!TextFile::read(path, &error));
        QCOMPARE(error.code(), int(TextFile::ErrorCode::ReadFailed));
        // The position counts from the start of the file with the mark included, as the expected
        // values above add the mark's length.
        QCOMPARE(error.userInfoValue(TextFile::BytePositionKey).toLongLong(), position);
        const QString reason = error.userInfoValue(Error::LocalizedFailureReasonKey).toString();
        QVERIFY2(reason.contains(QStringLiteral("at byte %1 (line %2)").arg(position).arg(line)), qPrintable(reason));
        // decode still returns a result for the same bytes but marks it InvalidBytes.
        QCOMPARE(TextFile::decode(bytes).defect(), TextFile::Defect::InvalidBytes);
    }

    void reportsUnreadableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.strings");
        QTest::newRow("folder") << QStringLiteral("folder.lproj");
    }

    void reportsUnreadableFiles()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // The folder exists for both rows, so one row reads a directory and the other a path with
        // no entry.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.lproj")));
        const QString path = dir.filePath(name);
        Error error;
        QVERIFY(!TextFile::read(path, &error));
        QCOMPARE(error.domain(), TextFile::ErrorDomain);
        QCOMPARE(error.code(), int(TextFile::ErrorCode::ReadFailed));
        // Both failures carry the path in the user info and in the description.
        QCOMPARE(error.userInfoValue(Error::FilePathKey).toString(), path);
        QVERIFY(error.localizedDescription().contains(path));
    }

    // Read a piece at a time, a file gives the text and hash of its whole bytes, also where
    // a piece ends inside a character; kept compressed, the bytes come back as they were.
    void piecesGiveTheWholeText_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QByteArray>("tail");

        const QString unicode = QStringLiteral("😀é世");
        QTest::newRow("UTF-8") << TextEncoding(Scheme::Utf8) << unicode << QByteArray();
        QTest::newRow("UTF-8 with its mark") << TextEncoding(Scheme::Utf8, true) << unicode << QByteArray();
        QTest::newRow("UTF-16LE with its mark") << TextEncoding(Scheme::Utf16LE, true) << unicode << QByteArray();
        // One trailing byte gives the UTF-16BE bytes an odd length, so the pieces must also handle
        // a last character cut short.
        QTest::newRow("UTF-16BE cut short") << TextEncoding(Scheme::Utf16BE) << unicode << QByteArray(1, 'x');
        QTest::newRow("UTF-32LE with its mark") << TextEncoding(Scheme::Utf32LE, true) << unicode << QByteArray();
        QTest::newRow("MacRoman") << TextEncoding(Scheme::MacRoman) << QStringLiteral("éü") << QByteArray();
    }

    void piecesGiveTheWholeText()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, characters);
        QFETCH(QByteArray, tail);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Localizable.strings"));
        // Bytes per code unit: 1 for UTF-8 and the eight-bit schemes, 2 for UTF-16, and 4 for
        // UTF-32.
        const qsizetype unit = encoding.scheme() == Scheme::Utf8 || encoding.isEightBit() ? 1
            : encoding.isUtf16()                                                          ? 2
                                                                                          : 4;
        // The characters stand where the first piece ends, one unit further each time.
        for (qsizetype shift = 1; shift <= 4; ++shift) {
            // For UTF-8 without its mark, PieceSize - shift x characters take PieceSize - shift
            // bytes, so the 4-byte emoji crosses the first piece's end. With shift 1 only its
            // first byte is inside; with shift 4 it ends there exactly.
            const QString text = QString(TextFilePieces::PieceSize / unit - shift, u'x') + characters
                + u"\n\"k\" = \""_s + characters + u"\";\n"_s;
            const QByteArray bytes = encoding.encode(text) + tail;
            QVERIFY(!bytes.isEmpty());
            QVERIFY(writeBytes(path, bytes));
            // The expected size is passed in, and the pieces are read by that size, as the grown
            // file below shows.
            TextFilePieces pieces(path, encoding, bytes.size());
            QString reason;
            QVERIFY(pieces.open(reason));
            QString read;
            // Pieces are taken until an empty one comes back.
            for (QString piece = pieces.next(); !piece.isEmpty(); piece = pieces.next())
                read += piece;
            QCOMPARE(read, TextFile::decode(bytes).text());
            QCOMPARE(pieces.hash(), TextFilePieces::hashOf(bytes));
            // Compressing and restoring must return the bytes unchanged.
            QCOMPARE(CompressedBytes::of(bytes).bytes(), bytes);
        }
        // A file larger than expected (it grew since) is read one byte past the size.
        TextFilePieces grown(path, encoding, 10);
        QString reason;
        QVERIFY(grown.open(reason));
        qsizetype read = 0;
        // Raw bytes rather than text are read, to count how many the pieces took.
        for (QByteArray piece = grown.nextBytes(); !piece.isEmpty(); piece = grown.nextBytes())
            read += piece.size();
        // The expected size is 10, yet 11 bytes are read: one past the size, enough to show the
        // file grew without reading all of it.
        QCOMPARE(read, 11);
        // The hash covers only the bytes read, so it differs from the hash of the whole grown
        // file.
        QVERIFY(grown.hash() != TextFilePieces::hashOf(readBytes(path)));
    }

    void reportsFailedWrites()
    {
        QTemporaryDir dir;
        // The folder is never created, so opening the file for writing fails.
        const QString path = dir.filePath(QStringLiteral("missing.lproj/Localizable.strings"));
        Error error;
        QVERIFY(!TextFile::write(path, WriteScope::namedByUser(), sample, TextEncoding(Scheme::Utf8), &error));
        QCOMPARE(error.code(), int(TextFile::ErrorCode::WriteFailed));
        QCOMPARE(error.userInfoValue(Error::FilePathKey).toString(), path);
        QVERIFY(error.localizedDescription().contains(path));
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
