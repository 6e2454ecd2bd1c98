#pragma once

#include "ScriptedStringsImportPresenter.h"
#include "app/HeadlessDocumentWindow.h"

// A window without a display whose import presenter is scripted: it records what a
// source scan asked of the window and answers its sheets as told.
class ScriptedDocumentWindow : public HeadlessDocumentWindow
{
public:
    explicit ScriptedDocumentWindow(ManagedObjectContext *context = nullptr)
        : HeadlessDocumentWindow(context), m_scriptedPresenter(log())
    { }

    ScriptedStringsImportPresenter &stringsImportPresenter() override { return m_scriptedPresenter; }

private:
    ScriptedStringsImportPresenter m_scriptedPresenter;
};
