/*
 * Answers every import sheet at once with Continue.
 */
#include "app/HeadlessStringsImportPresenter.h"

void HeadlessStringsImportPresenter::beginImportSheet(ImportSheet, const QString &, SheetDidEnd didEnd)
{
    if (didEnd)
        didEnd(ContinueReturnCode);
}
