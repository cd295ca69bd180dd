// kit.h -- the whole rendering kit, for game code.
#ifndef KIT_H
#define KIT_H

#include "kitcore.h"
#include "kitraster.h"
#include "kitframe.h"
#include "kitcamera.h"
#include "kitrender.h"
#include "kitengine.h"
#include "kitcharset.h"
#include "kitview.h"
#include "kitrandom.h"

#endif
