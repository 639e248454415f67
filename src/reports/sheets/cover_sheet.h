// The cover sheet that goes on top of a job's paperwork: the checklist of the material families that the job uses,
// built from the catalogue for a shop location, ticked from a job, and carried across rebuilds in a small file.
#pragma once

#include <QStringList>
#include <array>
#include <vector>

namespace korvel {

class Connection;
class TModDB;

struct MaterialRow {
    QString label;  ///< The description as shown, with single ampersands.
    QString abbr;
    bool blkShown = false;
    bool glvShown = false;
    bool blk = false;
    bool glv = false;
};

enum class MaterialGroup { Lines, Mains, Outlets, Fittings };
inline constexpr std::array<MaterialGroup, 4> kMaterialGroups = {MaterialGroup::Lines, MaterialGroup::Mains,
                                                                 MaterialGroup::Outlets, MaterialGroup::Fittings};

enum class HangerChoice { None, Yes, No, NotApplicable };

struct MaterialSection {
    std::array<std::vector<MaterialRow>, 4> groups;
    HangerChoice hangers = HangerChoice::None;

    std::vector<MaterialRow>& Of(MaterialGroup group) { return groups[static_cast<int>(group)]; }
    const std::vector<MaterialRow>& Of(MaterialGroup group) const { return groups[static_cast<int>(group)]; }
};

/// "Pipe Type Lines", "Pipe Type Mains", "Weld Outlets", "Fittings".
QString CaptionOf(MaterialGroup group);

/// The rows that the location offers, none of them ticked. A weld outlet has one box, always shown.
MaterialSection BuildMaterialSection(const TModDB& db, const QString& warehouse, bool genericFittings);

/// "CoverShtMatl.ini": every row's ticks, by its caption, and the hanger choice.
void SaveMaterialChecks(const QString& path, const MaterialSection& section);
/// Rows that the file does not name stay unticked.
void LoadMaterialChecks(const QString& path, MaterialSection& section);

/// Ticks the rows of what the job uses, and chooses the hangers when the job's lines tell.
void PopulateMaterial(const TModDB& db, Connection& job, MaterialSection& section);

/// The PDF's name: project and area, else the company, else the contact.
QString CoverSheetFileName(const QString& project, const QString& area, const QString& company, const QString& contact);

/// "HL" for Lubrizol, else "HS", put in place of an earlier prefix.
QString WithHybridPrefix(const QString& number, bool lubrizol);

/// A name that can only name a file in the chosen folder.
QString CleanPdfName(const QString& name);

}  // namespace korvel
