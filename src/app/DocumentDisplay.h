#pragma once

class DerevireduvuZurevaDocument;

// Makes and shows the windows of the documents the document controller opens.
class DocumentDisplay
{
public:
    virtual ~DocumentDisplay() = default;

    // Called before the document is read, so that the loading sheet has a window.
    virtual void makeWindowControllers(DerevireduvuZurevaDocument &document) = 0;
    // Brings the document's windows forward.
    virtual void showWindows(DerevireduvuZurevaDocument &document) = 0;
    // The document closes: its windows let go of it and go away.
    virtual void closeWindows(DerevireduvuZurevaDocument &document) = 0;
};
