// menudraw.cpp -- the menu layers. Before anything is drawn, each pass notes
// what the page shows: the title page keeps the attract demo running under
// it, the challenge page shows its model, and outside it the grid choices go
// back to their order.
#include "menudraw.h"

#include "menumodel.h"
#include "menus.h"
#include "menutable.h"
#include "present.h"

#include "base/gamestate.h"
#include "base/loaders.h"

int32_t ChallengeTitleReveal;

void MenuDraw(int q, int pass)
{
    if (q < 0 || q >= MENU_ROW_SLOTS || !MenuRows[q].script)
        return;
    int menu = MenuNumberOf(MenuRows[q].script->words);
    ChallengeMenuShown = menu == MENU_CHALLENGE && pass == 3 ? 1 : 0;
    if (menu != MENU_CHALLENGE)
        MenuResetGridOrder();
    TitlePageShown = menu == MENU_TITLE ? 1 : 0;
}

void DrawMenuLayerBack(int q) { MenuDraw(q, 0); }

void DrawMenuLayerFront(int q) { MenuDraw(q, 1); }

void DrawButtonLegend(int, int q, int draw, int)
{
    if (!draw && q >= 0 && q < MENU_ROW_SLOTS)
        MenuRows[q].legendWidth = 0.0f;
}
