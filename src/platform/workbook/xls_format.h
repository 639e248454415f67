// The .xls format: the records of an Excel 97 workbook, in the "Workbook" stream of an OLE2 container.
#pragma once

#include "platform/workbook/workbook.h"

namespace korvel {

/// Throws `Malformed`, or gives nothing with the reason.
std::optional<Workbook> ReadXls(const QByteArray& bytes, ReadFailure& failure);
QByteArray XlsBytes(const Workbook& book);

/// The records from `at` through the next EOF, each continuation its own; `end` is where they stop.
/// Throws `Malformed`.
std::vector<std::pair<std::uint16_t, QByteArrayView>> RecordViews(QByteArrayView stream, qsizetype at = 0,
                                                                  qsizetype* end = nullptr);

/// The same records one at a time, for a sheet of many cells, whose list of records would be larger than
/// the cells themselves:
///
///     for (RecordWalker records(stream); records.Next();)
///         Use(records.Type(), records.Record());
class RecordWalker {
public:
    explicit RecordWalker(QByteArrayView stream, qsizetype at = 0) : stream_(stream), at_(at) {}

    /// False once the EOF has been seen. Throws `Malformed` for a stream that ends first or that does not
    /// begin with a BOF.
    bool Next();
    std::uint16_t Type() const { return type_; }
    QByteArrayView Record() const { return record_; }
    /// Just after the current record.
    qsizetype Position() const { return at_; }

private:
    QByteArrayView stream_;
    qsizetype at_;
    std::uint16_t type_ = 0;
    QByteArrayView record_;
    bool first_ = true;
    bool ended_ = false;
};

}  // namespace korvel
