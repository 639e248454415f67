// The rules of the file-selection dialog: where it starts, what a choice changes, and copying and deleting files.
#pragma once

#include "core/file_selection/import_modes.h"

namespace korvel {

struct Context;

class FileSelection {
public:
    FileSelection(const Context& context, const SelectFile& request);

    const ImportModeInfo& Mode() const { return mode_; }
    /// A remembered folder that is gone is replaced, for later runs too.
    QString SettleStartFolder() const;
    QString PreferredFile() const;

    struct Outcome {
        bool accepted = false;
        QString status = {};
    };
    /// Makes the choice the current one, or tells the user why it cannot be.
    Outcome Choose(const QString& folder, const QStringList& fileNames) const;

    /// These ask the user first. A copy of a translation file becomes the current one.
    void Copy(const QString& folder, const QString& fileName) const;
    void Delete(const QString& path) const;
    void View(const QString& path) const;

private:
    Outcome CheckFile(const QString& folder, const QString& fileName) const;
    void MakeCurrent(const QString& folder, const QString& fileName) const;
    QString NameOfCopy(const QString& original) const;

    const Context& context_;
    const ImportModeInfo& mode_;
};

}  // namespace korvel
