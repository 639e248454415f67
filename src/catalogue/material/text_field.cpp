/*
 * Asks for a new text for one field of one row, checks it, and stores it together with the
 * caller's follow-up in one catalogue command. For an abbreviation code it first looks for a row
 * that holds the code already and lets the user choose between a merge and no change. The outcome
 * carries the texts, the answer and the merge target from the question to the follow-up, where the
 * family's items are rewritten. That rewriting depends on its order: the items' fields change
 * before their numbers are composed, and the items leave the family before its row is deleted.
 */
#include "catalogue/material/text_field.h"

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/list_no.h"
#include "catalogue/material/list_no_carry.h"
#include "core/context.h"
#include "core/job_file_names.h"
#include "data/catalogue/catalogue.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The prompt's wording is also the switch for the merge question: a caller that words it
// differently gets a plain rename.
constexpr char kAbbrPrompt[] = "Abbreviation Code";

bool IsAbbrCode(const TextFieldEdit& edit) {
    return edit.prompt == kAbbrPrompt;
}

/// Whether the user merges into the family that has the code already; `Unchanged` also when it is this one.
void AskForMerge(Connection& file, Prompts& prompts, const TextFieldEdit& edit, AbbrEditOutcome& outcome) {
    // Table and field names cannot be bound as parameters, so they are quoted into the text; the
    // code itself is bound. The order settles which row is the target when several hold the code.
    const std::optional<Row> holder = file.QueryFirst(QString("SELECT ID, PN FROM %1 WHERE %2 = ? ORDER BY ListNo, ID")
                                                          .arg(QuoteName(edit.table), QuoteName(edit.field)),
                                                      {outcome.newValue});
    // The answer stays `Edited`, which makes this a plain rename.
    if (!holder)
        return;
    if (holder->Get(cat::Abbr::ID).ToInt() == edit.rowId) {
        outcome.answer = AbbrEditOutcome::Unchanged;
        return;
    }
    const QString question = edit.field + " code of " + outcome.newValue + " already exists." + "\r\n" +
                             "Do you wish to merge items from " + outcome.oldValue + " to " + outcome.newValue +
                             " and remove duplicate Abbr?";
    const bool merge =
        prompts.Show({question, "Conflict Notification", Buttons::YesNo, BoxIcon::Question}) == Answer::Yes;
    outcome.answer = merge ? AbbrEditOutcome::Merge : AbbrEditOutcome::Unchanged;
    outcome.mergeTargetId = holder->Get(cat::Abbr::ID).ToInt();
    outcome.mergeTargetPN = holder->Trimmed(cat::Abbr::PN);
}

/// A name or code is kept only whole and on one line, as the job-name check keeps a job's name: what a column
/// would cut or a line break would split prints as another item on the labels and in the lookups.
bool Refused(Connection& file, Prompts& prompts, const TextFieldEdit& edit, const QString& text) {
    return RefusedForControlCharacter(prompts, edit.prompt, text) || RefusedForLength(file, prompts, edit, text);
}

/// The template goes with the code; a merge target that has one keeps only its own.
void MoveTemplate(Connection& file, const AbbrEditOutcome& outcome, const QString& code) {
    // The target's template is looked up in upper case, as family codes are stored. Merging AB
    // into CD deletes AB's template if CD has one; otherwise AB's template is renamed to CD.
    const bool targetHasOne =
        outcome.answer == AbbrEditOutcome::Merge &&
        file.Scalar("SELECT COUNT(*) FROM Assembly WHERE MatlAbbr = ?", {outcome.newValue.toUpper()}).ToInt() > 0;
    if (targetHasOne)
        file.Execute("DELETE FROM Assembly WHERE MatlAbbr = ?", {outcome.oldValue});
    else
        file.Execute("UPDATE Assembly SET MatlAbbr = ? WHERE MatlAbbr = ?", {code, outcome.oldValue});
}

}  // namespace

bool RefusedForControlCharacter(Prompts& prompts, const QString& what, const QString& text) {
    if (!HasControlCharacter(text))
        return false;
    ShowInfo(prompts, "Please do not use a tab, a line break or any other control character in the " + what + ".",
             "BAD " + what.toUpper());
    return true;
}

bool RefusedForLength(Connection& file, Prompts& prompts, const TextFieldEdit& edit, const QString& text) {
    const LayoutPtr layout = file.TableLayout(edit.table);
    const int index = layout->Find(ColumnName(edit.field));
    // A field missing from the layout, or a column without a size, counts as having no limit. A
    // text exactly as long as the column passes.
    const int width = index < 0 ? 0 : layout->Columns()[index].size;
    if (width <= 0 || text.size() <= width)
        return false;
    const QString most = QString::number(width);
    ShowInfo(prompts, "The " + edit.prompt + " can not be longer than " + most + " characters.",
             edit.prompt.toUpper() + " > " + most);
    return true;
}

AbbrEditOutcome EditTextField(const TModDB& db, Prompts& prompts, const TextFieldEdit& edit, MaterialMarks& marks,
                              const TextFieldCarry& carry) {
    Connection& file = *db.Files().matl;
    AbbrEditOutcome outcome;
    const std::optional<Row> row =
        file.QueryFirst(QString("SELECT * FROM %1 WHERE ID = ?").arg(QuoteName(edit.table)), {edit.rowId});
    if (!row)
        return outcome;
    // The trimmed old text is the question's default and later the key by which the template is
    // found.
    outcome.oldValue = row->Trimmed(ColumnName(edit.field));
    const std::optional<QString> typed = prompts.Input({"Edit", edit.prompt, outcome.oldValue});
    // Cancelling and entering only blanks come to the same thing, so a field cannot be emptied
    // here.
    outcome.newValue = typed.value_or(QString()).trimmed();
    if (outcome.newValue.isEmpty())
        return outcome;
    if (Refused(file, prompts, edit, outcome.newValue)) {
        // The caller sees an empty new text, just as after a cancel.
        outcome.newValue.clear();
        return outcome;
    }
    if (IsAbbrCode(edit))
        AskForMerge(file, prompts, edit, outcome);
    // `newValue` is still filled here, so a caller has to look at `answer` too before it takes the
    // text as stored.
    if (outcome.answer == AbbrEditOutcome::Unchanged)
        return outcome;
    // Narrower than the prompt test: another field asked for under the same prompt gets the merge
    // question, but neither the upper case nor the template's move.
    const bool isAbbrRow = IsAbbrCode(edit) && ColumnName(edit.field) == cat::Abbr::Abbr;
    RunCatalogueCommand(db, marks, [&] {
        // The families store their code upper case, as every save of one does.
        const QString stored = isAbbrRow ? outcome.newValue.toUpper() : outcome.newValue;
        file.Execute(QString("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(QuoteName(edit.table), QuoteName(edit.field)),
                     {stored, edit.rowId});
        // `row` was read before the UPDATE, so the flag is the one the family had when the edit
        // began.
        if (isAbbrRow && row->Get(cat::Abbr::Assembly).ToBool()) {
            MoveTemplate(file, outcome, stored);
            db.Tables().NoteChanged(cat::Assembly::kTable);
        }
        db.Tables().NoteChanged(ColumnName(edit.table));
        // Runs after the UPDATE and inside the same command, so it can read the new text from the
        // table. On a merge two families share the code at this point, until the carry removes
        // one.
        if (carry)
            carry(outcome);
    });
    return outcome;
}

AbbrMerged AbbrRenamed(const TModDB& db, int abbrId, const AbbrEditOutcome& edit, MaterialMarks& marks) {
    Connection& file = *db.Files().matl;
    return RunCatalogueCommand(db, marks, [&] {
        // Read back from the table because the stored code may differ from the typed one: "ab" is
        // kept as "AB", while `edit.newValue` still says "ab".
        const QString code = file.Scalar("SELECT Abbr FROM Abbr WHERE ID = ?", {abbrId}).ToText();
        Progress& progress = db.context.progress;
        progress.SetStatus("Changing Material Abbr");
        // Items are found by the family's ID, so the old code is not needed.
        file.Execute("UPDATE Matl SET Abbr = ? WHERE IDAbbr = ?", {code, abbrId});
        db.Tables().NoteChanged(cat::Matl::kTable);
        AbbrMerged merged;
        // A plain rename ends here, with the items' list numbers and `PNAbbr` untouched and both
        // results 0.
        if (edit.answer != AbbrEditOutcome::Merge)
            return merged;
        progress.SetStatus("Changing Material link to Abbr Listno");
        // Has to come before the query below, whose rows are what the new numbers are composed
        // from.
        file.Execute("UPDATE Matl SET PNAbbr = ? WHERE IDAbbr = ?", {edit.mergeTargetPN, abbrId});
        progress.SetStatus("Changing Material Listno and checking Duplicates");
        Rows items = file.Query(
            "SELECT ID, ListNo, ListNoOrig, Abbr, IDSize, Size1, Size2, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, "
            "PNSize "
            "FROM Matl WHERE IDAbbr = ? ORDER BY ListNo, ID",
            {abbrId});
        for (Row& item : items) {
            const QString composed = ComposeListNo(item);
            // The count runs against the table as it stands at this turn, not as it was before the
            // loop. The item's own row is left out, since it may hold the composed number already.
            const bool duplicate =
                file.Scalar("SELECT COUNT(*) FROM Matl WHERE ListNo = ? AND ID <> ?", {composed, item[cat::Matl::ID]})
                    .ToInt() > 0;
            if (duplicate) {
                file.Execute("DELETE FROM Matl WHERE ID = ?", {item[cat::Matl::ID]});
                ++merged.removed;
            } else {
                UpdateListNo(db, item, marks);
                // Overwritten at each move, so it ends as the last surviving item in `ListNo`
                // order.
                merged.lastMoved = item[cat::Matl::ID];
            }
        }
        progress.SetStatus("Changing Material Abbr link to existing Abbr");
        // Kept until after the loop because the statements above select the items by the old
        // family's ID, and before the DELETE so that no item is left pointing at a removed family.
        file.Execute("UPDATE Matl SET IDAbbr = ? WHERE IDAbbr = ?", {edit.mergeTargetId, abbrId});
        // Also a family without items: two rows with one code would answer lookups by code at random.
        file.Execute("DELETE FROM Abbr WHERE ID = ?", {abbrId});
        db.Tables().NoteChanged(cat::Abbr::kTable);
        return merged;
    });
}

}  // namespace korvel
