// dialogtexts.h -- the localised texts of the set-up dialogs, chosen by the
// launcher's "language" setting (French, German, Spanish, Italian, else English).
#ifndef DIALOGTEXTS_H
#define DIALOGTEXTS_H

enum DialogTextRole {
    DIALOG_TEXT_BUILD_TITLE = 0,
    DIALOG_TEXT_CONTROLLERS_TITLE,
    DIALOG_TEXT_RECONFIGURE_TITLE,
    DIALOG_TEXT_ACTION_HEADER,
    DIALOG_TEXT_KEY_HEADER,
    DIALOG_TEXT_LEFT,
    DIALOG_TEXT_RIGHT,
    DIALOG_TEXT_UP,
    DIALOG_TEXT_DOWN,
    DIALOG_TEXT_ACCELERATE,
    DIALOG_TEXT_BRAKE,
    DIALOG_TEXT_FIRE,
    DIALOG_TEXT_CAMERA,
    DIALOG_TEXT_PAUSE,
    DIALOG_TEXT_REVERSE_CAMERA,
    DIALOG_TEXT_POSITION_ICONS,
    DIALOG_TEXT_ACTION_HEADER2,
    DIALOG_TEXT_KEY_HEADER2,
    DIALOG_TEXT_VIDEO_TITLE,
    DIALOG_TEXT_COUNT
};

// The texts in use (UTF-8, DIALOG_TEXT_COUNT of them), English until
// LoadDialogTexts runs.
extern const char *const *DialogTexts;

// The table for a "language" value: "1036", "7", "10", "16", anything else English.
const char *const *DialogTextsForLanguage(const char *language);
// Fills DialogTexts from the launcher's "language" setting.
void LoadDialogTexts(void);

#endif
