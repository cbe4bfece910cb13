#include "platform/text/text_canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "platform/text/fonts.h"

namespace halcyra::platform {

struct TextCanvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
};

namespace {

void setColour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

}  // namespace

TextCanvas* createTextCanvas(int width, int height) {
    configureFonts();
    auto* canvas = new TextCanvas;
    canvas->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    canvas->cr = cairo_create(canvas->surface);
    canvas->layout = pango_cairo_create_layout(canvas->cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(canvas->layout), options);
    cairo_font_options_destroy(options);
    return canvas;
}

void destroyTextCanvas(TextCanvas* canvas) {
    if (canvas == nullptr) return;
    if (canvas->layout) g_object_unref(canvas->layout);
    if (canvas->cr) cairo_destroy(canvas->cr);
    if (canvas->surface) cairo_surface_destroy(canvas->surface);
    delete canvas;
}

void canvasFill(TextCanvas* canvas, int x, int y, int width, int height, uint32_t rgb) {
    setColour(canvas->cr, rgb);
    cairo_rectangle(canvas->cr, x, y, width, height);
    cairo_fill(canvas->cr);
}

void canvasFrame(TextCanvas* canvas, int x, int y, int width, int height, uint32_t rgb) {
    setColour(canvas->cr, rgb);
    cairo_set_line_width(canvas->cr, 1.0);
    cairo_rectangle(canvas->cr, x + 0.5, y + 0.5, width - 1.0, height - 1.0);
    cairo_stroke(canvas->cr);
}

void canvasText(TextCanvas* canvas, int x, int y, int width, int height, std::string_view utf8,
                const CanvasFont& font, uint32_t rgb, CanvasAlign align) {
    const std::string family(font.family);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_absolute_size(description, font.pixelSize * PANGO_SCALE);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(font.weight));
    pango_layout_set_font_description(canvas->layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(canvas->layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_width(canvas->layout, width * PANGO_SCALE);
    pango_layout_set_wrap(canvas->layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(
        canvas->layout, align == CanvasAlign::Centre ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    cairo_save(canvas->cr);
    cairo_rectangle(canvas->cr, x, y, width, height);
    cairo_clip(canvas->cr);
    double top = y;
    if (align == CanvasAlign::Centre) {
        int textWidth = 0, textHeight = 0;
        pango_layout_get_pixel_size(canvas->layout, &textWidth, &textHeight);
        top = y + (height - textHeight) / 2.0;
    }
    cairo_move_to(canvas->cr, x, top);
    setColour(canvas->cr, rgb);
    pango_cairo_show_layout(canvas->cr, canvas->layout);
    cairo_restore(canvas->cr);
}

const uint8_t* canvasPixels(TextCanvas* canvas, int* width, int* height, int* stride) {
    cairo_surface_flush(canvas->surface);
    if (width) *width = cairo_image_surface_get_width(canvas->surface);
    if (height) *height = cairo_image_surface_get_height(canvas->surface);
    if (stride) *stride = cairo_image_surface_get_stride(canvas->surface);
    return cairo_image_surface_get_data(canvas->surface);
}

}  // namespace halcyra::platform
