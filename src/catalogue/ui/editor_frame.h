// The frame of every editor of the catalogue: it keeps its size, remembers whether a counted column was
// edited, and publishes such edits when the user leaves it, so that open listings read them.
#pragma once

#include <vector>

#include "core/requests/catalogue_windows.h"
#include "platform/ui/tool_window.h"

class QLabel;

namespace korvel {

struct Context;
class DataSet;
class TModDB;

/// Where a window keeps its size: `prefix` + "Height", "Width", "Left", "Top" in `section`.
struct SizeMemory {
    QString section;
    QString prefix = {};
    QSize design;
    bool kept = true;       ///< False: the window opens at its design size each time.
    bool placeKept = true;  ///< False: only the size is read back, and the window opens centred.
};

/// A window that keeps tables of the catalogue's database open, shown or hidden. Each that exists hears that the
/// database is closed to be opened anew: what is typed is stored, and then each of its tables is read from the new
/// connection, keeping its current row.
class CatalogueTableKeeper {
public:
    explicit CatalogueTableKeeper(const TModDB& db);
    virtual ~CatalogueTableKeeper();
    CatalogueTableKeeper(const CatalogueTableKeeper&) = delete;
    CatalogueTableKeeper& operator=(const CatalogueTableKeeper&) = delete;

    static void TellAll(CatalogueNews news);

protected:
    /// Stores what is still being typed; an editor runs it before every publication as well.
    virtual void PostPendingEdits() {}
    /// The window's tables that are read from the catalogue's database.
    virtual std::vector<DataSet*> CatalogueTables() { return {}; }

private:
    const TModDB& keeperDb_;
};

class CatalogueEditor : public ToolWindow, public CatalogueTableKeeper {
public:
    /// `WindowKind::Main` for a window that can also be minimised.
    CatalogueEditor(const TModDB& db, const char* name, const QString& caption, SizeMemory memory,
                    WindowKind kind = WindowKind::Resizable);

    /// After an edit of a column that counts as a change of the catalogue; `lookups` when the listings' lookups
    /// carry that column, so that the main window reads the catalogue again first.
    void MarkEdited(bool lookups = false);
    /// After an edit that changes no structure but a value that the reports read from the copies in memory.
    void MarkCopiesStale() { copiesStale_ = true; }
    bool DataChanged() const { return dataChanged_; }
    bool LookupsChanged() const { return lookupsChanged_; }

    /// "Matl Vers: " and the data version as it was when the window was made.
    QLabel* VersionLabel() const { return lblVersion_; }

protected:
    /// Derived windows call these from their overrides.
    void FormShow() override;
    void FormDeactivate() override;
    void FormClose() override;

    /// Brings the program's copies of what was edited up to date, before the listings are told.
    virtual void RefreshCopies() {}
    /// As the window closes: its size, and whatever else a window keeps.
    virtual void SaveSettings() { SaveSize(); }
    void SaveSize();

    const TModDB& db_;
    const Context& context_;

private:
    /// The listings are told while a job is open, and always as the window closes.
    void Publish(bool closing);
    void ReadSize();

    SizeMemory memory_;
    QLabel* lblVersion_;
    bool dataChanged_ = false;
    bool lookupsChanged_ = false;
    bool copiesStale_ = false;
};

/// Whether any listing is open, which the main window knows.
bool HasOpenJobs(const Context& context);

/// `TellCatalogueEditors`.
void ProvideCatalogueEditors(const TModDB& db);

}  // namespace korvel
