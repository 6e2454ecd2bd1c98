/*
 * Computes and applies the token table's column widths and keeps the widths the user sets for each
 * document in UserDefaults. setDocumentPath loads the stored widths for a path into m_userWidths.
 * applyWidths then gives each column either its user width, by identifier, or a fitted default.
 * While it runs, m_applying is set, so the header's sectionResized signals it causes are not taken
 * as user changes. columnResized records a drag and calls save, which writes the current
 * document's entry first, followed by other documents' entries up to RememberedDocuments in all.
 */
#include "ui/table/TokenTableColumnWidths.h"

#include "model/Token.h"
#include "platform/UserDefaults.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const QString WidthsKey = QStringLiteral("tokenTableColumnWidths");
const QString DocumentKey = QStringLiteral("document");
const QString ColumnsKey = QStringLiteral("widths");
// The widest of a file's keys is among its longest.
constexpr qsizetype MeasuredKeys = 16;

using Column = XRTokenLocalizationTableViewDataSource::FixedColumn;

// Space the item delegate leaves beside a cell's text or image.
int cellMargins(const QWidget *table)
{
    // The same margin on each side as the delegate's paint uses; e.g. a focus-frame margin of 2
    // gives 2 × (2 + 1) = 6 in total.
    return 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
}
} // namespace

TokenTableColumnWidths::TokenTableColumnWidths(
    XRLocalizationTableView *table, XRTokenLocalizationTableViewDataSource *dataSource, QObject *parent)
    : QObject(parent), m_table(table), m_dataSource(dataSource)
{
    // Every header resize, user drag or programmatic, reaches columnResized.
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, &TokenTableColumnWidths::columnResized);
}

TokenTableColumnWidths::~TokenTableColumnWidths() = default;

void TokenTableColumnWidths::setDocumentPath(const QString &path)
{
    m_documentPath = path;
    // Cleared first, so an empty or unknown path leaves none of the previous document's widths.
    m_userWidths.clear();
    const QVariantList documents = UserDefaults::standardUserDefaults().objectForKey(WidthsKey).toList();
    for (const QVariant &document : documents) {
        const QVariantMap entry = document.toMap();
        // An empty path matches no entry; every matching entry contributes, and a later one
        // overrides the keys of an earlier one.
        if (path.isEmpty() || entry.value(DocumentKey).toString() != path)
            continue;
        const QVariantMap widths = entry.value(ColumnsKey).toMap();
        for (auto width = widths.cbegin(); width != widths.cend(); ++width) {
            // Settings are edited by hand at times: only a sensible width counts.
            const int pixels = width.value().toInt();
            if (pixels > 0 && pixels <= QWIDGETSIZE_MAX)
                m_userWidths.insert(width.key(), pixels);
        }
    }
}

void TokenTableColumnWidths::applyWidths()
{
    m_applying = true;
    QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < m_dataSource->columnCount(); ++column) {
        // The warning column is fixed at its icon width: the user cannot drag it, and no stored
        // width applies.
        if (column == Column::WarningColumn) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            m_table->setColumnWidth(column, warningColumnWidth());
            continue;
        }
        m_table->setColumnWidth(
            column, m_userWidths.value(m_dataSource->columnIdentifier(column), fittedWidth(column)));
    }
    m_applying = false;
}

void TokenTableColumnWidths::columnResized(int column, int oldWidth, int newWidth)
{
    // Hiding a column sizes it to nothing; showing it brings its width back.
    if (m_applying || oldWidth <= 0 || newWidth <= 0 || column == Column::WarningColumn
        || m_table->isColumnHidden(column))
        return;
    const QString identifier = m_dataSource->columnIdentifier(column);
    // value() gives 0 for an unknown identifier and newWidth is positive here, so the first width
    // given a column is always stored.
    if (identifier.isEmpty() || m_userWidths.value(identifier) == newWidth)
        return;
    m_userWidths.insert(identifier, newWidth);
    // Each accepted resize rewrites the whole settings list.
    save();
}

int TokenTableColumnWidths::fittedWidth(int column) const
{
    switch (column) {
    case Column::NameColumn:
        return fittedKeyColumnWidth();
    case Column::CommentsColumn:
        return m_table->horizontalHeader()->defaultSectionSize();
    default:
        return LanguageColumnWidth;
    }
}

int TokenTableColumnWidths::fittedKeyColumnWidth() const
{
    std::vector<QString> keys;
    // Every row's key is collected, then partial_sort puts the MeasuredKeys longest, by character
    // count, first; only those are measured. E.g. of 1000 keys, 16 are shaped.
    keys.reserve(size_t(m_dataSource->rowCount()));
    for (int row = 0; row < m_dataSource->rowCount(); ++row)
        keys.push_back(m_dataSource->tokenAtRow(row)->name());
    const auto measured = keys.begin() + std::min(qsizetype(keys.size()), MeasuredKeys);
    std::partial_sort(keys.begin(), measured, keys.end(),
        [](const QString &left, const QString &right) { return left.size() > right.size(); });
    // Fractional advances, as the cells lay their texts out; a pixel to spare for rounding.
    const QFontMetricsF metrics(m_table->font());
    // Starts from the header's own size hint for the key column, so the title still fits when
    // every key is shorter.
    int width = m_table->horizontalHeader()->sectionSizeHint(Column::NameColumn);
    for (auto key = keys.begin(); key != measured; ++key)
        width = std::max(width, int(std::ceil(metrics.horizontalAdvance(*key))) + cellMargins(m_table) + 1);
    // E.g. a key advancing 400.3 px with margins of 6 gives 401 + 6 + 1 = 408, clamped to 320.
    return std::clamp(width, KeyColumnMinimumWidth, KeyColumnMaximumWidth);
}

int TokenTableColumnWidths::warningColumnWidth() const
{
    return m_table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_table) + cellMargins(m_table);
}

void TokenTableColumnWidths::save()
{
    // Without a path nothing is stored, but the widths still apply until the document changes.
    if (m_documentPath.isEmpty())
        return;
    QVariantMap widths;
    for (auto width = m_userWidths.cbegin(); width != m_userWidths.cend(); ++width)
        widths.insert(width.key(), width.value());
    // The current document goes first, so the list stays ordered latest used first; its old entry
    // is skipped below, and entries beyond RememberedDocuments are dropped.
    QVariantList documents { QVariantMap { { DocumentKey, m_documentPath }, { ColumnsKey, widths } } };
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    for (const QVariant &document : defaults.objectForKey(WidthsKey).toList()) {
        if (documents.size() < RememberedDocuments && document.toMap().value(DocumentKey).toString() != m_documentPath)
            documents.append(document);
    }
    defaults.setObject(documents, WidthsKey);
}
