#include "ProjectSession.h"

#include "BenchJson.h"
#include "DocumentKind.h"
#include "DocumentSaveReport.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/Token.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"
#include "project/XRXIBEditCycle.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTimer>

#include <algorithm>

namespace {

// The text fields of a step's object; the first one missing is the error.
class StepFields
{
public:
    explicit StepFields(const QJsonValue &argument) : m_object(argument.toObject())
    {
        if (!argument.isObject())
            m_error = QStringLiteral("the step takes an object");
    }

    QString text(const QString &name)
    {
        const QJsonValue value = m_object.value(name);
        if (!value.isString() && m_error.isEmpty())
            m_error = QStringLiteral("the step needs the text \"%1\"").arg(name);
        return value.toString();
    }
    const QString &error() const { return m_error; }

private:
    QJsonObject m_object;
    QString m_error;
};

// The step count of undo and redo: a positive whole number.
int stepCount(const QJsonValue &argument)
{
    const double count = argument.toDouble(-1);
    return count >= 1 && count == int(count) ? int(count) : 0;
}

// Runs `move` `count` times while `possible` says it can.
QString moveInHistory(
    int count, const char *direction, bool (UndoStack::*possible)() const, void (UndoStack::*move)(), UndoStack *stack)
{
    if (count == 0)
        return QStringLiteral("%1 takes a positive number of steps").arg(QLatin1String(direction));
    for (int done = 0; done < count; ++done) {
        if (!(stack->*possible)())
            return QStringLiteral("only %1 steps to %2").arg(done).arg(QLatin1String(direction));
        (stack->*move)();
    }
    return {};
}

// The key of the file that a step names under "file" and "key"; nullptr with the error.
Token *namedToken(const SessionTargets &targets, StepFields &fields, QString &error)
{
    const QString fileName = fields.text(QStringLiteral("file"));
    const QString key = fields.text(QStringLiteral("key"));
    error = fields.error();
    File *file = error.isEmpty() ? targets.file(fileName, error) : nullptr;
    return file ? targets.token(file, key, error) : nullptr;
}

} // namespace

ProjectSession::ProjectSession(const QString &path, QJsonArray steps)
    : m_path(QDir(path).absolutePath()), m_steps(std::move(steps))
{ }

ProjectSession::~ProjectSession() = default;

QJsonObject ProjectSession::run()
{
    const DocumentKind kind(m_path);
    m_document = kind.makeTimedDocument([] {});
    if (!m_document)
        return { { QStringLiteral("error"), QStringLiteral("no document kind opens %1").arg(m_path) } };
    m_window.emplace(m_document->managedObjectContext());
    m_document->setWindow(&*m_window);
    m_document->setAlertPresenter(&m_alerts);
    DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(m_document.get());
    Error openError;
    if (!m_document->prepareWithURL(QUrl::fromLocalFile(m_path), &openError)) {
        const QString reason = openError.isNull() ? QStringLiteral("open failed") : openError.localizedDescription();
        return { { QStringLiteral("error"), reason } };
    }
    m_targets.emplace(m_document->managedObjectContext());

    QJsonArray outcomes;
    for (const QJsonValue &step : std::as_const(m_steps)) {
        const QString error = runStep(step);
        QJsonObject outcome { { QStringLiteral("ok"), error.isEmpty() } };
        if (!error.isEmpty())
            outcome.insert(QStringLiteral("error"), error);
        outcomes.append(outcome);
    }
    return { { QStringLiteral("languages"), languages() }, { QStringLiteral("steps"), outcomes },
        { QStringLiteral("saves"), m_saves }, { QStringLiteral("alerts"), alerts() },
        { QStringLiteral("logEntries"), BenchJson::logEntries(m_window->log().entries()) },
        { QStringLiteral("undoSteps"), undoSteps() }, { QStringLiteral("edited"), m_document->isDocumentEdited() } };
}

QString ProjectSession::runStep(const QJsonValue &step)
{
    static const QHash<QString, Step> steps { { QStringLiteral("set"), &ProjectSession::set },
        { QStringLiteral("comment"), &ProjectSession::comment }, { QStringLiteral("rename"), &ProjectSession::rename },
        { QStringLiteral("add"), &ProjectSession::add }, { QStringLiteral("delete"), &ProjectSession::remove },
        { QStringLiteral("undo"), &ProjectSession::undo }, { QStringLiteral("redo"), &ProjectSession::redo },
        { QStringLiteral("save"), &ProjectSession::save }, { QStringLiteral("import"), &ProjectSession::import },
        { QStringLiteral("synchronizeXIB"), &ProjectSession::synchronizeXIB },
        { QStringLiteral("reload"), &ProjectSession::reload }, { QStringLiteral("shell"), &ProjectSession::shell },
        { QStringLiteral("events"), &ProjectSession::events },
        { QStringLiteral("answers"), &ProjectSession::answers } };
    const QJsonObject object = step.toObject();
    if (object.size() != 1 || !steps.contains(object.begin().key()))
        return QStringLiteral("a step is an object with one key naming its kind (set, comment, rename, add, delete, "
                              "undo, redo, save, import, synchronizeXIB, reload, shell, events or answers)");
    return (this->*steps.value(object.begin().key()))(object.begin().value());
}

QString ProjectSession::set(const QJsonValue &argument)
{
    StepFields fields(argument);
    const QString languageName = fields.text(QStringLiteral("language"));
    const QString value = fields.text(QStringLiteral("value"));
    QString error;
    Token *token = namedToken(*m_targets, fields, error);
    Language *language = token ? m_targets->language(token->file(), languageName, error) : nullptr;
    if (language)
        m_document->edits().setText(token, language, value);
    return error;
}

QString ProjectSession::comment(const QJsonValue &argument)
{
    StepFields fields(argument);
    const QString value = fields.text(QStringLiteral("value"));
    QString error;
    if (Token *token = namedToken(*m_targets, fields, error))
        m_document->edits().setComment(token, value);
    return error;
}

QString ProjectSession::rename(const QJsonValue &argument)
{
    StepFields fields(argument);
    const QString name = fields.text(QStringLiteral("to"));
    QString error;
    if (Token *token = namedToken(*m_targets, fields, error))
        m_document->edits().renameToken(token, name);
    return error;
}

QString ProjectSession::add(const QJsonValue &argument)
{
    StepFields fields(argument);
    const QString fileName = fields.text(QStringLiteral("file"));
    const QString key = fields.text(QStringLiteral("key"));
    QString error = fields.error();
    if (File *file = error.isEmpty() ? m_targets->file(fileName, error) : nullptr)
        m_document->edits().addToken(file, key);
    return error;
}

QString ProjectSession::remove(const QJsonValue &argument)
{
    StepFields fields(argument);
    QString error;
    if (Token *token = namedToken(*m_targets, fields, error))
        m_document->edits().deleteTokens({ token });
    return error;
}

QString ProjectSession::undo(const QJsonValue &argument)
{
    return moveInHistory(stepCount(argument), "undo", &UndoStack::canUndo, &UndoStack::undo,
        m_document->managedObjectContext()->undoStack());
}

QString ProjectSession::redo(const QJsonValue &argument)
{
    return moveInHistory(stepCount(argument), "redo", &UndoStack::canRedo, &UndoStack::redo,
        m_document->managedObjectContext()->undoStack());
}

QString ProjectSession::save(const QJsonValue &)
{
    const DocumentSaveReport::Outcome outcome = DocumentSaveReport::save(*m_document, -1);
    const QDir folder(outcome.folder);
    QJsonArray written;
    for (const QJsonValue &change : outcome.changes) {
        QJsonObject file = change.toObject();
        file.insert(QStringLiteral("path"), folder.relativeFilePath(file.value(QStringLiteral("path")).toString()));
        written.append(file);
    }
    m_saves.append(
        QJsonObject { { QStringLiteral("ms"), outcome.milliseconds }, { QStringLiteral("written"), written } });
    return outcome.saved ? QString() : QStringLiteral("not everything reached the disk");
}

QString ProjectSession::import(const QJsonValue &argument)
{
    if (!argument.isString())
        return QStringLiteral("import takes the path of a translation file");
    Error error;
    QList<Error> notices;
    const bool imported = m_document->edits().importTranslationFile(
        QFileInfo(argument.toString()).absoluteFilePath(), &error, &notices);
    for (const Error &notice : notices)
        m_window->log().logError(notice);
    if (imported)
        return {};
    if (error.isNull())
        return QStringLiteral("the file was not imported");
    m_window->log().logError(error);
    return error.localizedDescription();
}

QString ProjectSession::synchronizeXIB(const QJsonValue &argument)
{
    StepFields fields(argument);
    const QString fileName = fields.text(QStringLiteral("file"));
    QString message = fields.error();
    File *file = message.isEmpty() ? m_targets->file(fileName, message) : nullptr;
    if (!file)
        return message;
    // Nothing is opened in an editor here: synchronizing opens nothing.
    XRXIBEditCycle cycle(
        m_document->localizationController(), *m_document, m_window->log(), [](const QString &) { return false; });
    Error error;
    Language *mainLanguage = XRXIBEditCycle::sourceLanguageOfFile(file, m_document->managedObjectContext());
    if (mainLanguage && cycle.synchronizeXIBWithFile(file, mainLanguage, &error))
        return {};
    m_window->log().logError(error);
    return error.isNull() ? QStringLiteral("the file was not synchronized") : error.localizedDescription();
}

QString ProjectSession::reload(const QJsonValue &argument)
{
    StepFields fields(argument);
    const QString fileName = fields.text(QStringLiteral("file"));
    QString error = fields.error();
    File *file = error.isEmpty() ? m_targets->file(fileName, error) : nullptr;
    // Without a language, the Reload File command: every language.
    const QString languageName = argument.toObject().value(QStringLiteral("language")).toString();
    Language *language = nullptr;
    if (file && !languageName.isEmpty())
        language = m_targets->language(file, languageName, error);
    if (file && error.isEmpty())
        m_document->reloadFile(file, language);
    return error;
}

QString ProjectSession::shell(const QJsonValue &argument)
{
    if (!argument.isString())
        return QStringLiteral("shell takes a command");
    // Waits without running the event loop: the program writes while the document is idle.
    QProcess process;
    // The folder of the project, or the one holding a translation document.
    const QFileInfo project(m_document->projectDirectoryPath());
    process.setWorkingDirectory(project.isDir() ? project.absoluteFilePath() : project.absolutePath());
    process.start(QStringLiteral("sh"), { QStringLiteral("-c"), argument.toString() });
    if (!process.waitForFinished(-1))
        return QStringLiteral("the command did not run: %1").arg(process.errorString());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("the command exited with %1: %2")
            .arg(process.exitCode())
            .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    return {};
}

QString ProjectSession::events(const QJsonValue &argument)
{
    const int milliseconds = argument.toInt(-1);
    if (milliseconds < 0)
        return QStringLiteral("events takes a number of milliseconds");
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return {};
}

QString ProjectSession::answers(const QJsonValue &argument)
{
    const QJsonArray titles = argument.toArray();
    if (!argument.isArray() || std::any_of(titles.begin(), titles.end(), [](auto title) { return !title.isString(); }))
        return QStringLiteral("answers takes a list of button texts");
    for (const QJsonValue &title : titles)
        m_alerts.enqueueAnswer(title.toString());
    return {};
}

QJsonArray ProjectSession::languages() const
{
    QJsonArray names;
    for (const Language *language : Language::findLanguagesInColumnOrder(m_document->managedObjectContext()))
        names.append(language->name());
    return names;
}

QJsonArray ProjectSession::undoSteps() const
{
    const UndoStack *stack = m_document->managedObjectContext()->undoStack();
    QJsonArray names;
    for (int index = 0; index < stack->index(); ++index)
        names.append(stack->text(index));
    return names;
}

QJsonArray ProjectSession::alerts() const
{
    QJsonArray alerts;
    for (qsizetype index = 0; index < m_alerts.shownAlerts().size(); ++index) {
        const Alert &alert = m_alerts.shownAlerts().at(index);
        alerts.append(QJsonObject { { QStringLiteral("text"), alert.messageText },
            { QStringLiteral("informativeText"), alert.informativeText },
            { QStringLiteral("answer"), m_alerts.answers().at(index) } });
    }
    return alerts;
}
