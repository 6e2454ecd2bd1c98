#pragma once

#include "platform/TextFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

// Another program writing the document's file between edit and Save, in the file's
// encoding: it changes a key's text in the first block or file element that holds it,
// removes the key from there, or adds a key of its own.
struct OutsideWriter
{
    QString path;
    bool xliff = false;
    int counter = 0;

    // The name of the key it changed, removed or added.
    QString write(QRandomGenerator &random, const QStringList &keys)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const TextFile read = TextFile::decode(file.readAll());
        file.close();
        QString text = read.text();
        const QString theirs = QStringLiteral("theirs%1").arg(++counter);
        const int action = keys.isEmpty() ? 2 : random.bounded(3);
        const QString key = keys.isEmpty() ? QString() : keys.at(random.bounded(int(keys.size())));
        if (xliff)
            writeXliff(text, action, key, theirs);
        else
            writeStrings(text, action, key, theirs);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(read.encoding().encode(text));
        return action == 2 ? theirs : key;
    }

    static void writeXliff(QString &text, int action, const QString &key, const QString &theirs)
    {
        if (action == 2) {
            const qsizetype end = text.indexOf(QStringLiteral("    </body>"));
            text.insert(end,
                QStringLiteral("      <trans-unit id=\"%1\"><source>S</source><target>%1</target></trans-unit>\n")
                    .arg(theirs));
            return;
        }
        const QRegularExpression unit(
            QStringLiteral("\n *<trans-unit id=\"%1\".*?</trans-unit>").arg(QRegularExpression::escape(key)),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch found = unit.match(text);
        if (!found.hasMatch())
            return;
        QString replacement;
        if (action == 0) {
            // The target where the unit has one, else the source.
            replacement = found.captured();
            const QString element
                = replacement.contains(QStringLiteral("<target")) ? QStringLiteral("target") : QStringLiteral("source");
            replacement.replace(QRegularExpression(QStringLiteral("<%1([^>]*)>.*?</%1>").arg(element),
                                    QRegularExpression::DotMatchesEverythingOption),
                QStringLiteral("<%1\\1>%2</%1>").arg(element, theirs));
        }
        text.replace(found.capturedStart(), found.capturedLength(), replacement);
    }

    static void writeStrings(QString &text, int action, const QString &key, const QString &theirs)
    {
        if (action == 2) {
            text += QStringLiteral("\"%1\" = \"%1\";\n").arg(theirs);
            return;
        }
        // Quoted or not, to the end of its line.
        const QRegularExpression entry(
            QStringLiteral("^(\"?)%1\\1 = \"(?:[^\"\\\\]|\\\\.)*\";(\r?\n)?").arg(QRegularExpression::escape(key)),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch found = entry.match(text);
        if (found.hasMatch())
            text.replace(found.capturedStart(), found.capturedLength(),
                action == 0 ? QStringLiteral("\"%1\" = \"%2\";").arg(key, theirs) + found.captured(2) : QString());
    }
};
