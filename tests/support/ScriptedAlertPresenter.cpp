/*
 * Implements the scripted alert presenter. Queued functions turn each shown alert into a response,
 * and an empty queue gives a default Response. Every alert and the title of its chosen button are
 * recorded in step.
 */
#include "ScriptedAlertPresenter.h"

#include <algorithm>

void ScriptedAlertPresenter::enqueueResponse(Response response)
{
    m_responses.enqueue([response](const Alert &) { return response; });
}

void ScriptedAlertPresenter::enqueueAnswer(const QString &buttonTitle)
{
    m_responses.enqueue([buttonTitle](const Alert &alert) {
        Response response;
        // indexOf gives -1 for a title the alert lacks, which std::max turns into button 0.
        response.buttonIndex = std::max(0, int(alert.buttonTitles.indexOf(buttonTitle)));
        return response;
    });
}

AlertPresenter::Response ScriptedAlertPresenter::runModal(const Alert &alert)
{
    m_shownAlerts.append(alert);
    const Response response = m_responses.isEmpty() ? Response() : m_responses.dequeue()(alert);
    // value() gives an empty title when the index is outside buttonTitles.
    m_answers.append(alert.buttonTitles.value(response.buttonIndex));
    return response;
}
