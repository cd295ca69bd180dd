// sampledata.h -- the writers of the sample data root, one per kind of content.
#ifndef SAMPLEDATA_H
#define SAMPLEDATA_H

struct SampleWriter {
    const char *name;
    int (*write)(const char *root);   // 1 or 0
};

int SampleWriteFolders(const char *root);
int SampleIsDirectory(const char *path);
// A sample texture dictionary, clump and world in textures/, models/ and worlds/ (sd_kit.cpp).
int SampleWriteKit(const char *root);
// Texture lists with their BMP and PNG images for the dictionary build (sd_textures.cpp).
int SampleWriteTextureLists(const char *root);

#endif
