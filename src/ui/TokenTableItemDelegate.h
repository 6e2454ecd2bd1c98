#pragma once

#include <QCache>
#include <QSize>
#include <QStyledItemDelegate>

// Draws the token table's cells: no selection highlight (the cursor frame is the only
// mark), one line per row unless the row is taller, and the grey placeholder in an
// empty language cell. Laying out and eliding a text is the dear part of painting, so
// the cells of texts shown lately are kept as drawn; an edited text or a resized cell
// draws anew.
class TokenTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // What a drawn cell depends on.
    struct CellKey
    {
        QString text;
        QSize size;
        QRgb textColor;
        int state;
        qreal devicePixelRatio;

        friend bool operator==(const CellKey &, const CellKey &) = default;
        friend size_t qHash(const CellKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.textColor, key.state);
        }
    };

    // A text of more lines than the row shows ends in an ellipsis after the last one shown.
    static void keepLinesThatFit(QStyleOptionViewItem *option);

    // More than several screens of cells.
    mutable QCache<CellKey, QPixmap> m_drawnCells { 4096 };
};
