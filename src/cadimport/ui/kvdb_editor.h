// The administrators' window over the link file between the CAD program's parts catalogue and ours: three grids
// side by side, the links made by dragging rows onto the middle one, and the bulk commands of their menus.
#pragma once

#include <QPointer>
#include <memory>
#include <optional>

#include "data/catalogue/search_words.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/tool_window.h"

class QGroupBox;
class QHBoxLayout;

namespace korvel {

struct Context;
class TModDB;

inline constexpr char kCheckingProblem[] = "A problem occurred while checking the data.";
inline constexpr char kChangingProblem[] = "A problem occurred while changing the data.";
inline constexpr char kDeletingProblem[] = "A problem occurred while deleting the data.";

class TfrmKVDBedit final : public ToolWindow {
public:
    explicit TfrmKVDBedit(const TModDB& db);
    ~TfrmKVDBedit() override;

    /// False when the window has refused to open or has closed itself; it is then never shown.
    bool Usable() const { return !closing_; }

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

private:
    struct Filter {
        QString sql;  ///< " WHERE" and the words clause, or empty.
        Params params;
    };

    // Building the window.
    void BuildWindow();
    void BuildGrids();
    QWidget* BuildPartsGroup();
    QWidget* BuildLinkGroup();
    QWidget* BuildMatlGroup();
    void BuildMenus();
    QLineEdit* NewLimitBox(const char* name, Grid& grid, Filter& filter, const QString& column,
                           std::function<void()> reload);

    // Opening and reloading the views.
    bool OpenDatabases();
    bool OpenLinkTable(bool byItem);
    /// `more` is a line that its messages add, for the command that needs it.
    bool OpenPartsCatalogue(const QString& more = {});
    void OpenMatlView();
    /// The catalogue view again, on the item that was current when it is still listed.
    void ReloadItems(const Value& onId);
    Value CurrentItemId() const;
    bool PartsOpen() const { return parts_ != nullptr && partsItems_ != nullptr; }
    /// Opens the parts catalogue when it is not open; false, after its message, when it cannot be.
    bool RequireParts(const QString& more = {});
    /// The link view again, by item, on the row that was current when there is one.
    void ReloadLinks(std::optional<int> onId = std::nullopt);
    void GoToLink(std::optional<int> id);
    /// Clears a filter and its box; false when it was clear already.
    bool ClearFilter(Filter& filter, QLineEdit& box);
    QString LinkStatement(bool byItem) const;
    void ShowVersionDates();
    void ShowPartsPanel();
    void ApplyStatusOrder();

    // Following the focused link row.
    void TrackLinkRow();
    std::optional<int> CurrentLinkId() const;
    /// Posts a link row edit and keeps the derived table in step.
    void PostLink();
    /// Changes the focused link row and posts it; false, after the problem message, when that failed.
    bool ChangeLink(const std::function<void(Row&)>& change);

    // Drag and drop.
    bool AcceptsDrop(const GridDrag& drag, const GridHit& hit) const;
    void Dropped(const GridDrag& drag, const GridHit& hit);
    void DropCatalogueRow(const Row& item);
    void DropPartsRow(const Row& item);

    // The link grid's own commands.
    void AddLink();
    void DeleteLink();
    void DeleteItemCode();
    void ClearLink();
    void ClearItemCode();
    void IgnoreLink();
    void ShowSizeCode();
    void SetReleaseDate();
    void TurnOffRedNotification();

    // The bulk commands.
    void UpdateFromPartsCommand();
    void AddAllKorvelCommand();
    void FindAllMissingCommand();
    /// Marks the catalogue items that no row links, and sets the red notification by how that went.
    bool FlagMissing();
    void PopulateKvPartsCommand();
    void FlagBadListNoCommand();
    void FlagBadItemCodeCommand();
    void RemoveNotInPartsCommand();
    void VerifyLinksCommand();
    void ExportCommand();
    /// Runs a bulk command with tracking off, behind the notice; false, after the problem message (unless it is
    /// empty), when it failed.
    bool RunBulk(const QString& caption, const std::function<void()>& work, const QString& problem = kCheckingProblem);
    /// What a check over the links shows: its notice, the first step it tells there, and the outcome with %1 for
    /// the rows it found.
    struct LinkCheck {
        QString caption;
        QString firstStep;
        int firstStepLine = 1;
        QString told;
    };
    /// Runs a rule that marks or removes links behind the notice, then reloads the links on `landOn` and tells
    /// how many rows the rule found; nothing when it gives no count, having refused.
    void RunLinkCheck(const LinkCheck& check, std::optional<int> landOn,
                      const std::function<std::optional<int>()>& rule);
    void TellProblem(const QString& problem);
    int found_ = 0;  ///< The catalogue items that the last marking found.

    const TModDB& db_;
    const Context& context_;
    std::unique_ptr<Connection> kvdb_;
    std::unique_ptr<Connection> parts_;
    std::unique_ptr<Connection> matl_;
    std::unique_ptr<DataSet> links_;
    std::unique_ptr<DataSet> partsItems_;
    std::unique_ptr<DataSet> items_;

    Filter partsFilter_, linkFilter_, matlFilter_;
    bool includeIgnored_ = false;
    bool allRows_ = false;
    bool redNotification_ = true;
    bool partsStatusReset_ = false;
    bool updateRestarted_ = false;
    bool ready_ = false;
    bool closing_ = false;
    bool findMissingEnabled_ = true;
    bool populateEnabled_ = true;
    bool verifyEnabled_ = true;
    QString partsPath_;
    QString kvdbFolder_;

    Grid* grdParts_ = nullptr;
    Grid* grdKVDB_ = nullptr;
    Grid* grdMatl_ = nullptr;
    QGroupBox* grpParts_ = nullptr;
    QGroupBox* grpKVDB_ = nullptr;
    QGroupBox* grpMatl_ = nullptr;
    QHBoxLayout* groups_ = nullptr;
    QCheckBox* chkTrackParts_ = nullptr;
    QCheckBox* chkShowParts_ = nullptr;
    QCheckBox* chkOnlyBadListNo_ = nullptr;
    QCheckBox* chkObsoleteNew_ = nullptr;
    QCheckBox* chkDragDropAll_ = nullptr;
    QCheckBox* chkTrackMatl_ = nullptr;
    QLineEdit* edtPartsLimit_ = nullptr;
    QLineEdit* edtKVDBLimit_ = nullptr;
    QLineEdit* edtMatlLimit_ = nullptr;
    QLabel* lblPartsNoMatch_ = nullptr;
    QLabel* lblMatlNoMatch_ = nullptr;
    QLabel* lblReleaseDate_ = nullptr;
    QLabel* lblKVPartsDate_ = nullptr;
};

}  // namespace korvel
