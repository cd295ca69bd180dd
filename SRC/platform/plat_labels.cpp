// plat_labels.cpp -- the label window: the main window with a GL context, a
// Dear ImGui context used only for drawing (the picture as a texture on the
// background list, each label's text centred in its box), and SDL's pointer
// events in the window's pixels.
#include "plat_labels.h"
#include "plat_image.h"
#include "plat_sys.h"
#include "plat_window.h"

#include <SDL.h>
#include <float.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef PLAT_HAVE_IMGUI
#include <SDL_opengl.h>
#include "imgui.h"
#include "backends/imgui_impl_opengl2.h"
#endif

// Draws a fixed picture with text labels into one window and turns SDL's mouse and close events
// into plain pointer events. All state sits in a single static record, so one label window can
// exist at a time, and the other calls depend on what opening left there. Opening creates the
// window, then, unless the platform is headless, the GL context, the fonts and the picture's
// texture; each draw then rebuilds the whole frame from that texture and the caller's labels.
// Closing releases the GL objects before the window. Built without ImGui, the window opens and
// reports events but drawing does nothing.
enum { FONT_SIZES = 3 };

static struct {
    int open;
    int width, height;
    int drawing;          // a GL context and ImGui are up
#ifdef PLAT_HAVE_IMGUI
    ImGuiContext *context;
    ImFont *fonts[FONT_SIZES];
    GLuint picture;
#endif
} labelWindow;

// The condensed bold face first; the plain bold one where the extra fonts are missing.
static const char *const fontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
// Must stay in ascending order: FontFor takes the first size that is large enough and falls back
// on the last.
static const float fontPixels[FONT_SIZES] = {32.0f, 36.0f, 48.0f};

#ifdef PLAT_HAVE_IMGUI

// Fills every slot, from the first font file that opens or else from ImGui's built-in font at the
// same size. The files are probed with fopen first because ImGui may assert on a font file it
// cannot load.
static void LoadFonts(void)
{
    ImGuiIO &io = ImGui::GetIO();
    const char *file = nullptr;
    for (const char *candidate : fontFiles) {
        FILE *f = fopen(candidate, "rb");
        if (f) {
            fclose(f);
            file = candidate;
            break;
        }
    }
    for (int i = 0; i < FONT_SIZES; i++) {
        labelWindow.fonts[i] = file ? io.Fonts->AddFontFromFileTTF(file, fontPixels[i]) : nullptr;
        if (!labelWindow.fonts[i]) {
            ImFontConfig config;
            config.SizePixels = fontPixels[i];
            labelWindow.fonts[i] = io.Fonts->AddFontDefault(&config);
        }
    }
}

static int StartDrawing(const unsigned char *rgb)
{
    if (!PlatGLCreate(1))
        return 0;
    labelWindow.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(labelWindow.context);
    ImGuiIO &io = ImGui::GetIO();
    // With no file name ImGui neither reads nor writes its imgui.ini settings file.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2((float)labelWindow.width, (float)labelWindow.height);
    LoadFonts();
    ImGui_ImplOpenGL2_Init();
    glGenTextures(1, &labelWindow.picture);
    glBindTexture(GL_TEXTURE_2D, labelWindow.picture);
    // The texture has no mipmaps, and GL's default minifying filter needs them, so without this
    // line the picture would not be drawn as a texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are packed RGB without padding. At a width of 641 a row is 1923 bytes, and GL's default
    // alignment of 4 would step 1924 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, labelWindow.width, labelWindow.height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    labelWindow.drawing = 1;
    return 1;
}

static void StopDrawing(void)
{
    if (!labelWindow.drawing)
        return;
    // The backend is shut down while its ImGui context still exists, since it keeps its data
    // there.
    glDeleteTextures(1, &labelWindow.picture);
    ImGui_ImplOpenGL2_Shutdown();
    ImGui::DestroyContext(labelWindow.context);
    labelWindow.context = nullptr;
    labelWindow.drawing = 0;
}

// The loaded face nearest to the size, from above when there is one.
static ImFont *FontFor(float pixels)
{
    // A size of 33 or 36 gives the 36 pixel face and 40 gives the 48 pixel one; 60 also gets 48,
    // which is then scaled up when drawn.
    for (int i = 0; i < FONT_SIZES; i++)
        if (fontPixels[i] >= pixels)
            return labelWindow.fonts[i];
    return labelWindow.fonts[FONT_SIZES - 1];
}

static void DrawLabel(ImDrawList *list, const PlatLabel *label)
{
    if (!label->text || !label->text[0] || label->width <= 0 || label->height <= 0)
        return;
    float size = (float)label->pixels;
    ImFont *font = FontFor(size);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label->text);
    // Leaves 2 pixels free on either side of the text.
    float room = (float)label->width - 4.0f;
    if (extent.x > room && extent.x > 0.0f) {
        // the condensed face the artwork was made for is narrower than ours
        size *= room / extent.x;
        // Measured again because the centring below needs the final size. With a box 200 wide,
        // room is 196; text 245 wide at size 36 shrinks to 36 * 196 / 245 = 28.8.
        extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label->text);
    }
    ImVec2 at((float)label->x + ((float)label->width - extent.x) * 0.5f,
              (float)label->y + ((float)label->height - extent.y) * 0.5f);
    // Shrinking looks at the width alone, so text taller than its box is cut off here instead of
    // running over its neighbours.
    ImVec4 clip((float)label->x, (float)label->y, (float)(label->x + label->width), (float)(label->y + label->height));
    list->AddText(font, size, at, IM_COL32(label->red, label->green, label->blue, 255), label->text, nullptr, 0.0f, &clip);
}

// The frame as shown, top row first, for the screenshot.
static void KeepFrame(void)
{
    unsigned char *rows = PlatFrameStore(labelWindow.width, labelWindow.height);
    if (!rows)
        return;
    int stride = labelWindow.width * 4;
    unsigned char *pixels = (unsigned char *)malloc((size_t)stride * labelWindow.height);
    if (!pixels)
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, labelWindow.width, labelWindow.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // GL hands back the bottom row first, so row 0 of the store comes from row height - 1 of the
    // pixels read.
    for (int y = 0; y < labelWindow.height; y++)
        memcpy(rows + (size_t)y * stride, pixels + (size_t)(labelWindow.height - 1 - y) * stride, stride);
    free(pixels);
}

void PlatLabelWindowDraw(const PlatLabel *labels, int count)
{
    if (!labelWindow.drawing)
        return;
    ImGui::SetCurrentContext(labelWindow.context);
    ImGuiIO &io = ImGui::GetIO();
    io.DisplaySize = ImVec2((float)labelWindow.width, (float)labelWindow.height);
    // A fixed step stands in for a clock, since nothing drawn here depends on elapsed time.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList *list = ImGui::GetBackgroundDrawList();
    list->AddImage((ImTextureID)(intptr_t)labelWindow.picture, ImVec2(0, 0),
                   ImVec2((float)labelWindow.width, (float)labelWindow.height));
    for (int i = 0; i < count; i++)
        DrawLabel(list, &labels[i]);
    ImGui::Render();
    glViewport(0, 0, labelWindow.width, labelWindow.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    // Read back before the swap, because the back buffer's contents are undefined after it.
    if (PlatScreenshotWanted())
        KeepFrame();
    PlatGLSwap();
}

#else

// Answering 0 makes PlatLabelWindowOpen print its message and carry on with a window that does not
// draw.
static int StartDrawing(const unsigned char *) { return 0; }
static void StopDrawing(void) {}
void PlatLabelWindowDraw(const PlatLabel *, int) {}

#endif

int PlatLabelWindowOpen(const char *title, const unsigned char *rgb, int width, int height)
{
    // A window that is already open answers 1 and keeps its first picture and size; bad arguments
    // on a closed one answer 0.
    if (labelWindow.open || !rgb || width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return labelWindow.open;
    if (!PlatWindowCreate(title, width, height, nullptr))
        return 0;
    labelWindow.open = 1;
    labelWindow.width = width;
    labelWindow.height = height;
    // Failing to draw does not fail the open: the drawing flag stays 0, PlatLabelWindowDraw
    // returns at once and events still arrive.
    if (!PlatHeadless() && !StartDrawing(rgb))
        fprintf(stderr, "platform: the label window cannot draw\n");
    return 1;
}

void PlatLabelWindowClose(void)
{
    if (!labelWindow.open)
        return;
    StopDrawing();
    PlatWindowDestroy();
    labelWindow.open = 0;
}

void PlatLabelWindowShow(int shown)
{
    PlatWindowShow(shown);
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle 2, and further
// buttons all become 3.
static int ButtonNumber(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return 3;
    }
}

int PlatLabelWindowPoll(PlatPointerEvent *event)
{
    SDL_Event e;
    // Clearing first leaves the type at PLAT_POINTER_NONE when the queue runs out.
    memset(event, 0, sizeof(*event));
    // Events of no interest are taken off the queue and skipped, so a return of 0 means the queue
    // was emptied.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            event->type = PLAT_POINTER_CLOSE;
            return 1;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                event->type = PLAT_POINTER_CLOSE;
                return 1;
            }
            break;
        case SDL_MOUSEMOTION:
            event->type = PLAT_POINTER_MOVE;
            event->x = e.motion.x;
            event->y = e.motion.y;
            return 1;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event->type = e.type == SDL_MOUSEBUTTONDOWN ? PLAT_POINTER_DOWN : PLAT_POINTER_UP;
            event->x = e.button.x;
            event->y = e.button.y;
            event->button = ButtonNumber(e.button.button);
            return 1;
        default:
            break;
        }
    }
    return 0;
}
