#pragma once

#include <QStyledItemDelegate>

// Draws a recent document in the welcome list: its icon, its name and under it a short
// path, truncated at the head. The row's entry (a map) sits under Qt::UserRole; the
// key paths name the entry's icon, primary and secondary texts.
class WelcomeScreenCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 44;

    explicit WelcomeScreenCell(QObject *parent = nullptr);

    void setIconKeyPath(const QString &keyPath) { m_iconKeyPath = keyPath; }
    void setPrimaryTextKeyPath(const QString &keyPath) { m_primaryTextKeyPath = keyPath; }
    void setSecondaryTextKeyPath(const QString &keyPath) { m_secondaryTextKeyPath = keyPath; }

    QIcon iconForData(const QVariantMap &data) const;
    QString primaryTextForData(const QVariantMap &data) const;
    QString secondaryTextForData(const QVariantMap &data) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString m_iconKeyPath;
    QString m_primaryTextKeyPath;
    QString m_secondaryTextKeyPath;
};
