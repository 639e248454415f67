/*
 * Answers small questions that several entry rules share: which field a size or length is kept in,
 * whether a length is material or pipe, and whether typed text is a whole number. Apart from
 * playing the refusal sound and noting which unit was edited, it leaves the job alone.
 */
#include "listing/entry/entry_terms.h"

#include "core/context.h"
#include "core/one_shot_flags.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "platform/system/sounds.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {

QString SizeField(int number, bool metric) {
    return (metric ? "MetSize" : "Size") + QString::number(number);
}

QString ShownLengthField(const JobSession& job, const char* cutField) {
    return cutField + QString(job.Marks().lengthsCC ? "CC" : "");
}

bool IsSoldByLength(const Row& line) {
    // An item ordered by the foot counts here but not in `SizeIsLength`, which speaks of one typed
    // size.
    return line[Line::FtInchEqualSize1] || line[Line::FtInchEqualSize2] || line[Line::IsOrderByFoot];
}

bool SizeIsLength(const Row& line, int number) {
    return (number == 1 && line[Line::FtInchEqualSize1]) || (number == 2 && line[Line::FtInchEqualSize2]);
}

void NoteSizeEntered(JobSession& job) {
    (job.Marks().metric ? job.OneShots().metSizePEdited : job.OneShots().sizePEdited) = true;
}

void NoteLengthEntered(JobSession& job) {
    (job.Marks().metric ? job.OneShots().metricLengthEdited : job.OneShots().lengthEdited) = true;
}

bool Refuse(const JobSession& job, const char* sound) {
    job.context.sounds.Play(sound);
    return false;
}

QString WithoutKeypadSigns(const QString& wholeNumber) {
    const QString text = QString(wholeNumber).remove('+');
    // Only a text with a minus goes through the parser; "+12" just loses its sign, and an empty
    // text stays empty.
    return text.contains('-') ? QString::number(TextToIntParsed(text)) : text;
}

bool TakeWholeNumber(QString& typed) {
    const bool pointAfter = typed.endsWith('.') || typed.endsWith(',');
    const QString number = pointAfter ? typed.chopped(1) : typed;
    // A point alone is no number, and must not clear the one that stands.
    if ((pointAfter && number.isEmpty()) || number.contains('.') || number.contains(','))
        return false;
    typed = number;
    return true;
}

}  // namespace korvel
