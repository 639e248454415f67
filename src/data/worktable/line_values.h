// The internal values of single lines and outlets; "internal_values.h" applies them to a job.
#pragma once

#include "core/sec_type.h"
#include "data/cutting/size_groups.h"
#include "platform/db/row.h"

namespace korvel {

class TModDB;

/// Assigns only what differs, so that a job that is up to date is not written again.
void SetIfChanged(Row& row, ColumnName column, const Value& value);

class LineValues {
public:
    LineValues(const TModDB& db, bool jobAtrfToAtr);

    /// For a line that stands by itself or carries others. `farEndAbbr` is the first fitting added to it.
    /// Returns the section that its fittings follow, which for a drop is not the line's own.
    SecType SetHead(Row& line, const QString& farEndAbbr) const;
    /// For a fitting that is added to `head`; all but its section.
    void SetMember(Row& member, const Row& head) const;
    void SetOutlet(Row& outlet, const Row& line) const;
    /// These two are for every line.
    void SetFullLengthRod(Row& line) const;
    void SetLooseGroovedNipple(Row& line) const;

private:
    void SetCharges(Row& line) const;
    void SetNippleSize(Row& line) const;
    void SetFitting(Row& line, bool headMadeOn) const;
    void SetSortKeys(Row& line) const;
    void SetSizes(Row& line) const;
    SecType SetNippleSection(Row& line) const;
    bool ShipsAsLooseNipple(const Row& line, SecType section) const;
    void SetStockFlags(Row& line) const;
    bool HasStockedRod(const Row& line) const;
    bool IsStocked(const QString& listNo) const;

    const TModDB& db_;
    int branch_;
    bool jobAtrfToAtr_;
    SizeGroups sizeGroups_;
};

}  // namespace korvel
