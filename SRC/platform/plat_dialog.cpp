// plat_dialog.cpp -- message boxes through SDL, answered by TARNWICK_ANSWER in tests.
#include "plat_dialog.h"
#include "plat_sys.h"
#include "plat_window.h"

#include <SDL.h>
#include <stdio.h>
#include <string.h>

int PlatMessageBox(const char *title, const char *text, int buttons, int defaultYes)
{
    const char *answer = PlatSetting("ANSWER");
    int fallback = buttons == PLAT_MB_YESNO ? (defaultYes ? PLAT_ANSWER_YES : PLAT_ANSWER_NO) : PLAT_ANSWER_OK;
    if (answer || PlatHeadless()) {
        fprintf(stderr, "message box: %s: %s\n", title, text);
        if (!answer || buttons != PLAT_MB_YESNO)
            return fallback;
        if (strcmp(answer, "yes") == 0)
            return PLAT_ANSWER_YES;
        if (strcmp(answer, "no") == 0)
            return PLAT_ANSWER_NO;
        return fallback;
    }
    SDL_MessageBoxButtonData yesNo[2] = {
        {defaultYes ? (Uint32)SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0u, PLAT_ANSWER_YES, "Yes"},
        {defaultYes ? 0u : (Uint32)SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PLAT_ANSWER_NO, "No"},
    };
    SDL_MessageBoxButtonData ok[1] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PLAT_ANSWER_OK, "OK"}};
    SDL_MessageBoxData data;
    SDL_zero(data);
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = (SDL_Window *)PlatWindowHandle();
    data.title = title;
    data.message = text;
    data.numbuttons = buttons == PLAT_MB_YESNO ? 2 : 1;
    data.buttons = buttons == PLAT_MB_YESNO ? yesNo : ok;
    int pressed = fallback;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
        return fallback;
    return pressed;
}
