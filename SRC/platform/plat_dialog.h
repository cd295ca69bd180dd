// plat_dialog.h -- message boxes. TARNWICK_ANSWER answers them without a person.
#ifndef PLAT_DIALOG_H
#define PLAT_DIALOG_H

enum { PLAT_MB_OK = 0, PLAT_MB_YESNO = 1 };
enum { PLAT_ANSWER_OK = 1, PLAT_ANSWER_YES = 6, PLAT_ANSWER_NO = 7 };

// Shows a modal message box. defaultYes picks the preselected button of a
// yes/no box. Returns a PLAT_ANSWER_*.
int PlatMessageBox(const char *title, const char *text, int buttons, int defaultYes);

#endif
