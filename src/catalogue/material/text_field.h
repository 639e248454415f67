// Renaming one text of a catalogue row through a question, and the merge of a family into the one whose
// code it is given. Used by the material, sizes and pipe windows alike.
#pragma once

#include <QString>
#include <functional>

#include "catalogue/material/material_marks.h"

namespace korvel {

class Connection;
class Prompts;
class TModDB;

struct TextFieldEdit {
    QString table;
    int rowId = 0;
    QString prompt;  ///< "Abbreviation Code" also looks for another family with the new code.
    QString field;
};

struct AbbrEditOutcome {
    enum Answer { Edited = 1, Merge = 6, Unchanged = 7 };
    int answer = Edited;
    int mergeTargetId = 0;
    QString mergeTargetPN;
    QString oldValue;
    QString newValue;  ///< Empty when the user gave none: then nothing changed.
};

/// What the same command writes once the new text is stored: its carry into the rows that copy it, a merge.
using TextFieldCarry = std::function<void(const AbbrEditOutcome&)>;

/// Asks for the new text and stores it, with `carry`, as one command: a failure anywhere leaves the catalogue as
/// it was. A text that holds a control character, or that its column cannot hold whole, is refused with the reason
/// and changes nothing. A family's assembly template follows its new code; on a merge into a family that has a
/// template of its own, the merged one's is dropped instead.
AbbrEditOutcome EditTextField(const TModDB& db, Prompts& prompts, const TextFieldEdit& edit, MaterialMarks& marks,
                              const TextFieldCarry& carry = {});

/// A name or code that holds a tab, a line break or another control character is refused, and the user told why.
bool RefusedForControlCharacter(Prompts& prompts, const QString& what, const QString& text);

/// A name or code that its column cannot hold whole is refused, and the user told how long it may be.
bool RefusedForLength(Connection& file, Prompts& prompts, const TextFieldEdit& edit, const QString& text);

struct AbbrMerged {
    int removed = 0;    ///< Items whose number the other family had already.
    int lastMoved = 0;  ///< The last item that moved over, which the window shows; 0 when none did.
};

/// After "Edit Abbr", as its carry: the family's items take its code; on a merge they move to the other family, an
/// item whose number the other family has already is removed, and the merged family goes.
AbbrMerged AbbrRenamed(const TModDB& db, int abbrId, const AbbrEditOutcome& edit, MaterialMarks& marks);

}  // namespace korvel
