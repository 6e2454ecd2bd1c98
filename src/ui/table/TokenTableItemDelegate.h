#pragma once

#include <QCache>
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTextLayout>

// Draws the token table's cells: no highlight behind a selected cell (the cursor frame is
// the only mark), one line per row unless the row is taller, each line elided to the
// cell, and the grey placeholder in an empty language cell. Shaping and eliding a text is
// the dear part of painting, so a text is shaped once per line count and width, and the
// cells drawn lately keep theirs: an edited text or a resized cell is laid out anew.
class TokenTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // What a laid out text depends on.
    struct TextKey
    {
        QString text;
        int width;
        int lines;
        QFont font;

        friend bool operator==(const TextKey &, const TextKey &) = default;
        friend size_t qHash(const TextKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.lines);
        }
    };

    // The text's first lines that fit, each elided to the width; a text of more lines
    // ends in an ellipsis after the last one shown.
    // A text laid out, and how far its first baseline lies below the font's own (a
    // fallback font of another script may stand taller).
    struct LaidOutText
    {
        QStaticText text;
        qreal baselineDrop = 0;
    };

    LaidOutText laidOut(const TextKey &key) const;
    // How far the first line's baseline lies below the font's own: a text in a fallback
    // font of another script (Japanese, an emoji) may stand taller than the font.
    qreal baselineDrop(const QStaticText &text, const QString &firstLine, const QFont &font, int lines) const;
    const LaidOutText &laidOutText(const QString &text, const QRect &bounds, const QFont &font) const;

    // A few screens of cells.
    mutable QCache<TextKey, LaidOutText> m_laidOutTexts { 2048 };
    // By font and by how much taller than it a text stands (in 1/64 pixel).
    mutable QHash<QPair<QString, int>, qreal> m_baselineDrops;
};
