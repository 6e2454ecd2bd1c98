/*
 * Records each request of the document as one text line in m_calls, in call order, so a test can
 * compare the sequence, e.g. "refreshNavigation withLastScan".
 */
#include "app/HeadlessDocumentWindow.h"

void HeadlessDocumentWindow::showLoadingSheet(const QString &text)
{
    m_calls.append(QStringLiteral("showLoadingSheet %1").arg(text));
}

void HeadlessDocumentWindow::hideLoadingSheet()
{
    m_calls.append(QStringLiteral("hideLoadingSheet"));
}

void HeadlessDocumentWindow::refreshNavigation(bool includeLastScan)
{
    m_calls.append(QStringLiteral("refreshNavigation %1").arg(includeLastScan ? "withLastScan" : "withoutLastScan"));
}

void HeadlessDocumentWindow::setNavigationWidth(double width)
{
    m_calls.append(QStringLiteral("setNavigationWidth %1").arg(width));
}

void HeadlessDocumentWindow::collapseNavigation()
{
    m_calls.append(QStringLiteral("collapseNavigation"));
}
