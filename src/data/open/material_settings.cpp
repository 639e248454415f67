/*
 * Fills `MaterialSettings` from the catalogue in three steps that build on each other. The System
 * row comes first and gives the codes that the customer has set, among them the part number of the
 * screwed group. The group lookup turns that number into a name, and the kind lookup then uses the
 * name as half of its key. The warehouse of the first branch is read last and depends on none of
 * them.
 */
#include "data/open/material_settings.h"

#include "core/section_filters.h"
#include "data/catalogue/catalogue.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

using S = MaterialSettings;
namespace Sys = cat::System;

// Pairs a System column with the setting it fills, so that a plain text setting needs a line in
// the table below and no code of its own.
struct NamedSetting {
    ColumnName column;
    QString S::*member;
};

constexpr NamedSetting kSystemColumns[] = {
    {Sys::FinishNoShow, &S::finishNoShow},
    {Sys::NoFittingAbbr, &S::noFittingAbbr},
    {Sys::LineEndop1, &S::lineEndop1},
    {Sys::LineEndopOther, &S::lineEndopOther},
    {Sys::NippleEndop, &S::nippleEndop},
    {Sys::NippleEndopGrvd, &S::nippleEndopGrvd},
    {Sys::NippleEndopGrvdAssigned, &S::nippleEndopGrvdAssigned},
    {Sys::PlainEndop, &S::plainEndop},
    {Sys::NippleAbbr, &S::nippleAbbr},
    {Sys::NippleAbbrImport, &S::nippleAbbrImport},
    {Sys::NippleAbbrSch80, &S::nippleAbbrSch80},
    {Sys::NippleAbbrGrv, &S::nippleAbbrGrv},
    {Sys::NippleAbbrGrvAssigned, &S::nippleAbbrGrvAssigned},
    {Sys::NippleCloseAbbr, &S::nippleCloseAbbr},
    {Sys::NippleCloseAbbrImport, &S::nippleCloseAbbrImport},
    {Sys::NippleCloseAbbrSch80, &S::nippleCloseAbbrSch80},
    {Sys::ScrewedGroupPN, &S::screwedGroupPN},
    {Sys::EndOpGroup, &S::endOpGroup},
    {Sys::SlipOnFlngKind, &S::slipOnFlngKind},
    {Sys::SlipOnFlngOutlet, &S::slipOnFlngOutlet},
    {Sys::PlasticThreadEndShip, &S::plasticThreadEndShip},
    {Sys::PlasticThreadEndCoat, &S::plasticThreadEndCoat},
    {Sys::PlasticPlainEndShip, &S::plasticPlainEndShip},
    {Sys::PlasticPlainEndCoat, &S::plasticPlainEndCoat},
    {Sys::PlasticGroovedEndShip, &S::plasticGroovedEndShip},
    {Sys::PlasticGroovedEndCoat, &S::plasticGroovedEndCoat},
    {Sys::PlasticThreadOutletShip, &S::plasticThreadOutletShip},
    {Sys::PlasticThreadOutletCoat, &S::plasticThreadOutletCoat},
    {Sys::PlasticGrooveOutletShip, &S::plasticGrooveOutletShip},
    {Sys::PlasticGrooveOutletCoat, &S::plasticGrooveOutletCoat},
};

// The texts are half of a lookup key and must match the Kind column of the catalogue; the other
// half is the name of the screwed group.
constexpr std::pair<const char*, QString S::*> kScrewedKinds[] = {
    {"Cast Iron", &S::castIronKindPN},
    {"Ductile", &S::ductileKindPN},
    {"Import Cast", &S::importCastKindPN},
    {"M. I.", &S::miKindPN},
    {"Import M. I.", &S::importMIKindPN},
    {"Forge Steel", &S::forgeSteelKindPN},
    {"AAR", &S::aarKindPN},
    {"Stainless", &S::stainlessKindPN},
};

// `row` is the result of a lookup and is null when nothing matched.
void Take(QString& setting, const Row* row, ColumnName column) {
    if (row)
        setting = row->Trimmed(column);
}

// Each listed column replaces its setting even when it is blank, so a default from the header does
// not survive this. Only the settings handled after the loop have a fallback.
void ReadSystemRow(MaterialSettings& settings, const Row& system) {
    for (const auto& [column, member] : kSystemColumns)
        settings.*member = system.Trimmed(column);
    if (settings.endOpGroup.isEmpty())
        settings.endOpGroup = "20";

    // Older catalogues have neither column.
    settings.matlLocationsVersion = system.Has(Sys::LocationsVersion) ? system[Sys::LocationsVersion] : 0;
    // A missing column and a blank one both end as "Mech Tee".
    settings.mechTeeKind = system.Has(Sys::MechTeeKind) ? system.Trimmed(Sys::MechTeeKind) : "";
    if (settings.mechTeeKind.isEmpty())
        settings.mechTeeKind = "Mech Tee";
}

// Needs `screwedGroupPN` from `ReadSystemRow`.
void FindGroups(MaterialSettings& settings, const QString& outletGroup, const Catalogue& tables) {
    using namespace cat::GroupTypes;
    // This lookup goes from number to name; the ones after it go from name to number.
    Take(settings.screwedGroupName, tables.Find(kTable, PN, settings.screwedGroupPN), GroupName);
    Take(settings.assemblyGroupPN, tables.Find(kTable, GroupName, "Assembly"), PN);
    Take(settings.miscGroupPN, tables.Find(kTable, GroupName, "Miscellaneous"), PN);
    Take(settings.defaultOutletGroupPN, tables.Find(kTable, GroupName, outletGroup), PN);
}

// Must run after `FindGroups`: with an outdated `screwedGroupName` the two-part key would miss, or
// find the kinds of another group.
void FindKinds(MaterialSettings& settings, const Catalogue& tables) {
    using namespace cat::Kinds;
    for (const auto& [kind, member] : kScrewedKinds)
        Take(settings.*member, tables.Find(kTable, {Kind, GroupName}, {kind, settings.screwedGroupName}), PN);
    // Looked up by kind alone, whatever group it belongs to.
    Take(settings.pipeStandKindPN, tables.Find(kTable, Kind, "Pipe Stand"), PN);
}

}  // namespace

QString MaterialSettings::NippleAbbrSQL() const {
    return SqlAbbrFilter(true, NippleAbbrs());
}

void ReadMaterialSettings(MaterialSettings& settings, const Row& system, const Catalogue& tables) {
    ReadSystemRow(settings, system);
    FindGroups(settings, system.Trimmed(Sys::DefaultOutletGroup1), tables);
    FindKinds(settings, tables);
    // With no branches the warehouse keeps its value.
    if (const Rows& branches = tables.Table(cat::Branches::kTable); !branches.empty())
        settings.defaultWarehouse = branches.front().Trimmed(cat::Branches::Warehouse);
}

}  // namespace korvel
