// An installation that the test starts and stops itself, changing its files in between.
#pragma once

#include <gmock/gmock.h>

#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/open_databases.h"
#include "kit/installation.h"

namespace korvel {

class Starting : public testing::Test, public Installation {
protected:
    bool Start() { return OpenDatabases(db) && OpenSketchImages(db) && OpenSorting(db); }

    void Change(const QString& file, const QString& sql) {
        Connection(folder.Path(file), OpenMode::Scratch).ExecuteScript(sql);
    }

    /// Columns are joined by "|", and rows by a blank.
    QString Read(const QString& file, const QString& sql) {
        QStringList rows;
        for (const Row& row : Connection(folder.Path(file), OpenMode::ReadOnly).Query(sql)) {
            QStringList texts;
            for (int column = 0; column < row.Columns()->Count(); ++column)
                texts << row.At(column).ToText();
            rows << texts.join('|');
        }
        return rows.join(' ');
    }

    TModDB db{context};
};

}  // namespace korvel
