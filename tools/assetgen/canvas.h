#pragma once
// A Cairo drawing surface for one picture, and the conversion of the finished drawing into
// the straight-alpha RGBA rows the client uploads.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace halcyra::assetgen {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t);
Rgb scale(Rgb c, double k);

struct Canvas {
    int width = 0;
    int height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Maps the square [-1, 1] frame (y down) onto the canvas.
void useUnitFrame(const Canvas& canvas);
void circlePath(cairo_t* cr, double x, double y, double r);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
};

// Straight alpha from the premultiplied drawing. A sprite keeps a clear border, carries its
// edge colour a few texels into the transparent area (bilinear sampling would otherwise pull
// in a dark fringe), and holds a dark colour under every other transparent texel.
Image finishSprite(const Canvas& canvas);
// An opaque picture: every texel at full alpha.
Image finishOpaque(const Canvas& canvas);

std::vector<uint8_t> encodePng(const Image& image);
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
               std::string& error);
// Decodes a PNG file to RGBA; false with the reason in `error` when it cannot.
bool readPng(const std::filesystem::path& path, Image& image, std::string& error);

}  // namespace halcyra::assetgen
