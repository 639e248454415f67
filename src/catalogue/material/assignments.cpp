/*
 * Copies values from a classification, family or size row into the current row of a dataset,
 * composes the number that depends on them, and stores the row. Lists of column pairs drive most
 * of the copying, with checks before it and RecomposeItem or RecomposeAbbr after it. RecomposeItem
 * also stores the item, while RecomposeAbbr leaves the post to its caller. Only the item drop
 * looks for a duplicate list number, and it does so before any code is set.
 */
#include "catalogue/material/assignments.h"

#include "catalogue/material/list_no.h"
#include "catalogue/material/row_commands.h"
#include "catalogue/material/size_rows.h"
#include "data/catalogue/classification.h"
#include "platform/db/data_set.h"
#include "platform/system/prompts.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;
namespace Abbr = cat::Abbr;

using Pairs = std::vector<std::pair<ColumnName, ColumnName>>;

// Each pair names the target column first and the source column second. The values are only set;
// the caller composes and posts.
void Take(DataSet& rows, const Row& source, const Pairs& pairs) {
    for (const auto& [to, from] : pairs)
        rows.Set(to, source.Get(from));
}

/// The family's columns that a classification row fills: name, code, link.
Pairs AbbrColumnsOf(CatalogueLevel level) {
    switch (level) {
        case CatalogueLevel::Group:
            return {{Abbr::GroupName, cat::GroupTypes::GroupName},
                    {Abbr::PNGroupName, cat::GroupTypes::PN},
                    {Abbr::IDGroupName, cat::GroupTypes::ID}};
        case CatalogueLevel::Kind:
            return {{Abbr::Kind, cat::Kinds::Kind}, {Abbr::PNKind, cat::Kinds::PN}, {Abbr::IDKind, cat::Kinds::ID}};
        default:
            // Any level but Group and Kind ends here, so callers may pass only Group, Kind or
            // Type: a finish row would be read by the columns of Types.
            return {{Abbr::Type, cat::Types::Type}, {Abbr::PNType, cat::Types::PN}, {Abbr::IDType, cat::Types::ID}};
    }
}

/// The kind must be of the family's group, the type of its kind.
bool FitsAbbr(Prompts& prompts, const Row& abbr, CatalogueLevel level, const Row& source) {
    // Parents are compared by trimmed name, not by ID. A group has no parent and passes unchecked,
    // and a type is held against the kind alone.
    if (level == CatalogueLevel::Kind && abbr.Trimmed(Abbr::GroupName) != source.Trimmed(cat::Kinds::GroupName)) {
        ShowInfo(prompts, kGroupMismatch, kIncompatible);
        return false;
    }
    if (level == CatalogueLevel::Type && abbr.Trimmed(Abbr::Kind) != source.Trimmed(cat::Types::Kind)) {
        ShowInfo(prompts, kKindMismatch, kIncompatible);
        return false;
    }
    return true;
}

/// A failed post leaves the row as it was stored; the error still reaches the user.
void PostOrCancel(DataSet& rows) {
    try {
        rows.Post();
    } catch (...) {
        rows.Cancel();
        throw;
    }
}

/// The columns by which a kind names its group, or a type its kind, and its own code.
struct ParentColumns {
    ColumnName name;
    ColumnName link;
    ColumnName code;
};

// Name and link have to move together. GroupChanged and KindChanged find their dependent rows by
// the link, so with a stale one a later rename of the old parent would overwrite the new parent's
// name. One post stores all three columns, or none of them.
void MoveToParent(DataSet& rows, const ParentColumns& columns, const QString& parent, const Value& parentId,
                  const QString& code) {
    rows.Set(columns.name, parent);
    rows.Set(columns.link, parentId);
    rows.Set(columns.code, code);
    PostOrCancel(rows);
}

bool IsDuplicate(DataSet& items, const QString& listNo) {
    // The count runs over the whole table, whatever the dataset shows. The item's own stored row
    // counts as well, so a source that leaves its number unchanged is reported as a duplicate.
    return items.Database().Scalar("SELECT COUNT(*) FROM Matl WHERE ListNo = ?", {listNo}).ToInt() > 0;
}

void TakeSize(DataSet& items, const Row& size) {
    // Sizes that are null in the size row become empty text in the item: 2 and 1 with two nulls
    // gives "2", "1", "" and "". The code and the link are taken as they are.
    for (const auto& [to, from] :
         {std::pair(Matl::Size1, cat::Sizes::Size1), std::pair(Matl::Size2, cat::Sizes::Size2),
          std::pair(Matl::Size3, cat::Sizes::Size3), std::pair(Matl::Size4, cat::Sizes::Size4)})
        items.Set(to, size.Get(from).IsNull() ? Value(QString()) : size.Get(from));
    items.Set(Matl::PNSize, size.Get(cat::Sizes::PN));
    items.Set(Matl::IDSize, size.Get(cat::Sizes::ID));
}

// The assembly and foot-inch flags are not among these columns, so a dropped family leaves the
// item's flags alone; CopyAbbrToMatl adds them.
void TakeDroppedFamily(DataSet& items, const Row& abbr) {
    Take(items, abbr,
         {{Matl::GroupName, Abbr::GroupName},
          {Matl::PNGroupName, Abbr::PNGroupName},
          {Matl::IDGroupName, Abbr::IDGroupName},
          {Matl::Kind, Abbr::Kind},
          {Matl::PNKind, Abbr::PNKind},
          {Matl::IDKind, Abbr::IDKind},
          {Matl::Type, Abbr::Type},
          {Matl::PNType, Abbr::PNType},
          {Matl::IDType, Abbr::IDType},
          {Matl::Abbr, Abbr::Abbr},
          {Matl::NoSizes, Abbr::NoSizes},
          {Matl::PNAbbr, Abbr::PN},
          {Matl::IDAbbr, Abbr::ID}});
}

}  // namespace

bool IsCompleteAbbr(const Row* abbr) {
    // No family at all counts as incomplete, and so does a column holding only blanks. The codes
    // and links are not looked at.
    return abbr && !abbr->Trimmed(Abbr::Abbr).isEmpty() && !abbr->Trimmed(Abbr::GroupName).isEmpty() &&
           !abbr->Trimmed(Abbr::Kind).isEmpty() && !abbr->Trimmed(Abbr::Type).isEmpty();
}

QString CandidateListNo(const Row& item, CatalogueLevel level, const Row& source) {
    // The codes are replaced in a copy, so the number can be tried out while the item stays
    // untouched. Levels without a case, such as Category, give the number the item's present codes
    // make.
    Row candidate = item;
    switch (level) {
        case CatalogueLevel::Finish: candidate.Set(Matl::PNFinish, source.Get(cat::Finishes::PN)); break;
        case CatalogueLevel::Size: candidate.Set(Matl::PNSize, source.Get(cat::Sizes::PN)); break;
        case CatalogueLevel::Abbr:
            candidate.Set(Matl::PNGroupName, source.Get(Abbr::PNGroupName));
            candidate.Set(Matl::PNKind, source.Get(Abbr::PNKind));
            candidate.Set(Matl::PNType, source.Get(Abbr::PNType));
            candidate.Set(Matl::PNAbbr, source.Get(Abbr::PN));
            break;
        default: break;
    }
    return ComposeListNo(candidate);
}

bool AssignToAbbr(Prompts& prompts, DataSet& abbrs, CatalogueLevel level, const Row& source) {
    // The test for an empty dataset comes first because the check reads the current row.
    if (abbrs.IsEmpty() || !FitsAbbr(prompts, abbrs.Current(), level, source))
        return false;
    // The prefix is made of the codes, so they are taken first, and the post then stores both
    // together.
    Take(abbrs, source, AbbrColumnsOf(level));
    RecomposeAbbr(abbrs);
    PostOrCancel(abbrs);
    return true;
}

void AssignToItem(DataSet& items, CatalogueLevel level, const Row& source, MaterialMarks& marks) {
    if (items.IsEmpty())
        return;
    // A category is stored without composing the number. Every other level is treated as a finish,
    // so `source` must then be a finish row.
    if (level == CatalogueLevel::Category) {
        CopyCategoryIntoItem(items, source);
        PostOrCancel(items);
        return;
    }
    Take(items, source,
         {{Matl::Finish, cat::Finishes::Finish},
          {Matl::PNFinish, cat::Finishes::PN},
          {Matl::IDFinish, cat::Finishes::ID}});
    RecomposeItem(items, marks);
}

bool AssignAbbrToItem(Prompts& prompts, DataSet& items, const Row& abbr, MaterialMarks& marks) {
    if (items.IsEmpty())
        return false;
    if (!IsCompleteAbbr(&abbr)) {
        ShowInfo(prompts, kAbbrIncomplete, "Complete Abbreviation table");
        return false;
    }
    const QString itemAbbr = items.Current().Trimmed(Matl::Abbr);
    const QString code = abbr.Trimmed(Abbr::Abbr);
    // Only a differing code raises the question: an item already of this family is refreshed
    // silently, while one with no abbreviation yet is asked about too. Any answer but Yes leaves
    // the item as it was.
    if (itemAbbr != code && prompts.Show({"Material Abbr of " + itemAbbr + " is different from Abbr table's " + code +
                                              "\r\n" + "Continue with replacement",
                                          "Confirmation", Buttons::YesNo}) != Answer::Yes)
        return false;
    CopyAbbrToMatl(items, abbr, marks);
    return true;
}

// There is no check for an empty dataset or an incomplete family here; AssignAbbrToItem makes both
// before it calls. SynchMatlOfAbbr copies the same columns to all items of a family, so a column
// added here belongs there too.
void CopyAbbrToMatl(DataSet& items, const Row& abbr, MaterialMarks& marks) {
    TakeDroppedFamily(items, abbr);
    Take(items, abbr,
         {{Matl::Assembly, Abbr::Assembly},
          {Matl::FtInchEqualSize1, Abbr::FtInchEqualSize1},
          {Matl::FtInchEqualSize2, Abbr::FtInchEqualSize2}});
    RecomposeItem(items, marks);
}

bool DropOnAbbr(Prompts& prompts, DataSet& abbrs, CatalogueLevel level, const Row& source, MaterialMarks& marks) {
    if (abbrs.IsEmpty())
        return false;
    if (!FitsAbbr(prompts, abbrs.Current(), level, source)) {
        // A refused drop still posts the family, so edits already pending in the row are stored
        // without the dropped level.
        abbrs.Post();
        return false;
    }
    Take(abbrs, source, AbbrColumnsOf(level));
    marks.matlChanged = true;
    RecomposeAbbr(abbrs);
    PostOrCancel(abbrs);
    return true;
}

bool DropOnItem(Prompts& prompts, DataSet& items, CatalogueLevel level, const Row& source, const Row* abbr,
                MaterialMarks& marks) {
    if (items.IsEmpty())
        return false;
    // The current family must be complete for every kind of drop, even a category or a finish that
    // takes nothing from it.
    if (!IsCompleteAbbr(abbr)) {
        prompts.Show({kAbbrIncomplete, "Complete the Abbreviation table", Buttons::Ok, BoxIcon::Question});
        return false;
    }
    bool changed = false;
    if (level == CatalogueLevel::Category) {
        // A category does not enter the candidate number, so no duplicate is looked for. The item
        // is stored, yet the answer is false because its number was not composed again.
        CopyCategoryIntoItem(items, source);
    } else if (IsDuplicate(items, CandidateListNo(items.Current(), level, source))) {
        ShowInfo(prompts, kDuplicateEntry, kIncompatible);
        // The item keeps its codes, but is still stored with the class its kind and first size give.
        items.Set(Matl::Class, ClassOfMatl(items.Current()));
    } else {
        if (level == CatalogueLevel::Finish)
            Take(items, source,
                 {{Matl::Finish, cat::Finishes::Finish},
                  {Matl::PNFinish, cat::Finishes::PN},
                  {Matl::IDFinish, cat::Finishes::ID}});
        else if (level == CatalogueLevel::Abbr)
            TakeDroppedFamily(items, source);
        else
            TakeSize(items, source);
        marks.matlChanged = true;
        changed = true;
    }
    // A changed item is stored once, with the number its new codes make.
    if (changed)
        RecomposeItem(items, marks);
    else
        PostOrCancel(items);
    return changed;
}

void MoveKindToGroup(const TModDB& db, DataSet& kinds, const Row& group) {
    if (kinds.IsEmpty())
        return;
    // Only the kind's own row moves; families and items that use it keep the group they carry.
    const QString name = group.Trimmed(cat::GroupTypes::GroupName);
    const QString code = db.Classes().NextKindPN(name, kinds.Current().Trimmed(cat::Kinds::PN));
    MoveToParent(kinds, {cat::Kinds::GroupName, cat::Kinds::IDGroupName, cat::Kinds::PN}, name,
                 group.Get(cat::GroupTypes::ID), code);
}

void MoveTypeToKind(const TModDB& db, DataSet& types, const Row& kind) {
    if (types.IsEmpty())
        return;
    const QString name = kind.Trimmed(cat::Kinds::Kind);
    // The code is sought under the new kind's name, with the present code handed along, before the
    // row is changed.
    const QString code = db.Classes().NextTypePN(name, types.Current().Trimmed(cat::Types::PN));
    MoveToParent(types, {cat::Types::Kind, cat::Types::IDKind, cat::Types::PN}, name, kind.Get(cat::Kinds::ID), code);
}

void CopyIntoAbbr(DataSet& abbrs, CatalogueLevel level, const Row& source) {
    if (abbrs.IsEmpty())
        return;
    // FitsAbbr is not asked, so even a type of another kind is taken.
    Take(abbrs, source, AbbrColumnsOf(level));
    // The prefix follows the codes, as it does after a drop.
    RecomposeAbbr(abbrs);
    PostOrCancel(abbrs);
}

// Nothing is posted and an empty dataset is not caught: both are left to the caller, as
// AssignToItem and DropOnItem do.
void CopyCategoryIntoItem(DataSet& items, const Row& category) {
    items.Set(Matl::CatNo, category.Get(cat::Categories::CatNo));
    items.Set(Matl::IDCatNo, category.Get(cat::Categories::ID));
}

void AssignNextGroupPN(const TModDB& db, DataSet& groups) {
    if (groups.IsEmpty())
        return;
    // Any code the group already has is replaced. Families and items hold copies of it, which are
    // not touched here; GroupChanged carries the new code to them.
    groups.Set(cat::GroupTypes::PN, db.Classes().NextGroupPN());
    PostOrCancel(groups);
}

void AssignNextFinishPN(const TModDB& db, DataSet& finishes) {
    if (finishes.IsEmpty())
        return;
    // As with groups, the items' copies of the code are left to FinishChanged.
    finishes.Set(cat::Finishes::PN, db.Classes().NextFinishPN());
    PostOrCancel(finishes);
}

void ClearItemSizes(DataSet& items, MaterialMarks& marks) {
    if (items.IsEmpty())
        return;
    for (const ColumnName size : {Matl::Size1, Matl::Size2, Matl::Size3, Matl::Size4})
        items.Set(size, Value());
    // The size code is part of the list number, so it is reset before the number is composed.
    items.Set(Matl::PNSize, "0000");
    // Without its size row, a later edit of that row or a re-sync cannot put the old sizes back.
    items.Set(Matl::IDSize, Value());
    RecomposeItem(items, marks);
}

}  // namespace korvel
