/*
 * Stores the job's non-stock text in its header row, and derives search words and a quantity from
 * the text around the cursor.
 */
#include "listing/aids/non_stock.h"

#include <QRegularExpression>

#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {

void SaveNonStock(JobSession& job, const QString& text, bool asVersion) {
    // A version is stored even if the text is unchanged, because the current text may not yet be
    // the previous entry.
    if (!asVersion && text == job.header[JobHeader::NonStock])
        return;
    job.Command([&] {
        job.header.Update(job.header.CurrentId(), [&](Row& header) {
            header.Set(JobHeader::NonStock, text);
            if (asVersion)
                header.Set(JobHeader::NonStockPrev, text);
            // On equal length the newer text wins: 40 characters replace 40, but 39 do not.
            if (asVersion && text.size() >= header[JobHeader::NonStockLarge].size())
                header.Set(JobHeader::NonStockLarge, text);
        });
    });
    job.Marks().jobEdited = job.Marks().checkTracking = true;
}

QString SearchTextAt(const QString& text, int cursor) {
    const QString rest = text.mid(cursor).section(QRegularExpression("[\r\n]"), 0, 0);
    if (!rest.isEmpty())
        return rest;
    const QString before = text.left(cursor);
    // With the cursor at the end of "10 brass valve" the last match is the 0, which leaves "brass
    // valve". Without a match the index is -1, and the text is taken from its start.
    return before.mid(before.lastIndexOf(QRegularExpression(R"([\r\n0-9:\-=,"/\\*.?])")) + 1).trimmed();
}

int QuantityAt(const QString& text, int cursor) {
    const QString line = text.mid(text.left(cursor).lastIndexOf(u'\n') + 1);
    // Dashes are dropped before the number is read, so "25- clamps" gives 25. A result below 1
    // becomes 1.
    return std::max(1, TextToIntParsed(QRegularExpression("^[0-9./-]*").match(line).captured().remove(u'-')));
}

}  // namespace korvel
