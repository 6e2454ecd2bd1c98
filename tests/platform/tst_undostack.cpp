/*
 * Checks an undo stack of owned commands by running short scripts of push, undo, redo, clean,
 * reset and clear steps. Each command logs every call it gets and its own deletion into a shared
 * list, so tests see the order of redo, undo and drop. After a script, the count, index, clean
 * index, texts and undo and redo state are compared with the expected values. Another test
 * connects to the change signals just before the last step and checks which it sends.
 */
#include "platform/UndoStack.h"

#include <QtTest>

namespace {

// Writes every call it gets, and its own end, into a log that outlives it.
class LoggedCommand : public UndoCommand
{
public:
    // The log is not owned and must outlive the command, since the destructor writes to it.
    LoggedCommand(const QString &text, QStringList *log) : UndoCommand(text), m_log(log) { }
    // Logging its own deletion shows when the stack drops a command, whether it was undone first,
    // and in what order.
    ~LoggedCommand() override { m_log->append(QStringLiteral("drop ") + text()); }
    void undo() override { m_log->append(QStringLiteral("undo ") + text()); }
    void redo() override { m_log->append(QStringLiteral("redo ") + text()); }

private:
    QStringList *m_log;
};

// Steps of a script: "push NAME", "undo", "redo", "clean", "reset", "clear".
void perform(UndoStack &stack, const QString &step, QStringList *log)
{
    // mid(5) takes the name after the five characters of "push ", and the stack takes ownership of
    // the new command.
    if (step.startsWith(QLatin1String("push ")))
        stack.push(std::make_unique<LoggedCommand>(step.mid(5), log));
    else if (step == QLatin1String("undo"))
        stack.undo();
    else if (step == QLatin1String("redo"))
        stack.redo();
    else if (step == QLatin1String("clean"))
        stack.setClean();
    else if (step == QLatin1String("reset"))
        stack.resetClean();
    else if (step == QLatin1String("clear"))
        stack.clear();
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

// Gives "name value" and appends the stack's own value only when it differs, so a signal sent
// before the stack updates its state shows up in the comparison.
QString describe(const char *name, const QVariant &value, const QVariant &stackSays)
{
    QString entry = QLatin1String(name) + QLatin1Char(' ') + value.toString();
    if (value != stackSays)
        entry += QStringLiteral(" (stack says ") + stackSays.toString() + QLatin1Char(')');
    return entry;
}

// Each signal with its value, and a note when the stack's own state differs from it.
QStringList *recordSignals(UndoStack &stack, QStringList *out)
{
    // The lambdas capture the stack and the list by reference. The stack is the sender, so the
    // connections end with it, but the list must outlive it.
    QObject::connect(&stack, &UndoStack::indexChanged,
        [&stack, out](int index) { out->append(describe("index", index, stack.index())); });
    QObject::connect(&stack, &UndoStack::canUndoChanged,
        [&stack, out](bool can) { out->append(describe("canUndo", can, stack.canUndo())); });
    QObject::connect(&stack, &UndoStack::undoTextChanged,
        [&stack, out](const QString &text) { out->append(describe("undoText", text, stack.undoText())); });
    QObject::connect(&stack, &UndoStack::canRedoChanged,
        [&stack, out](bool can) { out->append(describe("canRedo", can, stack.canRedo())); });
    QObject::connect(&stack, &UndoStack::redoTextChanged,
        [&stack, out](const QString &text) { out->append(describe("redoText", text, stack.redoText())); });
    QObject::connect(&stack, &UndoStack::cleanChanged,
        [&stack, out](bool clean) { out->append(describe("clean", clean, stack.isClean())); });
    return out;
}

// Reads every command text from the bottom of the stack, index 0, upward.
QStringList commandTexts(const UndoStack &stack)
{
    QStringList texts;
    for (int index = 0; index < stack.count(); ++index)
        texts.append(stack.text(index));
    return texts;
}

} // namespace

class TestUndoStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsItsScript_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("calls"); // what the commands were told, in order
        QTest::addColumn<QStringList>("texts");
        // index counts the commands currently done; a cleanIndex of -1 means no index is clean.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("cleanIndex");
        QTest::addColumn<QString>("undoText");
        QTest::addColumn<QString>("redoText");

        const QStringList none;
        const QStringList ab { "a", "b" };
        // push runs the command's first redo itself, so the log holds redo a without any redo
        // step.
        QTest::newRow("push runs the first redo")
            << QStringList { "push a" } << QStringList { "redo a" } << QStringList { "a" } << 1 << 0 << "a"
            << "";
        QTest::newRow("undo and redo step through")
            << QStringList { "push a", "push b", "undo", "undo", "redo" }
            << QStringList { "redo a", "redo b", "undo b", "undo a", "redo a" } << ab << 1 << 0 << "a"
            << "b";
        QTest::newRow("undo at the bottom does nothing") << QStringList { "undo" } << none << none << 0 << 0 << ""
                                                         << "";
        QTest::newRow("redo at the top does nothing")
            << QStringList { "push a", "redo" } << QStringList { "redo a" } << QStringList { "a" } << 1 << 0 << "a"
            << "";
        // After three pushes and two undos the index is 1. push d runs redo d and then drops b and
        // c in stack order, leaving a and d with index 2.
        QTest::newRow("push after undo drops the undone commands")
            << QStringList { "push a", "push b", "push c", "undo", "undo", "push d" }
            << QStringList { "redo a", "redo b", "redo c", "undo c", "undo b", "redo d", "drop b", "drop c" }
            << QStringList { "a", "d" } << 2 << 0 << "d"
            << "";
        QTest::newRow("clean index below a push stays")
            << QStringList { "push a", "clean", "push b", "undo" } << QStringList { "redo a", "redo b", "undo b" } << ab
            << 1 << 1 << "a"
            << "b";
        QTest::newRow("push at the clean index keeps it")
            << QStringList { "push a", "clean", "undo", "redo", "push b" }
            << QStringList { "redo a", "undo a", "redo a", "redo b" } << ab << 2 << 1 << "b"
            << "";
        // The clean index 2 pointed just above b. When push c drops b, the clean index becomes -1,
        // and the last undo brings the index to 1.
        QTest::newRow("clean index among the dropped commands is gone")
            << QStringList { "push a", "push b", "clean", "undo", "push c", "undo" }
            << QStringList { "redo a", "redo b", "undo b", "redo c", "drop b", "undo c" } << QStringList { "a", "c" }
            << 1 << -1 << "a"
            << "c";
        // Two undos after clean at 2 bring the index to 0, below the clean index, which is kept.
        QTest::newRow("clean index may be above the current one")
            << QStringList { "push a", "push b", "clean", "undo", "undo" }
            << QStringList { "redo a", "redo b", "undo b", "undo a" } << ab << 0 << 2 << ""
            << "a";
        QTest::newRow("reset leaves no index clean")
            << QStringList { "push a", "clean", "reset", "undo", "redo" }
            << QStringList { "redo a", "undo a", "redo a" } << QStringList { "a" } << 1 << -1 << "a"
            << "";
        // clear drops commands without undoing them and sets the clean index to 0 even after
        // reset, as the next row also shows for an empty stack.
        QTest::newRow("clear drops every command without undoing it")
            << QStringList { "push a", "push b", "undo", "reset", "clear" }
            << QStringList { "redo a", "redo b", "undo b", "drop a", "drop b" } << none << 0 << 0 << ""
            << "";
        QTest::newRow("clear of an empty stack makes it clean")
            << QStringList { "reset", "clear" } << none << none << 0 << 0 << ""
            << "";
    }

    void followsItsScript()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, texts);
        QFETCH(int, index);
        QFETCH(int, cleanIndex);
        QFETCH(QString, undoText);
        QFETCH(QString, redoText);

        QStringList log;
        UndoStack stack;
        for (const QString &step : script)
            perform(stack, step, &log);

        QCOMPARE(log, calls);
        QCOMPARE(commandTexts(stack), texts);
        QCOMPARE(stack.count(), texts.size());
        QCOMPARE(stack.index(), index);
        QCOMPARE(stack.cleanIndex(), cleanIndex);
        // The stack is clean exactly when the index equals the clean index. Undo needs an index
        // above 0, and redo needs one below the count.
        QCOMPARE(stack.isClean(), index == cleanIndex);
        QCOMPARE(stack.canUndo(), index > 0);
        QCOMPARE(stack.canRedo(), index < texts.size());
        QCOMPARE(stack.undoText(), undoText);
        QCOMPARE(stack.redoText(), redoText);
        // Out-of-range indexes give an empty text and a null command.
        QCOMPARE(stack.text(-1), QString());
        QCOMPARE(stack.text(texts.size()), QString());
        QCOMPARE(stack.command(texts.size()), nullptr);
    }

    // The signals of the last step, in order; each is sent once the stack holds its value.
    void signalsWhatTheLastStepChanged_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("emitted");

        // canRedo is not sent because it stays false. clean turns false because the index moves
        // from 0 to 1, past the clean index 0.
        QTest::newRow("first push") << QStringList { "push a" }
                                    << QStringList { "index 1", "canUndo true", "undoText a", "clean false" };
        // Only index and undoText change: canUndo was already true and the stack was already not
        // clean.
        QTest::newRow("second push") << QStringList { "push a", "push b" } << QStringList { "index 2", "undoText b" };
        QTest::newRow("undo back to the clean index")
            << QStringList { "push a", "undo" }
            << QStringList { "index 0", "canUndo false", "undoText ", "canRedo true", "redoText a", "clean true" };
        QTest::newRow("redo away from the clean index")
            << QStringList { "push a", "undo", "redo" }
            << QStringList { "index 1", "canUndo true", "undoText a", "canRedo false", "redoText ", "clean false" };
        QTest::newRow("push after undo") << QStringList { "push a", "push b", "undo", "push c" }
                                         << QStringList { "index 2", "undoText c", "canRedo false", "redoText " };
        // After undo the index is 0 and the clean index 1. push b drops a and with it the clean
        // index, but clean stays false, so no clean signal is sent.
        QTest::newRow("push dropping the clean index") << QStringList { "push a", "clean", "undo",
            "push b" } << QStringList { "index 1", "canUndo true", "undoText b", "canRedo false", "redoText " };
        QTest::newRow("undo at the bottom") << QStringList { "undo" } << QStringList {};
        QTest::newRow("redo at the top") << QStringList { "push a", "redo" } << QStringList {};
        QTest::newRow("set clean") << QStringList { "push a", "clean" } << QStringList { "clean true" };
        // Setting clean where it already is sends nothing.
        QTest::newRow("set clean again") << QStringList { "push a", "clean", "clean" } << QStringList {};
        QTest::newRow("reset a clean stack")
            << QStringList { "push a", "clean", "reset" } << QStringList { "clean false" };
        QTest::newRow("reset a stack that is not clean") << QStringList { "push a", "reset" } << QStringList {};
        QTest::newRow("clear") << QStringList { "push a", "push b", "undo", "clear" }
                               << QStringList { "index 0", "canUndo false", "undoText ", "canRedo false", "redoText ",
                                      "clean true" };
        // The index stays 0, so only the redo state and clean change: a was redoable before clear,
        // and reset had left no index clean.
        QTest::newRow("clear at the bottom") << QStringList { "push a", "undo", "reset", "clear" }
                                             << QStringList { "canRedo false", "redoText ", "clean true" };
        QTest::newRow("clear of a clean empty stack") << QStringList { "clear" } << QStringList {};
    }

    void signalsWhatTheLastStepChanged()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, emitted);

        QStringList log;
        UndoStack stack;
        // All steps but the last run before the signals are connected, so only the last step's
        // signals are recorded.
        for (const QString &step : script.first(script.size() - 1))
            perform(stack, step, &log);
        QStringList received;
        recordSignals(stack, &received);
        perform(stack, script.last(), &log);
        QCOMPARE(received, emitted);
    }

    void freesItsCommandsWithItself()
    {
        QStringList log;
        {
            UndoStack stack;
            perform(stack, QStringLiteral("push a"), &log);
            perform(stack, QStringLiteral("push b"), &log);
            perform(stack, QStringLiteral("undo"), &log);
        }
        // Sorted, because the order in which the stack deletes its commands on destruction is not
        // what this test checks.
        log.sort();
        QCOMPARE(log, (QStringList { "drop a", "drop b", "redo a", "redo b", "undo b" }));
    }
};

QTEST_MAIN(TestUndoStack)
#include "tst_undostack.moc"
