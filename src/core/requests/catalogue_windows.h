// Asks for the windows that maintain the material catalogue.
#pragma once

namespace korvel {

/// The material window, modeless. There is one for the whole run: asking again shows it again.
struct EditMaterialCatalogue {
    using Result = void;
};

/// The term dictionary, modeless. One for the whole run, as the material window.
struct EditLanguageDictionary {
    using Result = void;
};

/// "Language Import/Export": the families' Spanish descriptions or the dictionary's terms, to or from a workbook,
/// whether or not their windows are open.
struct ExchangeLanguageFiles {
    using Result = void;
};

/// The reference tables of the "General Tables" menu.
enum class ReferenceTable {
    Colors,
    EndOps,
    Operations,
    Orientation,
    CombinedOrientation,
    Synonyms,  ///< Modal.
    Takeouts,
    HangerTakeouts,
    MechTHoles,
};

/// Modeless and kept for the run, but for the synonyms.
struct EditReferenceTable {
    using Result = void;
    ReferenceTable table;
};

/// The tables that keep a column for every fabrication branch.
enum class BranchTable { WeldOutlets, PipeAvailability, PipeSecondary, TenKeyKinds };

/// A fresh window each time, modeless.
struct EditBranchTable {
    using Result = void;
    BranchTable table;
};

/// The tables that keep, for every fabrication branch, an alternate of a catalogue code.
enum class MappingTable { AbbrAlt, PartnoAlt, MappedWeldOutlets };

/// A fresh window each time, modeless.
struct EditMappingTable {
    using Result = void;
    MappingTable table;
};

/// "Mapped Items": a fresh window each time, modeless.
struct EditMappedItems {
    using Result = void;
};

/// The families' technical-specification addresses, modeless and kept for the run.
struct EditTechSpecLinks {
    using Result = void;
};

/// The shop's numbers kept per item and per fabrication branch.
enum class ShopTable { PiecesPerHour, BinLocations, LabourCosts };

/// A fresh window each time, modeless.
struct EditShopTable {
    using Result = void;
    ShopTable table;
};

/// The pipes that the shop fabricates, modeless and kept for the run.
struct EditPipeSelection {
    using Result = void;
};

/// What other windows tell the material window and the pipe selection window. A window that does not exist
/// hears nothing; one that is hidden reads its rows again all the same, so that it never works on a closed
/// database.
enum class CatalogueNews {
    Closing,          ///< The catalogue's database is about to be closed: what is typed is stored first.
    Reopened,         ///< The catalogue's database was opened anew: every table is read again from it.
    FamiliesChanged,  ///< Another window wrote families' descriptions or flags.
    PipesChanged,     ///< Another window wrote pipes' descriptions or schedule-80 flags.
    TakeoutTypesChanged,
};

/// Every editor of the catalogue that exists, shown or hidden, takes `Closing` and `Reopened`.
struct TellCatalogueEditors {
    using Result = void;
    CatalogueNews news;
};

/// The material window takes `FamiliesChanged` and `TakeoutTypesChanged`.
struct TellMaterialWindow {
    using Result = void;
    CatalogueNews news;
};

/// The pipe selection window takes `PipesChanged`, keeping its current row.
struct TellPipeSelection {
    using Result = void;
    CatalogueNews news;
};

}  // namespace korvel
