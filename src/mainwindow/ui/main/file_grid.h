// The main window's list of job files, and the legend beside it that tells of transferred and received jobs.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/grid/grid.h"

class QLabel;

namespace korvel {

class FileList;
struct Context;

class FileGrid {
public:
    FileGrid(const Context& context, FileList& list);

    Grid& Control() const { return *grdFiles_; }
    GridEvents& Events() const { return tvFiles_.events; }
    QWidget* Legend() const { return legend_; }

    /// After the list has made new datasets.
    void Bind();
    /// Stands on `currentFileID`, or else on the last job, and brings the legend up to date.
    void ShowCurrentRow();
    void ShowTransferDetails();
    /// In the legend, until the transfer details are next shown.
    void ShowStatus(const QString& text);

    std::vector<int> CollectSelectedFileIDs() const;
    /// From the top, as they are sorted.
    std::vector<int> ShownFileIDs() const;

    /// The order of the rows and the backup columns.
    void ApplyPreferences();
    void LoadGridLayout();
    /// Also leaves the order of the rows in the preferences.
    void SaveGridLayout();

private:
    const Context& context_;
    FileList& list_;
    Grid* grdFiles_;
    GridView& tvFiles_;
    QLabel* lblReceived_;
    QLabel* lblReceivedDate_;
    QLabel* lblTransferred_;
    QLabel* lblTransferDate_;
    QLabel* lblTransferredTo_;
    QWidget* legend_;
};

}  // namespace korvel
