// Where the fabrication report starts a new page because the pipe size has crossed a marked size.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

/// One for each section of the report.
class SizeBreaks {
public:
    SizeBreaks(const TModDB& db, QString firstSize) : db_(db), previous_(std::move(firstSize)) {}

    /// Asked before each pipe is printed.
    bool SizeBreakPages(const QString& size);

private:
    const TModDB& db_;
    QString previous_;
};

}  // namespace korvel
