/*
 * Gives a bundle its label at the label service and keeps what was made there in the job's
 * BundlingLabel table. The row for the tag and project is the memory between runs: its stored ids
 * and texts decide whether a label or attachment is created, updated or left alone. The requests
 * go through WithRetry, and the row is written after each success, so a later run carries on from
 * where the user gave up.
 */
#include "bundling/bitrip_labels.h"

#include <functional>

#include "bundling/id_sheets.h"
#include "core/context.h"
#include "core/folders.h"
#include "data/bitrip/bitrip_client.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

/// Runs the request until it succeeds or the user stops asking; false when it never succeeded.
bool WithRetry(const Context& context, const QString& what, const QString& caption, const QString& tag,
               const std::function<bool()>& request) {
    // The request runs before anything is asked, and attempts have no limit, so it must be fit to
    // run again after a failure.
    while (!request()) {
        if (MessageBoxTop(
                context.prompts,
                "There was a problem when " + what + " for Tag:" + tag + "\r\nDo you wish to repeat the attempt?",
                caption, Buttons::YesNo) != Answer::Yes)
            return false;
    }
    return true;
}

}  // namespace

void CreateBitRipLabel(const BitRipLabelJob& job, const TagSummary& bundle) {
    if (FileExists(job.context.folders.userDataFolder + "BitRipSkip.xxx") || job.projectId.isEmpty())
        return;
    const QString caption = bundle.Caption();
    // Caption begins with the tag, so it is cut at "PCS": 120 pounds give "120.0 lbs, PCS=3:  A1
    // (2), A2".
    const QString text = FixedText(bundle.weight + 0.001, 1) + " lbs, " + caption.mid(caption.indexOf("PCS"));
    std::optional<Row> row =
        job.job.QueryFirst("SELECT * FROM BundlingLabel WHERE BundlingTag=? AND pid=?", {bundle.tag, job.projectId});
    const auto save = [&] { job.job.Update("BundlingLabel", *row); };
    if (!row) {
        QString labelId;
        // An empty id counts as failure. The id is written to the outer variable so that it
        // outlives the request.
        if (!WithRetry(job.context, "creating a BitRip label", "FAILURE TO CREATE BitRip LABEL", bundle.tag, [&] {
                labelId = job.client.BitRipCreateLabel(job.projectId, bundle.tag);
                return !labelId.isEmpty();
            })) {
            ShowInfo(job.context.prompts,
                     "You can attempt to make a BitRip label with the \"BitRip Only\" option of the Bundling ID "
                     "Printing form",
                     "Create BitRip label later option");
            return;
        }
        row = job.job.NewRow("BundlingLabel");
        row->Set(BundlingLabel::BundlingTag, bundle.tag);
        row->Set(BundlingLabel::lid, labelId);
        row->Set(BundlingLabel::pid, job.projectId);
        // Inserted before any attachment is tried: if one of those is given up, the next run finds
        // this row and makes no second label.
        job.job.Insert("BundlingLabel", *row);
    }
    const QString labelId = row->Trimmed(BundlingLabel::lid);
    if (const QString contents = row->Trimmed(BundlingLabel::attachmentBundleid); !contents.isEmpty()) {
        if (WithRetry(job.context, "updating a BitRip attachment", "FAILURE TO UPDATE BitRip ATTACHMENT", bundle.tag,
                      [&] { return job.client.BitRipUpdateAttachment(labelId, contents, bundle.tag, text); })) {
            row->Set(BundlingLabel::attachmentBundle, text);
            save();
        }
    } else {
        QString id;
        if (WithRetry(
                job.context, "creating a BitRip attachment", "FAILURE TO CREATE BitRip ATTACHMENT", bundle.tag, [&] {
                    id = job.client.BitRipAddTextAttachment(labelId, "Weight, Pipe labels (pipe quantities):", text);
                    return !id.isEmpty();
                })) {
            row->Set(BundlingLabel::attachmentBundleid, id);
            row->Set(BundlingLabel::attachmentBundle, text);
            save();
        }
    }
    // Once its text is stored, the warehouse attachment is left as it is, even if a later run
    // brings another text.
    if (!row->Trimmed(BundlingLabel::attachment).isEmpty())
        return;
    QString id;
    if (WithRetry(job.context, "creating a BitRip attachment", "FAILURE TO CREATE BitRip ATTACHMENT", bundle.tag, [&] {
            id = job.client.BitRipAddTextAttachment(labelId, "Warehouse and Bundler:", job.warehouseText);
            return !id.isEmpty();
        })) {
        row->Set(BundlingLabel::attachmentid, id);
        row->Set(BundlingLabel::attachment, job.warehouseText);
        save();
    }
}

}  // namespace korvel
