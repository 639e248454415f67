// The inside of the TYL reader: the file's sections, one object for one stock list.
#pragma once

#include <QStringList>
#include <map>
#include <vector>

#include "cadimport/import_run.h"
#include "cadimport/side_files.h"
#include "platform/db/row.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class Connection;
struct Context;

/// Ends the record being read; the reader reports it and goes on with the next.
struct TylRecordError {
    QString what;
};

/// The tables of the translation database that a stock list is read against.
struct StjTables {
    explicit StjTables(Connection& file);

    Rows pipes, oriens, endOps, items, outlets;
    RowIndex pipe, orien, endOp, item;
    RowIndex pipeX, orienX, endOpX, itemDesc, outletX;  ///< The keys of the XML form.
};

struct TylxParts;
/// An element's attributes by name.
using TylxAttributes = std::map<QString, QString>;

/// The fields of a record of the Outlets table, the second outlet part number last.
inline constexpr int kTylOutletFields = 13;

class TylReader {
public:
    /// `lineBreakAtEnd`: the file's last line is followed by a line break.
    TylReader(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job, const StjTables& stj, QStringList lines,
              bool lineBreakAtEnd);

    /// False when the file is no stock list; the user has been told.
    bool Run();

private:
    // The file (tyl_reader.cpp).
    QString ReadLine();
    QString NextField();
    void StartRecord() { position_ = 0; }
    bool AtTitle() const { return current_.trimmed().startsWith("Table:"); }
    QString Size(const QString& text);
    QString PipeAbbr(const QString& code, const QString& label);
    /// Tells a pipe code that the translation file lacks, once to the user and at each row in the error file.
    QString MissingPipeCode(const QString& code, const QString& label);
    QString EndOp(const QString& text) const;
    QString Orien(const QString& text) const;
    QString ItemAbbr(const QString& partNo) const;
    void ApplyItem(DataSet& lines, const QString& partNo);
    void MetricSizes(DataSet& lines);
    QString MetricLengthMm(const QString& text) const;
    void MetricLength(DataSet& lines);
    QString LengthSizeText(float inches) const;
    void AddPipeGroup(const QString& color, const QString& pipeCode, const QString& finish, const QString& endOp);
    /// `source`: "TYL" or "TYLX", the form that the job came from.
    void HeaderDefaults(const QString& source);
    void LeaveOut(const QString& section, const QString& name, const QString& why);
    void Records(const QString& section, const std::function<void()>& record, const std::function<QString()>& name);
    qsizetype FieldCount(const QString& line) const;
    bool EndsInsideALine() const;

    // The XML form (tylx_reader.cpp).
    bool RunXml();
    void WriteXmlWorkFile(const QString& firstLine, const QStringList& pieces);
    QStringList LoadElements(const QString& document, TylxParts& parts);
    void LoadElement(const QString& name, TylxAttributes attributes, TylxParts& parts);
    void XmlJobInfo(const TylxAttributes& attributes);
    void XmlFabList(const TylxAttributes& attributes);
    void ApplyBasePart(DataSet& lines, const TylxParts& parts, const QString& partGuid);
    void BuildPipes(const TylxParts& parts);
    void BuildOutlets(const TylxParts& parts, const std::vector<const std::map<QString, QString>*>& fabOutlets,
                      int lineId);
    void BuildHangers(const TylxParts& parts);
    void TellUnknownHanger(const TylxParts& parts, const TylxAttributes& hanger);

    // The sections (tyl_sections.cpp).
    void Jobs();
    void Lists();
    void ListsRecord();
    void Loose();
    void ThreadedPiping();
    void Piping();
    void PipingRecord();
    void Outlets();
    void OutletRecord(bool& told);
    void SplitMadeOnFitting(int lineId);
    void SpaceOutlets();
    void SetDateRequired(QString text);
    void AddNotes(const QString& text, int& extra);

    const TModDB& db_;
    const Context& context_;
    ImportRun& run_;
    ImportHost& host_;
    NewJob& job_;
    const StjTables& stj_;
    QStringList lines_;
    bool lineBreakAtEnd_;
    qsizetype next_ = 0;
    QString current_;
    QChar separator_ = ',';
    qsizetype position_ = 0;
    FractionMode fractions_;
    ImportErrors errors_;

    bool metric_ = false;
    int lineCount_ = 1;
    int groupCount_ = 1;
    QString lastColor_, lastPipeCode_, lastFinish_;
    int groupId_ = 0;
    QString reportedCodes_ = "|";
    QString reportedAbbrs_ = "|";
    std::map<int, std::pair<QString, int>> assemblies_;  ///< Label and count of each threaded assembly.
    std::map<int, int> pipeLines_;                       ///< The job's line of each of the file's pipe numbers.
};

}  // namespace korvel
