#pragma once

#include "project/AlertPresenter.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

// Answers alerts from a queue of scripted responses (the default
// button once the queue is empty) and keeps every alert it was shown with the answer it gave.
class ScriptedAlertPresenter : public AlertPresenter
{
public:
    void enqueueResponse(Response response);
    // Answers with the button of that title; an alert without one takes its default button.
    void enqueueAnswer(const QString &buttonTitle);
    const QList<Alert> &shownAlerts() const { return m_shownAlerts; }
    // The title of the button that answered each of shownAlerts(), index for index.
    const QStringList &answers() const { return m_answers; }

    Response runModal(const Alert &alert) override;

private:
    QQueue<std::function<Response(const Alert &)>> m_responses;
    QList<Alert> m_shownAlerts;
    QStringList m_answers;
};
