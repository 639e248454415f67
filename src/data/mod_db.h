// The data module: owns the shared databases, and hands out the lookups by concern.
#pragma once

#include <memory>

namespace korvel {

class Catalogue;
struct Context;
struct Databases;
struct ListingDefaults;
struct MaterialSettings;

class AbbrLookups;
class AssemblyLookups;
class Availability;
class BranchFlagLookups;
class BranchLookups;
class BranchOutletNames;
class Classification;
class CustomerLookups;
class ItemGroups;
class ListNumbers;
class MaterialMatch;
class NippleLookups;
class Orderings;
class OutletLookups;
class PartNames;
class PipeLookups;
class Rates;
class TakeoutLookups;
class Texts;

class TModDB {
public:
    explicit TModDB(Context& context);
    ~TModDB();

    Context& context;

    /// The open files; "data/open/" fills them.
    Databases& Files() const;
    Catalogue& Tables() const;
    MaterialSettings& Material() const;
    ListingDefaults& Defaults() const;

    /// Each is a light view with a header of its own in "data/catalogue/".
    AbbrLookups Abbrs() const;
    AssemblyLookups Assemblies() const;
    Availability Available() const;
    BranchLookups Branches() const;
    BranchFlagLookups BranchFlags() const;
    Classification Classes() const;
    CustomerLookups Customers() const;
    ItemGroups Groups() const;
    ListNumbers ListNos() const;
    MaterialMatch Materials() const;
    NippleLookups Nipples() const;
    OutletLookups WeldOutlets() const;
    BranchOutletNames OutletNames() const;
    PartNames Parts() const;
    PipeLookups Pipes() const;
    Rates Labor() const;
    TakeoutLookups Takeouts() const;
    Texts Words() const;
    /// "data/ordering/orderings.h"
    Orderings Ordering() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The base of the views.
class CatalogueView {
public:
    explicit CatalogueView(const TModDB& db) : db_(db), tables_(db.Tables()) {}

protected:
    const TModDB& db_;
    const Catalogue& tables_;
};

}  // namespace korvel
