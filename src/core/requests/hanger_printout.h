// Asks for the printout of the catalogue's hanger assemblies.
#pragma once

namespace korvel {

struct PrintHangers {
    using Result = void;
};

}  // namespace korvel
