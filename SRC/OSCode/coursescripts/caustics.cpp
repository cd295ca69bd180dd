// caustics.cpp -- the caustics frames cycled over caustic materials, per
// update (two course words) or per tenth of a second (own state).
#include "caustics.h"

#include "course/course.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include "kit.h"

#include <stdio.h>
#include <string.h>

static const float CAUSTICS_FRAME_SECONDS = 0.1f;

void CausticsFrameName(int frame, char *out)
{
    int k = frame % CAUSTICS_FRAMES;
    if (k < 0)
        k += CAUSTICS_FRAMES;
    snprintf(out, 12, "caustics.%02d", k);
}

// A missing frame (null) leaves the material as it is: setting null would
// drop the "Causti" name the next frame is matched by, and the water would
// stay bare for the rest of the race.
RpMaterial *CausticMaterialCallback(RpMaterial *material, void *texture)
{
    RwTexture *own = material ? material->texture : nullptr;
    if (texture && own && strncmp(own->name, "Causti", 6) == 0)
        RpMaterialSetTexture(material, (RwTexture *)texture);
    return material;
}

RwTexture *CausticsAnimator(Course *course, int logMissing)
{
    CourseWord *frame = &course->persistentFlags[0], *sub = &course->persistentFlags[1];
    char name[12];
    CausticsFrameName(frame->i, name);
    if (++sub->i > 2) {
        sub->i = 0;
        frame->i = (frame->i + 1) % CAUSTICS_FRAMES;
        if (frame->i < 0)   // words a script left behind
            frame->i = 0;
    }
    RwTexture *texture = RwTexDictionaryFindNamedTexture(course->textureDictionary, name);
    if (!texture && logMissing)
        DebugPrintf("error finding named texture %s\n", name);
    return texture;
}

void CausticsCycleLookUp(CausticsCycle *cycle, RwTexDictionary *dict)
{
    for (int k = 0; k < CAUSTICS_FRAMES; k++) {
        char name[12];
        CausticsFrameName(k, name);
        cycle->textures[k] = RwTexDictionaryFindNamedTexture(dict, name);
    }
}

int CausticsCycleAdvance(CausticsCycle *cycle, float seconds, RwTexture **texture)
{
    cycle->timer += seconds;
    if (!(cycle->timer > CAUSTICS_FRAME_SECONDS))
        return 0;
    cycle->timer -= CAUSTICS_FRAME_SECONDS;
    cycle->index = (cycle->index + 1) % CAUSTICS_FRAMES;
    if (cycle->index < 0)
        cycle->index = 0;
    *texture = cycle->textures[cycle->index];
    return 1;
}

void CausticsApplyToWorld(RpWorld *world, RwTexture *texture)
{
    if (world)
        RpWorldForAllMaterials(world, CausticMaterialCallback, texture);
}

void CausticsApplyToClump(RpClump *clump, RwTexture *texture)
{
    RpMaterial *material = ClumpGetFirstMaterial(clump);
    if (material)
        RpMaterialSetTexture(material, texture);
}
