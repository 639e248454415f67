// A job whose lines are written out with their internal values, and the labels that a run makes of it.
#pragma once

#include <QRegularExpression>

#include "core/report_options.h"
#include "core/sec_type.h"
#include "data/catalogue/branches.h"
#include "kit/shop.h"
#include "labels/zpl/create_labels.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/system/text_file.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {

// Tests add lines to `job`, set `options` and `report`, call Run, and then read `zpl` through
// Labels, Outline or Found. Those three look at the latest run, so a change to the job or the
// settings shows only after another Run.
class LabelTest : public ShopTest {
protected:
    using Fields = std::vector<std::pair<ColumnName, Value>>;

    // The job number, company names and project name set here are the texts that Labels drops as
    // header and footer. A different value here needs the same change in its `frame` list, or it
    // turns up among the labels' texts.
    LabelTest() {
        Insert("JobHeader", {{"JobNumber", "1234"}, {"CompanyName", "Acme Fire"}, {"Project Name", "Mill"}});
        Insert("JobOther", {{"LabelCompany", "KV"}, {"PlcNumber", 12345678}});
        options.workFolder = options.jobFolder = folder.Path();
        options.jobFileName = "Mill.job";
        options.branch = db.Branches().BranchSortOrder("2567");
        options.kinds = {true, true, true, true, true, true, true, true};
        options.showFile = true;
        // A count of 0 turns the depth reminders off, which keeps them out of the outlines of
        // tests that are not about them.
        report.showThreadDepthCnt = report.showGrooveDepthCnt = "0";
    }

    int Insert(const QString& table, const Fields& fields, const Fields& more = {}) {
        Row row = job.NewRow(table);
        // `more` is applied last, so a column named in both lists ends with the value from `more`.
        // AddWeld with {"SizeP", "1.5"} thus replaces the 4 that it would otherwise have.
        for (const Fields* list : {&fields, &more})
            for (const auto& [column, value] : *list)
                row.Set(column, value);
        job.Insert(table, row);
        return row.Has("ID") ? row[Line::ID] : 0;
    }
    int AddLine(SecType type, const QString& label, const Fields& fields, const Fields& more = {}) {
        Fields all = {{"SecType", type}, {"Label", label}, {"SortedLabel", label}, {"SortOrder", ++sortOrder_},
                      {"Qty", 1},        {"Abbr", "NF"},   {"Finish", "Black"},    {"ColorCode", "Red"}};
        all.insert(all.end(), fields.begin(), fields.end());
        return Insert("Line", all, more);
    }
    /// `AddPipe(SecType::LinePipe, "1A", "1.2", "10-6.5")`
    int AddPipe(SecType type, const QString& label, const QString& size, const QString& length,
                const Fields& more = {}) {
        // "10-6.5" gives Feet 10, sInch 6.5 and 126.5 inches.
        const double inches = FeetInchesTextToInches(length);
        // Doubled for EndOp: a weld or a main gets "GG", which the labels show as GxG, and the
        // other pipes "TT", shown as TxT.
        const QString end = type == SecType::WeldedPiece || type == SecType::MainPipe ? "G" : "T";
        return AddLine(type, label,
                       {{"PipeCode", "PD4021"},
                        {"PipeFinish", "Black"},
                        {"SizeP", size},
                        {"SizeN", size},
                        {"SizePInternal", size},
                        {"Feet", length.section('-', 0, 0)},
                        {"sInch", length.section('-', 1)},
                        {"Inches", inches},
                        {"NippleInches", inches},
                        {"EndOp", end + end},
                        {"EndOp1", end},
                        {"EndOp2", end},
                        {"Welds", type == SecType::WeldedPiece}},
                       more);
    }
    int AddBranchline(const QString& label, const QString& length, const Fields& more = {}) {
        return AddPipe(SecType::LinePipe, label, "1.2", length, more);
    }
    /// Each outlet's distance is from the one before it.
    int AddWeld(const QString& label, const QString& length, const QStringList& distances, const Fields& more = {}) {
        const int id = AddPipe(SecType::WeldedPiece, label, "4", length, more);
        // {"0-11.5", "2-0.5", "7-0"} puts outlets at 0-11.5, 3-0 and 10-0 from the start. MetLen
        // is the rounded gap and not the position: 2-0 is 609.6 mm and is stored as 610.
        for (const QString& distance : distances)
            Insert("Outlets", {{"LineID", id},
                               {"SortOrder", ++sortOrder_},
                               {"Outlet", "P"},
                               {"Size", "1"},
                               {"MetSize", "25"},
                               {"SizeP", "4"},
                               {"Orien", "2"},
                               {"OutletFinish", "Black"},
                               {"Feet", distance.section('-', 0, 0)},
                               {"sInch", distance.section('-', 1)},
                               {"MetLen", qRound(FeetInchesTextToInches(distance) * kMmPerInch)}});
        return id;
    }
    static Fields Elbow(const Fields& more = {}) {
        Fields fields = {{"Abbr", "EC"}, {"Size1", "1.2"}, {"FitMadeon", true}};
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    }

    /// Makes the labels, and keeps the file's text in `zpl`.
    QString Run() {
        job.Execute("UPDATE Line SET OldID=ID");
        // Made anew for each run, so the counting of pieces starts again.
        DepthReminders reminders(report);
        // The file is read inside the callback, as it stands at the moment of printing. `printed`
        // keeps growing over several runs, while `zpl` is replaced.
        const QString path = CreateLabels(db, job, options, reminders, [this](const QString& file) {
                                 printed << ReadTextFile(file);
                             }).value_or("");
        zpl = path.isEmpty() ? "" : ReadTextFile(path);
        return path;
    }

    /// What each label says, without the job's header and footer: "RED|(1A)|...".
    QStringList Labels() const {
        // The dot does not match a line feed, so the greedy match ends at the last ^FS of its own
        // line.
        static const QRegularExpression field(R"(\^FD(.*)\^FS)");
        static const QStringList frame = {"1234", "Acme Fire", "KV", "Mill"};
        QStringList labels;
        for (const QString& label : zpl.split("^XB^XZ")) {
            QStringList texts;
            for (const auto& match : field.globalMatch(label))
                if (!frame.contains(match.captured(1)))
                    texts << match.captured(1).trimmed();
            // What follows the end of the last label lacks this start, so it is not counted as a
            // label.
            if (label.contains("^XA^CFD"))
                labels << texts.join('|');
        }
        return labels;
    }
    /// Each label by the name of its piece, or else by its first text.
    QString Outline() const {
        QStringList heads;
        for (const QString& label : Labels()) {
            const QString first = label.section('|', 0, 0);
            heads << (first != "RED" ? first : label.section('|', 1, 1));
        }
        return heads.join(", ");
    }
    /// The text of every field that matches, in file order.
    QStringList Found(const QString& pattern) const {
        QStringList texts;
        for (const auto& match : QRegularExpression(pattern).globalMatch(zpl))
            texts << match.captured(match.lastCapturedIndex());
        // With no group in the pattern, index 0 gives the whole match; with several, the last one
        // that took part counts.
        return texts;
    }

    ReportOptions& report = context.report;
    // Built before the constructor's body runs. NewJobFile may use the base class's `folder`, but
    // none of the members declared after this one.
    Connection job{NewJobFile()};
    LabelOptions options;
    QString zpl;
    QStringList printed;

private:
    QString NewJobFile() {
        Connection empty(ShippedFolder() + "JobInit.mdb", OpenMode::ReadOnly);
        CopyDatabase(empty, folder.Path("Mill.job"));
        return folder.Path("Mill.job");
    }

    // Counts lines and outlets together and is not reset when a test empties a table, so later
    // rows get higher numbers than earlier ones.
    int sortOrder_ = 0;
};

}  // namespace korvel
