// The XML quote that a job becomes for the branch ordering system, line by line, in the bytes that are saved and
// posted: an envelope of the service bus around the quote, its header, its lines, and the labour lines last.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace korvel {

/// The text as the ordering system takes it: trimmed, "&", "<", ">", quotes and apostrophes as entities, and
/// everything outside printable ASCII left out.
QString XMLEscape(const QString& value);

/// What the quote header says. Texts are given as stored and escaped here.
struct QuoteHeader {
    QString busNamespace;
    QDateTime eastern;  ///< The time stamp, in the shop's own US Eastern time with its offset from UTC.
    QDate today;
    QString poNumber;
    QString customerId;
    QString company;
    QString supplierId;  ///< Without the warehouse code's leading zeros.
    QString supplierName;
    QString shipTo1, shipTo2, shipTo3;
    QString city, state, country, zip;
    QDate required;
    QString project;
    QString release;  ///< The job number with its hybrid prefix.
    QDate projectedFab;
};

struct QuoteLine {
    QString itemId;  ///< Empty: the item is named by the customer's part number.
    QString partNo;
    bool service = false;
    QString description;
    bool loose = false;
    int qty = 0;
};

class QuoteDocument {
public:
    void AddHeader(const QuoteHeader& header);
    /// Labour lines follow every other line, whenever they are added.
    void AddLine(const QuoteLine& line, bool labor);
    /// The whole document, each line ending in CR LF.
    QByteArray Close() const;

    int LineCount() const { return static_cast<int>(main_.size() + labor_.size()); }

private:
    QStringList main_;
    QStringList labor_;
};

/// The moment in US Eastern time, which the ordering system reads as its own, at its offset from UTC.
QDateTime EasternTime(const QDateTime& now);

/// "0012" gives "12": the supplier is named without two leading zeros.
QString SupplierId(const QString& warehouse);

}  // namespace korvel
