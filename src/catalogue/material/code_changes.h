// After a name or code of the classification changed: its copies in the families, the items and the child
// table are rewritten by link, and every list number and prefix that it is part of is composed again.
#pragma once

#include "catalogue/material/material_marks.h"

namespace korvel {

class TModDB;

/// Each takes the `ID` of the edited row and is one transaction.
void GroupChanged(const TModDB& db, int groupId, MaterialMarks& marks);
void KindChanged(const TModDB& db, int kindId, MaterialMarks& marks);
void TypeChanged(const TModDB& db, int typeId, MaterialMarks& marks);
void FinishChanged(const TModDB& db, int finishId, MaterialMarks& marks);
/// The category is no part of the list number; its items are composed all the same.
void CategoryChanged(const TModDB& db, int categoryId, MaterialMarks& marks);
/// The family's own number and its items' are composed again with its code.
void AbbrPNChanged(const TModDB& db, int abbrId, MaterialMarks& marks);
/// A family's group, kind or type, set by a drop, reaches its items, whose numbers are composed again.
enum class AbbrLevel { Group, Kind, Type };
void AbbrLevelSet(const TModDB& db, int abbrId, AbbrLevel level, MaterialMarks& marks);
/// Every item of the family takes over its names, codes, links and flags, and has its number composed again.
void SynchMatlOfAbbr(const TModDB& db, int abbrId, MaterialMarks& marks);
/// "Synch" of a classification row: every family or item linked to it takes its name (and code), and every one
/// that names it without the link is linked to it, its code left as it is. No number is composed again.
enum class SynchLevel { Category, Group, Kind, Type, Finish };
void SynchFromTable(const TModDB& db, SynchLevel level, int sourceId, MaterialMarks& marks);
/// A size row's sizes and code reach the items made from it.
void SizeChanged(const TModDB& db, int sizeId, MaterialMarks& marks);

}  // namespace korvel
