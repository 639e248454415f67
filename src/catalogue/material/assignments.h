// Giving a family or an item another classification row, family or size: by a double click, by dropping a
// row on it, or by the copy commands. Each works on the datasets of the tables, with or without a window.
#pragma once

#include <QString>

#include "catalogue/material/material_marks.h"

namespace korvel {

class DataSet;
class Prompts;
class Row;
class TModDB;

enum class CatalogueLevel { Category, Group, Kind, Type, Finish, Abbr, Size };

inline constexpr char kDuplicateEntry[] =
    "This would create a duplicate entry with these parameters.\r\nChange aborted.";
inline constexpr char kAbbrIncomplete[] = "Not all of the columns have been defined in the Abbreviation table";

/// Whether the family has its code, group, kind and type, as every item assignment needs.
bool IsCompleteAbbr(const Row* abbr);

/// A double click on a group, kind or type: the current family takes it and its prefix is composed. Answers
/// false, having changed nothing, when the kind or type is not of the family's group or kind.
bool AssignToAbbr(Prompts& prompts, DataSet& abbrs, CatalogueLevel level, const Row& source);
/// A double click on a category or finish: the current item takes it.
void AssignToItem(DataSet& items, CatalogueLevel level, const Row& source, MaterialMarks& marks);
/// A double click on a family, with its checks and question.
bool AssignAbbrToItem(Prompts& prompts, DataSet& items, const Row& abbr, MaterialMarks& marks);
/// The current item takes the family's names, codes, links and flags, and its number is composed.
void CopyAbbrToMatl(DataSet& items, const Row& abbr, MaterialMarks& marks);

/// A group, kind or type dropped on the current family. Answers whether it took it; the caller then carries
/// that level into the family's items (`AbbrLevelSet`).
bool DropOnAbbr(Prompts& prompts, DataSet& abbrs, CatalogueLevel level, const Row& source, MaterialMarks& marks);
/// A category, finish, family or size dropped on the current item; `abbr` is the current family. Answers
/// whether the list number was composed again.
bool DropOnItem(Prompts& prompts, DataSet& items, CatalogueLevel level, const Row& source, const Row* abbr,
                MaterialMarks& marks);
/// A group dropped on the current kind, or a kind on the current type: it moves there, keeping its code
/// unless that is empty.
void MoveKindToGroup(const TModDB& db, DataSet& kinds, const Row& group);
void MoveTypeToKind(const TModDB& db, DataSet& types, const Row& kind);

/// The current group's, kind's, type's or category's values into the current family or item, without checks.
void CopyIntoAbbr(DataSet& abbrs, CatalogueLevel level, const Row& source);
void CopyCategoryIntoItem(DataSet& items, const Row& category);

/// The next free code, into the current group or finish.
void AssignNextGroupPN(const TModDB& db, DataSet& groups);
void AssignNextFinishPN(const TModDB& db, DataSet& finishes);

/// A blank typed in the first size: the item has no sizes and no size row.
void ClearItemSizes(DataSet& items, MaterialMarks& marks);

/// The candidate list number of an item whose code at `level` became `code`.
QString CandidateListNo(const Row& item, CatalogueLevel level, const Row& source);

}  // namespace korvel
