#pragma once

#include "project/AlertPresenter.h"

#include <QList>
#include <QQueue>

// For tests and the benchmark only: answers alerts from a queue of scripted responses (the default
// button once the queue is empty) and keeps every alert it was shown.
class ScriptedAlertPresenter : public AlertPresenter
{
public:
    void enqueueResponse(Response response) { m_responses.enqueue(response); }
    const QList<Alert> &shownAlerts() const { return m_shownAlerts; }

    Response runModal(const Alert &alert) override;

private:
    QQueue<Response> m_responses;
    QList<Alert> m_shownAlerts;
};
