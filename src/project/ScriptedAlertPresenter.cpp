/*
 * Records each alert and answers with the next scripted response, or a default one.
 */
#include "project/ScriptedAlertPresenter.h"

AlertPresenter::Response ScriptedAlertPresenter::runModal(const Alert &alert)
{
    m_shownAlerts.append(alert);
    return m_responses.isEmpty() ? Response() : m_responses.dequeue();
}
