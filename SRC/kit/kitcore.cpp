// kitcore.cpp -- memory, identity matrices and the kit's debug lines.
#include "kitcore.h"

#include "plat_sys.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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
