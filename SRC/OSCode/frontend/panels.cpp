// panels.cpp -- the framed screen panel and the panel states.
#include "panels.h"

// Sets the render states for screen panels and draws a panel as three layers of one model. A
// caller of PanelStatesBegin must hand the returned states to End2DStates once its drawing is
// done.
Saved2DStates PanelStatesBegin(RwRaster *raster)
{
    Saved2DStates saved = Begin2DStates();
    Set2DState(rwRENDERSTATETEXTURERASTER, (intptr_t)raster);
    Set2DState(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEAR);
    Set2DState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    Set2DState(rwRENDERSTATEZTESTENABLE, 0);
    Set2DState(rwRENDERSTATEZWRITEENABLE, 0);
    return saved;
}

void DrawInterfacePanel(const uint32_t *model, RwRGBA colour, int x, int y, int xLimit, int xShift, int yLimit,
                        int yShift)
{
    static const RwRGBA black = {0, 0, 0, 255}, green = {64, 255, 32, 255};
    // The three calls share position and stretch, so a change to one must be made in all.
    DrawInterfaceModel(model, black, 0, x, y, xLimit, xShift, yLimit, yShift, 0);
    DrawInterfaceModel(model, colour, 2, x, y, xLimit, xShift, yLimit, yShift, 2);
    DrawInterfaceModel(model, green, 1, x, y, xLimit, xShift, yLimit, yShift, 3);
}
