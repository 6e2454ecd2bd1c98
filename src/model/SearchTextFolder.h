#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The folded texts of a few keys: each key's texts one after the other, each followed
// by CaseFoldedText::Separator.
struct FoldedTokenTexts
{
    std::string text;
    // Where each key's part of the text ends.
    std::vector<uint32_t> tokenEnds;
};

// Copies of the texts of a few keys (name, comments, then each translation), taken
// where the store lives so that another thread can fold them: copies of a QString
// share its characters, safely across threads.
struct TokenTextsCopy
{
    std::vector<QString> texts;
    // Where each key's texts end in `texts`.
    std::vector<uint32_t> tokenEnds;
};

// Folds the texts of a few keys into one text to search (CaseFoldedText). A text that
// folds like another of its key's (a language left as a copy of another, a name
// repeated as text) adds nothing to find the key by and is left out. Its buffers are
// kept from one fold to the next. Used by one thread at a time.
class SearchTextFolder
{
public:
    void beginToken();
    void addText(QStringView text);
    void endToken();
    // What was folded since the last take(), at its exact size.
    FoldedTokenTexts take();

    FoldedTokenTexts fold(const TokenTextsCopy &copy);

private:
    // A folded text of the current key, by its place in the buffer.
    struct Slot
    {
        uint32_t start = 0;
        uint32_t length = 0;
        uint32_t hash = 0;
        bool used = false;
    };

    char *room(size_t bytes);
    // Whether the key has a text with these folded bytes already; remembers them if not.
    bool isRepeated(uint32_t start, uint32_t length);
    void growSlots();

    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
    size_t m_size = 0;
    std::vector<uint32_t> m_tokenEnds;
    // Open addressing over the current key's texts; m_usedSlots lists what to clear.
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_usedSlots;
};
