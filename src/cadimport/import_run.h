// What the conversion dialog hands a reader for one conversion, and what a reader may ask of the user.
#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace korvel {

class Connection;
class DataSet;
class TModDB;
struct ChooseDatPipe;

/// The source kinds, numbered as the dialog's setting stores them.
enum class SourceType { Hlf = 0, Dat = 1, Hpo = 3, Tyl = 4 };

struct ImportOptions {
    bool labelColors = false;          ///< DAT: labels may begin with a colour.
    bool combinePipeGroups = false;    ///< DAT: combine like pipe groups once the job first opens.
    bool sortCombinedByLabel = false;  ///< ... and sort by label within them.
    bool combineQty = false;           ///< TYL: combine the quantities of like items once the job first opens.
    bool cutLongPipe = true;           ///< HLF.
    bool addDotMains = false;
    bool addDotLines = false;
    bool addDotHangers = false;
};

/// One conversion. Folders end in a backslash.
struct ImportRun {
    QString importFolder;
    QString importFileName;
    QString importJobFolder;
    QString importJobName;  ///< The file that the reader fills: a temporary name beside the job.
    QString jobName;        ///< The job's own name, after which the error and information files are named.
    QString warehouseCode;
    int branchColumn = 1;
    bool customerGlvNip = false;
    bool mayDoEverything = false;  ///< An administrator, a manager or a branch user.
    ImportOptions options;
    bool errorsWritten = false;
    QString errorAdvice;  ///< Where the codes that the error file names are added; it closes the file.
    QString readFrom;     ///< The viewer's working copy of the source, which the reader reads in its place.

    QString SourcePath() const { return importFolder + importFileName; }
    QString ReadPath() const { return readFrom.isEmpty() ? SourcePath() : readFrom; }
};

/// The ways a reader reaches the user. The dialog gives its own; tests script one.
class ImportHost {
public:
    virtual ~ImportHost() = default;

    virtual bool Ask(const QString& text, const QString& caption) = 0;  ///< Yes or No.
    virtual void Tell(const QString& text, const QString& caption) = 0;
    /// The `PCPabbr` of the pipe chosen in place of an invalid pipe code; nothing when none was chosen.
    virtual std::optional<QString> PickDatPipe(const ChooseDatPipe& request) = 0;
    /// Shows a step in the dialog's status bar, and lets the message loop run.
    virtual void Status(const QString& text) = 0;
    /// Opens a side file for the user to read.
    virtual void Show(const QString& path) = 0;
};

/// The new job's four tables, opened as the readers expect them, on one connection.
struct NewJob {
    explicit NewJob(Connection& file);
    ~NewJob();

    Connection& file;
    std::unique_ptr<DataSet> headerSet;
    std::unique_ptr<DataSet> groupSet;
    std::unique_ptr<DataSet> lineSet;
    std::unique_ptr<DataSet> outletSet;
    DataSet& header;
    DataSet& groups;
    DataSet& lines;
    DataSet& outlets;
};

/// A reader fills the new job and answers whether it is complete.
using ImportReader = bool (*)(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job);

}  // namespace korvel
