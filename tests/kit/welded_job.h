// A job on whose pipes weld outlets are entered the way the listing's editors enter them.
#pragma once

#include "core/listing_options.h"
#include "kit/job.h"
#include "listing/checks/outlet_run.h"
#include "listing/structure/add_outlet.h"

namespace korvel {

class WeldedJobTest : public JobTest {
protected:
    /// Types into the current outlet, leaves it, and waits.
    void TypeOutlet(std::initializer_list<OutletColumn> kinds, const Fields& fields) {
        for (const auto& [column, value] : fields)
            job.outlets.Set(column, value);
        for (const OutletColumn kind : kinds)
            MarkOutletChanged(job, kind);
        job.outlets.Post();
        CalcOutletRunLater(job, job.outlets[Outlets::ID], job.outlets[Outlets::LineID]);
        Settle();
    }

    /// Appends a 1" threaded outlet to the current line, `distance` ("5-6") after the one before it.
    int Weld(const QString& distance, const QString& orien = "1") {
        using enum OutletColumn;
        const int id = AddOutlet(job, Placement::Append);
        const QString cc = job.Marks().lengthsCC ? "CC" : "";
        TypeOutlet({Length, Inch, Orien, Outlet, Size}, {{"Feet" + cc, distance.section('-', 0, 0)},
                                                         {"sInch" + cc, distance.section('-', 1)},
                                                         {Outlets::Orien, orien},
                                                         {Outlets::Outlet, "P"},
                                                         {Outlets::Size, "1"}});
        return id;
    }

    /// A column of a line's outlets, as the file has it: " 5-0| 8-6".
    QString OutletTexts(int lineId, ColumnName column) {
        QStringList texts;
        for (const Row& outlet : job.file.Query("SELECT * FROM Outlets WHERE LineID = ? ORDER BY SortOrder", {lineId}))
            texts << outlet.Get(column).ToText();
        return texts.join('|');
    }
    Row StoredOutlet(int id) { return job.file.QueryFirst("SELECT * FROM Outlets WHERE ID = ?", {id}).value(); }
};

}  // namespace korvel
