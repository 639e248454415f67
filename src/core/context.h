// What the whole program shares, by topic. Include the header of each topic that you read.
#pragma once

#include "platform/system/services.h"

namespace korvel {

struct Folders;
struct ListingOptions;
struct ReportOptions;
struct Roles;
struct RunFlags;
class WindowDirectory;

struct Context : Services {
    Folders& folders;
    Roles& roles;
    RunFlags& flags;
    ListingOptions& listing;
    ReportOptions& report;
    WindowDirectory& windows;
};

}  // namespace korvel
