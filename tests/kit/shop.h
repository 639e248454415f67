// An installation whose databases are open: the ground for any test of a rule that looks things up.
#pragma once

#include <gmock/gmock.h>

#include "data/mod_db.h"
#include "data/open/databases.h"
#include "kit/installation.h"

namespace korvel {

/// The shipped catalogue is read once for all the tests of a program, but each has its own files.
struct Shop : Installation {
    Shop();

    /// Runs statements, separated by ";", on the catalogue, and reads it and its settings again.
    /// Also call it after changing the roles, if the test has hidden branches.
    void EditCatalogue(const QString& sql);

    TModDB db{context};
};

class ShopTest : public testing::Test, public Shop {};

}  // namespace korvel
