// Bringing the installed files from the program folder to the data folder, and on to the user's own.
#pragma once

#include <QString>

namespace korvel {

class TModDB;
struct Context;

/// For a shared or virtual installation; no database may be open. On false the user has been told why.
bool MoveInstallFiles(const Context& context);
/// The same once the data module exists, whose files it closes if it has anything to do.
bool MoveInstallFiles(const TModDB& db);
/// True when the data folder holds the file afterwards, or the program folder has none to give.
bool RefreshDataFolderFile(const Context& context, const QString& name);
/// Gives the user a file that he lacks, from the data folder's or its template.
bool CopyInitFile(const Context& context, const QString& name);

/// Whether the program folder holds the file; if not, the user is told to reinstall.
bool IsInstalled(const Context& context, const QString& name);
/// Copies the program folder's file over the data folder's when their dates differ, and says nothing of a failure.
void RefreshFromProgramFolder(const Context& context, const QString& name);
/// The shop edits and downloads its catalogue, so only a higher data version replaces it.
void RefreshMaterialFile(const Context& context);

/// Fresh copies of the reports' work files.
bool CheckITFFile(const Context& context);
bool CheckRodITFFile(const Context& context);
bool CheckOutletRepFile(const Context& context);

}  // namespace korvel
