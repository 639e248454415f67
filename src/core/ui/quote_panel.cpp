/*
 * Builds the quote tracking group over one row of job data. Each step becomes a row with a date
 * field, a time field, a button for the present moment and a person; the date and the time field
 * edit the same column. These moment fields are also collected in a list, through which Commit
 * stores what is still being typed.
 */
#include "core/ui/quote_panel.h"

#include "core/ui/moment_edit.h"
#include "platform/system/clock.h"
#include "platform/ui/theme.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {

struct QuotePanel::Step {
    const char* caption;
    ColumnName moment;
    ColumnName person;
};

QuotePanel::QuotePanel(const Clock& clock, DataSet& jobOther, Action send, Action chooseFolder)
    : clock_(clock),
      other_(jobOther),
      btnSendVelmost_(NewButton("btnSendVelmost", "Send to Quote Tracking System", std::move(send))),
      lblVelmostNotAvail_(NewLabel("lblVelmostNotAvail", "Velmost folder not defined.  Click here to set.")) {
    using namespace JobOther;
    OnMouseDown(lblVelmostNotAvail_, std::move(chooseFolder));
    lblVelmostNotAvail_->setCursor(Qt::PointingHandCursor);
    SetBold(*lblVelmostNotAvail_);
    box_ = Group(
        "Quote Tracking",
        Stack({Tabular({NewStepRow({"Received by Branch", QuoteBranchRecd, QuoteRecdPerson}),
                        NewStepRow({"Received at Stocklisting", QuoteListingRecd, QuoteRecdListerPerson}),
                        NewStepRow({"Listing Completed", QuoteListingCompleted, QuoteListingCompletedPerson})}),
               Across({"Company contact requesting quote", Grow(editors_.Text("edtQuoteRequestedBy", QuoteRequestedBy)),
                       "Salesman", Grow(editors_.Text("edtQuoteSalesman", QuoteSalesman)),
                       editors_.Check("chkDaywork", "Daywork", Daywork)}),
               ButtonRow({lblVelmostNotAvail_}, {btnSendVelmost_})}),
        "grpVelmost");
    SetColors(*box_, {192, 220, 192});
}

LayoutItems QuotePanel::NewStepRow(const Step& step) {
    const QByteArray name = step.moment.Name().toLatin1();
    auto* date = new MomentEdit(QByteArray("de" + name), clock_, other_, step.moment, MomentEdit::Shows::Date);
    auto* time = new MomentEdit(QByteArray("te" + name), clock_, other_, step.moment, MomentEdit::Shows::Time);
    moments_.insert(moments_.end(), {date, time});
    // The step is captured by value, because those passed in by the constructor are temporaries,
    // long gone when the button is clicked. Commit runs first, so that pending typing is stored
    // before the column is set and not after it.
    QPushButton* now = NewButton(QByteArray("btn" + name + "Now"), "Now", [=, this] {
        Commit();
        other_.Set(step.moment, DateTimeOf(clock_.Now()));
        time->setFocus();
    });
    return {step.caption, date, time,
            now,          "By", Grow(editors_.Text(QByteArray("edt" + step.person.Name().toLatin1()), step.person))};
}

void QuotePanel::SetAvailable(bool available) {
    btnSendVelmost_->setEnabled(available);
    lblVelmostNotAvail_->setVisible(!available);
}

// Stops at the first field that fails, in the order the rows were built and date before time; this
// call does not commit the fields after it.
bool QuotePanel::Commit() {
    return std::ranges::all_of(moments_, &MomentEdit::Commit);
}

}  // namespace korvel
