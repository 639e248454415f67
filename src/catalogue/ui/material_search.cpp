// The material window's smaller commands of its context menus: a classification row copied into the current row of
// another grid, a family given the hot rows, the searches by abbreviation and number, find first and match.
#include <optional>

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/code_changes.h"
#include "catalogue/ui/mapping_frame.h"
#include "catalogue/ui/material_commands.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "platform/ui/application.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;
namespace Abbr = cat::Abbr;

constexpr Column<int> kId{"ID"};

}  // namespace

// `carry` may be null: then the row is moved, but nothing is passed on to families and items and
// the window isn't told. The id is read after the move and stays 0 when there is nothing to carry.
void MaterialCommands::CopyIntoKindOrType(MatlGrid target, void (*carry)(const TModDB&, int, MaterialMarks&)) {
    const WaitCursor wait;
    int id = 0;
    // The moved row and the families and items that copy it are stored together.
    RunCatalogueCommand(db_, marks_, [&] {
        // The source row is passed as a copy, so the move works on its own values and not through
        // the grid's pointer.
        if (target == MatlGrid::Kind && Current(MatlGrid::Group) && !Rows(MatlGrid::Kind).IsEmpty())
            MoveKindToGroup(db_, Rows(MatlGrid::Kind), Row(*Current(MatlGrid::Group)));
        else if (target == MatlGrid::Type && Current(MatlGrid::Kind) && !Rows(MatlGrid::Type).IsEmpty())
            MoveTypeToKind(db_, Rows(MatlGrid::Type), Row(*Current(MatlGrid::Kind)));
        id = carry ? CurrentId(target) : 0;
        if (id != 0)
            carry(db_, id, marks_);
    });
    ReloadCatalogueTable(db_, target == MatlGrid::Kind ? cat::Kinds::kTable : cat::Types::kTable);
    if (id != 0)
        window_.AfterCarry(target, id);
}

// Needs a current row in the source grid and a current family; if one is missing, nothing is
// stored. Any source other than Group or Kind is taken as Type.
void MaterialCommands::CopyIntoAbbr(MatlGrid source) {
    const WaitCursor wait;
    const Row* row = Current(source);
    const int id = CurrentId(MatlGrid::Abbr);
    if (!row || id == 0)
        return;
    const CatalogueLevel level = source == MatlGrid::Group  ? CatalogueLevel::Group
                                 : source == MatlGrid::Kind ? CatalogueLevel::Kind
                                                            : CatalogueLevel::Type;
    // The family and its items take the row together.
    RunCatalogueCommand(db_, marks_, [&] {
        // Qualified, because the method of the same name hides the free function here. The items
        // are synchronised afterwards, as that call gets only the family's id and so must find the
        // row already copied.
        korvel::CopyIntoAbbr(Rows(MatlGrid::Abbr), level, Row(*row));
        SynchMatlOfAbbr(db_, id, marks_);
    });
    ReloadCatalogueTable(db_, cat::Abbr::kTable);
    window_.RereadItems("IDAbbr = ?", {id});
}

void MaterialCommands::ReplaceWithHot() {
    const int id = CurrentId(MatlGrid::Abbr);
    if (id == 0)
        return;
    DataSet& abbrs = Rows(MatlGrid::Abbr);
    ApplyHotToAbbr(prompts_, abbrs, window_.Hot());
    RecomposeAbbr(abbrs);
    // The family and its items take the hot rows together.
    if (!StoreFamily([&] { SynchMatlOfAbbr(db_, id, marks_); }))
        return;
    // Reached only when StoreFamily succeeds; otherwise neither the family table nor the items are
    // read again.
    ReloadCatalogueTable(db_, cat::Abbr::kTable);
    window_.RereadItems("IDAbbr = ?", {id});
}

void MaterialCommands::SearchItems() {
    // A cancelled prompt and an answer of blanks both come out as an empty text, which ends the
    // search. The wait cursor is set only after the prompt has closed.
    const QString answer =
        prompts_.Input({"SEARCH", "Enter Abbr (or beginning of Abbr) to find"}).value_or("").trimmed();
    if (answer.isEmpty())
        return;
    const WaitCursor wait;
    if (!MoveToBeginning(Rows(MatlGrid::Matl), Matl::Abbr, answer))
        ShowInfo(prompts_, "Abbreviation " + answer + " could not be located.", "NOT FOUND");
}

void MaterialCommands::SearchNumber(bool merrow) {
    const ColumnName field = merrow ? ColumnName(Matl::PartNo) : ColumnName(Matl::BrennicPartName);
    const QString prompt = merrow ? "Enter Merrow number (or beginning of number) to find"
                                  : "Enter Brennic number (or beginning of number) to find";
    const QString answer = prompts_.Input({"SEARCH", prompt}).value_or("").trimmed();
    if (answer.isEmpty())
        return;
    const WaitCursor wait;
    if (!MoveToBeginning(Rows(MatlGrid::Matl), field, answer))
        ShowInfo(prompts_, "Part number " + answer + " could not be located.", "NOT FOUND");
}

void MaterialCommands::SearchAbbrs() {
    const QString answer =
        prompts_.Input({"SEARCH", "Enter Abbr (or beginning of Abbr) to find"}).value_or("").trimmed();
    // A miss gives no message here, unlike in the item search.
    if (!answer.isEmpty())
        MoveToBeginning(Rows(MatlGrid::Abbr), Abbr::Abbr, answer);
}

void MaterialCommands::FindFirstKindOfGroup() {
    // Kinds are tied to their group by name, not by ID, so the group's trimmed name is what is
    // looked up.
    if (const Row* group = Current(MatlGrid::Group))
        Rows(MatlGrid::Kind).Locate(cat::Kinds::GroupName, group->Trimmed(cat::GroupTypes::GroupName));
}

void MaterialCommands::FindFirstTypeOfKind() {
    if (const Row* kind = Current(MatlGrid::Kind))
        Rows(MatlGrid::Type).Locate(cat::Types::Kind, kind->Trimmed(cat::Kinds::Kind));
}

void MaterialCommands::MatchToAbbr() {
    const Row* current = Current(MatlGrid::Abbr);
    if (!current || current->Trimmed(Abbr::Abbr) == db_.Material().noFittingAbbr.trimmed())
        return;
    // A copy, since the Locate calls below move other grids while its columns are still being
    // read.
    const Row abbr = *current;
    for (const auto& [grid, link] :
         {std::pair(MatlGrid::Group, Abbr::IDGroupName), std::pair(MatlGrid::Kind, Abbr::IDKind),
          std::pair(MatlGrid::Type, Abbr::IDType)}) {
        // A link that is null leaves its grid where it stands.
        if (!abbr.IsNull(link))
            Rows(grid).Locate(kId, abbr.Get(link));
    }
    // The category of the first item of the family that has one, else of the first item of its group.
    const korvel::Rows& items = db_.Tables().Table(cat::Matl::kTable);
    // Gives one of three answers: nullopt when no item has the value, the category found, or an
    // empty text when the next item with a category has another value or there is none. With the
    // items A without a category, B with 07 and A with 12, the answer for A is empty, since B
    // comes first; so the order of the table counts.
    const auto categoryAfter = [&](ColumnName column, const QString& value) -> std::optional<QString> {
        const auto first = std::ranges::find_if(items, [&](const Row& item) { return item.Trimmed(column) == value; });
        if (first == items.end())
            return std::nullopt;
        const auto withCategory =
            std::find_if(first, items.end(), [](const Row& item) { return !item.Trimmed(Matl::CatNo).isEmpty(); });
        if (withCategory == items.end() || withCategory->Trimmed(column) != value)
            return QString();
        return withCategory->Trimmed(Matl::CatNo);
    };
    std::optional<QString> category = categoryAfter(Matl::Abbr, abbr.Trimmed(Abbr::Abbr));
    // Only a family without items falls back to its group; an empty answer does not.
    if (!category)
        category = categoryAfter(Matl::PNGroupName, abbr.Trimmed(Abbr::PNGroupName));
    if (category && !category->isEmpty())
        Rows(MatlGrid::Cat).Locate(cat::Categories::CatNo, *category);
}

}  // namespace korvel
