// kitcore.cpp -- memory, identity matrices and the kit's debug lines.
#include "kitcore.h"

#include "plat_sys.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// A size of zero becomes one byte, so a null result means only that memory ran out.
void *RwMalloc(size_t size) { return malloc(size ? size : 1); }
void *RwCalloc(size_t count, size_t size) { return calloc(count ? count : 1, size ? size : 1); }
void RwFree(void *memory) { free(memory); }

RwMatrix *RwMatrixSetIdentity(RwMatrix *matrix)
{
    memset(matrix, 0, sizeof(*matrix));
    matrix->right.x = matrix->up.y = matrix->at.z = 1.0f;
    matrix->flags = rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY;
    return matrix;
}

void KitWalkStackInit(KitWalkStack *stack, size_t bound)
{
    // items points into the struct itself, so an initialised stack must not be copied or moved.
    stack->items = stack->local;
    stack->top = 0;
    stack->capacity = sizeof(stack->local) / sizeof(stack->local[0]);
    stack->bound = bound;
}

RwBool KitWalkStackGrow(KitWalkStack *stack)
{
    // The stack grows once at most, straight to the bound. It fails if it is already on the heap
    // or if the 64 local items cover the bound.
    if (stack->items != stack->local || stack->bound <= stack->capacity)
        return FALSE;
    uintptr_t *items = (uintptr_t *)RwMalloc(sizeof(uintptr_t) * stack->bound);
    if (!items)
        return FALSE;
    // Push calls this only when the local array is full, so all of it is copied.
    memcpy(items, stack->local, sizeof(stack->local));
    stack->items = items;
    stack->capacity = stack->bound;
    return TRUE;
}

void KitWalkStackFree(KitWalkStack *stack)
{
    if (stack->items != stack->local)
        RwFree(stack->items);
    // Pointing back at the local array makes a second call harmless; capacity is not reset, so
    // reuse needs KitWalkStackInit.
    stack->items = stack->local;
}

void RwDebugMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    PlatDebugVPrintf(format, args);
    va_end(args);
}

int rwsscanf(const char *string, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsscanf(string, format, args);
    va_end(args);
    return n;
}
