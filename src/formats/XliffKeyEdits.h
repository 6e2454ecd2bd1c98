#pragma once

class FileEditTracker;
class Language;
class Token;

// What the user changed of a key since its XLIFF document was last read or written,
// language by language and part by part, as the edit tracker noted it: an edit changed
// back is none, and a new name makes no edit of the key's texts. A key the file never
// held is changed in every part.
class XliffKeyEdits
{
public:
    explicit XliffKeyEdits(const FileEditTracker &tracker) : m_tracker(tracker) { }

    // Its text in the language, or whether it has one.
    bool textChanged(const Token *token, const Language *language) const;
    bool commentChanged(const Token *token) const;
    bool renamed(const Token *token) const;

private:
    const FileEditTracker &m_tracker;
};
