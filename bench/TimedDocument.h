#pragma once

#include "platform/Error.h"

#include <functional>

// A document of any kind that announces the end of its project scan, so that opening
// splits into scan, read and validation (the loading-finished notification ends the
// reading).
template<class Document> class TimedDocument : public Document
{
public:
    explicit TimedDocument(std::function<void()> scanned) : m_scanned(std::move(scanned)) { }

    bool processProjectWithError(Error *error) override
    {
        const bool processed = Document::processProjectWithError(error);
        m_scanned();
        return processed;
    }

private:
    std::function<void()> m_scanned;
};
