// What the job schedule window remembers between runs, in the user's settings and in a preferences file, and how
// its buttons follow its boxes.
#pragma once

#include <QString>

namespace korvel {

class SectionStore;

struct JobScheduleChoices {
    bool pdf = false;
    bool tallySchedule = true;
    bool xlsTransfer = false;        ///< Through the transfer window, for branches other than the order list's.
    bool orderListTransfer = false;  ///< The order-list row.
    bool displayTransfer = false;
    bool createJS1 = false;   ///< Written for the tallies; the box always opens unchecked.
    QString folderJS1;        ///< Written only.
    QString orderListFolder;  ///< With a last backslash.
    QString orderListFile = "orderlist 2011.xls";
    QString row = "3";
    QString sheet = "2011";
};

/// The order-list row belongs to the jobs of this warehouse.
inline constexpr char kOrderListWarehouse[] = "2501";

/// `transferKnown`: the branch's own transfer box counts, because the location has a spreadsheet.
JobScheduleChoices ReadJobScheduleChoices(const SectionStore& store, const QString& userDataFolder, bool transferKnown);
/// The transfer box of the other kind of branch keeps its stored value.
void WriteJobScheduleChoices(SectionStore& store, const JobScheduleChoices& choices, bool orderListBranch);
/// Every value of the window, as it would read it, from one store to the other; the values that only the tallies
/// read go as they are stored.
void CopyJobScheduleSettings(const SectionStore& from, SectionStore& to, const QString& userDataFolder);

struct ScheduleBoxes {
    bool tallySchedule = false;
    bool pdf = false;
    bool send = false;  ///< Checked and enabled.
    bool createJS1 = false;
    bool orderListRow = false;  ///< The row is wanted: the order-list branch, with its box checked and usable.
};

struct ScheduleButtons {
    bool preview = false;
    QString previewCaption;
    bool print = false;
    bool pdfBox = false;
};

/// Without the report, Preview only processes, and there is nothing to print.
ScheduleButtons ScheduleButtonStates(const ScheduleBoxes& boxes);

/// What the window says of the scrap that the run sends.
QString PipeScrapNote(bool scrapIncluded, int maxPipeScrapPercent);

}  // namespace korvel
