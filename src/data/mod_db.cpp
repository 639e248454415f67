/*
 * Keeps the open files and the settings read from them in one State on the heap; the accessors
 * give changeable references even from a const TModDB, as constness does not pass through the
 * pointer.
 */
#include "data/mod_db.h"

#include "core/time_logs.h"
#include "data/catalogue/catalogue.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"

namespace korvel {

struct TModDB::State {
    Databases files;
    Catalogue tables;
    MaterialSettings material;
    ListingDefaults defaults;
};

TModDB::TModDB(Context& shared) : context(shared), state_(std::make_unique<State>()) {
    LogStartup(context, "ModDB Create");
}

// Defined here, where State is complete, because unique_ptr cannot delete a type that is only
// declared.
TModDB::~TModDB() = default;

Databases& TModDB::Files() const {
    return state_->files;
}

Catalogue& TModDB::Tables() const {
    return state_->tables;
}

MaterialSettings& TModDB::Material() const {
    return state_->material;
}

ListingDefaults& TModDB::Defaults() const {
    return state_->defaults;
}

}  // namespace korvel
