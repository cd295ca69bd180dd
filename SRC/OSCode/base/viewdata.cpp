// viewdata.cpp -- the view records themselves.
#include "viewdata.h"

ViewData Views[VIEW_COUNT_MAX];
ViewData MainView;
