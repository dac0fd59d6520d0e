/*
 * Carries out the TM commands' Do and Undo. Each step gets the TM through its context, makes the
 * change while WithSavingShown shows progress on the context's frame, commits it, and only then
 * calls the context's changed callback so the views show the TM again. A step that fails warns
 * through the context and returns false. Each add or update hands back a new ID, which the command
 * stores so its next step finds the entry where it now is.
 */
#include "app/tm_commands.h"

#include "app/saving_progress.h"

#include "res/cleanup_texts.h"
#include "res/failure_texts.h"
#include "res/resource_ids.h"

namespace {

// Commits what a step changed; on failure the TM is back at its last
// commit, and the user is told why.
bool Commit(TranslationMemory& tm, const TmCommandContext& context) {
  if (WithSavingShown(&tm, context.frame, [&] { return tm.Commit(); })) return true;
  context.warn(ChangeFailureText(tm.LastFailure()));
  // A failed commit discards the uncommitted change, so the TM stays at its last commit.
  tm.Rollback();
  return false;
}

// Says why an entry could not be added back.
void WarnNotAdded(AddOutcome outcome, TranslationMemory& tm, const TmCommandContext& context) {
  context.warn(outcome == AddOutcome::kAlreadyPresent ? FormatString(IDS_ENTRY_EXISTS, {})
                                                      : ChangeFailureText(tm.LastFailure()));
}

}  // namespace

DeleteEntryCommand::DeleteEntryCommand(TmCommandContext context, EntryId id)
    : wxCommand(true, wxString::FromUTF8(FormatString(IDS_COMMAND_DELETE_ENTRY, {}))),
      context_(std::move(context)),
      id_(id) {}

bool DeleteEntryCommand::Do() {
  TranslationMemory* tm = context_.tm();
  if (!tm) return false;
  TmEntry entry;
  if (!tm->Get(id_, &entry)) {
    context_.warn(FormatString(IDS_ENTRY_GONE, {}));
    return false;
  }
  const ChangeOutcome outcome =
      WithSavingShown(tm, context_.frame, [&] { return tm->Delete(id_); });
  if (outcome != ChangeOutcome::kDone) {
    context_.warn(ChangeOutcomeText(outcome, tm->LastFailure()));
    return false;
  }
  if (!Commit(*tm, context_)) return false;
  // Kept only once the deletion is committed; Undo adds this copy back.
  entry_ = entry;
  context_.changed();
  return true;
}

bool DeleteEntryCommand::Undo() {
  TranslationMemory* tm = context_.tm();
  if (!tm) return false;
  EntryId added;
  const AddOutcome outcome =
      WithSavingShown(tm, context_.frame, [&] { return tm->Add(entry_, &added); });
  if (outcome != AddOutcome::kAdded) {
    WarnNotAdded(outcome, *tm, context_);
    return false;
  }
  if (!Commit(*tm, context_)) return false;
  // A later Do deletes the re-added entry under this new ID, not the one it had before.
  id_ = added;
  context_.changed();
  return true;
}

EditEntryCommand::EditEntryCommand(TmCommandContext context, EntryId id, TmEntry edited)
    : wxCommand(true, wxString::FromUTF8(FormatString(IDS_COMMAND_EDIT_ENTRY, {}))),
      context_(std::move(context)),
      id_(id),
      after_(std::move(edited)) {}

bool EditEntryCommand::Do() {
  TranslationMemory* tm = context_.tm();
  if (!tm) return false;
  // The old entry is read only on the first Do. Later Dos reuse it while id_ follows the entry
  // through each Update.
  if (first_ && !tm->Get(id_, &before_)) {
    context_.warn(FormatString(IDS_ENTRY_GONE, {}));
    return false;
  }
  if (!Replace(after_)) return false;
  // Cleared only on success, so a failed first Do reads the old entry again next time.
  first_ = false;
  return true;
}

bool EditEntryCommand::Undo() { return Replace(before_); }

bool EditEntryCommand::Replace(const TmEntry& with) {
  TranslationMemory* tm = context_.tm();
  if (!tm) return false;
  EntryId updated;
  const ChangeOutcome outcome =
      WithSavingShown(tm, context_.frame, [&] { return tm->Update(id_, with, &updated); });
  if (outcome != ChangeOutcome::kDone) {
    context_.warn(ChangeOutcomeText(outcome, tm->LastFailure()));
    return false;
  }
  if (!Commit(*tm, context_)) return false;
  // Update gives the replaced entry a new ID, which the next Replace must use.
  id_ = updated;
  context_.changed();
  return true;
}

CleanupCommand::CleanupCommand(TmCommandContext context, const wxString& name,
                               const std::vector<CleanupChange>& changes)
    : wxCommand(true, name), context_(std::move(context)) {
  for (const CleanupChange& change : changes) {
    // Only changes the clean-up actually made become steps; a failed one left nothing to undo.
    if (change.outcome != ChangeOutcome::kDone) continue;
    steps_.push_back({change.deletes, change.before, change.after, change.updatedId});
  }
}

bool CleanupCommand::Do() {
  // The clean-up has already changed the TM, so the first Do only reports success.
  if (first_) {
    first_ = false;
    return true;
  }
  return Run(false);
}

bool CleanupCommand::Undo() { return Run(true); }

// Undone, the steps go back last first; done again, first first. All of
// them or none.
bool CleanupCommand::Run(bool undo) {
  TranslationMemory* tm = context_.tm();
  if (!tm) return false;
  // Apply writes new IDs into the steps as it goes. If it fails, the rollback undoes those steps,
  // so their old IDs are restored too.
  const std::vector<Step> before = steps_;
  std::string why;
  if (WithSavingShown(tm, context_.frame, [&] { return Apply(*tm, undo, &why); })) {
    context_.changed();
    return true;
  }
  tm->Rollback();
  steps_ = before;
  context_.warn(why);
  return false;
}

bool CleanupCommand::Apply(TranslationMemory& tm, bool undo, std::string* why) {
  for (size_t n = 0; n < steps_.size(); ++n) {
    // With three steps, undo visits 2, 1, 0 and redo visits 0, 1, 2.
    Step& step = steps_[undo ? steps_.size() - 1 - n : n];
    // Undoing a deletion adds the old entry back, and step.id receives its new ID.
    if (step.deletes && undo) {
      const AddOutcome outcome = tm.Add(step.before, &step.id);
      if (outcome == AddOutcome::kAdded) continue;
      *why = outcome == AddOutcome::kAlreadyPresent ? FormatString(IDS_ENTRY_EXISTS, {})
                                                    : ChangeFailureText(tm.LastFailure());
      return false;
    }
    const ChangeOutcome outcome = step.deletes ? tm.Delete(step.id)
                                               : tm.Update(step.id, undo ? step.before : step.after,
                                                           &step.id);
    if (outcome != ChangeOutcome::kDone) {
      *why = ChangeOutcomeText(outcome, tm.LastFailure());
      return false;
    }
  }
  // One commit covers every step, so a failure anywhere keeps none of them.
  if (tm.Commit()) return true;
  *why = ChangeFailureText(tm.LastFailure());
  return false;
}
