// gfinale.h -- the grand finale's course: the bobbing floating objects whose
// offsets decide whether racers can stand on them.
#ifndef GFINALE_H
#define GFINALE_H

enum { FINALE_BOBBERS = 194 };

// Each floating object's current height offset (below -0.1 it is sunk).
extern float FinaleBobberOffsets[FINALE_BOBBERS];

#endif
