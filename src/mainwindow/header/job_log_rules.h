// The job log's side of a header: the hours spent on listing and checking, and national quotes.
#pragma once

#include "mainwindow/header/header_close.h"
#include "platform/db/row.h"
#include "schema/job.h"

namespace korvel {

class DataSet;
class Prompts;
struct Context;

bool UsesJobLog(const Context& context);

/// A stretch of work. Listing and checking may each be taken up a second time.
struct TimeSpan {
    ColumnName start;
    ColumnName end;
    HeaderField endField;
    const char* reversedAtClose;
    const char* lateStart = "Start Time is after End Time";
};

inline constexpr TimeSpan kTimeSpans[] = {
    {JobOther::RezUre_Start, JobOther::RezUre_End, HeaderField::ListEnd, "Job Log End Time is before Start Time."},
    {JobOther::RezUre_Start2, JobOther::RezUre_End2, HeaderField::ListEnd2,
     "Job Log 2nd End Time is before Start Time."},
    {JobOther::RezUre_CheckStart, JobOther::RezUre_CheckEnd, HeaderField::CheckEnd,
     "Job Log Check End Time is before Start Time.", "Start Time is after Listing End Time"},
    {JobOther::RezUre_CheckStart2, JobOther::RezUre_CheckEnd2, HeaderField::CheckEnd2,
     "Job Log 2nd Check End Time is before Start Time."},
};

/// Never while either is blank.
bool IsReversed(const Value& start, const Value& end);
/// These two tell the user why an entry is refused and answer that text, or else "".
QString RefuseStart(Prompts& prompts, const Row& other, const TimeSpan& span, const Value& start);
QString RefuseEnd(Prompts& prompts, const Row& other, const TimeSpan& span, const Value& end);
void ComputeRezUreTimes(DataSet& other);

/// A national quote goes by a number of its own, and not by the job log's.
bool IsNationalQuote(const Row& header, const Row& other);
bool NationalQuoteChanged(const HeaderJob& job);
void SetNationalQuote(HeaderJob& job, bool on);
/// Tells the user, and answers false, when a national quote still has the job log's number.
bool CheckNationalQuoteNumber(const HeaderJob& job);
/// "Done" makes that check only when the job log is behind.
bool CheckBeforeDone(HeaderJob& job);

/// The user changed something that the job log holds.
void NoteJobLogEdit(HeaderJob& job);

}  // namespace korvel
