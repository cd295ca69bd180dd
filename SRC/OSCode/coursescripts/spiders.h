// spiders.h -- the spiders course's script: six spiders drop on their threads
// as the racers come, fling the first car they touch into the air and climb
// back; tagged road pulls and upsets cars; torches light the night.
#ifndef COURSESCRIPT_SPIDERS_H
#define COURSESCRIPT_SPIDERS_H

#include <stdint.h>

#include "kit.h"

struct Course;

enum { SPIDER_COUNT = 6, SPIDER_TORCHES = 16 };
enum { SPIDER_DROPPING = 0, SPIDER_CLIMBING = 1, SPIDER_BOTTOM = 2, SPIDER_WAITING = 3 };

struct Spider {
    RpClump *clump;
    RpAtomic *atomic;
    int32_t node;            // the AI polygon that wakes it
    int32_t caught;
    RwV3d anchor, top;       // top: the anchor lowered by the thread height
    RwV3d bottom, drop;      // drop: bottom - top
    float tilt, heading, roll;   // degrees about x, y, z
    float d;                 // 0 at the top, 1 at the bottom
    float speed;             // of d, per update
    int32_t wait;
    int32_t targets;         // morph targets of its geometry
    RpClump *thread;
    RwV3d threadScale;
    float threadHeight;
    int32_t victim;
    int32_t state;
};

void SpidersCourseInit(Course *course);
void SpidersCourseUpdate(Course *course, int ticks);
void SpidersCourseRender(Course *course, RwCamera *camera);
void SpidersCourseDestroy(Course *course);
void SpidersCourseCreate(Course *course);

// The six spiders, or null (route 3 has none).
Spider *SpidersRecord(void);
void SpidersUpdateSpiders(Spider *spider);
int SpidersFindCar(Spider *spider);
void SpidersReleaseCar(int racer);
void SpidersDropDepth(Spider *spider, float d);
// Turns the clump's frame by angle about the axis through pivot (after its matrix).
void SpidersPlaceSpider(RpClump *clump, const RwV3d *pivot, const RwV3d *axis, float angle);
void SpidersSpinHeldCar(Course *course, int racer);
void SpidersTorchSounds(void);
// The heading (degrees, 0..360) from a spider at from to a car at to.
float SpidersHeadingTo(const RwV3d *from, const RwV3d *to);

#endif
