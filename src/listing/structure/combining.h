// Making one of what a job holds twice, and putting its lines in label order. Each is one command.
#pragma once

namespace korvel {

class JobSession;

/// Groups of the same pipe, finish, ends and colour give their lines to the first of them.
/// The job should be resynchronised afterwards.
void CombinePipeGroups(JobSession& job, bool sortByLabel);

/// Like lines of a group become one, with the sum of their quantities; with `adjoining`, only neighbours do.
void CombineLikeItems(JobSession& job, bool adjoining);

/// Within each group: labelled pipe first, in label order, then the other labelled items, then the rest.
void EntryOrderViaLabel(JobSession& job);

/// For a job imported piece by piece: finds each line's list number and length, combines, and orders by label.
/// The job should be resynchronised afterwards.
void CombineImportedItems(JobSession& job);

}  // namespace korvel
