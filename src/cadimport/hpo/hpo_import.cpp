#include "cadimport/hpo/hpo_import.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "cadimport/import_lengths.h"
#include "core/context.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/part_names.h"
#include "data/customer_defaults.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

constexpr char kLooseOnly[] = "LOOSE ONLY";
constexpr char kExtraItems[] = "EXTRA ITEMS";

/// Ends the item being read; it is named in the message at the end.
struct ItemError {};

/// The columns of an item line.
struct HpoItem {
    double quantity = 0;
    QString partNo, sizes, finish, description, listNo;
};

QString Column(const QString& line, int position, int width) {
    return line.mid(position - 1, width).trimmed();
}

/// Only the first letter tells.
QString FinishName(const QString& finish) {
    if (finish.startsWith('B'))
        return "Black";
    if (finish.startsWith('G'))
        return "Galvanized";
    return finish;
}

/// The finish that begins a description, as a whole word.
QString WithoutFinishWord(const QString& description) {
    for (const char* word : {"BLK", "GALV", "GAL", "BRASS", "BRS", "STAINLESS", "SS", "CHROME", "CHR"}) {
        const QString finish(word);
        if (description.startsWith(finish) &&
            (description.size() == finish.size() || !description[finish.size()].isLetterOrNumber()))
            return description.mid(finish.size()).trimmed();
    }
    return description;
}

class HpoReader {
public:
    HpoReader(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job, QStringList lines)
        : db_(db), run_(run), host_(host), job_(job), lines_(std::move(lines)) {}

    bool Run() {
        if (!ReadLine().startsWith("PO for Halvorsen")) {
            host_.Tell("Not a valid PO file: " + ShownPath(run_.SourcePath()) + WhatItIs(), "INVALID FILE");
            return false;
        }
        CustomerToHeader(db_, job_.header);
        job_.header.Post();
        if (!ReadHeader())
            return CutShort();
        bool ruled = false;
        for (QString line = ReadLine(); !line.isNull(); line = ReadLine()) {
            if (line.startsWith('=')) {
                ruled = true;
                break;
            }
            ReadItem(line);
        }
        // The rule under the items, and the total under the rule, are always printed: without them it was cut.
        const QString total = ruled ? ReadLine() : QString();
        if (total.isNull() || IsCutTotal(total))
            return CutShort();
        // The notes have no end of their own: an order cut among them reads as one with fewer notes, which the user
        // sees when it would replace a job.
        for (QString line = ReadLine(); !line.isNull(); line = ReadLine())
            AddNote(line);
        if (notes_) {
            DataSet& header = job_.header;
            header.First();
            header.Edit();
            header.Set(JobHeader::NonStock, header.Current().Get(JobHeader::NonStock).ToText() + nonStock_);
        }
        job_.header.Post();
        return Agrees(total);
    }

private:
    /// A purchase order that does not add up is told, and the user chooses whether a job is made of what was read.
    bool Agrees(const QString& totalLine) {
        QStringList told;
        if (!unread_.isEmpty())
            told << "These lines of the purchase order could not be read:\r\n" + unread_.join("\r\n");
        if (!cut_.isEmpty())
            told << "These quantities are no whole counts; the whole pieces were taken:\r\n" + cut_.join("\r\n");
        if (const auto total = TotalOf().match(totalLine);
            total.hasMatch() && total.captured(1).toLongLong() != pieces_)
            told << "The order's total is " + total.captured(1) + " pieces; " + QString::number(pieces_) +
                        " pieces were read.";
        if (told.isEmpty())
            return true;
        return host_.Ask(told.join("\r\n\r\n") + "\r\n\r\nMake the job of what was read?", "Purchase order");
    }

    static const QRegularExpression& TotalOf() {
        static const QRegularExpression totalOf("^\\s*Total:\\s*([0-9]+)\\s*piece",
                                                QRegularExpression::CaseInsensitiveOption);
        return totalOf;
    }

    /// A total that ends before its count of pieces does: the order was cut there, and its notes are lost.
    static bool IsCutTotal(const QString& line) {
        const QString text = line.trimmed();
        const bool total =
            QString("Total:").startsWith(text, Qt::CaseInsensitive) || text.startsWith("Total:", Qt::CaseInsensitive);
        return total && !TotalOf().match(text).hasMatch();
    }

    /// What a file that is no purchase order seems to be, so that the user knows which kind to choose.
    QString WhatItIs() const {
        const QString first = lines_.value(0).trimmed();
        if (first == "Type: Stocklist" || first.contains("xml version"))
            return "\r\nIt is a stock list: choose TYL and convert it again.";
        return "\r\nA purchase order begins with the line \"PO for Halvorsen\".";
    }

    bool CutShort() {
        TellCutShort(host_, run_.SourcePath(), LastLineNumber(lines_));
        return false;
    }

    /// A null text at the end of the file.
    QString ReadLine() {
        while (next_ < lines_.size()) {
            const QString& line = lines_[next_++];
            if (!line.trimmed().isEmpty()) {
                host_.Status("Reading: " + line);
                return line;
            }
        }
        return {};
    }

    bool ReadHeader() {
        DataSet& header = job_.header;
        for (QString line = ReadLine(); !line.isNull(); line = ReadLine()) {
            if (line.startsWith("PO Number:")) {
                header.First();
                header.Edit();
                header.Set(JobHeader::PONumber, Column(line, 12, 25));
                if (const qsizetype name = line.indexOf("Job Name:"); name >= 0)
                    header.Set(QString("Project Name"), Column(line, static_cast<int>(name) + 11, 20));
                header.Set(JobHeader::JobSourceCode, QString(run_.mayDoEverything ? "HPO" : "Cust/HPO"));
                header.Post();
            } else if (const qsizetype qty = line.indexOf("Qty"); qty >= 0 && qty < 9) {
                merrow_ = line.contains("Merrow");
                return true;
            }
        }
        return false;
    }

    int Group(const char* pipeCode) {
        DataSet& groups = job_.groups;
        if (const Row* group = groups.Find({PipeGroup::PipeCode}, {QString(pipeCode)}))
            return (*group)[PipeGroup::ID];
        const ListingDefaults& defaults = db_.Defaults();
        groups.Last();
        groups.Append();
        groups.Set(PipeGroup::SortOrder, groupCount_++);
        groups.Set(PipeGroup::EndOp, defaults.listDefEndop);
        groups.Set(PipeGroup::Finish, defaults.listDefFinish);
        groups.Set(PipeGroup::PipeCode, QString(pipeCode));
        groups.Set(PipeGroup::PipeCode0, QString(pipeCode));
        groups.Set(PipeGroup::OutletType, defaults.listDefWeldOutlet);
        groups.Set(PipeGroup::OutletSize, defaults.listDefWeldOutletSize);
        groups.Set(PipeGroup::Color, QString("NONE"));
        groups.Set(PipeGroup::TKtype, defaults.listDefKind);
        groups.Set(PipeGroup::TKoutlet, defaults.listDefTKOutlet);
        groups.Post();
        return groups.Current()[PipeGroup::ID];
    }

    void StartLine(const char* pipeCode, const HpoItem& item) {
        const int groupId = Group(pipeCode);
        DataSet& lines = job_.lines;
        lines.Append();
        lines.Set(Line::PipeID, groupId);
        lines.Set(Line::SortOrder, lineCount_++);
        lines.Set(Line::Qty, TruncToInt(item.quantity));
        lines.Set(Line::EndOp, Value());
        lines.Set(Line::ColorCode, QString("NONE"));
        lines.Set(Line::PipeCode, QString(pipeCode));
    }

    void SetSizes(const QString& sizes) {
        const QStringList pieces = sizes.split('X');
        if (pieces.size() > 4)
            throw ItemError();
        for (int size = 0; size < pieces.size(); ++size)
            job_.lines.Set(QString("Size%1").arg(size + 1), pieces[size].trimmed());
    }

    void ReadItem(const QString& line) {
        HpoItem item{.partNo = Column(line, 10, 19),
                     .sizes = Column(line, 55, 23).toUpper(),
                     .finish = FinishName(Column(line, 78, 7)),
                     .description = Column(line, 85, 51),
                     .listNo = Column(line, 136, 21)};
        bool number = false;
        item.quantity = Column(line, 2, 8).toDouble(&number);
        try {
            // Nor can a quantity beyond any count be one.
            if (!number || !std::isfinite(item.quantity) || std::abs(item.quantity) > std::numeric_limits<int>::max())
                throw ItemError();
            if (item.listNo.isEmpty())
                NonStockItem(item);
            else
                StockItem(item);
            job_.lines.Post();
            const int pieces = TruncToInt(item.quantity);
            pieces_ += pieces;
            if (pieces != item.quantity)
                cut_ << Column(line, 2, 8) + " " + item.partNo + ": " + QString::number(pieces);
            // The job has the row: the reader need not hold it, however long the order.
            job_.lines.Forget(job_.lines.CurrentId());
        } catch (const ItemError&) {
            // Rows of earlier items stay; this one is left out, and named at the end.
            job_.lines.Cancel();
            unread_ << line.trimmed();
        }
    }

    void StockItem(const HpoItem& item) {
        StartLine(kLooseOnly, item);
        DataSet& lines = job_.lines;
        const Row* matl = db_.Tables().Find(cat::Matl::kTable, cat::Matl::ListNo, item.listNo);
        QString listNo = item.listNo;
        if (matl) {
            lines.Set(Line::ListNo, listNo);
        } else {
            QString abbr = "?";
            if (merrow_) {
                lines.Set(Line::Merrow, item.partNo);
            } else {
                lines.Set(Line::BrennicPartName, item.partNo);
                listNo = db_.Parts().GetListNoOfBrennicPart(item.partNo);
                lines.Set(Line::ListNo, listNo);
                if (!listNo.isEmpty())
                    abbr = db_.Parts().GetListNoAbbr(listNo);
            }
            lines.Set(Line::Abbr, abbr);
            lines.Set(Line::Abbr0, abbr);
            lines.Set(Line::Desc, item.description);
            lines.Set(Line::Finish, item.finish);
            matl = listNo.isEmpty() ? nullptr : db_.Tables().Find(cat::Matl::kTable, cat::Matl::ListNo, listNo);
        }
        if (matl) {
            for (const char* size : {"Size1", "Size2", "Size3", "Size4"})
                lines.Set(QString(size), matl->Get(QString(size)));
        } else if (!item.sizes.isEmpty()) {
            QStringList pieces = item.sizes.split('X');
            for (int size = 0; size < 4; ++size)
                lines.Set(QString("Size%1").arg(size + 1), pieces.value(size).trimmed());
        }
    }

    void NonStockItem(HpoItem item) {
        StartLine(kExtraItems, item);
        DataSet& lines = job_.lines;
        lines.Set(merrow_ ? ColumnName(Line::Merrow) : ColumnName(Line::BrennicPartName), item.partNo);
        lines.Set(Line::Abbr, QString("*HPO*"));
        if (item.sizes.isEmpty()) {
            qsizetype end = 0;
            while (end < item.description.size() && QString("0123456789./-X ").contains(item.description[end]))
                ++end;
            item.sizes = item.description.left(end);
            item.description = item.description.mid(end);
        }
        if (!item.sizes.trimmed().isEmpty())
            SetSizes(item.sizes);
        lines.Set(Line::Desc, item.finish.isEmpty() ? item.description : WithoutFinishWord(item.description));
        lines.Set(Line::Finish, item.finish);
    }

    /// The notes are gathered here and written once, at the end.
    void AddNote(const QString& line) {
        // Until the notes begin, an indented line belongs to the order's totals, whatever it says.
        if (!notes_ && line.startsWith(' '))
            return;
        if (line.trimmed() == "Non-Stock") {
            if (std::exchange(notes_, true))
                nonStock_ += "\r\n";
            ReadLine();
            return;
        }
        if (notes_)
            nonStock_ += line + "\r\n";
    }

    const TModDB& db_;
    ImportRun& run_;
    ImportHost& host_;
    NewJob& job_;
    QStringList lines_;
    qsizetype next_ = 0;
    int lineCount_ = 1;
    int groupCount_ = 1;
    bool merrow_ = false;
    bool notes_ = false;
    QString nonStock_;
    QStringList unread_;
    QStringList cut_;  ///< The items whose quantity was no whole count, with the count taken.
    qint64 pieces_ = 0;
};

void SortLooseMaterial(Connection& job) {
    try {
        // The template holds no row of report options: the job gets its own, which later saves keep.
        if (job.QueryFirst("SELECT * FROM ReportOptions"))
            job.Execute("UPDATE ReportOptions SET ExportLooseSortorder = True");
        else
            job.Execute("INSERT INTO ReportOptions (ExportLooseSortorder) VALUES (True)");
    } catch (const Error&) {
        // A template without the option only sorts its loose material otherwise.
    }
}

}  // namespace

bool HpoImport(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job) {
    const QString path = run.SourcePath();
    SortLooseMaterial(job.file);
    const QString text = FromWindows1252(ReadFileBytes(path));
    return HpoReader(db, run, host, job, SplitLines(text)).Run();
}

}  // namespace korvel
