// kitcore.h -- the rendering kit's basic types: numbers, vectors, colours,
// matrices, memory and the version of the stream library.
#ifndef KITCORE_H
#define KITCORE_H

#include <stddef.h>
#include <stdint.h>

typedef int32_t RwInt32;
typedef uint32_t RwUInt32;
typedef int16_t RwInt16;
typedef uint16_t RwUInt16;
typedef int8_t RwInt8;
typedef uint8_t RwUInt8;
typedef float RwReal;
typedef int32_t RwBool;
typedef char RwChar;
typedef uint16_t RwImVertexIndex;

// 16-byte vectors of the compiler (GCC and Clang), for the readers' bulk passes.
typedef uint16_t KitU16x8 __attribute__((vector_size(16)));
typedef int16_t KitI16x8 __attribute__((vector_size(16)));
typedef uint32_t KitU32x4 __attribute__((vector_size(16)));
typedef int32_t KitI32x4 __attribute__((vector_size(16)));
typedef uint64_t KitU64x2 __attribute__((vector_size(16)));

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

enum { rwLIBRARYVERSION = 0x33002 };

struct RwV2d { RwReal x, y; };
struct RwV3d { RwReal x, y, z; };
struct RwRGBA { RwUInt8 red, green, blue, alpha; };
struct RwRGBAReal { RwReal red, green, blue, alpha; };
struct RwRect { RwInt32 x, y, w, h; };
struct RwSphere { RwV3d center; RwReal radius; };
struct RwBBox { RwV3d sup, inf; };

// Matrix flags: a matrix known to be orthonormal, and one known to be the identity.
enum { rwMATRIXTYPEORTHONORMAL = 0x00000003, rwMATRIXINTERNALIDENTITY = 0x00020000 };

struct RwMatrix {
    RwV3d right;
    RwUInt32 flags;
    RwV3d up;
    RwUInt32 pad1;
    RwV3d at;
    RwUInt32 pad2;
    RwV3d pos;
    RwUInt32 pad3;
};

// How an operation combines with what is there already.
enum RwOpCombineType { rwCOMBINEREPLACE = 0, rwCOMBINEPRECONCAT, rwCOMBINEPOSTCONCAT };

void *RwMalloc(size_t size);
void *RwCalloc(size_t count, size_t size);
void RwFree(void *memory);

RwMatrix *RwMatrixSetIdentity(RwMatrix *matrix);

// The kit's error and trace lines go to the platform's debug output.
void RwDebugMessage(const char *format, ...);

// sscanf under the kit's name (the C locale: nothing sets another, so "%f"
// reads a point).
int rwsscanf(const char *string, const char *format, ...);

// The stack of a tree walk: on the C stack while it is small, moved to the
// heap (room for bound items) when it outgrows that. Push fails only when it
// would pass the bound or memory runs out.
struct KitWalkStack {
    uintptr_t *items;
    size_t top, capacity, bound;
    uintptr_t local[64];
};
void KitWalkStackInit(KitWalkStack *stack, size_t bound);
RwBool KitWalkStackGrow(KitWalkStack *stack);
static inline RwBool KitWalkStackPush(KitWalkStack *stack, uintptr_t item)
{
    if (stack->top == stack->capacity && !KitWalkStackGrow(stack))
        return FALSE;
    stack->items[stack->top++] = item;
    return TRUE;
}
void KitWalkStackFree(KitWalkStack *stack);

// One entry of a world's list of lights, clumps or cameras: the object and its
// neighbours, oldest first (kitworld.h).
struct KitWorldLink {
    void *object;
    KitWorldLink *prev, *next;
};
struct KitWorldList {
    KitWorldLink *first, *last;
};

#endif
