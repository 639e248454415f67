/*
 * Takes a job from cleared output files to finished ones in the job's folder. LabelFiles::Write
 * clears the old files, writes the labels and the plain text in one pass, closes them and, if
 * asked, reverses the labels. The two Deliver methods then copy, show and print. They rely on the
 * flags and file names that Write leaves in the object, so they may run only after it has returned
 * true.
 */
#include "labels/zpl/create_labels.h"

#include "core/context.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/text_editor.h"
#include "labels/zpl/label_run.h"
#include "labels/zpl/reverse_labels.h"
#include "labels/zpl/sections.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kCannotCreate[] = "Unable to create output file:\r\n";

/// A file is written where the job is open, and then brought to the job's own folder.
struct OutputFile {
    QString work;
    QString finished;

    OutputFile(const LabelOptions& options, const QString& name)
        : work(IncludeTrailingBackslash(options.workFolder) + name),
          finished(IncludeTrailingBackslash(options.jobFolder) + name) {}

    // The plain comparison comes first; IsSameFile then catches one file reached by two spellings
    // of its path. Taking those for two files would be costly, because DeliverLabels deletes the
    // work file after copying.
    bool NeedsCopy() const { return work != finished && !IsSameFile(work, finished); }
};

// With barcodes the layout depends on the stock, so the name says which roll to load.
QString StockSuffix(const ReportOptions& report) {
    if (!report.barcodeInclude && !report.labelLBLNap)
        return {};
    return report.barcode15 ? "_1&Half_Inch_Label_Stock" : "_2_Inch_Label_Stock";
}

class LabelFiles {
public:
    // The last four characters of the job file name are cut off, so it has to end in a dot and
    // three letters. With barcodes on the large stock, "Tower.abc" gives
    // "Tower_2_Inch_Label_Stock.LBL" and "SIM_Tower.TXT".
    LabelFiles(const Context& context, const LabelOptions& options)
        : context_(context),
          options_(options),
          jobName_(options.jobFileName.left(options.jobFileName.size() - 4)),
          labels_(options, jobName_ + StockSuffix(context.report) + ".LBL"),
          simple_(options, "SIM_" + jobName_ + ".TXT") {}

    /// After false the user has been told, and there is nothing to print.
    bool Write(const TModDB& db, Connection& job, DepthReminders& reminders) {
        const ProgressScope notice(context_.progress, "Creating Labels");
        context_.progress.SetStatus("Processing Labels");
        try {
            LabelRun run(db, job, options_, reminders);
            // Coupons alone are reason enough for a label file, even when no kind of label is
            // chosen.
            hasLabels_ =
                (options_.createFile || options_.printerOutput) && (options_.kinds.Any() || CouponsWanted(run) > 0);
            // Old output goes before anything is written, so that a run that fails later does not
            // leave earlier labels to be taken for new ones.
            if (hasLabels_ && !(Clear(labels_) && Clear(simple_)))
                return false;
            // Runs without a label file too: the plain text and the saw's file depend on
            // conditions of their own.
            WriteBoth(run);
        } catch (const std::exception& error) {
            TellWriteProblem(labels_, error);
            return false;
        }
        // Reversing reads the label file back, so it has to wait until WriteBoth has closed it.
        if (hasLabels_ && context_.report.autoRoll)
            Reverse(db);
        options_.showStatus("  Labels Complete");
        for (const int line : {1, 2, 3})
            context_.progress.SetStatus({}, line);
        return true;
    }

    QString DeliverLabels(const LabelFilePrinter& print) const {
        if (!hasLabels_)
            return {};
        const bool copying = labels_.NeedsCopy();
        // True also when no copy is needed, since the work file is then the finished one.
        const bool delivered = !copying || CopyFileChecked(context_.prompts, labels_.work, labels_.finished);
        if (!delivered)
            ShowInfo(context_.prompts,
                     kCannotCreate + ShownPath(labels_.finished) + "\r\n\r\nThe labels have been kept in:\r\n" +
                         ShownPath(labels_.work),
                     "File Copy problem");
        // Whatever the user sees afterwards names the file, since an older one of another name may lie beside it.
        else if (options_.createFile && (!options_.showFile || !OpenInScrivlet(context_, labels_.finished)))
            TellWrittenFile(context_, labels_.finished);

        // Prints from the work file, which is there even if the copy failed. It must happen before
        // the deletion below.
        if (options_.printerOutput && printable_)
            print(labels_.work);
        // After a failed copy the work file is the sole one left, and the user has just been told
        // where it is.
        if (copying && delivered)
            DeleteFile(labels_.work);
        return delivered ? labels_.finished : labels_.work;
    }

    void DeliverSimpleFile() const {
        if (!hasSimple_)
            return;
        const bool delivered = !simple_.NeedsCopy() || ReplaceFile(context_.prompts, simple_.work, simple_.finished);
        // A file with headings but no piece is not opened; the user gets a message instead.
        if (hasPieces_)
            ShowWrittenFile(context_, delivered ? simple_.finished : simple_.work);
        else
            ShowInfo(context_.prompts, "There was no data to include in the Simple LBL file.", "No file created");
    }

private:
    bool Clear(const OutputFile& file) const {
        if (DeleteFileOrWarn(context_.prompts, file.work, file.finished))
            return true;
        TimedInfo(context_.prompts, "Unable to delete " + ShownPath(file.work) + " or " + ShownPath(file.finished),
                  "File clearing problem");
        return false;
    }

    void WriteBoth(LabelRun& run) {
        if (hasLabels_)
            OpenLabelFile(run.zpl);
        if (options_.simpleFile && options_.kinds.Any() && options_.allPiecesMode)
            OpenSimpleFile(run);
        WriteSections(run, IncludeTrailingBackslash(options_.jobFolder) + jobName_ + ".CSV");
        // These results are copied out because the run ends with the try block in Write, while the
        // Deliver methods need them later.
        hasPieces_ = run.pieceLabelWritten;
        hasSimple_ = run.simpleFile.has_value();
        if (hasSimple_)
            run.simpleFile->Close();
        run.zpl.Close();
    }

    void OpenLabelFile(ZplWriter& zpl) const {
        try {
            zpl.Open(labels_.work);
        } catch (const FileError&) {
            // This message comes in addition to the one from Write, which catches the rethrown
            // error and returns false.
            TimedInfo(context_.prompts, "Unable to delete\r\n" + ShownPath(labels_.work), "File write problem");
            throw;
        }
        zpl.WriteLblLine("${");
        zpl.Remark((options_.allPiecesMode ? "" : "Individual ") + FileHeading(context_, "Label output"));
        zpl.Remark("  Job: " + options_.jobFileName + "  " + NowText(context_));
    }

    // The labels do not depend on their twin.
    void OpenSimpleFile(LabelRun& run) const {
        try {
            run.simpleFile.emplace(simple_.work);
        } catch (const FileError& error) {
            // The error stops here. simpleFile stays empty, hasSimple_ becomes false and the
            // labels are still written.
            TellWriteProblem(simple_, error);
        }
        run.WriteSimpleLabel(
            {FileHeading(context_, "Simple Label output") + "  " + NowText(context_), "Job: " + options_.jobFileName});
    }

    void TellWriteProblem(const OutputFile& file, const std::exception& error) const {
        QString text = kCannotCreate + ShownPath(file.work) + "\r\n\r\n" + MessageOf(error);
        // The hint is of use only for a network folder, and only while working in a local copy is
        // switched off.
        if (!context_.preferences.localCopyEnabled && IsUncPath(options_.workFolder))
            text += "\r\n\r\nA solution may be to use Options, Allow network jobs to work in local folder";
        TimedInfo(context_.prompts, text, "File Write problem");
    }

    // Unreversed labels would be wound on the roll the wrong way round.
    void Reverse(const TModDB& db) {
        // On failure the names keep pointing to the unreversed file, which is still delivered but
        // not printed. On success both names change, so that copying, showing and printing all use
        // the reversed file.
        printable_ = ReverseLabelFile(db, labels_.work, options_.jobFileName);
        if (!printable_)
            return;
        labels_.work = ReverseFileName(labels_.work);
        labels_.finished = ReverseFileName(labels_.finished);
    }

    const Context& context_;
    const LabelOptions& options_;
    // Must stay declared above labels_ and simple_: members are initialised in the order of
    // declaration, and both file names are built from this one.
    const QString jobName_;
    OutputFile labels_;
    const OutputFile simple_;
    bool hasLabels_ = false;
    bool hasSimple_ = false;
    bool hasPieces_ = false;
    // Starts as true because without automatic reversing nothing else sets it.
    bool printable_ = true;
};

}  // namespace

std::optional<QString> CreateLabels(const TModDB& db, Connection& job, const LabelOptions& options,
                                    DepthReminders& reminders, const LabelFilePrinter& print) {
    // Holds until the function returns, so delivery runs under the same reference as writing.
    const Scoped reference(db.context.output.translationReference, QString("Label output"));
    LabelFiles files(db.context, options);
    if (!files.Write(db, job, reminders))
        return std::nullopt;
    const QString labelFile = files.DeliverLabels(print);
    files.DeliverSimpleFile();
    return labelFile;
}

}  // namespace korvel
