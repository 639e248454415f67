// The material window's grids as its commands and its edit follow-ups both read them: what each grid's "Edit" asks
// and the catalogue table each grid shows.
#pragma once

#include "catalogue/material/code_changes.h"
#include "catalogue/ui/material_commands.h"
#include "schema/catalogue.h"

namespace korvel::material_tables {

struct CodeSpec {
    MatlGrid grid;
    const char* field;
    int width;
    bool code;
    void (*carry)(const TModDB&, int, MaterialMarks&);
};

inline constexpr CodeSpec kCodes[] = {
    {MatlGrid::Group, "PN", 2, true, GroupChanged},     {MatlGrid::Group, "GroupName", 0, false, GroupChanged},
    {MatlGrid::Kind, "PN", 3, true, KindChanged},       {MatlGrid::Kind, "Kind", 0, false, KindChanged},
    {MatlGrid::Type, "PN", 0, true, TypeChanged},       {MatlGrid::Finish, "PN", 0, true, FinishChanged},
    {MatlGrid::Cat, "CatNo", 2, true, CategoryChanged}, {MatlGrid::Abbr, "PN", 2, true, AbbrPNChanged}};

/// What each grid's "Edit" asks, and the rule that carries the new text on.
struct EditSpec {
    MatlGrid grid;
    const char* prompt;
    ColumnName field;
    void (*carry)(const TModDB&, int, MaterialMarks&);
};

inline constexpr EditSpec kEdits[] = {
    {MatlGrid::Cat, "Category Number", cat::Categories::CatNo, CategoryChanged},
    {MatlGrid::Group, "Group Name", cat::GroupTypes::GroupName, GroupChanged},
    {MatlGrid::Kind, "Kind Name", cat::Kinds::Kind, KindChanged},
    {MatlGrid::Type, "Type Name", cat::Types::Type, TypeChanged},
    {MatlGrid::Finish, "Finish Name", cat::Finishes::Finish, FinishChanged},
    {MatlGrid::Abbr, "Abbreviation Code", cat::Abbr::Abbr, nullptr},
};

inline ColumnName CatalogueTable(MatlGrid grid) {
    switch (grid) {
        case MatlGrid::Matl: return cat::Matl::kTable;
        case MatlGrid::Abbr: return cat::Abbr::kTable;
        case MatlGrid::Cat: return cat::Categories::kTable;
        case MatlGrid::Group: return cat::GroupTypes::kTable;
        case MatlGrid::Kind: return cat::Kinds::kTable;
        case MatlGrid::Type: return cat::Types::kTable;
        default: return cat::Finishes::kTable;
    }
}

}  // namespace korvel::material_tables
