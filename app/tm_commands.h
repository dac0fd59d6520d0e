// The changes a translator makes to the open TM from the program, as
// commands of a wxCommandProcessor, so that each can be undone (and done
// again) until the program closes or another TM is opened:
//
// - DeleteEntryCommand: one entry deleted; undone, it is added again.
// - EditEntryCommand: one entry replaced by another; undone, the old one
//   takes its place again.
// - CleanupCommand: the changes a clean-up made (maintenance/cleanup.h),
//   all undone together, and made again together.
//
// Each step is committed at once, as every change of the program is; a
// step that cannot be made (a full disk, an entry that is stored again
// meanwhile) leaves the TM as it was, says why, and stays where it is in
// the history. An entry added back goes to the end of the TM, as an edited
// one does, with a new ID, which the command keeps for its next step.

#ifndef TARVENNA_APP_TM_COMMANDS_H_
#define TARVENNA_APP_TM_COMMANDS_H_

#include <functional>
#include <string>
#include <vector>

#include <wx/cmdproc.h>
#include <wx/frame.h>

#include "engine/translation_memory.h"
#include "maintenance/cleanup.h"

// How a command reaches the TM, and tells the user what went wrong.
struct TmCommandContext {
  std::function<TranslationMemory*()> tm;
  std::function<void(const std::string& utf8)> warn;
  std::function<void()> changed;  // the views show the TM again
  wxFrame* frame = nullptr;        // shows a long change's progress
};

class DeleteEntryCommand : public wxCommand {
 public:
  DeleteEntryCommand(TmCommandContext context, EntryId id);
  bool Do() override;
  bool Undo() override;

 private:
  TmCommandContext context_;
  EntryId id_;
  TmEntry entry_;
};

class EditEntryCommand : public wxCommand {
 public:
  EditEntryCommand(TmCommandContext context, EntryId id, TmEntry edited);
  bool Do() override;
  bool Undo() override;

  // The entry's ID once the edit is made.
  EntryId id() const { return id_; }

 private:
  bool Replace(const TmEntry& with);

  TmCommandContext context_;
  EntryId id_;
  TmEntry before_;
  TmEntry after_;
  bool first_ = true;
};

// Made from a clean-up that was made: its first Do changes nothing.
class CleanupCommand : public wxCommand {
 public:
  CleanupCommand(TmCommandContext context, const wxString& name,
                 const std::vector<CleanupChange>& changes);
  bool Do() override;
  bool Undo() override;

 private:
  // An entry a clean-up deleted or edited, and where it is now.
  struct Step {
    bool deletes;
    TmEntry before;
    TmEntry after;
    EntryId id;  // of the entry as it stands: after, or before once undone
  };
  bool Run(bool undo);
  // Makes every step and commits them; false, with `why`, at the first
  // that fails.
  bool Apply(TranslationMemory& tm, bool undo, std::string* why);

  TmCommandContext context_;
  std::vector<Step> steps_;
  bool first_ = true;
};

#endif  // TARVENNA_APP_TM_COMMANDS_H_
