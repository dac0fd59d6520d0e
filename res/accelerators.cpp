// Accelerator table 128 of the main frame.

#include <wx/accel.h>
#include <wx/defs.h>

#include <iterator>

#include "res/resource_ids.h"
#include "res/resource_tables.h"

// Each row gives the modifier flags, the key (an upper-case letter or a wx key code) and the
// command it fires. Undo also answers Alt+Backspace, and cut, copy and paste also answer
// Shift+Delete, Ctrl+Insert and Shift+Insert.
const AcceleratorResource kMainAccelerators[] = {
    {wxACCEL_CTRL, 'N', ID_FILE_NEW},
    {wxACCEL_CTRL, 'O', ID_FILE_OPEN},
    {wxACCEL_CTRL, 'S', ID_FILE_SAVE},
    {wxACCEL_CTRL, 'Z', ID_EDIT_UNDO},
    {wxACCEL_CTRL, 'Y', ID_EDIT_REDO},
    {wxACCEL_CTRL, 'F', ID_EDIT_FIND},
    {wxACCEL_CTRL, 'X', ID_EDIT_CUT},
    {wxACCEL_CTRL, 'C', ID_EDIT_COPY},
    {wxACCEL_CTRL, 'V', ID_EDIT_PASTE},
    {wxACCEL_ALT, WXK_BACK, ID_EDIT_UNDO},
    {wxACCEL_SHIFT, WXK_DELETE, ID_EDIT_CUT},
    {wxACCEL_CTRL, WXK_INSERT, ID_EDIT_COPY},
    {wxACCEL_SHIFT, WXK_INSERT, ID_EDIT_PASTE},
    {wxACCEL_CTRL, WXK_RETURN, ID_EDIT_TAKE_MATCH},
    {wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE},
    {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE},
};

// Taken from the array's bound, so adding or removing a row needs no other change.
const std::size_t kMainAcceleratorCount = std::size(kMainAccelerators);
