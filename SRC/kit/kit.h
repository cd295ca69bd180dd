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
#include "kitstream.h"
#include "kitpixels.h"
#include "kittexdict.h"
#include "kitimage.h"
#include "kitmatrix.h"
#include "kitspline.h"
#include "kitanim.h"
#include "kitmaterial.h"
#include "kitgeometry.h"
#include "kitclump.h"
#include "kitworld.h"
#include "kitimagefile.h"
#include "kitview.h"
#include "kitrandom.h"
#include "kitimagefile.h"
#include "kitview.h"
#include "kitrandom.h"

#endif
