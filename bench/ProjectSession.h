#pragma once

#include "SessionTargets.h"

#include "ScriptedAlertPresenter.h"
#include "app/HeadlessDocumentWindow.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class DerevireduvuZurevaDocument;

// A scripted session on a project opened headless through the real document: edits,
// undo and redo, saves, imports, other programs writing meanwhile and answers to the
// alerts, in the order given. Reports the languages, each step's outcome, what each
// save wrote, the alerts, the log, the undo history and whether the document ends edited.
class ProjectSession
{
public:
    // `steps`: one object per step whose only key names the kind ("set", "save", ...).
    ProjectSession(const QString &path, QJsonArray steps);
    ~ProjectSession();

    // The report; it holds "error" when the project could not be opened.
    QJsonObject run();

private:
    using Step = QString (ProjectSession::*)(const QJsonValue &argument);

    // Each returns the step's error text, empty when it succeeded.
    QString runStep(const QJsonValue &step);
    QString set(const QJsonValue &argument);
    QString comment(const QJsonValue &argument);
    QString rename(const QJsonValue &argument);
    QString add(const QJsonValue &argument);
    QString remove(const QJsonValue &argument);
    QString undo(const QJsonValue &argument);
    QString redo(const QJsonValue &argument);
    QString save(const QJsonValue &argument);
    QString import(const QJsonValue &argument);
    QString synchronizeXIB(const QJsonValue &argument);
    QString reload(const QJsonValue &argument);
    QString shell(const QJsonValue &argument);
    QString events(const QJsonValue &argument);
    QString answers(const QJsonValue &argument);

    QJsonArray languages() const;
    QJsonArray alerts() const;
    // The names of the steps that Undo would take back, the latest last.
    QJsonArray undoSteps() const;

    QString m_path;
    QJsonArray m_steps;
    QJsonArray m_saves;
    // Declared before the document, which points to them.
    std::optional<HeadlessDocumentWindow> m_window;
    ScriptedAlertPresenter m_alerts;
    std::unique_ptr<DerevireduvuZurevaDocument> m_document;
    std::optional<SessionTargets> m_targets;
};
